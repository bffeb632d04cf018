/*
 * Creates, opens, closes and reopens catalogue data files, keeping the window and the recent-files
 * list in step with the file that is open. A command takes a path from a dialog, its argument or
 * the recent list, lets go of the old file, and hands the path to OpenFile, which points the
 * title, category and media sources at it. The shared state's currentFile is empty while no file
 * counts as open, and it is set to stay only once OpenFile has returned. Closing, and opening from
 * the recent list, record the old file first; creating and the ordinary open do not. Most paths
 * end in finish, which restores the window and the working folder.
 */
#include "commands/DataFileCommands.h"

#include "browse/BrowseMessages.h"
#include "browse/BrowseView.h"
#include "browse/BrowseViewHost.h"
#include "catalogue/CatalogueMessages.h"
#include "catalogue/RecentFiles.h"
#include "common/BusyIndicator.h"
#include "common/BusyScope.h"
#include "common/FileDialogs.h"
#include "common/Platform.h"
#include "common/ProcessState.h"
#include "common/Prompt.h"
#include "common/WindowFrame.h"
#include "engine/Engine.h"
#include "settings/IniFile.h"
#include "settings/LoadPrefs.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace rs {

namespace {

const QString kTitleSort = QStringLiteral("TitleSort");

// The extension of a path's file name (after its last "."), or a null string when it has none.
QString extensionOf(const QString& path)
{
    // Works on the file name alone, so a dot in a folder name does not count. "films.old.mdb"
    // gives "mdb", "films." gives an empty string and "films" a null one.
    const QString name = fileNamePart(path);
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    return dot < 0 ? QString() : name.mid(dot + 1);
}

} // namespace

DataFileCommands::DataFileCommands(ProcessState& state, const Services& services, Engine& engine, DataSource& data1,
                                   DataSource& dcCats, DataSource& dcMedia, BusyIndicator& busy, BrowseViewHost& view,
                                   WindowFrame& frame)
    : m_state(state), m_services(services), m_engine(engine), m_data1(data1), m_dcCats(dcCats), m_dcMedia(dcMedia),
      m_busy(busy), m_view(view), m_frame(frame)
{
}

QString DataFileCommands::gridHelpText() { return msg::gridHelpText(); }

// Sets the process-wide current folder, which askForFile then uses as its start folder, so it has
// to run before each dialog. With no default drive stored, a new file starts in the program folder
// and an open keeps the current one.
void DataFileCommands::setDefaultFolder(Command command)
{
    Prefs& prefs = m_state.prefs;
    const QString& home = m_state.programFolder;
    if (prefs.defaultDrive.trimmed().isEmpty()) {
        if (command == Command::New)
            QDir::setCurrent(home);
        return;
    }
    // The drive half of the default folder: where paths have no drive letters there is no
    // current drive to change, so only the folder below matters.
    if (command == Command::New && prefs.defaultDir.trimmed().isEmpty()) {
        // Written into the shared preferences, so later commands see them too. A program folder of
        // "c:\films" gives the drive "C:".
        prefs.defaultDir = home;
        prefs.defaultDrive = home.left(2).toUpper();
    }
    const QString dir = prefs.defaultDir;
    if (QFileInfo(dir).isDir()) {
        // When the default is the program folder nothing is changed here, because finish has
        // already gone back there after earlier commands. If the change fails, the user is told
        // and the dialog starts in the program folder instead.
        if (dir.compare(home, Qt::CaseInsensitive) != 0 && !QDir::setCurrent(dir)) {
            m_services.prompt->message(msg::defaultPathError(command == Command::New, msg::accessError()));
            QDir::setCurrent(home);
        }
    } else {
        m_services.prompt->message(msg::defaultPathError(command == Command::New, msg::pathNotFound()));
        QDir::setCurrent(home);
    }
}

// Returns no value when the user cancels. A new file may have a name that does not exist yet, but
// its folder must; for an open the file itself must exist.
std::optional<QString> DataFileCommands::askForFile(Command command)
{
    FileDialogRequest req;
    req.startFolder = QDir::toNativeSeparators(QDir::currentPath());
    req.fileName = QStringLiteral("*.mdb");
    if (command == Command::New) {
        req.title = QStringLiteral("Create New File");
        req.filters = QStringList{QStringLiteral("Reelshelf files (*.mdb)"), QStringLiteral("All Files (*.*)")};
        req.mustExist = false;
        req.folderMustExist = true;
    } else {
        req.filters = QStringList{QStringLiteral("Reelshelf Files (*.mdb)"), QStringLiteral("All Files (*.*)")};
        req.mustExist = true;
    }
    return m_services.files->openFile(req);
}

