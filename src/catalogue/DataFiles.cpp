/*
 * Carries out the New, Open, Close and recent-file commands on the one data file the window shows.
 * A command that loads a file picks and checks a path, lets the old file go, and passes the path
 * to OpenFile(), which loads three data sources in turn; a load, good or failed, ends in finish(),
 * which refreshes the window. The old file has to be released first because the same sources are
 * used again. The outcome lives in the shared state: currentFile names the file once it is loaded,
 * recordCount is its size, and busy brackets source and grid changes. EngineError travels up from
 * OpenFile() to the command, which reports it.
 */
#include "catalogue/DataFiles.h"

#include "catalogue/DataFileHost.h"
#include "catalogue/Engine.h"
#include "catalogue/RecentFiles.h"
#include "common/FileDialogs.h"
#include "common/Platform.h"
#include "common/ProcessState.h"
#include "common/Prompt.h"
#include "settings/IniFile.h"
#include "settings/LoadPrefs.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace rs {

namespace {

const QString kTitleSort = QStringLiteral("TitleSort");

// Error numbers and descriptions of the file system failures reported here, in the numbering the
// messages have always shown.
constexpr int kFileNotFound = 53;
constexpr int kAccessError = 75;
constexpr int kPathNotFound = 76;
const QString kFileNotFoundText = QStringLiteral("File not found");
const QString kAccessErrorText = QStringLiteral("Path/File access error");
const QString kPathNotFoundText = QStringLiteral("Path not found");

// The extension of a path's file name (after its last "."), or a null string when it has none.
QString extensionOf(const QString& path)
{
    // The result tells two cases apart: films gives a null string, while films. gives an empty one
    // that is not null. For films.tar.gz it is gz.
    const QString name = fileNamePart(path);
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    return dot < 0 ? QString() : name.mid(dot + 1);
}

QString errorText(const EngineError& e) { return e.description() + QStringLiteral(": ") + QString::number(e.number()); }

} // namespace

DataFileCommands::DataFileCommands(ProcessState& state, const Services& services, Engine& engine,
                                   DataSource& data1, DataSource& dcCats, DataSource& dcMedia, DataFileHost& host)
    : m_state(state), m_services(services), m_engine(engine), m_data1(data1), m_dcCats(dcCats),
      m_dcMedia(dcMedia), m_host(host)
{
}

QString DataFileCommands::gridHelpText()
{
    return QStringLiteral("Use arrow keys or [Ctrl] PgUp/PgDn keys to navigate the grid");
}

// New puts the code on a line of its own; Open appends it directly, as in Path not found[#76].
void DataFileCommands::showFolderError(Command command, const QString& title, int number,
                                       const QString& description)
{
    const QString code = QStringLiteral("[#") + QString::number(number) + QStringLiteral("]");
    if (command == Command::New)
        m_services.prompt->show(MsgIcon::Warning, title, description + crlf + code);
    else
        m_services.prompt->show(MsgIcon::Information, title, description + code);
}

// Moves the process's current folder to the user's default. askForFile() starts its dialog in the
// current folder, so this has to run first. A folder that is missing or cannot be entered is
// reported and replaced by the program folder. With a blank drive no default applies: New goes to
// the program folder, Open stays where it is.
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
        // Reached with a drive set but a blank folder. The preference itself is filled in, with
        // the drive taken from the first two characters: c:\films gives C:.
        prefs.defaultDir = home;
        prefs.defaultDrive = home.left(2).toUpper();
    }
    const QString dir = prefs.defaultDir;
    if (QFileInfo(dir).isDir()) {
        if (dir.compare(home, Qt::CaseInsensitive) != 0 && !QDir::setCurrent(dir)) {
            showFolderError(command, QStringLiteral("Error accessing default path..."), kAccessError, kAccessErrorText);
            QDir::setCurrent(home);
        }
    } else {
        showFolderError(command, QStringLiteral("Error accessing default path..."), kPathNotFound, kPathNotFoundText);
        QDir::setCurrent(home);
    }
}

