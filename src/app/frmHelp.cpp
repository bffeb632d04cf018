/*
 * Shows numbered help pages from the built-in resources beside a contents list and a keyword
 * index. Both lists store a topic number in each entry, and choosing one leads to showTopic, which
 * loads the page. Links followed inside a page bypass showTopic, so the browser's sourceChanged
 * signal keeps the current topic number in step. Number 0 means that no topic has been shown yet.
 */
#include "app/frmHelp.h"

#include <QFile>
#include <QHBoxLayout>
#include <QListWidget>
#include <QSplitter>
#include <QTabWidget>
#include <QTextBrowser>

// The pages are built into the library; a static library needs its resources registered.
static void initHelpPages()
{
    // Stands outside the namespace because Q_INIT_RESOURCE cannot be used inside one. The flag
    // limits the registration to the first help window.
    static bool done = false;
    if (!done) {
        Q_INIT_RESOURCE(help);
        done = true;
    }
}

namespace rs {

namespace {

struct Topic {
    int number;
    const char* title;
};
const Topic kTopics[] = {{10, "Program Overview"}, {15, "Main Menu"}, {20, "Main Data Form"}};

struct Keyword {
    const char* word;
    int topic;
};
// Several words may share a topic. The order here does not matter, as the index list is sorted
// after filling.
const Keyword kKeywords[] = {
    {"category types", 15}, {"data file", 10},      {"exit", 15},          {"export", 15},
    {"filter", 15},         {"Find First", 20},     {"Find Next", 20},     {"grid", 20},
    {"media types", 15},    {"preferences", 15},    {"record detail", 20}, {"reports", 15},
    {"search", 20},         {"side bar", 15},       {"sort", 20},          {"title", 10},
    {"toolbar", 15},        {"View Titles", 20},    {"volume", 10},
};

// Topic 15 gives :/help/topic15.html. The sourceChanged handler takes the number out of this same
// name, so the pattern must change in both places.
QString pagePath(int topic) { return QStringLiteral(":/help/topic%1.html").arg(topic); }

} // namespace

QString frmHelp::topicTitle(int topic)
{
    for (const Topic& t : kTopics)
        if (t.number == topic)
            return QString::fromLatin1(t.title);
    return {};
}

frmHelp::frmHelp(QWidget* owner) : QWidget(owner, Qt::Window)
{
    // Has to run before the first showTopic, which looks for its page among these resources.
    initHelpPages();
    setObjectName(QStringLiteral("frmHelp"));
    setWindowTitle(QStringLiteral("Reelshelf Help"));
    resize(760, 520);

    m_tabs = new QTabWidget(this);
    m_tabs->setObjectName(QStringLiteral("tabHelp"));
    m_contents = new QListWidget(m_tabs);
    m_contents->setObjectName(QStringLiteral("lstContents"));
    for (const Topic& t : kTopics) {
        auto* item = new QListWidgetItem(QString::fromLatin1(t.title), m_contents);
        // The number travels with the entry, so sorting the list cannot separate a word from its
        // topic.
        item->setData(Qt::UserRole, t.number);
    }
    m_index = new QListWidget(m_tabs);
    m_index->setObjectName(QStringLiteral("lstIndex"));
    for (const Keyword& k : kKeywords) {
        auto* item = new QListWidgetItem(QString::fromLatin1(k.word), m_index);
        item->setData(Qt::UserRole, k.topic);
    }
    m_index->sortItems();
    m_tabs->addTab(m_contents, QStringLiteral("&Contents"));
    m_tabs->addTab(m_index, QStringLiteral("&Index"));

    m_page = new QTextBrowser(this);
    m_page->setObjectName(QStringLiteral("txtHelpPage"));
    m_page->setSearchPaths({QStringLiteral(":/help")});
    m_page->setOpenExternalLinks(false);

    auto* split = new QSplitter(this);
    split->addWidget(m_tabs);
    split->addWidget(m_page);
    // Extra width goes to the page when the window grows, while the lists keep theirs.
    split->setStretchFactor(1, 1);
    split->setSizes({200, 560});
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addWidget(split);

    auto open = [this](QListWidgetItem* item) {
        if (item)
            showTopic(item->data(Qt::UserRole).toInt());
    };
    // Activation covers the keyboard, and the click signal opens a page on a single click.
    connect(m_contents, &QListWidget::itemActivated, this, open);
    connect(m_contents, &QListWidget::itemClicked, this, open);
    connect(m_index, &QListWidget::itemActivated, this, open);
    connect(m_index, &QListWidget::itemClicked, this, open);
    connect(m_page, &QTextBrowser::sourceChanged, this, [this](const QUrl& url) {
        const QString name = url.fileName();
        // For topic15.html the dot is at 7, so mid(5, 2) yields 15. Other file names leave the
        // topic as it was.
        if (name.startsWith(QLatin1String("topic")))
            m_topic = name.mid(5, name.indexOf(QLatin1Char('.')) - 5).toInt();
    });
}

bool frmHelp::showTopic(int topic)
{
    // The page file decides, not kTopics. For a number without a page the viewer keeps its present
    // page and topic.
    if (!QFile::exists(pagePath(topic)))
        return false;
    // QFile takes the path with a leading colon, but a URL needs the qrc scheme, giving
    // qrc:/help/topic15.html.
    m_page->setSource(QUrl(QStringLiteral("qrc") + pagePath(topic)));
    m_topic = topic;
    return true;
}

void frmHelp::showContents()
{
    m_tabs->setCurrentWidget(m_contents);
    // Only a viewer that has shown nothing yet opens the overview; otherwise the reader's page
    // stays. The window itself is neither shown nor raised here.
    if (m_topic == 0)
        showTopic(10);
}

void frmHelp::showIndex()
{
    m_tabs->setCurrentWidget(m_index);
    if (m_topic == 0)
        showTopic(10);
}

} // namespace rs
