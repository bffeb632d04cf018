#pragma once

#include <QString>
#include <QStringList>

namespace rs {

// The search half of the sort and search bar as the search commands see it: the field list
// (cboSrch 0, each entry with its grid column), the criterion list (cboSrch 1), the type pick
// list (cboSrch 2), the search text (txtSrch) and the buttons (cmdSrch 0..2). Setting a list from
// here never runs its handler.
class SearchControls {
public:
    virtual ~SearchControls() = default;

    virtual QString searchField() const = 0;
    virtual int searchFieldColumn() const = 0;
    virtual void selectSearchField(const QString& field) = 0;
    virtual QString criterion() const = 0;
    virtual int criterionIndex() const = 0;
    virtual void selectCriterion(const QString& entry) = 0;

    virtual void fillPickList(const QStringList& entries) = 0; // kept in alphabetical order, nothing picked
    virtual QString pickedType() const = 0;
    virtual int pickIndex() const = 0;
    virtual void showPickList(bool shown) = 0; // the pick list in place of the text box, or back

    virtual QString searchText() const = 0;
    virtual void setSearchText(const QString& text) = 0;
    virtual void focusSearchText() = 0;

    virtual void setSearchButtonEnabled(int index, bool enabled) = 0;
    virtual bool searchButtonEnabled(int index) const = 0;
};

// Moving the grid to a found row: current row, in sight, selected through column 5.
class GridCursor {
public:
    virtual ~GridCursor() = default;
    virtual void showFoundRow(int row) = 0;
    virtual int gridRowCount() const = 0;
};

} // namespace rs
