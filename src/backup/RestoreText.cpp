/*
 * Lays out the information box: fixed columns for the member listing, blocks for totals and
 * failures, and the reader's printed text with its line ends adapted. The column functions start
 * from a line of 80 blanks and write over it, so the heading and the member lines agree only while
 * their column numbers are changed together.
 */
#include "backup/RestoreText.h"

#include "backup/ZipCodes.h"
#include "common/Prompt.h"

namespace rs::restoretext {

namespace {

const QString dashes = QStringLiteral("------------------   -------------------------------------------------");

// Writes text into line at the 1-based column.
void place(QString& line, int column, const QString& text)
{
    // Column 1 is index 0. Text past the end widens the line with blanks; otherwise it replaces as
    // many characters as it has, so later columns keep their place.
    const int at = column - 1;
    if (line.size() < at + text.size())
        line.resize(at + text.size(), QLatin1Char(' '));
    line.replace(at, text.size(), text);
}

// 2024 gives "24" and 7 gives "07".
QString twoDigits(int n) { return QStringLiteral("%1").arg(n % 100, 2, 10, QLatin1Char('0')); }

} // namespace

QString heading()
{
    QString line(80, QLatin1Char(' '));
    place(line, 1, QStringLiteral("FILENAME"));
    place(line, 54, QStringLiteral("SIZE"));
    place(line, 62, QStringLiteral("DATE"));
    place(line, 71, QStringLiteral("TIME"));
    return line + crlf;
}

QString memberLine(const ZipMember& m)
{
    QString line(80, QLatin1Char(' '));
    place(line, 1, m.name.left(50));
    // A size wider than its seven columns keeps all its digits and grows to the left.
    const QString size = QString::number(m.size);
    // Sizes end in column 57: 12345 starts in column 53. Eight digits start in column 50 and cover
    // the last character of a 50-character name, which is why the size is placed after it.
    place(line, std::max(1, 58 - int(size.size())), size);
    place(line, 60, twoDigits(m.month) + QLatin1Char('/') + twoDigits(m.day) + QLatin1Char('/') + twoDigits(m.year));
    place(line, 70, QStringLiteral("%1").arg(m.hour, 2, 10, QLatin1Char(' ')) + QLatin1Char(':') + twoDigits(m.minute));
    return line + crlf;
}

QString summary(const QString& archive, const ZipTotals& t, bool listRun)
{
    QString s = dashes + crlf;
    s += QStringLiteral("File Path & Name   : ") + archive + crlf;
    s += QStringLiteral("Compressed Size    : ") + QString::number(t.compressed) + crlf;
    s += QStringLiteral("Orig Size of Files : ") + QString::number(t.original) + crlf;
    s += QStringLiteral("Compression Factor : ") + QString::number(t.factor) + QStringLiteral("%") + crlf;
    s += QStringLiteral("Number Of Files    : ") + QString::number(t.members) + crlf;
    s += dashes + crlf;
    if (listRun) {
        s += QStringLiteral("The following files will be restored when you click the 'Go' button...") + crlf;
        s += equalsLine + crlf;
    }
    return s;
}

QString failure(int code)
{
    return QStringLiteral("Error encountered during Restore procedure...") + crlf + QStringLiteral("Error #")
           + QString::number(code) + QStringLiteral(": ") + zipErrorText(code) + crlf;
}

QString printed(const QString& text, int* skipped)
{
    QString out;
    const QStringList lines = text.split(QLatin1Char('\n'));
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QString& line = lines.at(i);
        // The piece after the last line feed is an unfinished line, or empty when the text ends in
        // a line feed, so the next print continues there.
        if (i == lines.size() - 1) {
            out += line; // no line feed after it
            break;
        }
        if (line.size() >= 19 && line.endsWith(QLatin1String("Target file exists."))) {
            // "Target file exists." and the line "Skipping x" after it become one line, "Target
            // file exists...Skipping x".
            out += line + QStringLiteral("..");
            if (skipped)
                ++*skipped;
        } else {
            out += line + crlf;
        }
    }
    return out;
}

QString lastBackup(const QDate& date)
{
    // The pattern does not pad: 7 March 2024 reads 3/7/2024.
    return QStringLiteral("\u00B7 THIS IS THE LAST BACKUP FILE CREATED (") + date.toString(QStringLiteral("M/d/yyyy"))
           + QStringLiteral(") \u00B7") + crlf;
}

} // namespace rs::restoretext
