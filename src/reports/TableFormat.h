#pragma once

#include <QString>
#include <QVector>
#include <optional>

namespace rs {

enum class CellAlign { Left = 0, Center = 1, Right = 2, LeftMiddle = 4 };

// One column of a table format string: [+] <|^|> [_] width ("+<2.175in", "<_4.5in").
struct ColumnFormat {
    CellAlign align = CellAlign::Left;
    double width = 0;        // twips
    bool plus = false;       // text of a cell spanning rows sits in the middle of its part of the span
    bool underscore = false; // no inner padding: text flush with the column's edges
};

// Items separated by "|", optionally ended by the row separator "¨". nullopt for a malformed
// item (no alignment mark, no or bad width).
std::optional<QVector<ColumnFormat>> parseTableFormat(const QString& format, QChar colSep = u'|',
                                                      QChar rowSep = QChar(0xA8));

// A text for one cell of a table body: a column separator inside it would shift the row's cells
// and a row separator would start a new row, so each is shown as its look-alike ("\u00A6", '"').
QString separatorSafe(QString text, QChar colSep, QChar rowSep);

} // namespace rs
