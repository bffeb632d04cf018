/*
 * Checks menuFlagsFor by restating each enabling rule as a small boolean formula and comparing it
 * with the returned flag. One parameterised test runs over a table of file, count and filter
 * states, and caseName gives each state its readable test name. The table holds the fourth input
 * at 0, so a plain test at the end covers what a non-zero value changes.
 */
#include "app/MenuRules.h"

#include <gtest/gtest.h>

using namespace rs;

namespace {

struct Case {
    bool file;
    int count;
    bool filter;
};

// Googletest needs unique names made of letters, digits and underscores; {true, 2, true} becomes
// file_n2_filter.
std::string caseName(const Case& c)
{
    return std::string(c.file ? "file" : "nofile") + "_n" + std::to_string(c.count) + (c.filter ? "_filter" : "");
}

class EnableMenusTable : public ::testing::TestWithParam<Case> {};

} // namespace

// Every element against its rule, over file open or not, 0, 1 or 2 records, filter or not.
TEST_P(EnableMenusTable, FollowsTheRules)
{
    const Case c = GetParam();
    const MenuFlags m = menuFlagsFor({c.file, c.count, c.filter, 0});
    const bool F = c.file, X = c.filter;
    const int N = c.count;

    EXPECT_EQ(m.closeFile, F);
    EXPECT_EQ(m.categoryList, F);
    EXPECT_EQ(m.mediaList, F);
    EXPECT_EQ(m.recordsMenu, F);
    EXPECT_EQ(m.addTitle, !X);
    EXPECT_EQ(m.addVolume, !X);
    EXPECT_EQ(m.editTitle, N > 0);
    EXPECT_EQ(m.deleteTitle, N > 0);
    EXPECT_EQ(m.deleteVolume, N > 0 && !X);
    // A filter may leave one record or none, and the menu must stay on then: {true, 1, true} gives
    // true, {true, 1, false} gives false.
    EXPECT_EQ(m.customFilterMenu, N > 1 || X);
    EXPECT_EQ(m.reportsMenu, F && N > 0);
    EXPECT_EQ(m.fullListings, !X);
    EXPECT_EQ(m.individualStar, !X);
    EXPECT_EQ(m.customReport, !X);
    EXPECT_EQ(m.toolsMenu, F);
    EXPECT_EQ(m.exportGrid, F);
    EXPECT_EQ(m.importTitles, F && !X);
    EXPECT_EQ(m.reportsButton, F && N > 0);
    EXPECT_EQ(m.exportButton, F);
    EXPECT_EQ(m.filterButton, !X);
    EXPECT_EQ(m.eraseFilterShown, X);
    EXPECT_EQ(m.actionsFolder, F);
    EXPECT_EQ(m.listsFolder, F);
    EXPECT_TRUE(m.preferencesFolder);
    EXPECT_EQ(m.reportsFolder, F && N > 0);
    EXPECT_EQ(m.sortList, F && N > 0 && !X);
    // Kept off under a filter, so a letter cannot replace the filter's record source.
    EXPECT_EQ(m.letterList, F && !X);
    EXPECT_EQ(m.searchControls, F && N > 0 && !X);
    EXPECT_FALSE(m.searchButtons);
    EXPECT_EQ(m.activeFolder, F ? SideFolder::Actions : SideFolder::Preferences);

    // Side bar items are set only with a file open; the Reports items only while their folder is on.
    for (size_t i = 0; i < 5; ++i) {
        // ASSERT stops the test here, because the lines below dereference these optionals and an
        // empty one must not be read.
        ASSERT_EQ(m.actionsItems[i].has_value(), F);
    }
    if (F) {
        EXPECT_EQ(*m.actionsItems[0], !X);
        EXPECT_EQ(*m.actionsItems[1], !X);
        EXPECT_EQ(*m.actionsItems[2], N > 0);
        EXPECT_EQ(*m.actionsItems[3], N > 0);
        EXPECT_EQ(*m.actionsItems[4], N > 0 && !X);
    }
    for (size_t i = 0; i < 6; ++i) {
        // Item 4 is expected to hold no value in any state, even with the folder on.
        const bool set = F && N > 0 && i != 4;
        ASSERT_EQ(m.reportsItems[i].has_value(), set) << i;
        if (set) {
            EXPECT_EQ(*m.reportsItems[i], !X) << i;
        }
    }
}

// Counts 0, 1 and 2 fall on both sides of the two limits in the rules, N > 0 and N > 1. Without a
// file the count is 0.
INSTANTIATE_TEST_SUITE_P(AllStates, EnableMenusTable,
                         ::testing::Values(Case{false, 0, false}, Case{false, 0, true}, Case{true, 0, false},
                                           Case{true, 0, true}, Case{true, 1, false}, Case{true, 1, true},
                                           Case{true, 2, false}, Case{true, 2, true}),
                         [](const ::testing::TestParamInfo<Case>& info) { return caseName(info.param); });

TEST(EnableMenus, SortListNeedsShowAllInTheLetterList)
{
    EXPECT_TRUE(menuFlagsFor({true, 5, false, 0}).sortList);
    // The same state with 3 as the last input loses the sort list but keeps the search controls.
    EXPECT_FALSE(menuFlagsFor({true, 5, false, 3}).sortList);
    EXPECT_TRUE(menuFlagsFor({true, 5, false, 3}).searchControls);
}
