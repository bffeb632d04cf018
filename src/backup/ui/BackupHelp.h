#pragma once

#include <QWidget>

class QTextBrowser;

namespace rs {

// The utility's help window: one topic page, by number (302 for the utility's window).
class BackupHelp final : public QWidget {
    Q_OBJECT
public:
    explicit BackupHelp(QWidget* owner);
    // False when there is no page for that topic.
    bool showTopic(int topic);
    int currentTopic() const { return m_topic; }
    QTextBrowser* page() const { return m_page; }

private:
    QTextBrowser* m_page;
    int m_topic = 0;
};

} // namespace rs
