/*
 * Builds the help window and moves it between topics. A click or activation in either list leads
 * through the topic number stored in the item to showTopic, which loads the page file. m_topic
 * holds the current topic, with 0 meaning that none has been opened yet.
 */
#include "common/ui/frmHelp.h"

#include "common/HelpTopics.h"

#include <QFile>
#include <QHBoxLayout>
#include <QListWidget>
#include <QSplitter>
#include <QTabWidget>
#include <QTextBrowser>

namespace rs {

QString frmHelp::topicTitle(int topic) { return help::topicTitle(topic); }

QString frmHelp::folderOf(const QString& programFolder) { return help::folderOf(programFolder); }

QList<int> frmHelp::topics()
{
    QList<int> all;
    for (const help::Topic& t : help::topics())
        all << t.number;
    return all;
}

frmHelp::frmHelp(const QString& helpFolder, QWidget* owner) : QWidget(owner, Qt::Window), m_folder(helpFolder)
{
    setObjectName(QStringLiteral("frmHelp"));
    setWindowTitle(QStringLiteral("Reelshelf Help"));
    resize(760, 520);

    m_tabs = new QTabWidget(this);
    m_tabs->setObjectName(QStringLiteral("tabHelp"));
    m_contents = new QListWidget(m_tabs);
    m_contents->setObjectName(QStringLiteral("lstContents"));
    for (const help::Topic& t : help::topics()) {
        auto* item = new QListWidgetItem(QString::fromLatin1(t.title), m_contents);
        // The number travels with the item, so opening a topic depends neither on its row nor on
        // its title.
        item->setData(Qt::UserRole, t.number);
    }
    m_index = new QListWidget(m_tabs);
    m_index->setObjectName(QStringLiteral("lstIndex"));
    for (const help::Keyword& k : help::keywords()) {
        auto* item = new QListWidgetItem(QString::fromLatin1(k.word), m_index);
        item->setData(Qt::UserRole, k.topic);
    }
    // Sorting moves whole items, so a keyword keeps its topic number.
    m_index->sortItems();
    m_tabs->addTab(m_contents, QStringLiteral("&Contents"));
    m_tabs->addTab(m_index, QStringLiteral("&Index"));

    m_page = new QTextBrowser(this);
    m_page->setObjectName(QStringLiteral("txtHelpPage"));
    m_page->setSearchPaths({m_folder});
    m_page->setOpenExternalLinks(false);

    auto* split = new QSplitter(this);
    split->addWidget(m_tabs);
    split->addWidget(m_page);
    split->setStretchFactor(1, 1);
    split->setSizes({200, 560});
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addWidget(split);

    auto open = [this](QListWidgetItem* item) {
        if (item)
            showTopic(item->data(Qt::UserRole).toInt());
    };
    connect(m_contents, &QListWidget::itemActivated, this, open);
    connect(m_contents, &QListWidget::itemClicked, this, open);
    connect(m_index, &QListWidget::itemActivated, this, open);
    connect(m_index, &QListWidget::itemClicked, this, open);
    // Links followed inside a page bypass showTopic, so the number is read back from the file
    // name: in "topic120.html" the dot is at 8, and the 3 characters from position 5 give 120.
    // Other file names leave m_topic as it was.
    connect(m_page, &QTextBrowser::sourceChanged, this, [this](const QUrl& url) {
        const QString name = url.fileName();
        if (name.startsWith(QLatin1String("topic")))
            m_topic = name.mid(5, name.indexOf(QLatin1Char('.')) - 5).toInt();
    });
}

bool frmHelp::showTopic(int topic)
{
    // The file is looked for first, so a missing page leaves both the shown page and m_topic
    // unchanged.
    const QString path = m_folder + QLatin1Char('/') + help::pageName(topic);
    if (!QFile::exists(path))
        return false;
    m_page->setSource(QUrl::fromLocalFile(path));
    m_topic = topic;
    return true;
}

bool frmHelp::showContents()
{
    m_tabs->setCurrentWidget(m_contents);
    // A topic already open stays on the page and only the tab changes; topic 10 is loaded just
    // when nothing has been opened.
    return m_topic != 0 || showTopic(10);
}

bool frmHelp::showIndex()
{
    m_tabs->setCurrentWidget(m_index);
    return m_topic != 0 || showTopic(10);
}

} // namespace rs
