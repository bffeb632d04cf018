#pragma once

#include <QColor>
#include <QString>

namespace rs {

// The report kinds, by their request numbers.
enum class ReportKind { Titles = 0, Stars = 1, Volume = 2, IndividualStar = 3, Grid = 4, Custom = 5 };

// What each kind's command and window show and use.
struct ReportKindInfo {
    QString command;        // menu caption
    QString savedQuery;     // record source; empty for the grid and the built queries
    QString sortField;      // browse sort field that already lists in this order
    QString sortLabel;      // after "Sorted by "
    QString windowCaption;
    QString waitText;       // please-wait message, without the leading line breaks
};

inline ReportKindInfo reportKindInfo(ReportKind kind)
{
    const QString report = QStringLiteral("Reelshelf Report");
    const QString composing = QStringLiteral("Composing report ...");
    switch (kind) {
    case ReportKind::Titles:
        return {QStringLiteral("Full listing by &Titles"), QStringLiteral("TitleSort"), QStringLiteral("Video Title"),
                QStringLiteral("Video Title"), report, composing};
    case ReportKind::Stars:
        return {QStringLiteral("Full listing by &Star(s)"), QStringLiteral("StarSort"), QStringLiteral("Star(s)"),
                QStringLiteral("Star(s)"), report, composing};
    case ReportKind::Volume:
        return {QStringLiteral("Full listing by &Volume No."), QStringLiteral("VolumeSort"), QStringLiteral("Volume #"),
                QStringLiteral("Volume Number"), report, composing};
    case ReportKind::IndividualStar:
        return {QStringLiteral("List of titles for &Individual Star..."), {}, {}, {}, report, composing};
    case ReportKind::Grid:
        return {QStringLiteral("Currently displayed records &Grid"), {}, {}, {},
                QStringLiteral("Reelshelf Report - Currently Displayed Grid records"),
                QStringLiteral("Composing currently displayed grid...")};
    case ReportKind::Custom:
        return {QStringLiteral("&Custom report..."), {}, {}, {}, QStringLiteral("Reelshelf - Custom Report"), composing};
    }
    return {};
}

// What a report command hands the preview window.
struct ReportRequest {
    int kind = 0;          // ReportKind: 0 titles, 1 star(s), 2 volume, 3 one star, 4 grid, 5 custom
    int recordCount = 0;   // for the meter only
    QString sortLabel;     // kinds 0-2: the word after "Sorted by "
    QString starName;      // kind 3, upper case
    QString fieldCodes;    // kind 5
    QString criteria;      // kind 5

    ReportKind reportKind() const { return ReportKind(kind); }
};

// The sort label a full listing prints after "Sorted by "; empty for the other kinds.
inline QString sortLabelForKind(int kind)
{
    return kind >= 0 && kind <= 5 ? reportKindInfo(ReportKind(kind)).sortLabel : QString();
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