std::optional<QString> DataFileCommands::askForFile(Command command)
{
    FileDialogRequest req;
    req.startFolder = QDir::toNativeSeparators(QDir::currentPath());
    req.fileName = QStringLiteral("*.mdb");
    if (command == Command::New) {
        req.title = QStringLiteral("Create New File");
        req.filters = QStringList{QStringLiteral("Reelshelf files (*.mdb)"), QStringLiteral("All Files (*.*)")};
        req.mustExist = false;
    } else {
        req.filters = QStringList{QStringLiteral("Reelshelf Files (*.mdb)"), QStringLiteral("All Files (*.*)")};
        req.mustExist = true;
    }
    // The All Files filter lets other extensions through, so both commands check the extension of
    // the answer themselves.
    return m_services.files->openFile(req);
}

void DataFileCommands::releaseSources()
{
    // Errors are ignored: the file is being let go either way.
    for (DataSource* source : {&m_dcCats, &m_dcMedia, &m_data1}) {
        // Each source has its own try, so a failure in one does not keep the others or the
        // workspace from being released.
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

// Changes state and sources but not the window, so callers bring that up to date later through
// finish() or showNoFile().
void DataFileCommands::dropCurrentFile()
{
    // The previous file is let go without entering the recent-files list; its data sources are
    // released too, so the window never shows rows of a file it no longer calls open.
    m_state.currentFile.clear();
    m_state.recordCount = 0;
    releaseSources();
}

// Puts the window into its no-file look. Setting busy to false after InitGrid() also ends the busy
// period begun in closeOperation(). recordCount is zeroed before EnableMenus(), so the menus are
// set with the new count in place.
void DataFileCommands::showNoFile()
{
    m_state.busy = true;
    m_host.InitGrid();
    m_state.busy = false;
    m_host.clearDetails();
    m_state.recordCount = 0;
    m_host.EnableMenus();
    m_host.setFileLoadedCaption(QStringLiteral("File loaded: (none)"));
    m_host.setRecordCountLabel(QStringLiteral("Records in file: (none)"));
    m_state.skipRowChange = false;
}

// Reports its own failures, so the caller sees just false. number stays 0 on success; a template
// that cannot be opened gives 53 whatever the cause, and a target that cannot be opened or fully
// written gives 75.
bool DataFileCommands::createFromTemplate(const QString& path)
{
    const QString templatePath = joinPath(m_state.programFolder, QStringLiteral("RSstruc.rsd"));
    int number = 0;
    QString description;
    QFile source(templatePath);
    if (!source.open(QIODevice::ReadOnly)) {
        number = kFileNotFound;
        description = kFileNotFoundText;
    } else {
        const QByteArray bytes = source.readAll();
        // A byte copy that replaces whatever is there (a zero-length file counts as missing).
        QFile target(path);
        // flush() is part of the test because write() may merely fill a buffer, so a full disk can
        // show up as late as here.
        if (!target.open(QIODevice::WriteOnly | QIODevice::Truncate) || target.write(bytes) != bytes.size()
            || !target.flush()) {
            number = kAccessError;
            description = kAccessErrorText;
            // Truncating may have left an empty file, which is removed; a target that already
            // holds bytes stays.
            target.close();
            if (target.size() == 0)
                target.remove();
        }
    }
    if (number == 0)
        return true;

    // Box and hourglass go before the message waits for an answer. finish() closes the box again
    // afterwards, so closeHoldIt() has to accept a second call.
    m_host.closeHoldIt();
    m_host.setBusyCursor(false);
    m_services.prompt->show(
        MsgIcon::Critical, QStringLiteral("Error creating file..."),
        QStringLiteral("Unable to create the new file:") + crlf + path + crlf + crlf + QStringLiteral("Error #")
            + QString::number(number) + QStringLiteral(" - ") + description + crlf + crlf
            + QStringLiteral("Investigate error and try again. (Note: The file named 'RSstruc.rsd' ")
            + QStringLiteral("must be present in your Reelshelf folder and the folder selected ")
            + QStringLiteral("for your new file must not be marked as 'Read Only.')"));
    return false;
}

// Goes round again when the user declines the extension change; every other way out ends in
// finish(false), which leaves the focus alone. Cancelling the first dialog keeps the open file,
// since it is dropped after a name is chosen. From then on a refusal or failure ends with no file
// open.
void DataFileCommands::NewFile()
{
    m_host.setBusyCursor(true);
    try {
        for (;;) {
            setDefaultFolder(Command::New);
            const std::optional<QString> chosen = askForFile(Command::New);
            if (!chosen) {
                finish(false);
                return;
            }
            m_host.setBusyCursor(true);
            QString path = *chosen;
            const QString name = fileNamePart(path);
            // Completes a name without an extension: films and films. both become films.mdb, while
            // films.txt is left for the question below.
            if (!name.contains(QLatin1Char('.')))
                path += QStringLiteral(".mdb");
            else if (name.endsWith(QLatin1Char('.')))
                path += QStringLiteral("mdb");

            m_state.busy = true;
            m_host.InitGrid();
            m_state.busy = false;
            dropCurrentFile();

            // Provisional: each refusal or failure below clears it again, and it is set for good
            // after OpenFile() succeeds.
            m_state.currentFile = path;
            bool askAgain = false;
            // One Yes is enough to end the loop, as the new path ends in mdb. For films.txt, ext
            // has 3 characters, so left() keeps films. and mdb is added; films.tar.gz becomes
            // films.tar.mdb.
            for (QString ext = extensionOf(path); ext.compare(QStringLiteral("mdb"), Qt::CaseInsensitive) != 0;
                 ext = extensionOf(path)) {
                const MsgAnswer answer = m_services.prompt->show(
                    MsgIcon::Question, QStringLiteral("Invalid File Extension"),
                    QStringLiteral("The new filename - ") + fileNamePart(path)
                        + QStringLiteral(" - MUST use the '.mdb' extension.") + crlf + crlf
                        + QStringLiteral("Do you want me to change the extension and continue with the new file creation?"),
                    MsgButtons::YesNo);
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
                const MsgAnswer answer = m_services.prompt->show(
                    MsgIcon::Question, QStringLiteral("File Already Exists"),
                    QStringLiteral("The file '") + path.toUpper() + QStringLiteral("' already exists.") + crlf + crlf
                        + QStringLiteral("Do you want to delete the existing file of the same name?"),
                    MsgButtons::YesNo);
                if (answer != MsgAnswer::Yes) {
                    m_state.currentFile.clear();
                    finish(false);
                    return;
                }
                // A failed remove matters while the file is still there; one that has vanished
                // meanwhile is no obstacle.
                if (!QFile::remove(path) && QFileInfo::exists(path)) {
                    m_host.setBusyCursor(false);
                    m_services.prompt->show(MsgIcon::Information, QStringLiteral("Unable to delete existing file..."),
                                            kAccessErrorText + QStringLiteral(": ") + QString::number(kAccessError)
                                                + crlf + crlf + QStringLiteral("Please investigate and try again."));
                    m_state.currentFile.clear();
                    finish(false);
                    return;
                }
            }

            m_host.showHoldIt(crlf + crlf + QStringLiteral("...Creating and loading file..."), false);
            if (!createFromTemplate(path)) {
                m_state.currentFile.clear();
                finish(false);
                return;
            }

            m_state.busy = true;
            m_state.recordCount = 0;
            m_state.currentFile.clear();
            // OpenFile() returns true or throws, so currentFile stays empty when loading fails and
            // the catch below takes over.
            if (OpenFile(path))
                m_state.currentFile = path;
            m_state.busy = false;
            finish(false);
            return;
        }
    } catch (const EngineError& e) {
        // The error may come with box, hourglass or busy still set, so all three are reset before
        // the message waits. OpenFile() has already released the sources after its own load
        // errors; dropCurrentFile() covers errors raised elsewhere.
        m_host.closeHoldIt();
        m_host.setBusyCursor(false);
        m_state.busy = false;
        m_services.prompt->show(MsgIcon::None, QStringLiteral("Error creating new file"), errorText(e));
        dropCurrentFile();
        finish(false);
    }
}

// Unlike OpenRecentFile(), this lets the previous file go through dropCurrentFile(), so it is not
// added to the recent list. Cancelling the first dialog keeps the open file; a wrong extension
// drops it and asks again, so cancelling after that leaves none open.
void DataFileCommands::OpenFileCommand()
{
    m_host.setStatusText(QString());
    for (;;) {
        setDefaultFolder(Command::Open);
        const std::optional<QString> chosen = askForFile(Command::Open);
        if (!chosen) {
            finish(true);
            return;
        }
        const QString path = *chosen;
        if (extensionOf(path).compare(QStringLiteral("MDB"), Qt::CaseInsensitive) != 0) {
            m_services.prompt->show(MsgIcon::Warning, QStringLiteral("Invalid File Type"),
                                    QStringLiteral("The selected file - ") + fileNamePart(path)
                                        + QStringLiteral(" - is not a Reelshelf (.mdb) file.  Please try again."));
            dropCurrentFile();
            continue;
        }
        if (!FileExists(path)) {
            m_services.prompt->show(MsgIcon::Warning, QStringLiteral("UNABLE TO OPEN FILE"),
                                    QStringLiteral("Cannot find '") + path.toUpper() + QStringLiteral("'"));
            dropCurrentFile();
            showNoFile();
            m_host.setBusyCursor(false);
            return;
        }

        m_host.setBusyCursor(true);
        m_host.showHoldIt(crlf + crlf + QStringLiteral("...Loading Data..."), false);
        try {
            m_state.recordCount = 0;
            m_state.busy = true;
            dropCurrentFile();
            if (OpenFile(path))
                m_state.currentFile = path;
        } catch (const EngineError& e) {
            m_state.currentFile.clear();
            m_state.busy = false;
            m_host.closeHoldIt();
            m_host.setBusyCursor(false);
            m_services.prompt->show(MsgIcon::None, QStringLiteral("Error During Open"), errorText(e));
        }
        // Runs after a failed load as well; recordCount is then 0, so finish() fixes the empty
        // grid's columns.
        finish(true);
        return;
    }
}

void DataFileCommands::CloseFile()
{
    closeOperation();
}

// n counts from 1; numbers outside the list and empty entries are ignored without a message.
void DataFileCommands::OpenRecentFile(int n)
{
    if (n < 1 || n > static_cast<int>(m_state.recentFiles.size()))
        return;
    // A copy, because closeOperation() may rewrite recentFiles through SaveMRU(), and entry n
    // could then be another file.
    const QString path = m_state.recentFiles[static_cast<std::size_t>(n - 1)];
    if (path.isEmpty())
        return;
    if (path == m_state.currentFile) {
        m_services.prompt->show(MsgIcon::Information, QStringLiteral("Information..."),
                                QStringLiteral("That file is currently open."));
        return;
    }

    m_host.setBusyCursor(true);
    closeOperation();
    m_state.currentFile.clear();
    if (!FileExists(path)) {
        m_host.setBusyCursor(false);
        m_services.prompt->show(MsgIcon::Warning, QStringLiteral("Unable to Open File"),
                                QStringLiteral("Cannot find '") + path.toUpper() + QStringLiteral("'"));
        m_state.currentFile.clear();
        return;
    }

    m_host.showHoldIt(crlf + crlf + QStringLiteral("...Loading Data..."), false);
    try {
        m_state.recordCount = 0;
        m_state.busy = true;
        if (OpenFile(path))
            m_state.currentFile = path;
        m_state.busy = false;
    } catch (const EngineError& e) {
        m_state.busy = false;
        m_host.closeHoldIt();
        m_host.setBusyCursor(false);
        m_services.prompt->show(MsgIcon::Critical, QStringLiteral("* Error During File Open *"), errorText(e));
        m_state.currentFile.clear();
    }
    finish(true);
}

// Leaves currentFile to the caller and never returns false: a load failure zeroes recordCount,
// releases the sources, clears busy and rethrows, so the caller has the message and the window
// left to deal with. A missing recordset counts as no records, and the first row is selected just
// when there is one.
bool DataFileCommands::OpenFile(const QString& path)
{
    m_state.busy = true;
    try {
        m_data1.setDatabaseName(path);
        m_data1.setRecordSource(kTitleSort);
        m_data1.refresh();
        const Recordset* records = m_data1.recordset();
        m_state.recordCount = records ? records->recordCount() : 0;
        m_host.setRecordCountLabel(m_state.recordCount <= 0
                                       ? QStringLiteral("Records in file: (none)")
                                       : QStringLiteral("Records in file: ") + QString::number(m_state.recordCount));

        m_dcCats.setDatabaseName(path);
        m_dcCats.setRecordSource(QStringLiteral("Categories"));
        m_dcCats.refresh();
        m_dcMedia.setDatabaseName(path);
        m_dcMedia.setRecordSource(QStringLiteral("Media"));
        m_dcMedia.refresh();
    } catch (const EngineError&) {
        m_state.recordCount = 0;
        releaseSources();
        m_state.busy = false;
        throw;
    }
    m_state.busy = false;
    m_host.FixGridCols();
    if (m_state.recordCount > 0)
        m_host.selectFirstRow();
    return true;
}

// A release error does not stop the sequence: the remaining sources and then the workspace are
// still tried, and the first error number is the one kept. With no file open, just the window is
// reset.
void DataFileCommands::closeOperation()
{
    if (!m_state.currentFile.isEmpty()) {
        // Has to come before the clear, because SaveMRU() reads currentFile.
        SaveMRU();
        m_state.currentFile.clear();
        m_state.busy = true;
        int failure = 0;
        for (DataSource* source : {&m_dcCats, &m_dcMedia, &m_data1}) {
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
            m_host.setUtilitiesTag(QString::number(failure));
            // Returning here skips showNoFile(), so the grid and captions stay as they were and
            // busy has to be cleared by hand.
            m_state.busy = false;
            return;
        }
    }
    showNoFile();
}

// Works on a copy of the list, so a false from PushRecentFile() leaves state and settings as they
// were. Entries are written under the keys 1recf, 2recf and so on; the first failed write ends the
// save with one warning, and LoadMRU() is not reached.
void DataFileCommands::SaveMRU()
{
    RecentFileList list = m_state.recentFiles;
    if (!PushRecentFile(list, m_state.currentFile))
        return;
    m_state.recentFiles = list;
    for (std::size_t i = 0; i < list.size(); ++i) {
        const QString key = QString::number(i + 1) + QStringLiteral("recf");
        if (!WriteIniKey(QStringLiteral("Files"), key, list[i], m_state.settingsPath, *m_services.prompt)) {
            m_services.prompt->show(MsgIcon::Warning, QStringLiteral("Error ... please investigate"),
                                    QStringLiteral("Can't write to Reelshlf.ini file...") + crlf + QStringLiteral("#")
                                        + QString::number(kAccessError) + QStringLiteral(": ") + kAccessErrorText);
            return;
        }
    }
    LoadMRU();
}

void DataFileCommands::LoadMRU()
{
    ReadRecentFiles(m_state);
    m_host.setRecentFileMenu(RecentFileCaptions(m_state.recentFiles));
}

// Common end of the commands, after success or failure. The wait box stays up while ProgInit(1)
// refreshes the lists, and the pointer returns to normal as the very last step.
void DataFileCommands::finish(bool focusGrid)
{
    m_host.ProgInit(1);
    m_host.closeHoldIt();
    m_host.applyPreferredSort();
    // applyPreferredSort() re-queries the view, so the columns of an empty grid are fixed after
    // it.
    if (m_state.recordCount < 1)
        m_host.FixGridCols();
    m_state.skipRowChange = false;
    m_host.EnableMenus();
    if (focusGrid) {
        m_host.focusGrid();
        m_host.setStatusText(gridHelpText());
    }
    // setDefaultFolder() may have moved the current folder, so it is put back here.
    if (!m_state.programFolder.isEmpty())
        QDir::setCurrent(m_state.programFolder);
    m_host.setBusyCursor(false);
}

} // namespace rs
