// The custom report over a generated catalogue: the designer's query switched in and counted as
// the command does, then the report composed. Times the first page from the moment the query is
// set, as the user waits for it after Continue. Usage: rs_bench_custom_report [titles...]
// (default 1000000); catalogues are kept in $RS_BENCH_DIR.
#include "CatalogueGenerator.h"
#include "ReportBenchSupport.h"
#include "common/Clock.h"
#include "common/Printers.h"
#include "common/Prompt.h"
#include "engine/Engine.h"
#include "reports/CustomDesign.h"
#include "reports/ReportComposer.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <cstdio>

using namespace rs;
using namespace rs::bench;

namespace {

CriteriaRow row(const char* field, const char* condition, const char* value, bool pick = false)
{
    // The members are filled by position, so this depends on the order in which CriteriaRow
    // declares them. The one pick value goes into two neighbouring members.
    return CriteriaRow{QString::fromUtf8(field), QString::fromUtf8(condition), pick, pick, QString::fromUtf8(value)};
}

struct Case {
    const char* name;
    CustomDesign design;
};

} // namespace

int main(int argc, char** argv)
{
    // This has to happen before the application object is built, because Qt chooses its platform
    // plugin there. A platform set by the caller is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QList<int> sizes;
    for (int i = 1; i < argc; ++i)
        sizes << QString::fromLocal8Bit(argv[i]).toInt();
    if (sizes.isEmpty())
        sizes = {1000000};
    // The temporary folder is used only when the variable is not set at all.
    const QString folder = qEnvironmentVariable("RS_BENCH_DIR", QDir::tempPath());
    QDir().mkpath(folder);

    CustomDesign media;
    media.rows[0] = row("Media Type", "Equals", "DVD", true);
    media.fields = {true, true, true, true, true, true};
    media.sortField = QStringLiteral("Video Title");
    CustomDesign words;
    words.rows[0] = row("Video Title", "Contains", "harbor");
    words.rows[1] = row("Video Title", "Contains", "express");
    words.rows[2] = row("Video Title", "Contains", "kingdom");
    words.rows[3] = row("Video Title", "Contains", "road");
    // Four rows have three joins between them. All are false, which makes this the OR case named
    // in the table below.
    words.joinAnd = {false, false, false};
    words.fields = {true, true, false, true, true, true};
    words.sortField = QStringLiteral("Star(s)");
    const Case cases[] = {{"media = DVD, by title", media}, {"title contains 4 words (OR), by star", words}};

    std::printf("%-9s %-38s %9s %9s %10s %8s %9s %8s\n", "titles", "criteria", "matched", "count s", "1st page",
                "pages", "total s", "peak MB");
    for (int titles : sizes) {
        const QString path = folder + QStringLiteral("/custom%1.mdb").arg(titles);
        if (!QFile::exists(path))
            bench::generateCatalogue(path, titles, 7);
        for (const Case& c : cases) {
            // The query text and the wording of the criteria come from one call on the same
            // design, so what the report states and what the query selects belong together.
            const CustomCriteria criteria = buildCustomCriteria(c.design);
            // A new host for each case gives a page engine with no pages from the case before, so
            // pageCount() below belongs to this case alone. It is declared ahead of the composer
            // that is handed its members and therefore outlives it.
            ReportHost host;
            PageEngine& engine = host.engine;
            ReportSettings settings;
            settings.request.kind = int(ReportKind::Custom);
            settings.request.fieldCodes = customFieldCodes(c.design.fields);
            settings.request.criteria = criteria.text;
            settings.font = ReportFont{QStringLiteral("Arial"), 10, QStringLiteral("Normal")};
            settings.style = 2;
            settings.includeNotes = true;
            settings.dataFilePath = path;
            TimedComposer composer(engine, settings, host.prompt, host.clock, host.progress, host.window);

            Engine db;
            DataSource Data1(db);
            Data1.setDatabaseName(path);
            // One timer serves all the figures and is not restarted. With 2 s for the count and
            // 0.5 s more to the first page, the table shows 2.000, then 2.500. It must start
            // before composing, because pageEnded reads it.
            composer.timer.start();
            // As the command: the statement becomes the record source and is counted.
            Data1.setRecordSource(customReportStatement(criteria.sql, c.design.sortField));
            Data1.refresh();
            // Going to the last record and back belongs to the measured count. The return to the
            // first record leaves the set at its start for the composer.
            Data1.recordset()->moveLast();
            Data1.recordset()->moveFirst();
            const int count = Data1.recordset()->recordCount();
            const double countSeconds = composer.timer.elapsed() / 1000.0;
            // The number is known only once the query has been counted, so it is filled in between
            // the count and the composing.
            settings.request.recordCount = count;
            composer.composeDocument(Data1);
            const double total = composer.timer.elapsed() / 1000.0;
            // If no first page was ever finished, firstPageMs is still -1 and the column shows
            // -0.001. The peak is that of the whole process and never falls, so a later case
            // cannot show less than an earlier one.
            std::printf("%-9d %-38s %9d %9.3f %9.3fs %8d %9.2f %8ld\n", titles, c.name, count, countSeconds,
                        composer.firstPageMs / 1000.0, engine.pageCount(), total, peakMegabytes());
            std::fflush(stdout);
            Data1.release();
        }
    }
    return 0;
}
