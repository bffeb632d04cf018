// The backup tab of frmBakup: the lists, the count, the two browse dialogs and Go.
#include "backup/ui/frmBakup.h"

#include "backup/BackupMessages.h"
#include "common/FileDialogs.h"
#include "common/Platform.h"
#include "common/Prompt.h"
#include "settings/IniFile.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>

namespace rs {

namespace {

// The hourglass pointer for the life of a scope.
class WaitCursor {
public:
    // Qt keeps override cursors on a stack, so these may nest: runBackup holds one while ClearAll
    // calls GetFileCount, which adds a second. Each destructor takes off one.
    WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QApplication::restoreOverrideCursor(); }
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;
};

} // namespace

QList<ListedFile> frmBakup::listed(const QListWidget* list) const
{
    QList<ListedFile> out;
    for (int i = 0; i < list->count(); ++i)
        out.append({list->item(i)->text(), list->item(i)->checkState() == Qt::Checked});
    return out;
}

// Finds the row by sorting a copy of all the texts with the new one among them. If the rows are A
// and C and sortList puts B between them, B gets index 1. This works only while the rows are
// already in sortList's order, so new rows must enter through here.
void frmBakup::addListed(QListWidget* list, const QString& text)
{
    QStringList texts;
    for (int i = 0; i < list->count(); ++i)
        texts << list->item(i)->text();
    texts << text;
    backuprules::sortList(texts);
    auto* item = new QListWidgetItem(text);
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
    item->setCheckState(Qt::Checked);
    // The old value is restored, not false, so that a call from LoadDefaults does not end its
    // quiet period early.
    const bool was = m_loading;
    m_loading = true; // the insertion itself is no click
    list->insertItem(int(texts.indexOf(text)), item);
    m_loading = was;
}

void frmBakup::LoadDefaults()
{
    if (m_settingsPath.isEmpty() || m_defaultFolder.trimmed().isEmpty())
        return;
    const bool was = m_loading;
    m_loading = true;
    lstDefaultFiles->clear();
    for (const QString& name : backuprules::defaultFiles(m_defaultFolder))
        addListed(lstDefaultFiles, name);
    m_loading = was;
    const bool any = lstDefaultFiles->count() > 0;
    lstDefaultFiles->setEnabled(any);
    QPalette pal = lstDefaultFiles->palette();
    // Base is taken from the window's palette because the list's own may already hold the button
    // colour from an earlier empty load.
    pal.setColor(QPalette::Base, palette().color(any ? QPalette::Base : QPalette::Button));
    lstDefaultFiles->setPalette(pal);
    if (any) {
        lstDefaultFiles->scrollToTop();
        lstDefaultFiles->setCurrentRow(-1);
    }
}

// The marked rows of each list are counted apart, then selectedCount combines them with whether a
// settings file exists. The result drives the box and both buttons, so call this after changing
// rows under m_loading.
void frmBakup::GetFileCount()
{
    WaitCursor wait;
    int defaults = 0;
    int additional = 0;
    for (const ListedFile& f : listed(lstDefaultFiles))
        defaults += f.marked ? 1 : 0;
    for (const ListedFile& f : listed(lstAddlFiles))
        additional += f.marked ? 1 : 0;
    const int count = backuprules::selectedCount(defaults, additional, !m_settingsPath.isEmpty());
    txtNbrOfFiles->setText(QString::number(count));
    cmdBkup[0]->setEnabled(count > 0);
    cmdBkup[1]->setEnabled(count > 0);
}

// Default files stay listed and lose only their marks; additional files are removed. m_loading
// holds back a recount per row in favour of the one at the end.
void frmBakup::ClearAll()
{
    const bool was = m_loading;
    m_loading = true;
    for (int i = 0; i < lstDefaultFiles->count(); ++i)
        lstDefaultFiles->item(i)->setCheckState(Qt::Unchecked);
    lstAddlFiles->clear();
    m_loading = was;
    GetFileCount();
}

std::optional<QString> frmBakup::chooseArchive(const QString& title, const QString& current,
                                               Message (*wrongExtension)(const QString&),
                                               const std::function<bool(const QString&)>& accept)
{
    FileDialogRequest req;
    req.title = title;
    req.filters = {QStringLiteral("Zip Files (*.zip)"), QStringLiteral("All Files (*.*)")};
    req.fileName = current.isEmpty() ? QStringLiteral("*.zip") : current;
    req.startFolder = joinPath(m_ctx.programFolder, QStringLiteral("Data"));
    for (;;) {
        const std::optional<QString> chosen = m_ctx.services.files->openFile(req);
        if (!chosen)
            return std::nullopt;
        // The extension is completed before it is tested. A wrong extension or a refusal from
        // accept opens the dialog again, with the name field emptied; only Cancel ends the loop
        // without a path.
        const QString path = backuprules::completeExtension(*chosen);
        if (!backuprules::hasZipExtension(path))
            m_ctx.services.prompt->message(wrongExtension(fileNamePart(path)));
        else if (accept(path))
            return path;
        req.fileName.clear();
    }
}

void frmBakup::BrowseArchive()
{
    // The result is not used: the callback has already put the path in the box, before it asks
    // about replacing an existing file.
    chooseArchive(QStringLiteral("Backup File - Path and Filename"), txtBkupPath->text(), bkmsg::backupExtension,
                  [this](const QString& path) {
                      txtBkupPath->setText(path);
                      if (!QFileInfo::exists(path))
                          return true;
                      if (m_ctx.services.prompt->message(bkmsg::replaceArchive(path, false)) != MsgAnswer::Yes)
                          return false;
                      // The old archive stays until a new one has been written in its place.
                      m_replaceFlag = true;
                      return true;
                  });
    QDir::setCurrent(m_ctx.programFolder);
}

