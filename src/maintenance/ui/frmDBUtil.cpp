/*
 * Lets the user pick a data file to compact or repair, in one of two modes. In Catalogue mode the
 * caller sets the action before the dialog is shown, and the Start button merely leaves the chosen
 * path in the tag and closes. In Utility mode the form opens on a chooser page, runs the procedure
 * itself and stays open for the next one. SetUpForm() fits the texts to the action in both modes,
 * and setFolder() sets m_folder and refills the drive, folder and file lists from it.
 */
#include "maintenance/ui/frmDBUtil.h"

#include "common/HelpTopics.h"
#include "common/Platform.h"
#include "common/Prompt.h"
#include "common/ui/HelpViewer.h"
#include "common/ui/HoldIt.h"
#include "maintenance/DbUtilProcedures.h"
#include "maintenance/DbUtilRules.h"
#include "maintenance/MaintenanceMessages.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace rs {

namespace {
// Folder rows show an indented label, so the real path is kept beside it under this role.
constexpr int PathRole = Qt::UserRole;

// Makes a wrapped note at 85 % of the normal font size, so 10 points become 8.5, indented on the
// left to sit under its radio button.
QLabel* smallPrint(const QString& text, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setWordWrap(true);
    QFont f = label->font();
    f.setPointSizeF(f.pointSizeF() * 0.85);
    label->setFont(f);
    label->setContentsMargins(22, 0, 0, 6);
    return label;
}
} // namespace

frmDBUtil::frmDBUtil(const Services& services, Setup setup, QWidget* parent)
    : QDialog(parent), m_services(services), m_setup(std::move(setup))
{
    // Has to come first: it creates the widgets used below and sets the object name from which the
    // help topic is looked up.
    build();
    InstallHelpKey(*this, help::topicOf(objectName()), m_setup.help,
                   [this] { m_services.prompt->message(dbmsg::noHelp(windowTitle())); });
    if (m_setup.mode == Mode::Utility) {
        m_wait = std::make_unique<HoldItHost>(this);
        // Without an engine m_procedures stays null, and startInUtility() tests for that before it
        // starts any work.
        if (m_setup.engine)
            m_procedures = std::make_unique<DbUtilProcedures>(*m_setup.engine, m_services, [this](const QString& text) {
                // Progress texts only replace the text of a wait window already open; they never
                // open one themselves.
                if (m_wait->isVisible())
                    m_wait->show(text, false);
            });
        // While this is set, the folder and drive handlers ignore what the first filling of the
        // lists might trigger.
        m_loading = true;
        setFolder(m_setup.startFolder.isEmpty() ? m_setup.programFolder : m_setup.startFolder);
        NewProcedure();
        m_loading = false;
    }
}

// Defined here, where HoldItHost and DbUtilProcedures are complete types, as std::unique_ptr needs
// in order to delete them.
frmDBUtil::~frmDBUtil() = default;

