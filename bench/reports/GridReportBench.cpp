// Composes the grid report of a generated catalogue's browse view (TitleSort, every title) read
// through the browse grid's model, as the main window hands it to the preview, and writes it as
// a PDF. Reports the time to the first page, the whole composition, and the peak resident memory.
// Usage: rs_bench_grid_report [titles] (default 1000000). The catalogue is generated once into
// $RS_BENCH_DIR (default <temp>/reelshelf-bench) and reused.
#include "CatalogueGenerator.h"
#include "ReportBenchSupport.h"
#include "browse/BrowseGridModel.h"
#include "common/Clock.h"
#include "common/Printers.h"
#include "common/Prompt.h"
#include "engine/Engine.h"
#include "reports/PagePack.h"
#include "reports/ReportComposer.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <cstring>

using namespace rs;
using namespace rs::bench;

namespace {

// The grid as the main window's report host reads it: through the model's small row window.
class ModelRows final : public GridRowSource {
public:
    explicit ModelRows(const BrowseGridModel& model) : m_model(model) {}
    int rowCount() const override { return m_model.gridRows() - 1; }
    QString cellText(int gridRow, int column) const override { return m_model.cellText(gridRow, column); }

private:
    const BrowseGridModel& m_model;
};

class MeasuringComposer final : public ReportComposer {
public:
    using ReportComposer::ReportComposer;
    void pageEnded(int page) override
    {
        if (page == 1 && firstPageMs < 0) {
            firstPageMs = timer.nsecsElapsed() / 1e6;
            firstPageRss = residentMegabytes();
        }
        if (page % 50 == 0)
            peakAnon = std::max(peakAnon, statusMegabytes("RssAnon:"));
        ReportComposer::pageEnded(page);
    }
    // A line of /proc/self/status in MB: "RssAnon:" is the heap and other private memory,
    // "RssFile:" the pages of mapped files (the catalogue, which the engine maps), "VmHWM:" the
    // peak resident set.
    static long statusMegabytes(const char* key)
    {
        QFile f(QStringLiteral("/proc/self/status"));
        if (!f.open(QIODevice::ReadOnly))
            return -1;
        for (const QByteArray& line : f.readAll().split('\n'))
            if (line.startsWith(key))
                return line.mid(qsizetype(std::strlen(key))).trimmed().split(' ').value(0).toLong() / 1024;
        return -1;
    }
    static long residentMegabytes() { return statusMegabytes("VmRSS:"); }
    QElapsedTimer timer;
    double firstPageMs = -1;
    long firstPageRss = -1;
    long peakAnon = 0;
};

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const int titles = argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt() : 1000000;
    QString dir = qEnvironmentVariable("RS_BENCH_DIR");
    if (dir.isEmpty())
        dir = QDir::tempPath() + QStringLiteral("/reelshelf-bench");
    QDir().mkpath(dir);
    const QString path = dir + QStringLiteral("/engine-%1.mdb").arg(titles);
    if (!QFileInfo::exists(path)) {
        QElapsedTimer gen;
        gen.start();
        bench::generateCatalogue(path, titles);
        std::printf("generated %d titles in %.1f s\n", titles, gen.elapsed() / 1000.0);
    }

    Engine db;
    DataSource Data1(db);
    Data1.setDatabaseName(path);
    Data1.setRecordSource(QStringLiteral("TitleSort"));
    QElapsedTimer open;
    open.start();
    Data1.refresh();
    const int count = Data1.recordset()->recordCount();
    BrowseGridModel model(Data1);
    model.setGridRows(count + 1);
    ModelRows grid(model);
    const double openSeconds = open.elapsed() / 1000.0;
    const long openRss = MeasuringComposer::residentMegabytes();
    const long openAnon = MeasuringComposer::statusMegabytes("RssAnon:");

    ReportHost host;
    PageEngine& engine = host.engine;
    ReportSettings settings;
    settings.request = ReportRequest{int(ReportKind::Grid), count, QStringLiteral("Video Title"), {}, {}, {}};
    settings.font = ReportFont{QStringLiteral("Arial"), 10, QStringLiteral("Normal")};
    settings.style = 2;
    settings.printUserName = true;
    settings.userName = QStringLiteral("Bench");
    settings.dataFilePath = path;
    MeasuringComposer composer(engine, settings, host.prompt, host.clock, host.progress, host.window);

    ReportInput input;
    input.grid = &grid;
    composer.timer.start();
    composer.composeDocument(input);
    const double total = composer.timer.elapsed() / 1000.0;
    const long composedRss = MeasuringComposer::residentMegabytes();
    const long composedPeak = peakMegabytes();
    composer.peakAnon = std::max(composer.peakAnon, MeasuringComposer::statusMegabytes("RssAnon:"));
    const long composedFile = MeasuringComposer::statusMegabytes("RssFile:");

    // What the finished pages take packed, from a sample of them.
    qint64 sampleBytes = 0;
    int samples = 0;
    for (int p = 1; p <= engine.pageCount(); p += 97, ++samples)
        sampleBytes += packPage(engine.page(p)).size();
    const double packedMegabytes = samples ? double(sampleBytes) / samples * engine.pageCount() / 1048576.0 : 0;
    std::printf("  pages kept packed: about %.0f MB (%.1f KB a page)\n", packedMegabytes,
                samples ? double(sampleBytes) / samples / 1024.0 : 0);

    QTemporaryDir out;
    QElapsedTimer pdfTimer;
    pdfTimer.start();
    const QString pdf = out.filePath(QStringLiteral("grid.pdf"));
    const bool ok = qEnvironmentVariableIsSet("RS_BENCH_NO_PDF") || engine.writePdf(pdf);
    const double pdfSeconds = pdfTimer.elapsed() / 1000.0;

    std::printf("grid report of %d titles (%d rows listed): view opened in %.2f s (RSS %ld MB, private %ld MB)\n",
                count, composer.recordCounter(), openSeconds, openRss, openAnon);
    std::printf("  first page %.3f s (RSS then %ld MB); %d pages in %.2f s; RSS after composing %ld MB, peak %ld MB\n",
                composer.firstPageMs / 1000.0, composer.firstPageRss, engine.pageCount(), total, composedRss,
                composedPeak);
    std::printf("  of which private memory (heap) peaked at %ld MB and the mapped catalogue file held %ld MB\n",
                composer.peakAnon, composedFile);
    std::printf("  PDF %.2f s (%.1f MB)%s; peak RSS at the end %ld MB\n", pdfSeconds, QFileInfo(pdf).size() / 1048576.0,
                ok ? "" : " FAILED", peakMegabytes());
    Data1.release();
    return ok ? 0 : 1;
}
