/*
 * Exports the browse grid to a text file and shows the record counts of the open data file. Both
 * export commands lead to ExportGrid(), which repeats the file dialog until it has a usable name
 * or the user cancels, then calls writeGrid(). writeGrid() shows no messages: it returns false
 * with a number and a text, and ExportGrid() reports the outcome once the busy cursor is off.
 * Engine errors raised while reading rows or counts are caught here and do not reach the callers.
 */
#include "browse/ExportCommands.h"

#include "browse/BrowseMessages.h"
#include "browse/BrowseViewHost.h"
#include "browse/ExportRules.h"
#include "common/BusyIndicator.h"
#include "common/FileDialogs.h"
#include "common/ProcessState.h"
#include "common/Prompt.h"
#include "common/WindowFrame.h"
#include "engine/Database.h"
#include "engine/Engine.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>

namespace rs {

namespace {
// Error numbers of file access, as the export reports them.
constexpr int kPathFileAccess = 75;
constexpr int kPathNotFound = 76;
constexpr int kDeviceIo = 57;
} // namespace

ExportCommands::ExportCommands(ProcessState& state, const Services& services, DataSource& data1, DataSource& categories,
                               DataSource& media, BusyIndicator& busy, BrowseViewHost& view, WindowFrame& frame)
    : m_state(state), m_services(services), m_data1(data1), m_categories(categories), m_media(media), m_busy(busy),
      m_view(view), m_frame(frame)
{
}

void ExportCommands::mnuToolsExport_Click()
{
    ExportGrid();
    m_view.focusGrid();
}

void ExportCommands::exportButton_Click()
{
    if (m_state.recordCount <= 0 && m_services.prompt->message(msg::confirmBlankGridExport()) != MsgAnswer::Yes)
        return;
    ExportGrid();
    m_view.focusGrid();
}

void ExportCommands::ExportGrid()
{
    m_frame.setStatusText(QString());
    const QFileInfo dataFile(m_state.currentFile);
    FileDialogRequest request;
    request.title = QStringLiteral("Export values to File");
    request.filters = {QStringLiteral("Text Files (*.txt)")};
    request.startFolder = m_state.currentFile.isEmpty() ? QString() : dataFile.absolutePath();
    // The folder goes in startFolder, so only the name part is passed here; with no data file open
    // the pattern *.txt takes its place.
    request.fileName = m_state.currentFile.isEmpty() ? QStringLiteral("*.txt")
                                                     : QFileInfo(defaultExportName(m_state.currentFile)).fileName();

    QString path;
    // Left by return on cancel or by break with an accepted name; a wrong extension or a declined
    // replacement asks again with the same request.
    for (;;) {
        const std::optional<QString> chosen = m_services.files->saveFile(request);
        if (!chosen)
            return;
        path = completedExportName(*chosen);
        if (!hasTxtExtension(path)) {
            m_services.prompt->beep();
            m_services.prompt->message(msg::illegalExportName());
            continue;
        }
        // The dialog asked about the name it returned; a name completed here is asked about again.
        if (path != *chosen && QFileInfo::exists(path)
            && m_services.prompt->message(msg::exportReplaceFile(path)) != MsgAnswer::Yes)
            continue;
        break;
    }

    int number = 0;
    QString text;
    m_busy.setBusyCursor(true);
    const bool written = writeGrid(path, number, text);
    m_busy.setBusyCursor(false);
    if (!written) {
        m_services.prompt->message(msg::exportFailed(number, text));
        return;
    }
    m_services.prompt->message(msg::exportComplete(QDir::toNativeSeparators(path)));
}

bool ExportCommands::writeGrid(const QString& path, int& errorNumber, QString& errorText)
{
    const QFileInfo target(path);
    // Tested before opening, so that a folder and a missing path get texts of their own instead of
    // the general open error.
    if (target.isDir()) {
        errorNumber = kPathFileAccess;
        errorText = QStringLiteral("Path/File access error (%1 is a folder)").arg(QDir::toNativeSeparators(path));
        return false;
    }
    if (!target.absoluteDir().exists()) {
        errorNumber = kPathNotFound;
        errorText = QStringLiteral("Path not found (%1)").arg(QDir::toNativeSeparators(target.absolutePath()));
        return false;
    }
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        errorNumber = kPathFileAccess;
        errorText = QStringLiteral("Path/File access error (%1)").arg(file.errorString());
        return false;
    }
    constexpr int kColumns = 6;
    // write() returns -1 on failure; once ok is false the row loop stops and the test after it
    // reports the error.
    bool ok = file.write(csvLine(exportHeadings())) >= 0;
    try {
        Recordset* rs = m_data1.recordset();
        // The state's count decides whether there is anything to write: at 0 the grid counts as
        // blank, and one line of six empty cells follows the headings.
        const int count = rs && m_state.recordCount > 0 ? rs->recordCount() : 0;
        if (count == 0)
            ok = ok && file.write(csvLine(QStringList(kColumns, QString()))) >= 0;
        QStringList cells(kColumns);
        for (int pos = 0; ok && pos < count; ++pos) {
            // Read from the record set, not from the grid model, so values are written whole: a
            // title shown cut at 50 characters is exported in full.
            const QVector<QVariant> row = rs->row(pos);
            // The list is reused, so a row with fewer than six columns must overwrite the rest
            // with empty text, or the previous row's values would remain.
            for (int c = 0; c < kColumns; ++c)
                cells[c] = c < row.size() ? row.at(c).toString() : QString();
            ok = file.write(csvLine(cells)) >= 0;
        }
    } catch (const EngineError& e) {
        // The rows written so far are discarded with the temporary file, and a file already at
        // path stays as it was.
        file.cancelWriting();
        errorNumber = e.number();
        errorText = e.description();
        return false;
    }
    // commit() is skipped after a failed write, and can itself fail when the finished file cannot
    // take the target's place.
    if (!ok || !file.commit()) {
        errorNumber = kDeviceIo;
        errorText = QStringLiteral("Device I/O error (%1)").arg(file.errorString());
        return false;
    }
    return true;
}

void ExportCommands::mnuToolsStats_Click()
{
    if (m_state.currentFile.isEmpty()) {
        m_services.prompt->beep();
        return;
    }
    m_busy.setBusyCursor(true);
    // Counted beside the view: the browse view, its record and its grid row stay as they are.
    int titles = 0;
    try {
        // db keeps the database alive while the statement uses its handle; without a database the
        // count stays 0.
        if (const std::shared_ptr<Database> db = m_data1.database()) {
            // TitleSort is every title in order: its count is the table's, without sorting a million rows.
            Statement count(db->handle(), QStringLiteral("SELECT COUNT(*) FROM Recordings"));
            if (count.step())
                titles = static_cast<int>(count.int64(0));
        }
    } catch (const EngineError&) {
        titles = 0;
    }
    // A missing record set or an engine error counts as 0, so one unreadable table does not keep
    // the other counts from being shown.
    auto rows = [](DataSource& source) {
        try {
            return source.recordset() ? source.recordset()->recordCount() : 0;
        } catch (const EngineError&) {
            return 0;
        }
    };
    m_busy.setBusyCursor(false);
    m_services.prompt->message(msg::fileStatistics(m_state.currentFile, titles, rows(m_categories), rows(m_media)));
    m_view.focusGrid();
}

} // namespace rs