// Creates the widgets for both modes and hides or relabels what a mode does not use. It sets no
// folder and no action texts; those come from setFolder() and SetUpForm().
void frmDBUtil::build()
{
    const bool utility = m_setup.mode == Mode::Utility;
    setObjectName(QStringLiteral("frmDBUtil"));
    setWindowTitle(utility ? QStringLiteral("Reelshelf Database Utilities")
                           : QStringLiteral("Compact a Database File"));
    // Qt::CustomizeWindowHint drops the default decorations, so only those named here are asked
    // for: a title and a close button.
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint
                   | Qt::CustomizeWindowHint);

    lblHeader = new QLabel(this);
    lblHeader->setObjectName(QStringLiteral("lblHeader"));
    QFont big = lblHeader->font();
    big.setBold(true);
    big.setPointSizeF(big.pointSizeF() * 1.4);
    lblHeader->setFont(big);

    lblExplain = new QLabel(QStringLiteral("Important information about this procedure..."), this);
    QFont bold = lblExplain->font();
    bold.setBold(true);
    lblExplain->setFont(bold);
    txtExplain = new QPlainTextEdit(this);
    txtExplain->setObjectName(QStringLiteral("txtExplain"));
    txtExplain->setReadOnly(true);
    txtExplain->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    txtExplain->setMinimumSize(330, 260);
    // Mouse presses in a QPlainTextEdit arrive at its viewport, so a filter on the edit itself
    // would not see them.
    txtExplain->viewport()->installEventFilter(this);
    lblExplain->setBuddy(txtExplain);

    m_lists = new QWidget(this);
    lstFiles = new QListWidget(m_lists);
    lstFiles->setObjectName(QStringLiteral("lstFiles"));
    lstFolders = new QListWidget(m_lists);
    lstFolders->setObjectName(QStringLiteral("lstFolders"));
    cboDrive = new QComboBox(m_lists);
    cboDrive->setObjectName(QStringLiteral("cboDrive"));
    auto* lblFiles = new QLabel(QStringLiteral("&Files:"), m_lists);
    lblFiles->setBuddy(lstFiles);
    auto* lblFolders = new QLabel(QStringLiteral("F&olders:"), m_lists);
    lblFolders->setBuddy(lstFolders);
    auto* lblDrive = new QLabel(QStringLiteral("&Volume:"), m_lists);
    lblDrive->setBuddy(cboDrive);
    auto* listsLayout = new QVBoxLayout(m_lists);
    listsLayout->setContentsMargins(0, 0, 0, 0);
    listsLayout->addWidget(lblFiles);
    listsLayout->addWidget(lstFiles, 3);
    listsLayout->addWidget(lblFolders);
    listsLayout->addWidget(lstFolders, 2);
    listsLayout->addWidget(lblDrive);
    listsLayout->addWidget(cboDrive);
    m_lists->setMinimumWidth(260);

    // The file lists are the first page. Utility mode adds the chooser as a second one in
    // buildChooser(), and both take up the same place in the grid.
    m_listsOrChooser = new QStackedWidget(this);
    m_listsOrChooser->addWidget(m_lists);

    // Never shown: its text is where setAction() stores the action and action() reads it back.
    lblAction = new QLabel(this);
    lblAction->setObjectName(QStringLiteral("lblAction"));
    lblAction->setVisible(false);

    const QStringList captions = {QStringLiteral("&Start procedure"),
                                  utility ? QStringLiteral("&Cancel / Exit ") : QStringLiteral("&Cancel"),
                                  QStringLiteral("&OK"), QStringLiteral("&New procedure")};
    // The index is the button's meaning in cmdDBUtil_Click(): 0 starts, 1 cancels, 2 confirms the
    // chooser, 3 returns to it. Captions and click handlers must keep this order.
    for (int i = 0; i < 4; ++i) {
        cmdDBUtil[std::size_t(i)] = new QPushButton(captions[i], this);
        cmdDBUtil[std::size_t(i)]->setObjectName(QStringLiteral("cmdDBUtil_%1").arg(i));
        // Keeps Enter in one of the lists from pressing a button as the dialog's default.
        cmdDBUtil[std::size_t(i)]->setAutoDefault(false);
        connect(cmdDBUtil[std::size_t(i)], &QPushButton::clicked, this, [this, i] { cmdDBUtil_Click(i); });
    }
    if (utility) {
        buildChooser();
        cmdDBUtil[3]->setVisible(false);
        cmdDBUtil[0]->setEnabled(false);
        cmdDBUtil[1]->setToolTip(QStringLiteral("Cancel the procedure and exit this application"));
        cmdDBUtil[2]->setToolTip(QStringLiteral("Use the selected procedure and continue operation"));
        cmdDBUtil[3]->setToolTip(QStringLiteral("Select a new procedure to perform"));
    } else {
        cmdDBUtil[2]->setVisible(false);
        cmdDBUtil[3]->setVisible(false);
        // Readers of a tag drop its first character with mid(1), so the leading bar has to stay.
        cmdDBUtil[1]->setProperty("tag", QStringLiteral("|Cancel the procedure and return to main form"));
    }

    auto* left = new QVBoxLayout;
    left->addWidget(lblHeader);
    left->addWidget(lblExplain);
    left->addWidget(txtExplain, 1);
    // The OK button is left out of this row: it is hidden in Catalogue mode and sits inside the
    // chooser frame in Utility mode.
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(cmdDBUtil[3]);
    buttons->addWidget(cmdDBUtil[0]);
    buttons->addWidget(cmdDBUtil[1]);
    auto* grid = new QGridLayout(this);
    grid->addLayout(left, 0, 0);
    grid->addWidget(m_listsOrChooser, 0, 1);
    grid->addLayout(buttons, 1, 0, 1, 2);
    // Ties the dialog to its size hint: the user cannot resize it, and it adapts when its contents
    // change.
    grid->setSizeConstraint(QLayout::SetFixedSize);

    connect(lstFolders, &QListWidget::itemActivated, this, [this](QListWidgetItem* item) {
        // The path is copied before setFolder() runs, because refilling the list deletes the item
        // it came from. Activating the folder already open does nothing.
        const QString path = item->data(PathRole).toString();
        if (!m_loading && QDir::cleanPath(path) != m_folder)
            setFolder(path);
    });
    // The activated signal comes only from a choice by the user, not from setCurrentIndex() in
    // fillDrives().
    connect(cboDrive, &QComboBox::activated, this, [this] { driveChanged(); });
    // The current row is also the selected one, so assistive tools read it.
    for (QListWidget* list : {lstFiles, lstFolders})
        list->setSelectionMode(QAbstractItemView::SingleSelection);

    txtExplain->setWhatsThis(QStringLiteral("What the procedure does and what to know before you start it"));
    lstFiles->setWhatsThis(QStringLiteral("The data files of the chosen folder: select the file to process"));
    lstFolders->setWhatsThis(
        QStringLiteral("The folders of the chosen drive: double-click one to list its data files"));
    cboDrive->setWhatsThis(QStringLiteral("The drive whose folders are listed"));
    cmdDBUtil[0]->setWhatsThis(QStringLiteral("Begin the procedure on the selected file"));
    cmdDBUtil[1]->setWhatsThis(utility ? QStringLiteral("Cancel the procedure and exit this application")
                                       : QStringLiteral("Cancel the procedure and return to main form"));
    cmdDBUtil[2]->setWhatsThis(QStringLiteral("Use the selected procedure and continue operation"));
    cmdDBUtil[3]->setWhatsThis(QStringLiteral("Select a new procedure to perform"));

    setTabOrder(lstFiles, lstFolders);
    setTabOrder(lstFolders, cboDrive);
    setTabOrder(cboDrive, cmdDBUtil[0]);
    setTabOrder(cmdDBUtil[0], cmdDBUtil[1]);
    setTabOrder(cmdDBUtil[1], txtExplain);
}

