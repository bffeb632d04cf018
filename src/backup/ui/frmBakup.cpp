/*
 * Builds a fixed-size window with two tabs, one that writes a zip backup and one that lists and
 * restores it, and handles its start-up, focus and closing. The constructor creates the controls
 * and connects their signals; Load must run next, since it makes the zip writer, fills the lists
 * and shows the window. Controls registered through watch() share one event filter, which shows
 * their hints in the status panel of their tab. While m_loading is set, the tab and tick handlers
 * do nothing, so code can switch tabs and change rows quietly. Closing drops the writer, so
 * another backup needs Load again.
 */
#include "backup/ui/frmBakup.h"

#include "backup/BackupMessages.h"
#include "backup/RestoreText.h"
#include "common/HelpTopics.h"
#include "common/Platform.h"
#include "common/Prompt.h"
#include "common/ui/WindowHelpers.h"
#include "settings/IniFile.h"
#include "settings/SettingsMessages.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace rs {

namespace {

const char* kTag = "tag";
const char* kTab = "rsTab";

QPushButton* button(QWidget* parent, const QString& name, const QString& caption)
{
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(name);
    b->setAutoDefault(false);
    return b;
}

QLabel* label(QWidget* parent, const QString& text, QWidget* buddy = nullptr)
{
    auto* l = new QLabel(text, parent);
    l->setWordWrap(true);
    if (buddy)
        l->setBuddy(buddy);
    return l;
}

QLabel* statusLine(QWidget* parent, int index)
{
    auto* l = new QLabel(parent);
    l->setObjectName(QStringLiteral("pnlStatus_%1").arg(index));
    l->setFrameShape(QFrame::Panel);
    l->setFrameShadow(QFrame::Sunken);
    l->setMinimumHeight(l->fontMetrics().height() + 6);
    return l;
}

} // namespace

