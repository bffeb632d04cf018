/*
 * Works out which menu, toolbar and side bar elements are enabled, from the inputs alone and
 * without touching a widget.
 */
#include "app/MenuRules.h"

namespace rs {

MenuFlags menuFlagsFor(const MenuInputs& in)
{
    const bool f = in.fileOpen;
    const int n = in.recordCount;
    const bool x = in.filterInEffect;

    MenuFlags m;
    m.closeFile = m.categoryList = m.mediaList = f;
    m.recordsMenu = f;
    // Does not test for an open file, because the Records menu around it is already disabled
    // without one.
    m.addTitle = m.addVolume = !x;
    m.editTitle = m.deleteTitle = n > 0;
    m.deleteVolume = n > 0 && !x;
    // Stays enabled under a filter even with 0 records, so the filter can still be erased.
    m.customFilterMenu = n > 1 || x;
    m.reportsMenu = f && n > 0;
    m.fullListings = m.individualStar = m.customReport = !x;
    m.toolsMenu = m.exportGrid = f;
    m.importTitles = f && !x;

    m.reportsButton = f && n > 0;
    m.exportButton = f;
    m.filterButton = !x;
    m.eraseFilterShown = x;

    m.actionsFolder = m.listsFolder = f;
    m.preferencesFolder = true;
    m.reportsFolder = f && n > 0;
    if (f) {
        // With 5 records and a filter this gives off, off, on, on, off.
        m.actionsItems = {!x, !x, n > 0, n > 0, n > 0 && !x};
        if (m.reportsFolder)
            m.reportsItems = {!x, !x, !x, !x, std::nullopt, !x};
    }

    m.sortList = f && n > 0 && !x && in.letterIndex == 0;
    // A letter picked under a filter would replace the filter's source while it stays marked.
    m.letterList = f && !x;
    // Unlike the sort list, this ignores the chosen letter.
    m.searchControls = f && n > 0 && !x;
    m.searchButtons = false;

    m.activeFolder = f ? SideFolder::Actions : SideFolder::Preferences;
    return m;
}

} // namespace rs