// Builds the page on which Utility mode asks for the procedure. The radio buttons share vseWhich
// as parent, which makes them exclude each other.
void frmDBUtil::buildChooser()
{
    vseWhich = new QFrame(this);
    vseWhich->setObjectName(QStringLiteral("vseWhich"));
    vseWhich->setFrameShape(QFrame::StyledPanel);
    for (int i = 0; i < 2; ++i) {
        optWhich[std::size_t(i)] = new QRadioButton(vseWhich);
        optWhich[std::size_t(i)]->setObjectName(QStringLiteral("optWhich_%1").arg(i));
    }
    optWhich[0]->setText(QStringLiteral("Co&mpact a data file"));
    optWhich[1]->setText(QStringLiteral("&Repair a data file"));
    optWhich[0]->setWhatsThis(QStringLiteral("Compact the data file you choose next, to defragment it and recover "
                                             "disk space"));
    optWhich[1]->setWhatsThis(QStringLiteral("Repair the data file you choose next, after an incomplete write "
                                             "marked it as corrupt"));
    optWhich[0]->setChecked(true);
    auto* layout = new QVBoxLayout(vseWhich);
    layout->addWidget(optWhich[0]);
    layout->addWidget(
        smallPrint(QStringLiteral("Over time your data files can become fragmented and use more disk space "
                                  "than is necessary. Periodically you should compact your database to "
                                  "defragment the file. The compacted file is usually smaller and often "
                                  "runs faster."),
                   vseWhich));
    layout->addWidget(optWhich[1]);
    layout->addWidget(smallPrint(QStringLiteral("Attempts to repair a data file that was marked as corrupt by an "
                                                "incomplete write operation. This can occur if a file was closed "
                                                "unexpectedly because of a power outage or computer hardware problem."),
                                 vseWhich));
    layout->addStretch(1);
    // Moved from the dialog into the frame, so that the button comes and goes with the chooser
    // page.
    cmdDBUtil[2]->setParent(vseWhich);
    auto* ok = new QHBoxLayout;
    ok->addStretch(1);
    ok->addWidget(cmdDBUtil[2]);
    layout->addLayout(ok);
    m_listsOrChooser->addWidget(vseWhich);
}

