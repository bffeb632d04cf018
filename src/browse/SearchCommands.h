#pragma once

#include "common/Services.h"

#include <QString>

namespace rs {

struct ProcessState;
class DataSource;
class BusyIndicator;
class BrowseViewHost;
class GridCursor;
class SearchControls;

// Record search over the rows of the browse view as shown (sort order, title-letter view). The
// rows are read through Data1's record set, never through the grid's cells: the engine scans
// the file for the patterns and equality, and the ordered comparisons walk the one column.
class SearchCommands {
public:
    SearchCommands(ProcessState& state, const Services& services, DataSource& data1, BusyIndicator& busy,
                   BrowseViewHost& view, GridCursor& grid, SearchControls& controls);

    // which: 0 Find First, 1 Find Next. True when a row was found.
    bool SearchRecs(int which);
    // The three buttons: Find First, Find Next, Reset.
    void cmdSrch_Click(int index);

    void fieldChanged();
    void fieldLostFocus();
    void criterionChanged();
    void pickChanged();
    // The text as the user left it after typing or pasting: refused when it holds one of the
    // eight characters (message and beep; the caller puts the previous text back).
    bool acceptSearchText(const QString& text);
    void searchTextChanged();
    // After a list was saved: refills the pick list when it shows that list's field.
    void refillPickList(const QString& field);

    const QString& storedText() const { return m_storedText; }

private:
    // The grid row (1..) of the first match at or after startRow; -1 when none.
    int findRow(int startRow, int column, int criterion, const QString& text);
    void fillPickFor(const QString& field);

    ProcessState& m_state;
    Services m_services;
    DataSource& m_data1;
    BusyIndicator& m_busy;
    BrowseViewHost& m_view;
    GridCursor& m_grid;
    SearchControls& m_controls;

    QString m_storedText;
    int m_storedCriterion = -1;
    int m_storedPick = -1;
    QString m_pickField;
};

} // namespace rs