// m_ctx is declared before m_reading and m_help, so it is filled first and they can be built from
// it. They must read m_ctx and not ctx, which has been moved from. services.prompt must point to a
// prompt, as it is dereferenced here.
frmBakup::frmBakup(BackupContext ctx, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint
                          | Qt::CustomizeWindowHint),
      m_ctx(std::move(ctx)), m_reading(*m_ctx.services.prompt), m_help(help::folderOf(m_ctx.programFolder))
{
    // Both help lookups pass this object name to help::topicOf, so renaming the window changes the
    // topic that is asked for.
    setObjectName(QStringLiteral("frmBakup"));
    setWindowTitle(bkmsg::caption);
    vsTab = new QTabWidget(this);
    vsTab->setObjectName(QStringLiteral("vsTab"));
    vsTab->addTab(buildBackupTab(), QStringLiteral("Backup Data Files"));
    vsTab->addTab(buildRestoreTab(), QStringLiteral("Restore Data Files"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 6, 6, 6);
    layout->addWidget(vsTab);
    // setStatus writes straight through the panel pointers, which exist only once both build
    // functions have run.
    setStatus(0, bkmsg::backupReady);
    setStatus(1, bkmsg::restoreReady);

    // Connected after the tabs are added, so adding them moves no focus. Load also switches tabs,
    // and m_loading keeps that from moving it.
    connect(vsTab, &QTabWidget::currentChanged, this, [this](int tab) {
        if (m_loading)
            return;
        (tab == 0 ? static_cast<QWidget*>(txtBkupPath) : ZipFName)->setFocus();
    });
    resize(680, 560);
    // The larger of the layout's wish and 680 by 560 wins in each direction: a hint of 700 by 500
    // gives a window of 700 by 560.
    setFixedSize(sizeHint().expandedTo(QSize(680, 560)));

    MsgOut->setWhatsThis(QStringLiteral("What the backup file holds, and the results of the last restore"));
    WhatsThisFromTags(*this);
    InstallHelpKey(
        *this, help::topicOf(objectName()), [this](int topic) { return m_help.show(topic, this); },
        [this] { m_ctx.services.prompt->message(msg::noHelpForProject(bkmsg::caption)); });
}

frmBakup::~frmBakup() = default;

// The page is made without a parent because addTab hands it to the tab widget, which then owns it
// with all its controls. Signals are connected last, after the starting values are in place.
QWidget* frmBakup::buildBackupTab()
{
    auto* tab = new QWidget;
    tab->setObjectName(QStringLiteral("tabBackup"));
    txtBkupPath = new QLineEdit(tab);
    txtBkupPath->setObjectName(QStringLiteral("txtBkupPath"));
    cmdBrowse[0] = button(tab, QStringLiteral("cmdBrowse_0"), QStringLiteral("&Browse..."));
    lstDefaultFiles = new QListWidget(tab);
    lstDefaultFiles->setObjectName(QStringLiteral("lstDefaultFiles"));
    lstAddlFiles = new QListWidget(tab);
    lstAddlFiles->setObjectName(QStringLiteral("lstAddlFiles"));
    cmdBrowse[1] = button(tab, QStringLiteral("cmdBrowse_1"), QStringLiteral("Browse for &Additional Files..."));
    // runBackup reads the count back from this text, so it must hold a plain number. The starting
    // 0 matches the disabled Go and Clear buttons below; GetFileCount updates all three together.
    txtNbrOfFiles = new QLineEdit(QStringLiteral("0"), tab);
    txtNbrOfFiles->setObjectName(QStringLiteral("txtNbrOfFiles_0"));
    txtNbrOfFiles->setReadOnly(true);
    txtNbrOfFiles->setFocusPolicy(Qt::NoFocus);
    txtNbrOfFiles->setMaximumWidth(60);
    txtNbrOfFiles->setAlignment(Qt::AlignCenter);
    cmdBkup[1] = button(tab, QStringLiteral("cmdBkup_1"), QStringLiteral("&Clear ALL selected files"));
    cmdBkup[0] = button(tab, QStringLiteral("cmdBkup_0"), QStringLiteral("&Go"));
    cmdBkup[2] = button(tab, QStringLiteral("cmdBkup_2"), QStringLiteral("&Help"));
    cmdBkup[3] = button(tab, QStringLiteral("cmdBkup_3"), QStringLiteral("E&xit"));
    cmdBkup[0]->setEnabled(false);
    cmdBkup[1]->setEnabled(false);
    pnlStatus[0] = statusLine(tab, 0);

    auto* hint =
        label(tab, QStringLiteral("(browse to change path or filename; uses Reelshlf\\Data folder by default)"));
    QFont small = hint->font();
    small.setPointSizeF(small.pointSizeF() * 0.85);
    hint->setFont(small);

    auto* grid = new QGridLayout(tab);
    grid->addWidget(label(tab, QStringLiteral("Backup path/file name:"), txtBkupPath), 0, 0, 1, 2);
    grid->addWidget(hint, 1, 0, 1, 2);
    auto* pathRow = new QHBoxLayout;
    pathRow->addWidget(txtBkupPath, 1);
    pathRow->addWidget(cmdBrowse[0]);
    grid->addLayout(pathRow, 2, 0, 1, 2);
    grid->addWidget(label(tab, QStringLiteral("Select the *.MDB files to include in backup:"), lstDefaultFiles), 3, 0);
    grid->addWidget(label(tab, QStringLiteral("Additional files to include in this backup:"), lstAddlFiles), 3, 1);
    grid->addWidget(lstDefaultFiles, 4, 0);
    grid->addWidget(lstAddlFiles, 4, 1);
    grid->addWidget(cmdBrowse[1], 5, 1);
    grid->addWidget(label(tab, QStringLiteral("The marked data files and any additional files make up this backup; "
                                              "the settings file (Reelshlf.ini) is included automatically.")),
                    5, 0);
    auto* countRow = new QHBoxLayout;
    countRow->addWidget(label(tab, QStringLiteral("Number of files currently selected:"), txtNbrOfFiles));
    countRow->addWidget(txtNbrOfFiles);
    countRow->addStretch();
    grid->addLayout(countRow, 6, 0, 1, 2);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(cmdBkup[1]);
    buttons->addStretch();
    buttons->addWidget(cmdBkup[0]);
    buttons->addWidget(cmdBkup[2]);
    buttons->addWidget(cmdBkup[3]);
    grid->addLayout(buttons, 7, 0, 1, 2);
    auto* note =
        label(tab, QStringLiteral(
                       "NOTE: All files to be backed up MUST reside on the same drive as your Reelshelf program!"));
    QFont bold = note->font();
    bold.setBold(true);
    note->setFont(bold);
    grid->addWidget(note, 8, 0, 1, 2);
    grid->addWidget(pnlStatus[0], 9, 0, 1, 2);
    grid->setRowStretch(4, 1);

    watch(txtBkupPath, QStringLiteral("Click the 'Browse' button to change the backup file's location or filename"), 0);
    watch(cmdBrowse[0], QStringLiteral("Choose another location or filename for your backup file"), 0);
    watch(lstDefaultFiles, QStringLiteral("Use mouse or spacebar to mark the *.MDB files in current path for backup"),
          0);
    watch(lstAddlFiles,
          QStringLiteral("Use mouse or spacebar to mark additional files to include in this backup procedure"), 0);
    watch(cmdBrowse[1],
          QStringLiteral("Select additional files not included with the current *.MDB files (left listing)"), 0);
    watch(cmdBkup[1], QStringLiteral("Remove all currently selected files from the backup queue"), 0);
    watch(cmdBkup[0], QStringLiteral("Backup the currently selected files"), 0);
    watch(cmdBkup[2], QStringLiteral("View the Help topic pertaining to this form"), 0);
    watch(cmdBkup[3], QStringLiteral("Close and exit the Backup/Restore Utility"), 0);
    watchEntry(txtBkupPath);

    connect(cmdBrowse[0], &QPushButton::clicked, this, &frmBakup::BrowseArchive);
    connect(cmdBrowse[1], &QPushButton::clicked, this, &frmBakup::BrowseAdditional);
    connect(cmdBkup[0], &QPushButton::clicked, this, &frmBakup::BackupGo);
    connect(cmdBkup[1], &QPushButton::clicked, this, &frmBakup::ClearAll);
    connect(cmdBkup[2], &QPushButton::clicked, this, &frmBakup::ShowHelp);
    connect(cmdBkup[3], &QPushButton::clicked, this, &QWidget::close);
    // A tick changed by the user recounts at once. Code that changes many rows sets m_loading and
    // calls GetFileCount once at the end.
    for (QListWidget* list : {lstDefaultFiles, lstAddlFiles}) {
        connect(list, &QListWidget::itemChanged, this, [this] {
            if (!m_loading)
                GetFileCount();
        });
    }
    return tab;
}

QWidget* frmBakup::buildRestoreTab()
{
    auto* tab = new QWidget;
    tab->setObjectName(QStringLiteral("tabRestore"));
    ZipFName = new QLineEdit(tab);
    ZipFName->setObjectName(QStringLiteral("ZipFName"));
    cmdSearchZfile = button(tab, QStringLiteral("cmdSearchZfile"), QStringLiteral("&Browse..."));
    MsgOut = new QPlainTextEdit(tab);
    MsgOut->setObjectName(QStringLiteral("MsgOut"));
    MsgOut->setReadOnly(true);
    MsgOut->setLineWrapMode(QPlainTextEdit::NoWrap);
    MsgOut->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    MsgOut->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    QFont fixed(QStringLiteral("Courier New"));
    fixed.setStyleHint(QFont::TypeWriter);
    fixed.setPointSizeF(8.25);
    MsgOut->setFont(fixed);
    cmdRstor[0] = button(tab, QStringLiteral("cmdRstor_0"), QStringLiteral("&Go"));
    cmdRstor[1] = button(tab, QStringLiteral("cmdRstor_1"), QStringLiteral("&Help"));
    cmdRstor[2] = button(tab, QStringLiteral("cmdRstor_2"), QStringLiteral("E&xit"));
    cmdRstor[0]->setEnabled(false);
    pnlStatus[1] = statusLine(tab, 1);

    auto* layout = new QVBoxLayout(tab);
    layout->addWidget(
        label(tab, QStringLiteral("Complete path of the Reelshelf backup file to be restored:"), ZipFName));
    auto* nameRow = new QHBoxLayout;
    nameRow->addWidget(ZipFName, 1);
    nameRow->addWidget(cmdSearchZfile);
    layout->addLayout(nameRow);
    layout->addWidget(label(tab, QStringLiteral("Backup File Information:"), MsgOut));
    layout->addWidget(MsgOut, 1);
    layout->addWidget(
        label(tab, QStringLiteral("All files shown above will be restored to their ORIGINAL path on the current "
                                  "drive when you click the 'Go' button.  (You will be prompted for 'Overwrite' "
                                  "permission if a file of the same name exists.)")));
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdRstor[0]);
    buttons->addWidget(cmdRstor[1]);
    buttons->addWidget(cmdRstor[2]);
    layout->addLayout(buttons);
    layout->addWidget(pnlStatus[1]);

    watch(ZipFName, QStringLiteral("Click the 'Browse' button to select the backup file's location or filename"), 1);
    watch(cmdSearchZfile, QStringLiteral("Choose the Backup file to restore"), 1);
    watch(cmdRstor[0], QStringLiteral("Restore the currently selected files"), 1);
    watch(cmdRstor[1], QStringLiteral("View the Help topic pertaining to this form"), 1);
    watch(cmdRstor[2], QStringLiteral("Close and exit the Backup/Restore Utility"), 1);
    watchEntry(ZipFName);

    // Each change of the text lists the archive again, whether it was typed or set by code. Load,
    // BrowseRestore and runBackup rely on this: they set the name, and the listing is done before
    // setText returns.
    connect(ZipFName, &QLineEdit::textChanged, this, &frmBakup::ShowArchive);
    connect(cmdSearchZfile, &QPushButton::clicked, this, &frmBakup::BrowseRestore);
    connect(cmdRstor[0], &QPushButton::clicked, this, &frmBakup::RestoreGo);
    connect(cmdRstor[1], &QPushButton::clicked, this, &frmBakup::ShowHelp);
    connect(cmdRstor[2], &QPushButton::clicked, this, &QWidget::close);
    return tab;
}