void frmDBUtil::setAction(const QString& action) { lblAction->setText(action); }

QString frmDBUtil::action() const { return lblAction->text(); }

// In Catalogue mode the set-up waits for the first show, since the action is set only after
// construction. m_setUp keeps a later show from resetting the folder and the selection.
void frmDBUtil::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (!m_setUp && m_setup.mode == Mode::Catalogue) {
        m_setUp = true;
        SetUpForm();
    }
}

// Fits title, header, explanation and Start button to the current action, so setAction() must come
// before it. Utility mode returns early, because its tool tips do not depend on the showToolTips
// setting.
void frmDBUtil::SetUpForm()
{
    const QString act = action();
    const dbutil::ActionTexts texts = dbutil::textsFor(act);
    // An action without texts gets a beep and leaves the form as it was.
    if (texts.caption.isEmpty()) {
        m_services.prompt->beep();
        return;
    }
    setWindowTitle(texts.caption);
    lblHeader->setText(texts.header);
    cmdDBUtil[0]->setProperty("tag", texts.startTag);
    cmdDBUtil[0]->setWhatsThis(texts.startTag.mid(1));
    txtExplain->setPlainText(dbutil::explanationFor(act));
    if (m_setup.mode == Mode::Utility) {
        cmdDBUtil[0]->setToolTip(texts.startTag.mid(1));
        cmdDBUtil[3]->setVisible(true);
        // Until a first file has been processed, each chosen procedure begins at the start folder;
        // after that the form stays in the folder the user worked in.
        if (m_lastProcessed.isEmpty()) {
            setFolder(m_setup.startFolder.isEmpty() ? m_setup.programFolder : m_setup.startFolder);
            repaint();
        }
        return;
    }
    setFolder(m_setup.startFolder.isEmpty() ? m_setup.programFolder : m_setup.startFolder);
    applyToolTips(texts.startTag);
}

// Turns tags into tool tips with a space on each side: "|Cancel the procedure" becomes " Cancel
// the procedure ". With tool tips switched off the empty string removes them.
void frmDBUtil::applyToolTips(const QString& startTag)
{
    const QString cancelTag = cmdDBUtil[1]->property("tag").toString();
    auto tip = [&](const QString& tag) {
        return m_setup.showToolTips ? QLatin1Char(' ') + tag.mid(1) + QLatin1Char(' ') : QString();
    };
    cmdDBUtil[0]->setToolTip(tip(startTag));
    cmdDBUtil[1]->setToolTip(tip(cancelTag));
}

void frmDBUtil::setFolder(const QString& folder)
{
    // An absolute, cleaned path lets the folder handler compare with m_folder as plain text. If
    // /data/films/old is asked for and only /data exists, the loop below climbs by way of
    // /data/films to /data; the test for a root ends it even where the root itself cannot be read.
    QString target = QDir::cleanPath(QFileInfo(folder).absoluteFilePath());
    // A start folder that no longer exists opens at the nearest folder that does.
    while (!QFileInfo(target).isDir() && !QDir(target).isRoot())
        target = QFileInfo(target).absolutePath();
    // Must be set before the three lists are filled, as each of them is built from it.
    m_folder = target;
    fillDrives();
    fillFolders();
    fillFiles();
}

void frmDBUtil::fillDrives()
{
    const QSignalBlocker block(cboDrive);
    cboDrive->clear();
    QStringList roots = dbutil::volumeRoots();
    const QString mine = dbutil::volumeOf(m_folder);
    // The folder may lie on a volume that is not among the listed roots. Adding it makes sure that
    // findData() below finds an entry and the box does not end up blank.
    if (!roots.contains(mine))
        roots.prepend(mine);
    for (const QString& root : roots)
        cboDrive->addItem(QDir::toNativeSeparators(root), root);
    cboDrive->setCurrentIndex(cboDrive->findData(mine));
}