void frmBakup::BrowseAdditional()
{
    Prompt& prompt = *m_ctx.services.prompt;
    FileDialogRequest req;
    req.title = QStringLiteral("Select Additional Files To Backup");
    req.filters = {QStringLiteral("All Files (*.*)")};
    req.fileName = QStringLiteral("*.*");
    req.mustExist = true;
    for (;;) {
        const std::optional<QStringList> chosen = m_ctx.services.files->openFiles(req);
        if (!chosen || chosen->isEmpty())
            break;
        // The selection is judged as a whole: when this fails, none of it is added and the dialog
        // opens again.
        if (!backuprules::onProgramDrive(*chosen, m_ctx.programFolder)) {
            prompt.message(bkmsg::otherDrive());
            continue;
        }
        for (const QString& path : *chosen) {
            // Both lists are read afresh for each path, so a file added a moment ago in this loop
            // is seen too.
            const bkmsg::Listed where = backuprules::fileInList(path, m_defaultFolder, listed(lstDefaultFiles),
                                                                listed(lstAddlFiles), m_settingsPath);
            if (where == bkmsg::Listed::New)
                addListed(lstAddlFiles, path);
            else
                prompt.message(bkmsg::alreadyListed(where, path));
        }
        break;
    }
    if (lstAddlFiles->count() > 0)
        lstAddlFiles->setCurrentRow(lstAddlFiles->count() - 1);
    GetFileCount();
    QDir::setCurrent(m_ctx.programFolder);
}

void frmBakup::BackupGo()
{
    Prompt& prompt = *m_ctx.services.prompt;
    const QString typed = txtBkupPath->text().trimmed();
    if (typed.isEmpty()) {
        prompt.message(bkmsg::noArchivePath());
        txtBkupPath->setFocus();
        return;
    }
    if (!backuprules::hasZipExtension(typed)) {
        prompt.message(bkmsg::archiveNotZip());
        txtBkupPath->setFocus();
        return;
    }
    // The test uses the resolved path, the same one the writer is given. The question is skipped
    // when BrowseArchive has already had a Yes.
    if (QFileInfo::exists(backuprules::resolveArchivePath(typed, m_ctx.programFolder)) && !m_replaceFlag
        && prompt.message(bkmsg::replaceArchive(typed, true)) != MsgAnswer::Yes) {
        txtBkupPath->setFocus();
        return;
    }
    // A yes keeps the old archive until the new one is complete.
    runBackup();
    // That Yes is dropped once the run is over, so a later Go asks for itself.
    m_replaceFlag = false;
}

// Hands the marked files to the writer, runs it, then reads the new archive back as a check before
// showing the closing message. The file list is taken first because ClearAll later empties the
// selection.
void frmBakup::runBackup()
{
    Prompt& prompt = *m_ctx.services.prompt;
    if (txtNbrOfFiles->text().toInt() <= 0) {
        prompt.message(bkmsg::nothingSelected());
        return;
    }
    const QStringList files =
        backuprules::archiveOrder(m_defaultFolder, listed(lstDefaultFiles), listed(lstAddlFiles), m_settingsPath);
    for (const QString& entry : backuprules::writerEntries(files))
        m_goZip->addEntry(entry);
    if (m_goZip->entryCount() < 1) {
        setStatus(0, bkmsg::addFilesFirst);
        freshWriter();
        return;
    }
    int code = 0;
    {
        WaitCursor wait;
        m_goZip->setOptions();
        m_goZip->setArchivePath(backuprules::resolveArchivePath(txtBkupPath->text().trimmed(), m_ctx.programFolder));
        code = m_goZip->run();
    }
    if (code != 0) {
        // The marks stay after an error, as ClearAll runs only after a successful write.
        setStatus(0, bkmsg::backupError(ZipWriter::errorText(code)));
        // The next Go hands the whole list over again.
        m_goZip->reset();
        return;
    }
    WaitCursor wait;
    const QString archive = m_goZip->archivePath();
    setStatus(0, bkmsg::createdArchive(archive));
    ClearAll();
    const ArchiveReading::Outcome test = m_reading.run(archive, true, false, m_ctx.restoreRoot);
    if (test.code != 0) {
        setStatus(0, bkmsg::errorEncountered);
        prompt.message(bkmsg::readerFailed(false, test.code));
        txtBkupPath->setFocus();
    } else {
        prompt.message(bkmsg::backupDone(archive, test.totals));
        // Load reads this key at the next start to list the same archive.
        if (!m_settingsPath.isEmpty())
            WriteIniKey(QStringLiteral("System"), QStringLiteral("LstBkup"), archive, m_settingsPath, prompt);
        // The restore tab must be current, or readerRun would not show its listing.
        vsTab->setCurrentIndex(1);
        // Setting an unchanged text sends no textChanged, so ShowArchive has to be called
        // directly.
        if (ZipFName->text() == archive)
            ShowArchive(); // the same name lists afresh too
        else
            ZipFName->setText(archive);
        appendLastBackupLine(archive);
        vsTab->setCurrentIndex(0);
        cmdBkup[3]->setFocus();
        // Switching tabs and focusing Exit can each put a hint in the panel, so the result is
        // written again.
        setStatus(0, bkmsg::createdArchive(archive));
    }
    freshWriter();
}

} // namespace rs
