// Composes the full listing by titles, notes included, from generated catalogues and writes it
// as a PDF. Usage: rs_bench_reports [titles...] (default 10000 100000).
#include "CatalogueGenerator.h"
#include "ReportBenchSupport.h"
#include "common/Clock.h"
#include "common/Printers.h"
#include "common/Prompt.h"
#include "engine/Engine.h"
#include "reports/ExportWriters.h"
#include "reports/ReportComposer.h"

#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <cstdio>

using namespace rs;
using namespace rs::bench;

int main(int argc, char** argv)
{
    // Set before the application object exists, since the platform plugin is loaded there; a value
    // from the environment wins.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QList<int> sizes;
    for (int i = 1; i < argc; ++i)
        sizes << QString::fromLocal8Bit(argv[i]).toInt();
    if (sizes.isEmpty())
        sizes = {10000, 100000};

    // The folder and everything in it are deleted when main returns, so catalogues are generated
    // anew on each start, and the table has a column for that time.
    QTemporaryDir dir;
    std::printf("%-9s %10s %10s %8s %10s %10s %10s %10s\n", "titles", "gen s", "1st page", "pages", "total s",
                "pages/s", "pdf s", "peak MB");
    for (int titles : sizes) {
        const QString path = dir.filePath(QStringLiteral("bench%1.mdb").arg(titles));
        QElapsedTimer gen;
        gen.start();
        bench::generateCatalogue(path, titles, 7);
        const double genSeconds = gen.elapsed() / 1000.0;

        ReportHost host;
        PageEngine& engine = host.engine;
        ReportSettings settings;
        // The kind and the sort label must agree, so both come from the same 0. The count is
        // simply the number generated, because this listing takes every title.
        settings.request = ReportRequest{0, titles, sortLabelForKind(0), {}, {}, {}};
        settings.font = ReportFont{QStringLiteral("Arial"), 10, QStringLiteral("Normal")};
        settings.style = 2;
        settings.includeNotes = true;
        settings.printUserName = true;
        settings.userName = QStringLiteral("Bench");
        settings.dataFilePath = path;
        TimedComposer composer(engine, settings, host.prompt, host.clock, host.progress, host.window);

        Engine db;
        DataSource Data1(db);
        Data1.setDatabaseName(path);
        Data1.setRecordSource(QStringLiteral("TitleSort"));
        // Started before the refresh, so opening the view counts towards both the first page and
        // the total. Generating the catalogue does not.
        composer.timer.start();
        Data1.refresh();
        composer.composeDocument(Data1);
        const double total = composer.timer.elapsed() / 1000.0;
        // Read before any export. The process peak never falls, so after the PDF is written the
        // composing share could no longer be told apart.
        const long composedPeak = peakMegabytes();

        QElapsedTimer pdfTimer;
        pdfTimer.start();
        const QString pdf = dir.filePath(QStringLiteral("bench%1.pdf").arg(titles));
        const bool ok = engine.writePdf(pdf);
        const double pdfSeconds = pdfTimer.elapsed() / 1000.0;

        // The rate divides pages by the total time, view opening included: 5000 pages in 10 s give
        // 500. A failed PDF is marked at the end of the row, and the run goes on.
        std::printf("%-9d %10.2f %9.3fs %8d %10.2f %10.0f %10.2f %10ld%s\n", titles, genSeconds,
                    composer.firstPageMs / 1000.0, engine.pageCount(), total, engine.pageCount() / total, pdfSeconds,
                    peakMegabytes(), ok ? "" : "  (PDF failed)");
        QElapsedTimer flowTimer;
        flowTimer.start();
        QFile rtf(dir.filePath(QStringLiteral("bench%1.rtf").arg(titles)));
        rtf.open(QIODevice::WriteOnly);
        writeRtf(engine.document(), rtf);
        rtf.close();
        // The file is closed first so that flushing its buffer is counted. restart() returns the
        // time so far and begins again from zero, so the same timer then measures the HTML alone.
        const double rtfSeconds = flowTimer.restart() / 1000.0;
        QFile html(dir.filePath(QStringLiteral("bench%1.html").arg(titles)));
        html.open(QIODevice::WriteOnly);
        writeHtml(engine.document(), html);
        html.close();
        const double htmlSeconds = flowTimer.elapsed() / 1000.0;
        // The sizes are asked for after close(), when no output is left in the buffers. The last
        // peak covers all three exports.
        std::printf("          records %d, peak after composing %ld MB, PDF %.1f MB; RTF %.2f s (%.1f MB), HTML %.2f s "
                    "(%.1f MB); peak %ld MB\n",
                    composer.recordCounter(), composedPeak, QFileInfo(pdf).size() / 1048576.0, rtfSeconds,
                    rtf.size() / 1048576.0, htmlSeconds, html.size() / 1048576.0, peakMegabytes());
        std::fflush(stdout);
        Data1.release();
    }
    return 0;
}