void frmDBUtil::fillFolders()
{
    const QSignalBlocker block(lstFolders);
    lstFolders->clear();
    for (const dbutil::FolderEntry& e : dbutil::folderEntries(m_folder)) {
        // Each level is indented by two spaces, so a folder at depth 3 gets six. Passing
        // lstFolders to the constructor appends the item and gives the list ownership.
        auto* item = new QListWidgetItem(QString(e.depth * 2, QLatin1Char(' ')) + e.label, lstFolders);
        item->setData(PathRole, e.path);
        item->setToolTip(QDir::toNativeSeparators(e.path));
        if (e.current)
            lstFolders->setCurrentItem(item);
    }
}

void frmDBUtil::fillFiles()
{
    lstFiles->clear();
    lstFiles->addItems(dbutil::dataFilesIn(m_folder));
    // No file is preselected, so Start cannot act on one the user did not pick.
    lstFiles->setCurrentRow(-1);
}

void frmDBUtil::driveChanged()
{
    if (m_loading)
        return;
    const QString root = cboDrive->currentData().toString();
    // Choosing the drive already in use keeps the current folder instead of jumping to the root.
    if (!root.isEmpty() && root != dbutil::volumeOf(m_folder))
        setFolder(root);
}

// A name that is not in the list leaves the selection unchanged.
void frmDBUtil::selectFile(const QString& name)
{
    const QList<QListWidgetItem*> found = lstFiles->findItems(name, Qt::MatchExactly);
    if (!found.isEmpty())
        lstFiles->setCurrentItem(found.first());
}

QString frmDBUtil::selectedFile() const
{
    // A row can be current without being selected, so both are required. An empty result means
    // that no file is chosen.
    const QListWidgetItem* item = lstFiles->currentItem();
    return item && item->isSelected() ? item->text() : QString();
}

void frmDBUtil::focusFileList()
{
    // The list is disabled while the chooser page is up, and focus then stays where it is.
    if (lstFiles->isEnabled())
        lstFiles->setFocus();
}

void frmDBUtil::cmdDBUtil_Click(int index)
{
    switch (index) {
    case 0:
        if (m_setup.mode == Mode::Catalogue)
            startInCatalogue();
        else
            startInUtility();
        break;
    case 1:
        // The tag has to be set before done(), which ends the dialog and lets the caller read it.
        m_tag = dbutil::Cancelled;
        done(QDialog::Rejected);
        break;
    case 2: chooserOk(); break;
    case 3: NewProcedure(); break;
    default: break;
    }
}

// Checks the choice and hands it back through the tag; the file itself is not touched. Each
// refusal leaves the dialog open with the focus in the file list.
void frmDBUtil::startInCatalogue()
{
    const QString name = selectedFile().trimmed();
    if (name.isEmpty()) {
        m_services.prompt->message(dbmsg::noFileSelected());
        focusFileList();
        return;
    }
    const QString full = joinPath(QDir::toNativeSeparators(m_folder), name);
    // The question is asked only if the chosen file is the one open in the catalogue. An answer
    // other than Ok lets the user pick another file.
    if (dbutil::sameFile(full, m_setup.currentFile)
        && m_services.prompt->message(dbmsg::fileMustBeClosed(full)) != MsgAnswer::Ok) {
        focusFileList();
        return;
    }
    m_tag = full;
    done(QDialog::Accepted);
}

// Goes back to the chooser page. The lists and the Start button stay disabled until chooserOk()
// has set an action, so no procedure can start without one.
void frmDBUtil::NewProcedure()
{
    lblHeader->setText(QStringLiteral("Select a procedure to perform  --->"));
    m_listsOrChooser->setCurrentWidget(vseWhich);
    cmdDBUtil[3]->setVisible(false);
    txtExplain->setPlainText(dbutil::chooserExplanation());
    m_lists->setEnabled(false);
    cmdDBUtil[0]->setEnabled(false);
    optWhich[0]->setFocus();
}

