#pragma once

#include <optional>

class QString;

namespace rs {

// The sort field list (cboSort) and the title-letter list (cboViewRecs) as the browse commands
// see them. Selecting from here never runs the lists' handlers.
class SortLists {
public:
    virtual ~SortLists() = default;

    // The code of the sort list's selected entry; nullopt when none is selected.
    virtual std::optional<int> selectedSortCode() const = 0;
    // The selected code, or 1 (titles) when none is selected.
    int sortCode() const { return selectedSortCode().value_or(1); }
    // Selects the sort entry with exactly this text; false when absent.
    virtual bool selectSortField(const QString& text) = 0;
    virtual void setSortEnabled(bool enabled) = 0;

    // The title-letter list's current index (-1 when none).
    virtual int letterIndex() const = 0;
    virtual void selectLetter(int index) = 0;
};

} // namespace rs