// Each release has its own try, so one source that fails does not keep the others, or the
// workspace after them, from being let go.
void DataFileCommands::releaseSources()
{
    // Errors are ignored: the file is being let go either way.
    for (DataSource* source : {&m_dcCats, &m_dcMedia, &m_data1}) {
        try {
            source->release();
        } catch (const EngineError&) {
        }
    }
    try {
        m_engine.closeDefaultWorkspace();
    } catch (const EngineError&) {
    }
}

void DataFileCommands::dropCurrentFile()
{
    // The previous file is let go without entering the recent-files list; its data sources are
    // released too, so the window never shows rows of a file it no longer calls open.
    m_state.currentFile.clear();
    m_state.recordCount = 0;
    releaseSources();
}

// Puts the window in its state for no open file. The grid is reset inside its own busy scope,
// which ends before the details and menus are updated.
void DataFileCommands::showNoFile()
{
    {
        const BusyScope busy(m_state);
        m_view.InitGrid();
    }
    m_view.clearDetails();
    m_state.recordCount = 0;
    m_frame.EnableMenus();
    m_frame.setFileLoadedCaption(QStringLiteral("File loaded: (none)"));
    m_view.showView(BrowseView::noFile());
    m_state.skipRowChange = false;
}

// Returns false only after it has taken down the wait notice and told the user why, so the caller
// just clears its state and finishes.
bool DataFileCommands::createFromTemplate(const QString& path)
{
    const QString templatePath = joinPath(m_state.programFolder, QStringLiteral("RSstruc.rsd"));
    std::optional<msg::FileFailure> failure;
    QFile source(templatePath);
    const QFileInfo existing(path);
    if (!source.open(QIODevice::ReadOnly)) {
        failure = msg::fileNotFound();
    } else if (existing.exists() && !existing.isFile()) {
        // A named pipe or a device of that name: writing to it could wait forever.
        failure = msg::accessError();
    } else {
        const QByteArray bytes = source.readAll();
        // The copy is written beside the target and renamed into place only when complete, so a copy
        // that fails half-way (a full disk) leaves no partial data file. The rename replaces a
        // zero-length file, which counts as missing.
        QSaveFile target(path);
        // A short write counts as a failure, like a failed open or commit. Without a commit
        // QSaveFile discards its temporary copy, and a file already at the target stays as it was.
        if (!target.open(QIODevice::WriteOnly) || target.write(bytes) != bytes.size() || !target.commit())
            failure = msg::accessError();
    }
    if (!failure)
        return true;

    m_busy.closeHoldIt();
    m_busy.setBusyCursor(false);
    m_services.prompt->message(msg::unableToCreate(path, *failure));
    return false;
}

// Loops until a name is accepted or the command ends. Cancelling the first dialog leaves the open
// file alone, since it is dropped only after a name is chosen. Refusing the extension change asks
// for another name; refusing to overwrite ends the command.
void DataFileCommands::NewFile()
{
    m_busy.setBusyCursor(true);
    try {
        for (;;) {
            setDefaultFolder(Command::New);
            const std::optional<QString> chosen = askForFile(Command::New);
            if (!chosen) {
                finish(false);
                return;
            }
            m_busy.setBusyCursor(true);
            QString path = *chosen;
            const QString name = fileNamePart(path);
            // Typing "films" or "films." both give "films.mdb", so neither reaches the extension
            // question below.
            if (!name.contains(QLatin1Char('.')))
                path += QStringLiteral(".mdb");
            else if (name.endsWith(QLatin1Char('.')))
                path += QStringLiteral("mdb");

            {
                const BusyScope busy(m_state);
                m_view.InitGrid();
            }
            // Kept to refuse deleting it below: the open file cannot be the new one.
            const QString previous = m_state.currentFile;
            dropCurrentFile();

            m_state.currentFile = path;
            bool askAgain = false;
            // For "films.txt" a Yes cuts the last three characters and adds "mdb", giving
            // "films.mdb". The test then passes, so the question comes at most once for each
            // chosen name.
            for (QString ext = extensionOf(path); ext.compare(QStringLiteral("mdb"), Qt::CaseInsensitive) != 0;
                 ext = extensionOf(path)) {
                const MsgAnswer answer = m_services.prompt->message(msg::invalidNewExtension(fileNamePart(path)));
                if (answer != MsgAnswer::Yes) {
                    m_state.currentFile.clear();
                    askAgain = true;
                    break;
                }
                path = path.left(path.size() - ext.size()) + QStringLiteral("mdb");
                m_state.currentFile = path;
            }
            if (askAgain)
                continue;

            if (FileExists(path)) {
                const MsgAnswer answer = m_services.prompt->message(msg::newFileExists(path));
                if (answer != MsgAnswer::Yes) {
                    m_state.currentFile.clear();
                    finish(false);
                    return;
                }
                // The file that was open is refused as a file in use is, by the same message.
                const bool wasOpen = !previous.isEmpty()
                                     && QFileInfo(path).canonicalFilePath() == QFileInfo(previous).canonicalFilePath();
                // Canonical paths are compared so that a link or another spelling of the open file
                // is still recognised. A failed remove matters only if something is still there
                // afterwards.
                if (wasOpen || (!QFile::remove(path) && QFileInfo::exists(path))) {
                    m_busy.setBusyCursor(false);
                    m_services.prompt->message(msg::unableToDeleteExisting());
                    m_state.currentFile.clear();
                    finish(false);
                    return;
                }
            }

            m_busy.showHoldIt(msg::creatingAndLoading(), false);
            if (!createFromTemplate(path)) {
                m_state.currentFile.clear();
                finish(false);
                return;
            }

            {
                const BusyScope busy(m_state);
                m_state.recordCount = 0;
                // Cleared again so that the path counts as open only once OpenFile has succeeded;
                // if it throws, the handler below starts from an empty name.
                m_state.currentFile.clear();
                if (OpenFile(path))
                    m_state.currentFile = path;
            }
            finish(false);
            return;
        }
    } catch (const EngineError& e) {
        m_busy.closeHoldIt();
        m_busy.setBusyCursor(false);
        m_services.prompt->message(msg::errorCreatingNewFile(e));
        dropCurrentFile();
        finish(false);
    }
}

