/*
 * Checks the count texts and applied state that browse views carry, then drives the letter and
 * sort handlers against a three-title catalogue read through an Engine and DataSource. The fixture
 * hands one ProcessState to both the commands and the recording host, so a click can be judged
 * from the host's label and grid figures and from the flags and counts left in the state. List
 * choices are set as plain fields on the fake before a handler is called. The last test uses
 * RecordSourceSwitch directly and makes the engine throw inside it.
 */
#include "CatalogueFixture.h"
#include "Fakes.h"
#include "RecordingHost.h"
#include "TempFolder.h"
#include "browse/BrowseCommands.h"
#include "browse/BrowseView.h"
#include "browse/RecordSourceSwitch.h"
#include "browse/SortLists.h"
#include "common/ProcessState.h"
#include "engine/Engine.h"

#include <gtest/gtest.h>

using namespace rs;

namespace {

TEST(BrowseViewLabel, EachViewWritesItsOwnCountText)
{
    // Zero does not read the same in each view: allTitles(0) and titleLetter(3, 0) end in
    // "(none)", while recounted(0) and customFilter(0) print the digit 0.
    const std::pair<BrowseView, const char*> cases[] = {
        {BrowseView::noFile(), "Records in file: (none)"},
        {BrowseView::allTitles(0), "Records in file: (none)"},
        {BrowseView::allTitles(12), "Records in file: 12"},
        {BrowseView::recounted(0), "Records in file: 0"},
        {BrowseView::recounted(7), "Records in file: 7"},
        {BrowseView::titleLetter(3, 0), "Records displayed: (none)"},
        {BrowseView::titleLetter(3, 2), "Records displayed: 2"},
        {BrowseView::customFilter(0), "Records matching filter: 0"},
        {BrowseView::customFilter(41), "Records matching filter: 41"},
    };
    for (const auto& [view, label] : cases)
        EXPECT_EQ(view.countLabel(), QString::fromUtf8(label));
}

TEST(BrowseViewLabel, KnowsWhichViewIsApplied)
{
    EXPECT_EQ(BrowseView::titleLetter(5, 1).applied(), BrowseView::Applied::TitleLetter);
    EXPECT_EQ(BrowseView::titleLetter(5, 1).letterIndex(), 5);
    EXPECT_EQ(BrowseView::customFilter(4).applied(), BrowseView::Applied::CustomFilter);
    // "Show All" picked: the letter is gone, the label stays until the next count.
    const BrowseView all = BrowseView::titleLetter(5, 1).withAllTitlesApplied();
    EXPECT_EQ(all.letterIndex(), 0);
    EXPECT_EQ(all.countLabel(), "Records displayed: 1");
}

// The sort and title-letter lists as plain values.
class FakeSortLists final : public SortLists {
public:
    std::optional<int> selectedSortCode() const override { return sortCode; }
    bool selectSortField(const QString& text) override
    {
        // The text is logged before it is checked, so refused texts appear in selected too. An
        // unknown text returns false and leaves sortCode as it was.
        selected << text;
        if (text != QLatin1String("Video Title") && text != QLatin1String("Star(s)"))
            return false;
        sortCode = text == QLatin1String("Video Title") ? 1 : 2;
        return true;
    }
    void setSortEnabled(bool enabled) override { sortEnabled = enabled; }
    int letterIndex() const override { return letter; }
    void selectLetter(int index) override { letter = index; }

    std::optional<int> sortCode = 1;
    bool sortEnabled = true;
    int letter = 0;
    QStringList selected;
};

class BrowseCommandsTest : public ::testing::Test {
protected:
    BrowseCommandsTest()
    {
        // Two titles start with A and none with Z, which gives the letter test its counts. They
        // are stored out of title order, so finding Alien first shows that TitleSort is in force.
        const QList<test::TitleRow> rows = {{QStringLiteral("Casablanca"), QStringLiteral("Humphrey Bogart")},
                                            {QStringLiteral("Alien"), QStringLiteral("Sigourney Weaver")},
                                            {QStringLiteral("Amadeus"), QStringLiteral("Tom Hulce")}};
        state.currentFile = test::makeCatalogue(dir, QStringLiteral("b.mdb"), rows);
        data1.setDatabaseName(state.currentFile);
        data1.setRecordSource(QStringLiteral("TitleSort"));
        data1.refresh();
        state.recordCount = 3;
        host.showView(BrowseView::allTitles(3));
        state.currentSortCode = 1;
    }