// Registers a control with the shared event filter. tab is the index into pnlStatus where the hint
// appears when the control gets the focus; buttons also show the hint as a tool tip.
void frmBakup::watch(QWidget* control, const QString& tag, int tab)
{
    control->setProperty(kTag, tag);
    control->setProperty(kTab, tab);
    control->installEventFilter(this);
    if (qobject_cast<QPushButton*>(control))
        control->setToolTip(tag);
}

// Only marks the box. The trimming, Enter and Escape handling run in eventFilter, so the box must
// go through watch() as well.
void frmBakup::watchEntry(QLineEdit* box) { box->setProperty("rsEntry", true); }

// Watches focus and keys for the controls given to watch(). Returning true swallows the event,
// which happens only for Enter and Escape in a marked entry box; everything else goes on to the
// control.
bool frmBakup::eventFilter(QObject* watched, QEvent* event)
{
    auto* widget = qobject_cast<QWidget*>(watched);
    if (!widget)
        return QWidget::eventFilter(watched, event);
    auto* list = qobject_cast<QListWidget*>(widget);
    auto* box = widget->property("rsEntry").toBool() ? qobject_cast<QLineEdit*>(widget) : nullptr;
    switch (event->type()) {
    case QEvent::FocusIn:
        // The move is put off until the event loop runs again, because the focus change that led
        // here is still in progress. The break leaves the status line as it was.
        if (list && list->count() == 0) {
            // An empty list passes the focus on.
            QTimer::singleShot(0, this, [this] { focusNextChild(); });
            break;
        }
        setStatus(widget->property(kTab).toInt(), widget->property(kTag).toString());
        if (box) {
            // One string serves both entry boxes because only one can hold the focus. Escape puts
            // this text back.
            m_entryText = box->text();
            // Selecting waits until a mouse click has been handled; the click would otherwise set
            // the cursor and drop the selection. The timer is tied to the box, so it does nothing
            // if the box is gone.
            QTimer::singleShot(0, box, [box] { box->selectAll(); });
        }
        break;
    case QEvent::FocusOut:
        // For ZipFName a trim changes the text and so lists the archive again; the comparison
        // avoids resetting the box when there is nothing to cut.
        if (box && box->text() != box->text().trimmed())
            box->setText(box->text().trimmed());
        break;
    case QEvent::KeyPress:
        if (box) {
            const int key = static_cast<QKeyEvent*>(event)->key();
            if (key == Qt::Key_Return || key == Qt::Key_Enter) {
                focusNextChild();
                return true;
            }
            if (key == Qt::Key_Escape) {
                box->setText(m_entryText);
                box->selectAll();
                return true;
            }
        }
        break;
    default: break;
    }
    return QWidget::eventFilter(watched, event);
}