// A path passed in is used for the first try only. If it has the wrong extension the user is told
// and the dialog takes over, while a missing file ends the command with the empty view.
void DataFileCommands::OpenFileCommand(const QString& given)
{
    m_frame.setStatusText(QString());
    bool first = true;
    for (;;) {
        std::optional<QString> chosen;
        if (first && !given.isEmpty()) {
            chosen = given;
        } else {
            setDefaultFolder(Command::Open);
            chosen = askForFile(Command::Open);
        }
        first = false;
        if (!chosen) {
            finish(true);
            return;
        }
        const QString path = *chosen;
        if (extensionOf(path).compare(QStringLiteral("MDB"), Qt::CaseInsensitive) != 0) {
            m_services.prompt->message(msg::invalidFileType(fileNamePart(path)));
            dropCurrentFile();
            continue;
        }
        if (!FileExists(path)) {
            m_services.prompt->message(msg::cannotFindFile(path));
            dropCurrentFile();
            showNoFile();
            m_busy.setBusyCursor(false);
            return;
        }

        m_busy.setBusyCursor(true);
        m_busy.showHoldIt(msg::loadingData(), false);
        try {
            // Declared inside the try, so the scope has already ended when the handler shows its
            // message.
            const BusyScope busy(m_state);
            m_state.recordCount = 0;
            dropCurrentFile();
            if (OpenFile(path))
                m_state.currentFile = path;
        } catch (const EngineError& e) {
            m_state.currentFile.clear();
            m_busy.closeHoldIt();
            m_busy.setBusyCursor(false);
            m_services.prompt->message(msg::errorDuringOpen(e));
        }
        // Reached after a failed open as well; OpenFile has then set the record count to zero, and
        // finish tidies the window for an empty grid.
        finish(true);
        return;
    }
}

void DataFileCommands::CloseFile() { closeOperation(); }

// The number counts from 1, so entry 1 is the first in the list. Numbers outside the list and
// blank entries do nothing.
void DataFileCommands::OpenRecentFile(int n)
{
    if (n < 1 || n > static_cast<int>(m_state.recentFiles.size()))
        return;
    // Copied before closeOperation runs, because that saves the old file into the same list and
    // may move the entries.
    const QString path = m_state.recentFiles[static_cast<std::size_t>(n - 1)];
    if (path.isEmpty())
        return;
    if (path == m_state.currentFile) {
        m_services.prompt->message(msg::fileAlreadyOpen());
        return;
    }

    m_busy.setBusyCursor(true);
    // The old file is closed and recorded before the new path is checked, so a missing recent file
    // leaves no file open.
    closeOperation();
    m_state.currentFile.clear();
    if (!FileExists(path)) {
        m_busy.setBusyCursor(false);
        m_services.prompt->message(msg::unableToOpenRecent(path));
        m_state.currentFile.clear();
        return;
    }

    m_busy.showHoldIt(msg::loadingData(), false);
    try {
        const BusyScope busy(m_state);
        m_state.recordCount = 0;
        if (OpenFile(path))
            m_state.currentFile = path;
    } catch (const EngineError& e) {
        m_busy.closeHoldIt();
        m_busy.setBusyCursor(false);
        m_services.prompt->message(msg::errorDuringFileOpen(e));
        m_state.currentFile.clear();
    }
    finish(true);
}

