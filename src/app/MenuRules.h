#pragma once

#include <array>
#include <optional>

namespace rs {

// What EnableMenus decides from the state of the browse view.
struct MenuInputs {
    bool fileOpen = false;
    int recordCount = 0;
    bool filterInEffect = false;
    int letterIndex = 0; // title-letter list entry; 0 is "Show All"
};

// Side bar folders by their keys "1".."4".
enum class SideFolder { Actions = 1, Lists = 2, Preferences = 3, Reports = 4 };

// Enabled (or shown) flags for every element EnableMenus touches. An empty optional leaves the
// element as it was.
struct MenuFlags {
    bool closeFile = false;
    bool categoryList = false;
    bool mediaList = false;
    bool recordsMenu = false;
    bool addTitle = false;
    bool addVolume = false;
    bool editTitle = false;
    bool deleteTitle = false;
    bool deleteVolume = false;
    bool customFilterMenu = false;
    bool reportsMenu = false;
    bool fullListings = false; // the three "Full listing" items
    bool individualStar = false;
    bool customReport = false;
    bool toolsMenu = false;
    bool exportGrid = false;
    bool importTitles = false; // Tools → Import: a file open and no custom filter in effect

    bool reportsButton = false;    // toolbar button 2
    bool exportButton = false;     // toolbar button 3
    bool filterButton = false;     // toolbar button 6
    bool eraseFilterShown = false; // toolbar button 7

    bool actionsFolder = false;
    bool listsFolder = false;
    bool preferencesFolder = true;
    bool reportsFolder = false;
    std::array<std::optional<bool>, 5> actionsItems; // items 1..5
    std::array<std::optional<bool>, 6> reportsItems; // items 1..6 (item 5 never set)

    bool sortList = false;
    bool letterList = false;
    bool searchControls = false; // field, criterion and pick lists and the search text
    bool searchButtons = false;  // Find First, Find Next, Reset

    SideFolder activeFolder = SideFolder::Preferences;
};

MenuFlags menuFlagsFor(const MenuInputs& in);

} // namespace rs
