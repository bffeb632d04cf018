#pragma once

#include <QPointer>
#include <QString>
#include <functional>

class QWidget;

namespace rs {

class frmHelp;

// The help viewer of one program, built on first use over the program folder's help pages and
// shown over the window that asks (a modal window would otherwise block it).
class HelpViewer {
public:
    explicit HelpViewer(QString helpFolder);
    ~HelpViewer();
    HelpViewer(const HelpViewer&) = delete;
    HelpViewer& operator=(const HelpViewer&) = delete;

    // A topic's page (topic > 0), the contents (0) or the index (-1). False when there is no page
    // to show; the viewer then stays as it was.
    bool show(int topic, QWidget* owner);
    frmHelp* window() const;
    void close();
    QString folder() const { return m_folder; }

private:
    QString m_folder;
    QPointer<frmHelp> m_help;
};

// F1 in the window, whichever of its controls has the focus, opens the topic through open; when
// that gives false, missing runs (the window's own message that there is no help). Shift+F1 puts
// the program in What's This mode: the next click on a control shows its What's This text.
void InstallHelpKey(QWidget& window, int topic, std::function<bool(int)> open, std::function<void()> missing);

} // namespace rs