void frmBakup::setStatus(int tab, const QString& text) { pnlStatus[size_t(tab)]->setText(text); }

// Replaces the writer with an empty one and connects its messages to the backup tab's status
// panel. The callbacks hold this, which works because the window owns the writer and destroys it
// with itself.
void frmBakup::freshWriter()
{
    if (m_goZip)
        m_goZip->reset();
    m_goZip = std::make_unique<ZipWriter>();
    m_goZip->onMessage = [this](const QString& text) {
        setStatus(0, bkmsg::processing(text));
        // run() is called directly from the Go click, so the event loop cannot paint meanwhile;
        // repaint() draws the new text at once.
        pnlStatus[0]->repaint();
    };
    m_goZip->onFileComplete = [this](const QString& text) {
        setStatus(0, bkmsg::finishedBackup(text));
        pnlStatus[0]->repaint();
    };
}

// The order matters: the settings path and data folder must be known before LoadDefaults, and the
// lists filled before GetFileCount.
void frmBakup::Load()
{
    m_loading = true;
    QDir::setCurrent(m_ctx.programFolder);
    freshWriter();
    // From here on an empty m_settingsPath stands for a missing settings file. LoadDefaults then
    // leaves the list alone, and runBackup does not save the name of the last backup.
    m_settingsPath = FileExists(m_ctx.settingsFile) ? m_ctx.settingsFile : QString();
    if (m_settingsPath.isEmpty()) {
        lstDefaultFiles->clear();
        lstDefaultFiles->setEnabled(false);
    } else {
        m_defaultFolder = ReadIniKey(QStringLiteral("Prefs"), QStringLiteral("ddir"), m_settingsPath);
    }
    txtBkupPath->setText(backuprules::defaultArchivePath(m_ctx.programFolder));
    lstAddlFiles->clear();
    LoadDefaults();
    GetFileCount();

    QString last;
    if (!m_settingsPath.isEmpty())
        last = ReadIniKey(QStringLiteral("System"), QStringLiteral("LstBkup"), m_settingsPath);
    if (!last.trimmed().isEmpty() && backuprules::hasZipExtension(last) && FileExists(last)) {
        // readerRun shows a listing only when the restore tab is current, so the tab is switched
        // before the name is set. The name change runs ShowArchive at once, and the last backup
        // line is then added to a listing that is already there.
        vsTab->setCurrentIndex(1);
        ZipFName->setText(last);
        appendLastBackupLine(last);
    }
    vsTab->setCurrentIndex(0);
    show();
    CenterOnWorkArea(*this);
    txtBkupPath->setFocus();
    m_loading = false;
    // Comes last so the window is already up behind the notice. The message uses
    // m_ctx.settingsFile because m_settingsPath is empty here.
    if (m_settingsPath.isEmpty())
        m_ctx.services.prompt->message(bkmsg::settingsMissing(m_ctx.settingsFile));
}

// Must follow the listing, because setInfo replaces the whole text. The date is the archive file's
// own modification date, and with nothing listed no line is added.
void frmBakup::appendLastBackupLine(const QString& archive)
{
    if (MsgOut->toPlainText().isEmpty())
        return;
    const QString line = restoretext::lastBackup(QFileInfo(archive).lastModified().date());
    MsgOut->setPlainText(MsgOut->toPlainText() + QString(line).replace(crlf, QStringLiteral("\n")));
}

void frmBakup::ShowHelp()
{
    if (!m_help.show(help::topicOf(objectName()), this))
        m_ctx.services.prompt->message(msg::noHelpForProject(bkmsg::caption));
}

// The writer may be null here, if Load never ran or the window was closed before. The close is
// always accepted.
void frmBakup::closeEvent(QCloseEvent* event)
{
    if (m_goZip)
        m_goZip->reset();
    m_goZip.reset();
    m_help.close();
    event->accept();
}

} // namespace rs
