#pragma once

#include <QWidget>

class QListWidget;
class QTabWidget;
class QTextBrowser;

namespace rs {

// The help viewer: a contents list and a keyword index beside the page of the chosen topic.
// Topics are numbered: 10 program overview, 15 main menu, 20 main data form.
class frmHelp final : public QWidget {
    Q_OBJECT
public:
    explicit frmHelp(QWidget* owner);

    // False when there is no page for that topic.
    bool showTopic(int topic);
    void showContents();
    void showIndex();

    int currentTopic() const { return m_topic; }
    QTabWidget* tabs() const { return m_tabs; }
    QTextBrowser* page() const { return m_page; }

    static QString topicTitle(int topic);

private:
    QTabWidget* m_tabs;
    QListWidget* m_contents;
    QListWidget* m_index;
    QTextBrowser* m_page;
    int m_topic = 0;
};

} // namespace rs