void frmDBUtil::chooserOk()
{
    QString act;
    if (optWhich[0]->isChecked())
        act = dbutil::Compact;
    else if (optWhich[1]->isChecked())
        act = dbutil::Repair;
    if (act.isEmpty()) {
        m_services.prompt->beep();
        optWhich[0]->setFocus();
        return;
    }
    // The order matters: SetUpForm() reads the action, and focusFileList() skips a list that is
    // still disabled.
    setAction(act);
    SetUpForm();
    m_lists->setEnabled(true);
    cmdDBUtil[0]->setEnabled(true);
    m_listsOrChooser->setCurrentWidget(m_lists);
    focusFileList();
}

// Runs the chosen procedure on the selected file and reports the result, then leaves the form
// ready for another file or another procedure.
void frmDBUtil::startInUtility()
{
    const QString name = selectedFile().trimmed();
    if (name.isEmpty()) {
        m_services.prompt->message(dbmsg::noFileSelected());
        focusFileList();
        return;
    }
    const QString full = joinPath(QDir::toNativeSeparators(m_folder), name);
    const QString act = action();
    if (full.isEmpty() || act.isEmpty()) {
        m_lastProcessed.clear();
        m_services.prompt->beep();
    } else {
        // Recorded before the work starts, so a file that fails also keeps the form in its folder.
        m_lastProcessed = full;
        const bool compact = act == dbutil::Compact;
        // The wait window must be visible before the procedure begins, or the progress texts would
        // be dropped.
        m_wait->show(compact ? dbmsg::compacting(full) : dbmsg::repairing(full), false);
        QApplication::setOverrideCursor(Qt::WaitCursor);
        // Read before the work, as the file at this path has another size after a successful
        // compact.
        const qint64 before = QFileInfo(full).size();
        bool ok = false;
        int outcome = 0;
        if (m_procedures)
            ok = compact ? m_procedures->CompactDataFile(full) : m_procedures->RepairDataFile(full, outcome, true);
        // The window is closed and the cursor restored before a message appears, so the user does
        // not answer it under a wait cursor.
        m_wait->close();
        QApplication::restoreOverrideCursor();
        if (ok) {
            const QString title = act + QStringLiteral(" complete!");
            if (compact) {
                const qint64 after = QFileInfo(full).size();
                // The sizes appear only as a pair: a file that went from 900 KB to a size shown as
                // "0" is reported without either figure.
                const bool sized = dbutil::kilobytes(before) != QLatin1String("0")
                                   && dbutil::kilobytes(after) != QLatin1String("0") && before > 0 && after > 0;
                m_services.prompt->message(dbmsg::compactComplete(full, sized ? dbutil::kilobytes(before) : QString(),
                                                                  sized ? dbutil::kilobytes(after) : QString(), false,
                                                                  title));
            } else {
                m_services.prompt->message(dbmsg::repairComplete(full, false, title));
            }
        } else if (outcome == -99) {
            // The value -99 can come only from a repair, because a compact leaves outcome at 0.
            // Other failures get no message at this point.
            m_services.prompt->message(dbmsg::repairCompactFailed(full, true));
        }
    }
    cmdDBUtil[3]->setVisible(true);
    // The folder is read again because the procedure may have changed its files. This also clears
    // the selection, so the next start needs a new choice.
    fillFiles();
    focusFileList();
}

void frmDBUtil::keyPressEvent(QKeyEvent* event)
{
    if (m_setup.mode == Mode::Utility) {
        // QDialog would close on Escape, so Utility mode consumes the key. On the chooser page it
        // acts like the OK button; on the file page it does nothing.
        if (event->key() == Qt::Key_Escape) {
            if (m_listsOrChooser->currentWidget() == vseWhich)
                chooserOk();
            event->accept();
            return;
        }
    }
    QDialog::keyPressEvent(event);
}

bool frmDBUtil::eventFilter(QObject* watched, QEvent* event)
{
    // A click in the explanation only sends the user on to the file list.
    if (watched == txtExplain->viewport() && event->type() == QEvent::MouseButtonPress) {
        // Clearing the selection removes any highlight made earlier, for instance with the
        // keyboard. Returning true below keeps the press from the text box, so a drag cannot begin
        // a new one.
        QTextCursor cursor = txtExplain->textCursor();
        cursor.clearSelection();
        txtExplain->setTextCursor(cursor);
        focusFileList();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

} // namespace rs
