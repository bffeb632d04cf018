/*
 * Reads a column format string into per-column settings and replaces separators inside cell texts.
 * Parsing is all or nothing: a single malformed item discards the columns read so far.
 */
#include "reports/TableFormat.h"

#include "reports/Measure.h"

namespace rs {

std::optional<QVector<ColumnFormat>> parseTableFormat(const QString& format, QChar colSep, QChar rowSep)
{
    QString f = format.trimmed();
    if (f.endsWith(rowSep))
        f.chop(1);
    if (f.isEmpty())
        return std::nullopt;
    QVector<ColumnFormat> columns;
    // The split keeps empty items, so "<1in||>1in" fails at its middle item, which has no
    // alignment mark.
    for (const QString& raw : f.split(colSep)) {
        const QString item = raw.trimmed();
        ColumnFormat col;
        qsizetype i = 0;
        if (i < item.size() && item[i] == u'+') {
            col.plus = true;
            ++i;
        }
        if (i >= item.size())
            return std::nullopt;
        switch (item[i].unicode()) {
        case '<': col.align = CellAlign::Left; break;
        case '^': col.align = CellAlign::Center; break;
        case '>': col.align = CellAlign::Right; break;
        default: return std::nullopt;
        }
        ++i;
        if (i < item.size() && item[i] == u'_') {
            col.underscore = true;
            ++i;
        }
        // Whatever follows the marks must be the width: "+<_2in" leaves "2in" here.
        const auto width = parseMeasure(item.mid(i));
        if (!width || *width <= 0)
            return std::nullopt;
        col.width = *width;
        columns.push_back(col);
    }
    return columns;
}

QString separatorSafe(QString text, QChar colSep, QChar rowSep)
{
    if (text.contains(colSep))
        text.replace(colSep, QChar(0xA6));
    if (text.contains(rowSep))
        text.replace(rowSep, u'"');
    return text;
}

} // namespace rs
