/*
 * Composes a report from generated catalogue rows and reads PDFs back through command-line tools.
 * The composing half writes a catalogue file, fills in the report settings and hands the StarSort
 * record source to a composer working on the caller's engine. The reading half runs pdfinfo and
 * pdftotext through runTool() and picks apart their standard output; when those programs cannot be
 * started, a page count is -1 and page text is empty.
 */
#include "ReportTestSupport.h"

#include "CatalogueFixture.h"
#include "Fakes.h"
#include "reports/ReportComposer.h"

#include <QProcess>
#include <QRegularExpression>

namespace rs::test {

QString composeSampleListing(PageEngine& engine, FakeServices& services, const TempFolder& dir, int count)
{
    QList<TitleRow> rows;
    // Each row depends on i alone, so the same count gives the same rows. Title 20 gets both
    // stars, Comedy, number 6, Shelf 2 and a note; title 7 gets Star 002, Drama, number 2, Shelf 1
    // and no note.
    for (int i = 1; i <= count; ++i) {
        const QString star = i % 5 == 0 ? QStringLiteral("Both Stars, Second Star")
                                        : QStringLiteral("Star %1").arg(i / 3, 3, 10, QLatin1Char('0'));
        // Padding to four digits makes text order agree with number order up to 9999: 0009 sorts
        // before 0010, where 9 would sort after 10.
        rows << TitleRow{QStringLiteral("Sample Title %1").arg(i, 4, 10, QLatin1Char('0')),
                         star,
                         i % 2 ? QStringLiteral("Drama") : QStringLiteral("Comedy"),
                         QStringLiteral("DVD"),
                         QString::number(i / 4 + 1),
                         QStringLiteral("Shelf %1").arg(i % 6),
                         i % 4 == 0
                             ? QStringLiteral("A note about title %1 that runs long enough to wrap inside its cell "
                                              "when the column is narrow, as notes often do.")
                                   .arg(i)
                             : QString()};
    }
    const QString path = makeCatalogue(dir, QStringLiteral("sample.mdb"), rows);
    ReportSettings settings;
    settings.request = ReportRequest{1, count, sortLabelForKind(1), {}, {}, {}};
    settings.font = ReportFont{QStringLiteral("Arial"), 10, QStringLiteral("Normal")};
    settings.style = 2;
    settings.includeNotes = true;
    settings.printUserName = true;
    settings.userName = QStringLiteral("Jane Doe");
    settings.dataFilePath = path;
    NullReportProgress progress;
    NullReportWindow window;
    ReportComposer composer(engine, settings, services.prompt, services.clock, progress, window);
    // Declared before Data1, which is built on it, so that it is destroyed after it.
    Engine db;
    DataSource Data1(db);
    Data1.setDatabaseName(path);
    Data1.setRecordSource(QStringLiteral("StarSort"));
    Data1.refresh();
    composer.composeDocument(Data1);
    Data1.release();
    return path;
}

QString runTool(const QString& program, const QStringList& args, int* exitCode)
{
    QProcess p;
    p.start(program, args);
    // The start has a limit of its own, 10 seconds; a program that does not start reports -1.
    if (!p.waitForStarted(10000)) {
        if (exitCode)
            *exitCode = -1;
        return QString();
    }
    p.waitForFinished(120000);
    if (exitCode)
        *exitCode = p.exitCode();
    return QString::fromUtf8(p.readAllStandardOutput());
}

int pdfPageCount(const QString& path)
{
    const QString info = runTool(QStringLiteral("pdfinfo"), {path});
    // The multiline option lets ^ match at the start of each line, as the page count is not on the
    // first one. "Pages:   12" gives 12.
    const auto m =
        QRegularExpression(QStringLiteral("^Pages:\\s+(\\d+)"), QRegularExpression::MultilineOption).match(info);
    return m.hasMatch() ? m.captured(1).toInt() : -1;
}

QString pdfPageText(const QString& path, int page)
{
    // The same number as first and last page limits the output to that page, counted from 1; the
    // closing "-" sends the text to stdout.
    return runTool(QStringLiteral("pdftotext"),
                   {QStringLiteral("-layout"), QStringLiteral("-f"), QString::number(page), QStringLiteral("-l"),
                    QString::number(page), path, QStringLiteral("-")});
}

QStringList pdfPageLines(const QString& path, int page)
{
    QStringList out;
    const QStringList lines = pdfPageText(path, page).split(u'\n');
    for (QString l : lines) {
        // pdftotext ends a page with a form feed. It goes first, so that blanks before it are seen
        // as trailing; leading blanks stay, as they carry the layout.
        l.remove(u'\f');
        while (l.endsWith(u' '))
            l.chop(1);
        if (!l.trimmed().isEmpty())
            out.push_back(l);
    }
    return out;
}

} // namespace rs::test
