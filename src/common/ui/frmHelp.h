#pragma once

#include <QWidget>

class QListWidget;
class QTabWidget;
class QTextBrowser;

namespace rs {

// The help viewer of both programs: a contents list and a keyword index beside the page of the
// chosen topic. The pages are files "topic<number>.html" in the program folder's help folder, so
// a program without them says so. The topics, the index and each window's topic are in HelpTopics.
class frmHelp final : public QWidget {
    Q_OBJECT
public:
    frmHelp(const QString& helpFolder, QWidget* owner);

    // False when there is no page for that topic.
    bool showTopic(int topic);
    // False when the help folder holds no pages.
    bool showContents();
    bool showIndex();

    // The help folder of a program folder.
    static QString folderOf(const QString& programFolder);
    static QList<int> topics();

    int currentTopic() const { return m_topic; }
    QTabWidget* tabs() const { return m_tabs; }
    QTextBrowser* page() const { return m_page; }

    static QString topicTitle(int topic);

private:
    QTabWidget* m_tabs;
    QListWidget* m_contents;
    QListWidget* m_index;
    QTextBrowser* m_page;
    QString m_folder;
    int m_topic = 0;
};

} // namespace rs
