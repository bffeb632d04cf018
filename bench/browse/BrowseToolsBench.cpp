// Search, custom filter, grid export and statistics on a large catalogue, each beside the stock
// sqlite3 tool doing the same work on the same file.
//
//   rs_bench_browse_tools [catalogue.mdb] [titles]
//
// The catalogue is generated when the file does not exist yet (1 000 000 titles by default).

#include "CatalogueGenerator.h"
#include "browse/BrowseView.h"
#include "browse/BrowseViewHost.h"
#include "browse/ExportCommands.h"
#include "browse/FilterCommands.h"
#include "browse/SearchCommands.h"
#include "browse/SearchControls.h"
#include "browse/SortLists.h"
#include "common/BusyIndicator.h"
#include "common/FileDialogs.h"
#include "common/ProcessState.h"
#include "common/Prompt.h"
#include "common/Services.h"
#include "common/WindowFrame.h"
#include "engine/Engine.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <cstdio>

using namespace rs;

namespace {

// Skips a fixed six characters, which fits the two keys used here, "VmHWM:" and "VmRSS:". A key of
// another length would need a different offset. Returns 0 when the value cannot be read.
long statusKb(const char* key)
{
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : f.readAll().split('\n'))
        if (line.startsWith(key))
            return line.mid(6).trimmed().split(' ').value(0).toLong();
    return 0;
}

// The highest resident size the kernel has recorded since the start of the process or the last
// resetPeak().
long peakKb() { return statusKb("VmHWM:"); }

// Writing 5 to clear_refs sets the kernel's peak back to the current resident size, so one step
// can be measured apart from those before it. Where the file cannot be opened the old peak stays.
void resetPeak()
{
    QFile f(QStringLiteral("/proc/self/clear_refs"));
    if (f.open(QIODevice::WriteOnly))
        f.write("5");
}

// Plays the window for the commands, so they run without any widgets. The grid and caption calls
// do nothing; what is kept is the current view, the current row and the row a search found, which
// main() reads afterwards.
class Host final : public BusyIndicator, public BrowseViewHost, public WindowFrame, public GridCursor {
public:
    explicit Host(ProcessState& s) : state(s) {}
    void setBusyCursor(bool) override {}
    void showHoldIt(const QString&, bool) override {}
    void closeHoldIt() override {}
    void InitGrid() override {}
    void FixGridCols() override {}
    void clearDetails() override {}
    void selectFirstRow() override {}
    void focusGrid() override {}
    const BrowseView& view() const override { return shown; }
    void showView(const BrowseView& v) override { shown = v; }
    int gridCurrentRow() const override { return row; }
    void setGridRows(int) override {}
    void setGridCurrentRow(int r) override { row = r; }
    void applyPreferredSort() override {}
    void ProgInit(int) override {}
    void EnableMenus() override {}
    void setFileLoadedCaption(const QString&) override {}
    void setStatusText(const QString&) override {}
    void setRecentFileMenu(const QStringList&) override {}
    void setUtilitiesTag(const QString&) override {}
    // Moves the current row as well as recording the hit, so gridCurrentRow() answers with the
    // found row from then on.
    void showFoundRow(int r) override { row = found = r; }
    // One more than the number of titles, since row 0 is not a title: 1 000 000 titles give 1 000
    // 001 rows.
    int gridRowCount() const override { return state.recordCount + 1; }
    // A reference, so row counts follow changes to the state. The ProcessState has to outlive the
    // Host.
    ProcessState& state;
    BrowseView shown;
    // found stays -1 until a search reports a row, so a search without a hit shows up in the
    // output.
    int row = 1, found = -1;
};

// A search form fixed to Video Title and Contains. The search text is the one part that can
// change, and main() sets it before calling the search.
class Controls final : public SearchControls {
public:
    QString searchField() const override { return QStringLiteral("Video Title"); }
    int searchFieldColumn() const override { return 0; }
    void selectSearchField(const QString&) override {}
    QString criterion() const override { return QStringLiteral("Contains"); }
    int criterionIndex() const override { return 0; }
    void selectCriterion(const QString&) override {}
    void fillPickList(const QStringList&) override {}
    QString pickedType() const override { return {}; }
    int pickIndex() const override { return -1; }
    void showPickList(bool) override {}
    QString searchText() const override { return text; }
    void setSearchText(const QString& t) override { text = t; }
    void focusSearchText() override {}
    void setSearchButtonEnabled(int, bool) override {}
    bool searchButtonEnabled(int) const override { return false; }
    QString text;
};

