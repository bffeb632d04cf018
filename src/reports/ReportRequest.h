#pragma once

#include "common/ReportFont.h"
#include "common/ReportStyles.h"

#include <QString>

namespace rs {

// The report kinds, by their request numbers.
enum class ReportKind { Titles = 0, Stars = 1, Volume = 2, IndividualStar = 3, Grid = 4, Custom = 5 };

// What each kind's command and window show and use.
struct ReportKindInfo {
    QString command;    // menu caption
    QString savedQuery; // record source; empty for the grid and the built queries
    QString sortField;  // browse sort field that already lists in this order
    QString sortLabel;  // after "Sorted by "
    QString windowCaption;
    QString waitText; // please-wait message, without the leading line breaks
};

inline ReportKindInfo reportKindInfo(ReportKind kind)
{
    const QString report = QStringLiteral("Reelshelf Report");
    const QString composing = QStringLiteral("Composing report ...");
    switch (kind) {
    case ReportKind::Titles:
        return {QStringLiteral("Full listing by &Titles"),
                QStringLiteral("TitleSort"),
                QStringLiteral("Video Title"),
                QStringLiteral("Video Title"),
                report,
                composing};
    case ReportKind::Stars:
        return {QStringLiteral("Full listing by &Star(s)"),
                QStringLiteral("StarSort"),
                QStringLiteral("Star(s)"),
                QStringLiteral("Star(s)"),
                report,
                composing};
    case ReportKind::Volume:
        return {QStringLiteral("Full listing by &Volume No."),
                QStringLiteral("VolumeSort"),
                QStringLiteral("Volume #"),
                QStringLiteral("Volume Number"),
                report,
                composing};
    case ReportKind::IndividualStar:
        return {QStringLiteral("List of titles for &Individual Star..."), {}, {}, {}, report, composing};
    case ReportKind::Grid:
        return {QStringLiteral("Currently displayed records &Grid"),
                {},
                {},
                {},
                QStringLiteral("Reelshelf Report - Currently Displayed Grid records"),
                QStringLiteral("Composing currently displayed grid...")};
    case ReportKind::Custom:
        return {QStringLiteral("&Custom report..."),         {},       {}, {},
                QStringLiteral("Reelshelf - Custom Report"), composing};
    }
    return {};
}

// What a report command hands the preview window.
struct ReportRequest {
    int kind = 0;        // ReportKind: 0 titles, 1 star(s), 2 volume, 3 one star, 4 grid, 5 custom
    int recordCount = 0; // for the meter only
    QString sortLabel;   // kinds 0-2: the word after "Sorted by "
    QString starName;    // kind 3, upper case
    QString fieldCodes;  // kind 5
    QString criteria;    // kind 5

    ReportKind reportKind() const { return ReportKind(kind); }
};

// The sort label a full listing prints after "Sorted by "; empty for the other kinds.
inline QString sortLabelForKind(int kind)
{
    return kind >= 0 && kind <= 5 ? reportKindInfo(ReportKind(kind)).sortLabel : QString();
}

} // namespace rs
