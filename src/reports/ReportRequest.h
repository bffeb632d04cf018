#pragma once

#include <QColor>
#include <QString>

namespace rs {

// What a report command hands the preview window.
struct ReportRequest {
    int kind = 0;          // 0 titles, 1 star(s), 2 volume, 3 one star, 4 grid, 5 custom
    int recordCount = 0;   // for the meter only
    QString sortLabel;     // kinds 0-2: the word after "Sorted by "
    QString starName;      // kind 3, upper case
    QString fieldCodes;    // kind 5
    QString criteria;      // kind 5
};

// The sort label a full listing prints after "Sorted by "; empty for the other kinds.
inline QString sortLabelForKind(int kind)
{
    switch (kind) {
    case 0: return QStringLiteral("Video Title");
    case 1: return QStringLiteral("Star(s)");
    case 2: return QStringLiteral("Volume Number");
    default: return QString();
    }
}

struct ReportFont {
    QString name = QStringLiteral("Arial");
    double size = 10;
    QString weight = QStringLiteral("Normal"); // "Bold" or "Normal"
    bool bold() const { return weight == QLatin1String("Bold"); }
    bool operator==(const ReportFont&) const = default;
};

enum class ReportStyle { Columnar = 0, PlainGrid = 1, FancyGrid = 2 };

// What each report style changes.
struct ReportStyleInfo {
    QString caption;
    QString description;
    int tableBorder = 0;   // 0 none, 7 all lines
    QColor headingShade;   // invalid: none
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
                QStringLiteral("Print the reports in columnar format with a grid and shaded headings"), 7, lightGrey(), true};
    default:
        return {QStringLiteral("Columnar (no grid)"),
                QStringLiteral("Print the reports in columnar format with NO grid dislpayed"), 0, lightGrey(), false};
    }
}

} // namespace rs
