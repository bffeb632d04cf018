#pragma once

#include <QString>
#include <QStringList>
#include <array>

namespace rs {

// One criteria row of the custom report designer as the user left it.
struct CriteriaRow {
    QString field;         // "" when no field is chosen
    QString condition;     // "" when no condition is chosen
    bool usesPick = false; // the type pick list stands in place of the value box
    bool picked = false;   // an entry of the pick list is chosen
    QString value;         // the value box's text, or the picked entry's text

    // Field and condition chosen, and a picked entry or a non-blank value.
    bool complete() const;
};

// The design the dialog hands back after Continue.
struct CustomDesign {
    std::array<CriteriaRow, 4> rows;
    std::array<bool, 3> joinAnd{true, true, true}; // connector after rows 1, 2 and 3
    std::array<bool, 6> fields{};                  // chkFields 0..5
    QString sortField;                             // the sort list's text
};

// The selection expression in two forms: as the heading prints it (values as typed, apostrophes
// doubled) and as the engine runs it, where the values inside Like patterns also have their
// pattern characters bracketed so they match literally.
struct CustomCriteria {
    QString text;
    QString sql;
};

// The criteria from the rows in order; the first row that is not complete (or, after row 1, has
// no field) ends them.
CustomCriteria buildCustomCriteria(const CustomDesign& design);
// "Select * From Recordings Where (" criteria ")" [" ORDER BY [" sort "]"] ";".
QString customReportStatement(const QString& sqlCriteria, const QString& sortField);
// One digit per ticked field box, ascending.
QString customFieldCodes(const std::array<bool, 6>& fields);

// The designer's lists, in their order.
QStringList criteriaFields();      // "Category Type" .. "Volume #"
QStringList criteriaConditions();  // "Contains" .. "Starts with"
QStringList customSortFields();    // "Category Type" .. "Volume #"
QStringList customFieldCaptions(); // chkFields 0..5
// Category Type and Media Type are picked from their lists rather than typed.
bool isTypeField(const QString& field);

// The table of a custom report for its field codes: the format items and headings of the chosen
// columns joined by "|" and ended by "¨".
struct CustomColumns {
    QString format;
    QString heading;
    QList<int> positions; // record field of each column
};
CustomColumns customColumns(const QString& fieldCodes);

} // namespace rs
