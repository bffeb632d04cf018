#include "common/ui/frmHelp.h"

#include <QFile>
#include <QHBoxLayout>
#include <QListWidget>
#include <QSplitter>
#include <QTabWidget>
#include <QTextBrowser>

namespace rs {

namespace {

struct Topic {
    int number;
    const char* title;
};
const Topic kTopics[] = {{10, "Program Overview"},
                         {15, "Main Menu"},
                         {20, "Main Data Form"},
                         {25, "Title and Volume Editor"},
                         {17, "Category and Media Type Lists"},
                         {30, "Custom Records Filter"},
                         {35, "Custom and Star Reports"},
                         {1204, "Print Preview"},
                         {40, "Program Preferences"},
                         {302, "Backup and Restore"},
                         {304, "Compact and Repair"}};

struct Keyword {
    const char* word;
    int topic;
};
const Keyword kKeywords[] = {
    {"category types", 17}, {"data file", 10},      {"exit", 15},          {"export", 1204},
    {"filter", 30},         {"Find First", 20},     {"Find Next", 20},     {"grid", 20},
    {"media types", 17},    {"preferences", 40},    {"record detail", 20}, {"reports", 15},
    {"search", 20},         {"side bar", 15},       {"sort", 20},          {"title", 10},
    {"toolbar", 15},        {"View Titles", 20},    {"volume", 10},        {"editor", 25},
    {"IMDB", 25},           {"custom report", 35},  {"star report", 35},   {"print preview", 1204},
    {"printer", 40},        {"font", 40},           {"paper size", 40},    {"report style", 40},
    {"backup", 302},        {"restore", 302},       {"compact", 304},      {"repair", 304},
    {"default folder", 40}, {"tool tips", 40},
};

QString pageName(int topic) { return QStringLiteral("topic%1.html").arg(topic); }

} // namespace

QString frmHelp::topicTitle(int topic)
{
    for (const Topic& t : kTopics)
        if (t.number == topic)
            return QString::fromLatin1(t.title);
    return {};
}

QString frmHelp::folderOf(const QString& programFolder) { return programFolder + QStringLiteral("/help"); }

QList<int> frmHelp::topics()
{
    QList<int> all;
    for (const Topic& t : kTopics)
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
    for (const Topic& t : kTopics) {
        auto* item = new QListWidgetItem(QString::fromLatin1(t.title), m_contents);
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
    connect(m_page, &QTextBrowser::sourceChanged, this, [this](const QUrl& url) {
        const QString name = url.fileName();
        if (name.startsWith(QLatin1String("topic")))
            m_topic = name.mid(5, name.indexOf(QLatin1Char('.')) - 5).toInt();
    });
}

bool frmHelp::showTopic(int topic)
{
    const QString path = m_folder + QLatin1Char('/') + pageName(topic);
    if (!QFile::exists(path))
        return false;
    m_page->setSource(QUrl::fromLocalFile(path));
    m_topic = topic;
    return true;
}

bool frmHelp::showContents()
{
    m_tabs->setCurrentWidget(m_contents);
    return m_topic != 0 || showTopic(10);
}

bool frmHelp::showIndex()
{
    m_tabs->setCurrentWidget(m_index);
    return m_topic != 0 || showTopic(10);
}

} // namespace rs