// Fixed answers in place of the sort and letter lists, with sort code 1 as the selected one.
class Lists final : public SortLists {
public:
    std::optional<int> selectedSortCode() const override { return 1; }
    bool selectSortField(const QString&) override { return true; }
    void setSortEnabled(bool) override {}
    int letterIndex() const override { return 0; }
    void selectLetter(int) override {}
};

// Answers Ok and keeps the message. The export and the statistics report through a message box,
// and main() prints their title or text from here.
class QuietPrompt final : public Prompt {
public:
    MsgAnswer message(const Message& m) override
    {
        last = m;
        return MsgAnswer::Ok;
    }
    std::optional<QString> input(const QString&, const QString&, const QString&) override { return std::nullopt; }
    void beep() override {}
    Message last;
};

// Returns the preset path as the place to save, so path has to be filled in before the export
// starts.
class SaveTo final : public FileDialogs {
public:
    QString path;
    std::optional<QString> openFile(const FileDialogRequest&) override { return std::nullopt; }
    std::optional<QStringList> openFiles(const FileDialogRequest&) override { return std::nullopt; }
    std::optional<QString> saveFile(const FileDialogRequest&) override { return path; }
    std::optional<QString> folder(const FileDialogRequest&) override { return std::nullopt; }
};

// The sqlite3 tool's wall time for one statement, output to outFile (or discarded).
double cli(const QString& file, const QStringList& options, const QString& sql, const QString& outFile = QString())
{
    QProcess p;
    // Unwanted output goes to the null device, so the tool still formats its rows but no time is
    // spent on collecting them in this process.
    p.setStandardOutputFile(outFile.isEmpty() ? QProcess::nullDevice() : outFile);
    QElapsedTimer t;
    t.start();
    // The clock is already running, so the tool's time includes starting the process and opening
    // the file, while ours is measured on a catalogue that is already open.
    p.start(QStringLiteral("sqlite3"), QStringList(options) << file << sql);
    p.waitForFinished(-1);
    return double(t.nsecsElapsed()) / 1e6;
}

double ms(const QElapsedTimer& t) { return double(t.nsecsElapsed()) / 1e6; }