// Returns true or throws, and leaves setting currentFile to the caller. If any of the three
// sources fails to load, all are released and the error is passed on, so no half-loaded file stays
// attached.
bool DataFileCommands::OpenFile(const QString& path)
{
    try {
        const BusyScope busy(m_state);
        m_data1.setDatabaseName(path);
        m_data1.setRecordSource(kTitleSort);
        m_data1.refresh();
        const Recordset* records = m_data1.recordset();
        // Taken before the lists load, since the view heading, the row selection below and finish
        // all rely on it.
        m_state.recordCount = records ? records->recordCount() : 0;
        m_view.showView(BrowseView::allTitles(m_state.recordCount));

        m_dcCats.setDatabaseName(path);
        m_dcCats.setRecordSource(QStringLiteral("Categories"));
        m_dcCats.refresh();
        m_dcMedia.setDatabaseName(path);
        m_dcMedia.setRecordSource(QStringLiteral("Media"));
        m_dcMedia.refresh();
    } catch (const EngineError&) {
        m_state.recordCount = 0;
        releaseSources();
        throw;
    }
    m_view.FixGridCols();
    if (m_state.recordCount > 0)
        m_view.selectFirstRow();
    return true;
}

// Without an open file this only shows the empty view. Otherwise each source and the workspace are
// tried in turn, and the first error number is the one reported.
void DataFileCommands::closeOperation()
{
    if (!m_state.currentFile.isEmpty()) {
        // Has to come before the name is cleared, because SaveMRU reads it from the shared state.
        SaveMRU();
        m_state.currentFile.clear();
        int failure = 0;
        const BusyScope busy(m_state);
        for (DataSource* source : {&m_dcCats, &m_dcMedia, &m_data1}) {
            // A source with no record source has nothing attached and is skipped.
            if (source->recordSource().isEmpty())
                continue;
            try {
                source->release();
            } catch (const EngineError& e) {
                if (failure == 0)
                    failure = e.number();
            }
        }
        try {
            m_engine.closeDefaultWorkspace();
        } catch (const EngineError& e) {
            if (failure == 0)
                failure = e.number();
        }
        if (failure != 0) {
            // The maintenance commands read the number from here.
            m_frame.setUtilitiesTag(QString::number(failure));
            return;
        }
    }
    showNoFile();
}

// Works on a copy of the list, so when the push is refused neither the shared list nor the
// settings file changes.
void DataFileCommands::SaveMRU()
{
    RecentFileList list = m_state.recentFiles;
    if (!PushRecentFile(list, m_state.currentFile))
        return;
    m_state.recentFiles = list;
    for (std::size_t i = 0; i < list.size(); ++i) {
        // Entry 0 is stored under "1recf", entry 1 under "2recf", and so on.
        const QString key = QString::number(i + 1) + QStringLiteral("recf");
        if (!WriteIniKey(QStringLiteral("Files"), key, list[i], m_state.settingsPath, *m_services.prompt)) {
            m_services.prompt->message(msg::cannotWriteSettings());
            return;
        }
    }
    // Reads the list back from the settings, so the menu shows what was stored.
    LoadMRU();
}

void DataFileCommands::LoadMRU()
{
    ReadRecentFiles(m_state);
    m_frame.setRecentFileMenu(RecentFileCaptions(m_state.recentFiles));
}

// Shared ending of the new, open and recent commands, after success and after most failures. The
// sort and column work comes before row changes are let through again. Only opening moves the
// focus to the grid and shows its help text.
void DataFileCommands::finish(bool focusGrid)
{
    m_frame.ProgInit(1);
    m_busy.closeHoldIt();
    m_view.applyPreferredSort();
    if (m_state.recordCount < 1)
        m_view.FixGridCols();
    m_state.skipRowChange = false;
    m_frame.EnableMenus();
    if (focusGrid) {
        m_view.focusGrid();
        m_frame.setStatusText(gridHelpText());
    }
    // Undoes the folder change made for the dialog, so the next command starts from the program
    // folder again.
    if (!m_state.programFolder.isEmpty())
        QDir::setCurrent(m_state.programFolder);
    m_busy.setBusyCursor(false);
}

} // namespace rs
