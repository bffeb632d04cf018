#pragma once

class QString;

namespace rs {

class BrowseView;

// The browse grid, its detail panel and count label as commands see them. The main window
// implements it over the browse panel; tests record the calls. Grid rows are numbered as the
// grid routines number them: row 0 is the heading, row r the record at position r - 1.
class BrowseViewHost {
public:
    virtual ~BrowseViewHost() = default;

    virtual void InitGrid() = 0;
    virtual void FixGridCols() = 0;
    virtual void clearDetails() = 0;
    virtual void selectFirstRow() = 0; // row 1, columns 0 to 5
    virtual void focusGrid() = 0;

    // The applied view; showing one writes the count label from it.
    virtual const BrowseView& view() const = 0;
    virtual void showView(const BrowseView& view) = 0;

    virtual int gridCurrentRow() const = 0;
    virtual void setGridRows(int rows) = 0;
    virtual void setGridCurrentRow(int row) = 0;

    // Selects the preferred sort field with the current sort code forced to -1, so the view is
    // queried again; then the current sort code is the selected entry's code.
    virtual void applyPreferredSort() = 0;
};

} // namespace rs
