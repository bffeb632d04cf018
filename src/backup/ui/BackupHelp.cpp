/*
 * Shows built-in help pages in a separate window. The constructor registers the page resources and
 * builds the browser; showTopic() then loads a page by number.
 */
#include "backup/ui/BackupHelp.h"

#include <QFile>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>

// The page is built into the library; a static library needs its resources registered.
static void initBackupHelpPages()
{
    static bool done = false;
    if (!done) {
        // Kept outside namespace rs because Q_INIT_RESOURCE does not work inside a namespace.
        Q_INIT_RESOURCE(backuphelp);
        done = true;
    }
}

namespace rs {

BackupHelp::BackupHelp(QWidget* owner) : QWidget(owner, Qt::Window), m_page(new QTextBrowser(this))
{
    initBackupHelpPages();
    setObjectName(QStringLiteral("frmHelp"));
    setWindowTitle(QStringLiteral("Reelshelf Help"));
    m_page->setObjectName(QStringLiteral("helpPage"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_page);
    resize(640, 480);
}

bool BackupHelp::showTopic(int topic)
{
    const QString path = QStringLiteral(":/backuphelp/topic%1.html").arg(topic);
    // An unknown topic returns false and leaves the current page and m_topic unchanged.
    if (!QFile::exists(path))
        return false;
    m_topic = topic;
    m_page->setSource(QUrl(QStringLiteral("qrc") + path));
    return true;
}

} // namespace rs