// Prints both times and ours divided by theirs: 300 ms against 200 ms gives 1.50. A zero time for
// the tool prints 0.00 instead of dividing by it. The target is shown, not enforced.
void line(const char* what, double ours, double theirs, double target)
{
    std::printf("%-44s %9.0f ms   sqlite3 %9.0f ms   ratio %.2f (target <= %.1f)\n", what, ours, theirs,
                theirs > 0 ? ours / theirs : 0.0, target);
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const int titles = argc > 2 ? QString::fromLocal8Bit(argv[2]).toInt() : 1000000;
    const QString dir = qEnvironmentVariable("RS_BENCH_DIR", QDir::tempPath());
    const QString path =
        argc > 1 ? QString::fromLocal8Bit(argv[1]) : dir + QStringLiteral("/browse-tools-%1.mdb").arg(titles);
    if (!QFileInfo::exists(path))
        bench::generateCatalogue(path, titles, 1);
    // Checked before any measuring, because cli() does not report a tool that fails to start and
    // would return a meaningless time.
    if (QStandardPaths::findExecutable(QStringLiteral("sqlite3")).isEmpty()) {
        std::fprintf(stderr, "sqlite3 not found\n");
        return 1;
    }

    ProcessState state;
    state.currentFile = path;
    Engine engine;
    // Three data sources share one engine, which is declared first so that it is destroyed after
    // them.
    DataSource data1(engine), cats(engine), media(engine);
    Host host(state);
    Controls controls;
    Lists lists;
    QuietPrompt prompt;
    SaveTo files;
    Services services{&prompt, &files, nullptr, nullptr, nullptr, nullptr};
    // The same host object is passed several times, each time for a different one of its
    // interfaces.
    SearchCommands search(state, services, data1, host, host, host, controls);
    FilterCommands filter(state, services, data1, host, host, lists, host, [] { return std::nullopt; });
    ExportCommands exporter(state, services, data1, cats, media, host, host, host);

    // The database name and the record source have to be set before refresh(), which is what the
    // opening time below covers for all three sources.
    data1.setDatabaseName(path);
    data1.setRecordSource(QStringLiteral("TitleSort"));
    cats.setDatabaseName(path);
    cats.setRecordSource(QStringLiteral("Categories"));
    media.setDatabaseName(path);
    media.setRecordSource(QStringLiteral("Media"));
    QElapsedTimer t;
    t.start();
    data1.refresh();
    cats.refresh();
    media.refresh();
    // Set by hand after the refresh, since Host::gridRowCount() and the row lookups below work
    // from this count.
    state.recordCount = data1.recordset()->recordCount();
    std::printf("opened %d titles in %.0f ms\n", state.recordCount, ms(t));

    // Find First matching only the last row.
    const QString last = data1.recordset()->row(state.recordCount - 1).at(0).toString();
    controls.text = last;
    t.start();
    const bool found = search.SearchRecs(0);
    const double ours = ms(t);
    // Doubles the single quotes for the SQL literal: O'Hara becomes O''Hara. Otherwise a title
    // with an apostrophe would end the string early.
    const QString escaped = QString(last).replace(QLatin1Char('\''), QStringLiteral("''"));
    // The pattern starts with %, so an index cannot narrow the search and the tool has to test
    // every title, much like a search whose hit is in the last row.
    const double theirs = cli(path, {},
                              QStringLiteral("SELECT count(*) FROM Recordings WHERE [Video Title] LIKE '%") + escaped
                                  + QStringLiteral("%';"));
    std::printf("find first '%s': found row %d of %d (%s)\n", qPrintable(last), host.found, state.recordCount,
                found ? "found" : "NOT FOUND");
    line("Find First, Contains, last row", ours, theirs, 1.5);

    // A custom filter matching about a tenth.
    const QString where = QStringLiteral("([Media Type] = 'VHS')");
    const QString statement =
        QStringLiteral("SELECT * FROM RECORDINGS WHERE (") + where + QStringLiteral(") ORDER BY [Video Title];");
    // start() restarts the same timer, so the time of the step before is not carried over.
    t.start();
    filter.DefineFilter(statement);
    // Reads up to 40 rows inside the measured time, so the cost of fetching the first results
    // counts along with applying the filter. The second condition covers a filter that matches
    // fewer rows.
    for (int i = 0; i < 40 && i < state.recordCount; ++i)
        data1.recordset()->row(i);
    const double filterOurs = ms(t);
    const double filterTheirs =
        cli(path, {},
            QStringLiteral("SELECT * FROM Recordings WHERE ") + where + QStringLiteral(" ORDER BY [Video Title];"));
    // recordCount now has to be the filtered count, while titles is the size asked for on the
    // command line: 100 000 of 1 000 000 prints 10.0%.
    std::printf("filter: %s (%.1f%% of the file)\n", qPrintable(host.shown.countLabel()),
                100.0 * state.recordCount / titles);
    line("Custom filter applied, first rows read", filterOurs, filterTheirs, 1.5);
    // Drops the filter again, because the export below is compared with a query over all rows of
    // TitleSort.
    filter.DefineFilter(QString());

    // Grid export of every row.
    files.path = dir + QStringLiteral("/browse-tools-export.txt");
    // Has to be read before resetPeak(), which discards it.
    const long before = peakKb();
    resetPeak();
    // The resident size with the catalogue open and nothing exported yet. The export's own memory
    // is the later peak minus this: a peak of 130 MB over a base of 120 MB is reported as 10.0 MB.
    const long base = statusKb("VmRSS:");
    t.start();
    exporter.ExportGrid();
    const double exportOurs = ms(t);
    // Read directly after the export, so the memory used by the following steps cannot raise it.
    const long peak = peakKb();
    const QString cliOut = dir + QStringLiteral("/browse-tools-export-cli.csv");
    const double exportTheirs =
        cli(path, {QStringLiteral("-csv")},
            QStringLiteral(
                "SELECT [Video Title],[Star(s)],[Category Type],[Media Type],[Volume #],[Location] FROM TitleSort;"),
            cliOut);
    // The title comes from the last message box, so it shows how the export ended. The two sizes
    // show whether both sides wrote a comparable amount.
    std::printf("export: %s, %lld bytes (sqlite3: %lld bytes)\n", qPrintable(prompt.last.title),
                QFileInfo(files.path).size(), QFileInfo(cliOut).size());
    line("Grid export of all rows", exportOurs, exportTheirs, 1.5);
    std::printf("export peak memory: %.1f MB above the open file (peak before %.1f MB, resident at start %.1f MB)\n",
                (peak - base) / 1024.0, before / 1024.0, base / 1024.0);
    QFile::remove(files.path);
    QFile::remove(cliOut);

    // Statistics.
    t.start();
    exporter.mnuToolsStats_Click();
    std::printf("%-44s %9.0f ms   (target <= 500 ms)\n", "Statistics", ms(t));
    // The statistics arrive as a message of several lines; joining them with bars keeps the result
    // on one line of output.
    std::printf("%s\n", qPrintable(QString(prompt.last.text).replace(QStringLiteral("\r\n"), QStringLiteral(" | "))));
    return 0;
}