    // Members are built in this order and destroyed in reverse. The commands hold on to the
    // objects above them and so come last, while the folder outlives the engine that reads a file
    // in it.
    test::TempFolder dir;
    ProcessState state;
    Engine engine;
    DataSource data1{engine};
    test::RecordingHost host{state};
    FakeSortLists lists;
    test::ScriptedPrompt prompt;
    BrowseCommands commands{state, data1, host, host, lists, host, prompt};
};

TEST_F(BrowseCommandsTest, LetterViewCountsItsTitlesAndShowAllCountsTheFileAgain)
{
    lists.letter = 2; // "A"
    commands.cboViewRecs_Click();
    EXPECT_EQ(host.recordLabel, "Records displayed: 2");
    EXPECT_EQ(host.view().letterIndex(), 2);
    EXPECT_EQ(state.recordCount, 2);
    EXPECT_FALSE(lists.sortEnabled);
    EXPECT_FALSE(state.busy);
    // "Al" sorts before "Am", so Alien comes ahead of Amadeus within the letter.
    EXPECT_EQ(data1.recordset()->field(0).toString(), "Alien");

    // Index 0 stands for all titles and A sits at 2, so Z is 2 + 25 = 27.
    lists.letter = 27; // "Z": nothing
    commands.cboViewRecs_Click();
    EXPECT_EQ(host.recordLabel, "Records displayed: (none)");
    // An empty letter still leaves two grid rows, the heading and one blank row, with row 1
    // current.
    EXPECT_EQ(host.gridRows, 2);
    EXPECT_EQ(host.gridRow, 1);

    lists.letter = 0;
    commands.cboViewRecs_Click();
    EXPECT_EQ(host.recordLabel, "Records in file: 3");
    EXPECT_EQ(host.view().letterIndex(), 0);
    EXPECT_TRUE(lists.sortEnabled);
    EXPECT_EQ(state.recordCount, 3);
    EXPECT_FALSE(state.busy);
}

TEST_F(BrowseCommandsTest, SortChangeKeepsTheCountLabelOfTheWholeFile)
{
    lists.sortCode = 2;
    commands.cboSort_Click();
    EXPECT_EQ(data1.recordSource(), "StarSort");
    EXPECT_EQ(host.recordLabel, "Records in file: 3");
    EXPECT_EQ(state.currentSortCode, 2);
    EXPECT_EQ(state.currentGridRow, host.gridRow);
    EXPECT_FALSE(state.busy);
    EXPECT_TRUE(host.calls.contains("focusGrid"));
}

TEST_F(BrowseCommandsTest, SwitchHoldsTheBusyFlagAndDropsItWhenTheEngineFails)
{
    state.skipRowChange = true;
    host.gridRow = 4;
    bool busyInside = false;
    // The switch lives inside this block, so the throw destroys it before the expectations below
    // run, and the flags they see are what its destructor left. busyInside has to be copied before
    // setSource, because nothing after the throw is executed.
    EXPECT_THROW(
        {
            RecordSourceSwitch change(state, data1, host);
            busyInside = state.busy;
            change.setSource(QStringLiteral("Select * From NoSuchTable;"));
        },
        EngineError);
    EXPECT_TRUE(busyInside);
    EXPECT_FALSE(state.busy);
    EXPECT_FALSE(state.skipRowChange);
    // The state took this 4 from the host's grid row; the test never writes it to the state
    // itself.
    EXPECT_EQ(state.currentGridRow, 4);
}

} // namespace
