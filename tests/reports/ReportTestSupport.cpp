/*
 * Inspects generated PDFs by running the command-line tools pdfinfo and pdftotext and parsing what
 * they print. When a tool cannot start, the shared runner returns an empty string, so the callers
 * report -1 pages or no lines instead of crashing.
 */
#include "ReportTestSupport.h"

#include <QProcess>
#include <QRegularExpression>

namespace rs::test {

QString runTool(const QString& program, const QStringList& args, int* exitCode)
{
    QProcess p;
    p.start(program, args);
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
    const auto m = QRegularExpression(QStringLiteral("^Pages:\\s+(\\d+)"), QRegularExpression::MultilineOption).match(info);
    // A tool that did not start and output without a Pages line both give -1.
    return m.hasMatch() ? m.captured(1).toInt() : -1;
}

QString pdfPageText(const QString& path, int page)
{
    return runTool(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), QStringLiteral("-f"), QString::number(page),
                                                 QStringLiteral("-l"), QString::number(page), path, QStringLiteral("-")});
}

QStringList pdfPageLines(const QString& path, int page)
{
    QStringList out;
    const QStringList lines = pdfPageText(path, page).split(u'\n');
    for (QString l : lines) {
        // A form feed after the last spaces would stop the chopping below.
        l.remove(u'\f');
        while (l.endsWith(u' '))
            l.chop(1);
        if (!l.trimmed().isEmpty())
            out.push_back(l);
    }
    return out;
}

} // namespace rs::test
