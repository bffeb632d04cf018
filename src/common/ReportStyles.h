/*
 * Describes what each report style number changes on the page: the table border, the heading shade
 * and the grouping of the first column, along with the texts that name the style. The lookup takes
 * a plain int, so a number from outside needs no conversion to the enum first.
 */
#pragma once

#include <QColor>
#include <QString>

namespace rs {

enum class ReportStyle { Columnar = 0, PlainGrid = 1, FancyGrid = 2 };

// What each report style changes.
struct ReportStyleInfo {
    QString caption;
    QString description;
    int tableBorder = 0; // 0 none, 7 all lines
    QColor headingShade; // invalid: none
    bool groupsFirstColumn = false;
};

inline QColor lightGrey() { return QColor(224, 224, 224); }

inline ReportStyleInfo reportStyleInfo(int style)
{
    switch (style) {
    case 1:
        return {QStringLiteral("Print with Plain Grid"),
                QStringLiteral("Print the reports in columnar format enclosed in a grid"), 7, QColor(), true};
    case 2:
        return {QStringLiteral("Print with Fancy Grid"),
                QStringLiteral("Print the reports in columnar format with a grid and shaded headings"), 7, lightGrey(),
                true};
    // Takes 0 and every number without a case of its own, so an out-of-range style still gives a
    // usable description.
    default:
        return {QStringLiteral("Columnar (no grid)"),
                QStringLiteral("Print the reports in columnar format with NO grid dislpayed"), 0, lightGrey(), false};
    }
}

} // namespace rs
