/*
 * Drives ReportCommands against fake collaborators and checks what reaches the preview, what the
 * user is told and how the browse view is left. The view and frame fakes log calls in order, while
 * the launcher fake samples the view at the moment of preview, because the command has put the
 * view back by the time it returns. A test sets the public fields of the fakes, issues a command
 * and compares requests, messages and logs. The last test needs no fixture and reads the texts
 * held for the report kinds.
 */
#include "Fakes.h"
#include "engine/Engine.h"
#include "reports/ReportCommands.h"
#include "reports/ReportMessages.h"

#include <functional>
#include <gtest/gtest.h>
#include <stdexcept>

using namespace rs;

namespace {

// The browse view as a log of what the commands did to it.
class FakeView final : public ReportBrowseView {
public:
    bool fileOpen() const override { return open; }
    bool filterInEffect() const override { return filter; }
    bool showingAll() const override { return all; }
    int recordCount() const override { return count; }
    QString sortField() const override { return sort; }
    QString recordSource() const override { return source; }
    int recordPosition() const override { return position; }
    void setRecordPosition(int p) override
    {
        // The position is stored as well as logged, so a test can check where the view ended up
        // without replaying the log.
        position = p;
        log << QStringLiteral("position %1").arg(p);
    }
    void switchRecordSource(const QString& s) override
    {
        // The throw comes before the source and the log are touched, so a failed switch leaves the
        // view on the source it had.
        if (s == failingSource)
            throw EngineError(3078, QStringLiteral("The engine cannot find the input table or query '") + s + u'\'');
        source = s;
        log << QStringLiteral("source ") + s;
    }
    int countRecords() override
    {
        // Fails apart from the switch, so a test can let the source change succeed and have the
        // count after it go wrong.
        if (countFails)
            throw EngineError(3049, QStringLiteral("Cannot open database.  It may be damaged"));
        // Kept apart from count, which recordCount() returns. With the defaults a request holding
        // 25 was recounted after a switch, and one holding 10 used the number already on hand.
        return switchedCount;
    }
    // The second way back from a report. It goes to sortSource and has its own log entry, so tests
    // can tell it from a switchRecordSource() call that names the earlier source.
    void restoreSortSource() override
    {
        source = sortSource;
        log << QStringLiteral("sort source");
    }
    void freezeGrid(bool frozen) override
    {
        this->frozen = frozen;
        log << (frozen ? QStringLiteral("freeze") : QStringLiteral("thaw"));
    }
    void focusGrid() override { log << QStringLiteral("focus"); }

    // The defaults describe an open file, unfiltered and showing all records, in which no command
    // has a reason to refuse. Tests change just the flags they are about.
    bool open = true, filter = false, all = true, frozen = false, countFails = false;
    QString failingSource;
    // Three different numbers, so a value taken from the wrong place shows up in a comparison.
    // Position 7 is also the default that expectRestored() looks for.
    int count = 10, switchedCount = 25, position = 7;
    QString sort = QStringLiteral("Video Title");
    QString source = QStringLiteral("TitleSort");
    // Where restoreSortSource() leads. A test that starts from another source and expects this way
    // back has to set both fields.
    QString sortSource = QStringLiteral("TitleSort");
    QStringList log;
};

// The main window as a log, with holdIt telling whether the wait box is still up at the end. Order
// matters to the tests: the normal cursor has to be the last entry after a command.
class FakeFrame final : public ReportWindowFrame {
public:
    void resetStatusCaption() override { log << QStringLiteral("caption"); }
    void setBusyCursor(bool busy) override { log << (busy ? QStringLiteral("busy") : QStringLiteral("normal")); }
    void showHoldIt(const QString& message, bool meter) override
    {
        holdIt = true;
        // The suffix records whether the box was asked for with a meter: "Composing report ..."
        // with one is logged as "holdit Composing report ... meter".
        log << QStringLiteral("holdit ") + message + (meter ? QStringLiteral(" meter") : QString());
    }
    void closeHoldIt() override
    {
        holdIt = false;
        log << QStringLiteral("close holdit");
    }
    void bringToFront() override { log << QStringLiteral("front"); }
    bool holdIt = false;
    QStringList log;
};

// Records each request together with the source and frozen state the view had during the preview.
// Neither can be read afterwards, since the command restores them.
class FakeLauncher final : public ReportLauncher {
public:
    explicit FakeLauncher(FakeView& view) : m_view(view) {}
    void runPreview(const ReportRequest& r) override
    {
        requests << r;
        sourceDuring = m_view.source;
        frozenDuring = m_view.frozen;
        // The request and the samples are stored before the throw, so a failing preview still
        // leaves a trace of having been reached.
        if (fail)
            throw std::runtime_error("preview failed");
    }
    QList<ReportRequest> requests;
    QString sourceDuring;
    bool frozenDuring = false;
    bool fail = false;

private:
    // Not owned. The fixture declares the view ahead of the launcher, so the reference stays valid
    // for the launcher's whole life.
    FakeView& m_view;
};

// The members build on one another: the launcher needs the view, and the commands object takes the
// four before it. Being declared last, it is also destroyed first.
struct Commands : ::testing::Test {
    FakeView view;
    FakeFrame frame;
    FakeLauncher launcher{view};
    test::ScriptedPrompt prompt;
    ReportCommands commands{view, frame, launcher, prompt};

    // The common check after a command that got as far as changing the view: source and position
    // are back, the grid is thawed and the wait box is gone. The default position is the one
    // FakeView starts with.
    void expectRestored(const QString& source, int position = 7)
    {
        EXPECT_EQ(view.source, source);
        EXPECT_EQ(view.position, position);
        EXPECT_FALSE(view.frozen);
        EXPECT_FALSE(frame.holdIt);
        // back() needs a log with entries, so call this only after a command that has touched the
        // frame. It also pins the order: nothing may be logged after the cursor is reset.
        EXPECT_EQ(frame.log.back(), QStringLiteral("normal"));
    }
};

// A full listing covers the whole file, so it is refused with a beep while a filter is on or no
// file is open. Three kinds with two refusals each make the six beeps.
TEST_F(Commands, FilterOrNoFileOnlyBeeps)
{
    for (const auto kind : {ReportKind::Titles, ReportKind::Stars, ReportKind::Volume}) {
        view.filter = true;
        commands.fullListing(kind);
        // The filter is cleared before the file is closed, so the second call is refused for the
        // missing file alone.
        view.filter = false;
        view.open = false;
        commands.fullListing(kind);
        view.open = true;
    }
    EXPECT_EQ(prompt.beeps, 6);
    EXPECT_TRUE(prompt.messages.isEmpty());
    EXPECT_TRUE(launcher.requests.isEmpty());
    // An empty log proves the refusal came before any freeze, switch or focus change.
    EXPECT_TRUE(view.log.isEmpty());
}

// An empty file gets a message box where a filter gets a beep. The check comes before the view is
// touched, so there is nothing to restore.
TEST_F(Commands, EmptyFileHasNoActiveRecords)
{
    view.count = 0;
    commands.fullListing(ReportKind::Titles);
    ASSERT_EQ(prompt.messages.size(), 1);
    EXPECT_EQ(prompt.messages[0].title, QStringLiteral("Unable to proceed..."));
    EXPECT_EQ(prompt.messages[0].text, QStringLiteral("There are no active records in file."));
    EXPECT_EQ(prompt.messages[0].icon, MsgIcon::Warning);
    EXPECT_TRUE(launcher.requests.isEmpty());
    EXPECT_TRUE(view.log.isEmpty());

    // The grid report speaks of displayed records instead of the file. Messages were not cleared
    // in between, so this one has index 1.
    commands.gridReport();
    ASSERT_EQ(prompt.messages.size(), 2);
    EXPECT_EQ(prompt.messages[1].text, QStringLiteral("There are no displayed records to print."));
    EXPECT_EQ(prompt.messages[1].title, QStringLiteral("Unable to proceed..."));
}

// A view narrowed to one letter has to be widened for a full listing. The command switches to
// TitleSort although the browse order is already by title, then returns to the letter query.
TEST_F(Commands, LetterViewListsEveryTitleAndComesBack)
{
    view.all = false;
    view.source = QStringLiteral("SELECT * FROM [TitleSort] WHERE [Video Title] Like 'B*'");
    const QString letter = view.source;
    commands.fullListing(ReportKind::Titles);
    ASSERT_EQ(launcher.requests.size(), 1);
    const ReportRequest& r = launcher.requests[0];
    EXPECT_EQ(r.kind, 0);
    // The 25 comes from countRecords() after the switch. The 10 held by the view would count only
    // the letter's records.
    EXPECT_EQ(r.recordCount, 25);
    EXPECT_EQ(r.sortLabel, QStringLiteral("Video Title"));
    EXPECT_EQ(launcher.sourceDuring, QStringLiteral("TitleSort"));
    EXPECT_TRUE(launcher.frozenDuring);
    expectRestored(letter);
    EXPECT_TRUE(frame.log.contains(QStringLiteral("holdit Composing report ... meter")));
}

// With all records showing, the source switches only when the browse order differs from the one
// the report needs. Titles browsed by "Video Title" stay on the current source, while Titles
// browsed by "Location" are read from TitleSort.
TEST_F(Commands, SortOrderDecidesWhetherTheSourceSwitches)
{
    struct Case {
        ReportKind kind;
        const char* sort;
        const char* during;
        bool switches;
        // The heading follows the report kind and not the browse field, and need not match the
        // field's name: "Volume #" is headed "Volume Number".
        const char* label;
    } cases[] = {
        {ReportKind::Titles, "Video Title", "LocationSort", false, "Video Title"},
        {ReportKind::Titles, "Location", "TitleSort", true, "Video Title"},
        {ReportKind::Stars, "Star(s)", "LocationSort", false, "Star(s)"},
        {ReportKind::Stars, "Video Title", "StarSort", true, "Star(s)"},
        {ReportKind::Volume, "Volume #", "LocationSort", false, "Volume Number"},
        {ReportKind::Volume, "Category", "VolumeSort", true, "Volume Number"},
    };
    for (const auto& c : cases) {
        // The switch is recognised by its log entry, so entries from the previous case must go
        // first.
        view.log.clear();
        view.sort = QString::fromUtf8(c.sort);
        // None of the three kinds uses LocationSort as its own query, so seeing it during the
        // preview proves that no switch took place.
        view.source = view.sortSource = QStringLiteral("LocationSort");
        launcher.requests.clear();
        commands.fullListing(c.kind);
        ASSERT_EQ(launcher.requests.size(), 1) << c.sort;
        EXPECT_EQ(launcher.sourceDuring, QString::fromUtf8(c.during)) << c.sort;
        // The count stays at 10 even where the source switches, since another order of the same
        // full file does not change the number of records. Only the letter view is recounted.
        EXPECT_EQ(launcher.requests[0].recordCount, 10) << c.sort;
        EXPECT_EQ(launcher.requests[0].sortLabel, QString::fromUtf8(c.label));
        EXPECT_EQ(view.log.contains(QStringLiteral("sort source")), c.switches) << c.sort;
        expectRestored(QStringLiteral("LocationSort"));
    }
}

// The view's own count is still 10, so the first check for an empty file passes. The zero turns up
// only after the switch, when the view has already been changed and must be put back.
TEST_F(Commands, LetterViewWithNothingToListSaysSoAndComesBack)
{
    view.all = false;
    view.switchedCount = 0;
    view.source = QStringLiteral("letter query");
    commands.fullListing(ReportKind::Stars);
    EXPECT_TRUE(launcher.requests.isEmpty());
    ASSERT_EQ(prompt.messages.size(), 1);
    EXPECT_EQ(prompt.messages[0].text, QStringLiteral("There are no active records in file."));
    expectRestored(QStringLiteral("letter query"));
}

// A filter blocks the full listings but not this report, which prints what the grid shows. The
// filter query therefore stays the source, and the count is the view's own 10.
TEST_F(Commands, GridReportPrintsWhatAFilterShows)
{
    view.filter = true;
    view.source = QStringLiteral("filter query");
    commands.gridReport();
    ASSERT_EQ(launcher.requests.size(), 1);
    EXPECT_EQ(launcher.requests[0].kind, 4);
    EXPECT_EQ(launcher.requests[0].recordCount, 10);
    EXPECT_EQ(launcher.sourceDuring, QStringLiteral("filter query"));
    EXPECT_TRUE(frame.log.contains(QStringLiteral("holdit Composing currently displayed grid... meter")));
    expectRestored(QStringLiteral("filter query"));
}

// The full listings have a heading fixed by their kind; here it is taken from the view, so sorting
// by "Category" gives that label. No switch to TitleSort is made for it.
TEST_F(Commands, GridReportIsHeadedByTheBrowseSortField)
{
    view.sort = QStringLiteral("Category");
    commands.gridReport();
    ASSERT_EQ(launcher.requests.size(), 1);
    EXPECT_EQ(launcher.requests[0].sortLabel, QStringLiteral("Category"));
    EXPECT_FALSE(view.log.contains(QStringLiteral("source TitleSort")));
}

// An engine that fails while a report's records are counted is reported as the engine's error,
// not as an empty file, on every kind's way to the preview; the view comes back as it was.
TEST_F(Commands, EngineErrorWhileCountingIsShownAsTheEngineError)
{
    // Expected layout: a fixed first sentence, a blank line, then the engine's description, a
    // colon and its number, here 3049 from FakeView::countRecords().
    const QString jetDamaged = QStringLiteral("The records for this report could not be read.\r\n\r\n"
                                              "Cannot open database.  It may be damaged: 3049");
    struct Case {
        const char* name;
        // Preparing and running are separate steps because the loop resets the fakes first.
        // Anything set while the table is being built would be lost.
        std::function<void()> set;
        std::function<void()> run;
        QString text;
    } cases[] = {
        {"letter view, titles",
         [&] {
             view.all = false;
             view.countFails = true;
         },
         [&] { commands.fullListing(ReportKind::Titles); }, jetDamaged},
        {"one star", [&] { view.countFails = true; },
         [&] {
             // Stands in for a user who accepts the stars on offer, so the command goes on to the
             // query and its count.
             commands.individualStarReport(QStringLiteral("Jane"), [](const QString& stars) {
                 return std::optional<StarChoice>(StarChoice{0, QString(), stars});
             });
         },
         jetDamaged},
        {"custom", [&] { view.countFails = true; },
         [&] {
             commands.customReport([] {
                 CustomDesign d;
                 // One complete criterion and two marked fields get the design past its own
                 // checks, so the failure can only come from the count.
                 d.rows[0] = CriteriaRow{QStringLiteral("Video Title"), QStringLiteral("Contains"), false, false,
                                         QStringLiteral("c")};
                 d.fields = {true, true, false, false, false, false};
                 return std::optional<CustomDesign>(d);
             });
         },
         jetDamaged},
        {"sort switch, volume",
         [&] {
             // Sorting by "Location" forces the volume listing to switch, and the switch itself
             // throws. This covers an error before any counting starts.
             view.sort = QStringLiteral("Location");
             view.failingSource = QStringLiteral("VolumeSort");
         },
         [&] { commands.fullListing(ReportKind::Volume); },
         QStringLiteral("The records for this report could not be read.\r\n\r\n"
                        "The engine cannot find the input table or query 'VolumeSort': 3078")},
    };
    for (const auto& c : cases) {
        // Assigning over the existing object resets the fields while the launcher's reference
        // stays good.
        view = FakeView{};
        // Both sources get the same value because the cases return by different routes, some by
        // naming the old source and one through restoreSortSource().
        view.source = view.sortSource = QStringLiteral("letter query");
        frame.log.clear();
        prompt.messages.clear();
        launcher.requests.clear();
        c.set();
        c.run();
        EXPECT_TRUE(launcher.requests.isEmpty()) << c.name;
        ASSERT_EQ(prompt.messages.size(), 1) << c.name;
        EXPECT_EQ(prompt.messages[0].title, QStringLiteral("Unable to proceed...")) << c.name;
        EXPECT_EQ(prompt.messages[0].text, c.text) << c.name;
        EXPECT_EQ(prompt.messages[0].icon, MsgIcon::Critical) << c.name;
        expectRestored(QStringLiteral("letter query"));
        // The composing box must not appear before the records are counted. Joining the log
        // catches either composing text, while the custom report's earlier "Processing" box is
        // allowed.
        EXPECT_FALSE(frame.log.join(u',').contains(QStringLiteral("holdit Composing"))) << c.name;
    }
}

// Unlike an engine error during counting, an exception from the preview goes on to the caller. The
// view, wait box and cursor still have to be restored on the way out.
TEST_F(Commands, AFailingPreviewStillRestoresTheViewAndClosesTheBox)
{
    view.all = false;
    view.source = QStringLiteral("letter query");
    launcher.fail = true;
    EXPECT_THROW(commands.fullListing(ReportKind::Volume), std::runtime_error);
    expectRestored(QStringLiteral("letter query"));
    EXPECT_TRUE(frame.log.contains(QStringLiteral("close holdit")));
}

TEST_F(Commands, DialogReportsRefuseBeforeTheirDialog)
{
    // Counts how often a dialog callback runs, which shows whether a refusal came before or after
    // the user was asked.
    int asked = 0;
    auto design = [&]() -> std::optional<CustomDesign> {
        ++asked;
        return std::nullopt;
    };
    auto star = [&](const QString&) -> std::optional<StarChoice> {
        ++asked;
        return std::nullopt;
    };
    view.filter = true;
    commands.customReport(design);
    commands.individualStarReport(QStringLiteral("Tom Hanks"), star);
    view.filter = false;
    view.open = false;
    commands.customReport(design);
    commands.individualStarReport(QStringLiteral("Tom Hanks"), star);
    // Two commands, each refused once for the filter and once for the closed file. Beeps come
    // without a message box.
    EXPECT_EQ(prompt.beeps, 4);
    EXPECT_TRUE(prompt.messages.isEmpty());
    view.open = true;
    view.count = 0;
    commands.customReport(design);
    commands.individualStarReport(QString(), star);
    ASSERT_EQ(prompt.messages.size(), 2);
    EXPECT_EQ(prompt.messages[1].text, QStringLiteral("There are no active records in file."));
    EXPECT_EQ(prompt.messages[1].title, QStringLiteral("Unable to proceed..."));
    // Still zero after six calls: an empty file, too, is reported before the user fills in a
    // dialog for nothing.
    EXPECT_EQ(asked, 0);
    // Cancelled dialogs leave everything alone.
    view.count = 10;
    commands.customReport(design);
    commands.individualStarReport(QString(), star);
    // With ten records both dialogs open once. An empty optional means cancelled, and the view
    // must not even have been frozen by then.
    EXPECT_EQ(asked, 2);
    EXPECT_TRUE(view.log.isEmpty());
    EXPECT_TRUE(launcher.requests.isEmpty());
}

// Follows a two-row design into the request and the record source. The criteria printed on the
// report and the statement that is run are built differently, so both are compared.
TEST_F(Commands, CustomReportRunsTheDesignedQueryAndComesBack)
{
    CustomDesign d;
    d.rows[0] =
        CriteriaRow{QStringLiteral("Video Title"), QStringLiteral("Contains"), false, false, QStringLiteral("[Live]")};
    d.rows[1] = CriteriaRow{QStringLiteral("Media Type"), QStringLiteral("Equals"), true, true, QStringLiteral("DVD")};
    // Entry 0 joins rows 0 and 1, and false gives OR. The other two entries have no effect here
    // because rows 2 and 3 are empty.
    d.joinAnd = {false, true, true};
    d.fields = {false, false, false, true, false, true};
    d.sortField = QStringLiteral("Location");
    commands.customReport([&] { return std::optional<CustomDesign>(d); });
    ASSERT_EQ(launcher.requests.size(), 1);
    const ReportRequest& r = launcher.requests[0];
    EXPECT_EQ(r.kind, 5);
    EXPECT_EQ(r.recordCount, 25);
    // The codes are the indexes of the marked fields: entries 3 and 5 are true, which gives "35".
    EXPECT_EQ(r.fieldCodes, QStringLiteral("35"));
    EXPECT_EQ(r.criteria, QStringLiteral("([Video Title] LIKE '*[Live]*') OR ([Media Type]  = 'DVD')"));
    // In a LIKE pattern an opening bracket starts a character set, so the statement writes it as
    // "[[]" to match it literally. The printed criteria above keep "[Live]" as typed.
    EXPECT_EQ(launcher.sourceDuring,
              QStringLiteral("Select * From Recordings Where (([Video Title] LIKE '*[[]Live]*') OR "
                             "([Media Type]  = 'DVD')) ORDER BY [Location];"));
    EXPECT_TRUE(launcher.frozenDuring);
    expectRestored(QStringLiteral("TitleSort"));
    const QStringList expected = {QStringLiteral("holdit Processing selection criteria ..."), QStringLiteral("caption"),
                                  QStringLiteral("busy"), QStringLiteral("holdit Composing report ... meter")};
    // Fixes the order of the opening steps only: the box without a meter while the query is
    // prepared, then caption and busy cursor, then the composing box with its meter.
    EXPECT_EQ(frame.log.mid(0, 4), expected);
}

// A selection that finds nothing is worded differently from an empty file and is the same for both
// dialog reports. The file has ten records here; only the count after the switch is zero.
TEST_F(Commands, DialogReportsWithoutMatchesSaySoAndComeBack)
{
    view.switchedCount = 0;
    CustomDesign d;
    d.rows[0] = CriteriaRow{QStringLiteral("Location"), QStringLiteral("Equals"), false, false, QStringLiteral("Z9")};
    d.fields = {true, true, true, true, true, true};
    commands.customReport([&] { return std::optional<CustomDesign>(d); });
    commands.individualStarReport(QStringLiteral("Nobody"), [](const QString& stars) {
        return std::optional<StarChoice>(StarChoice{0, QString(), stars});
    });
    EXPECT_TRUE(launcher.requests.isEmpty());
    ASSERT_EQ(prompt.messages.size(), 2);
    for (const Message& m : prompt.messages) {
        EXPECT_EQ(m.icon, MsgIcon::Warning);
        EXPECT_EQ(m.title, QStringLiteral("Please note..."));
        EXPECT_EQ(m.text, QStringLiteral("No records were found matching your selection criteria."));
    }
    expectRestored(QStringLiteral("TitleSort"));
    // Each command goes back by naming the source it found, so two commands leave two such
    // entries.
    EXPECT_EQ(view.log.count(QStringLiteral("source TitleSort")), 2);
}

// Covers the two ways a returned design can be unusable. The first value is blanks only, which
// does not count as a criterion.
TEST_F(Commands, CustomDesignWithoutCriteriaOrFieldsStopsBeforeTheQuery)
{
    CustomDesign d;
    d.rows[0] =
        CriteriaRow{QStringLiteral("Video Title"), QStringLiteral("Contains"), false, false, QStringLiteral("   ")};
    d.fields = {true, false, false, false, false, false};
    commands.customReport([&] { return std::optional<CustomDesign>(d); });
    // Now the criterion is valid and no field is marked, so the second message must come from the
    // field check.
    d.rows[0].value = QStringLiteral("war");
    d.fields = {};
    commands.customReport([&] { return std::optional<CustomDesign>(d); });
    ASSERT_EQ(prompt.messages.size(), 2);
    EXPECT_EQ(prompt.messages[0].icon, MsgIcon::Information);
    EXPECT_EQ(prompt.messages[0].title, QStringLiteral("Unable to proceed..."));
    EXPECT_EQ(prompt.messages[0].text, QStringLiteral("There is no valid search criteria entered."));
    EXPECT_EQ(prompt.messages[1].icon, MsgIcon::Warning);
    EXPECT_EQ(prompt.messages[1].title, QStringLiteral("Selections are not complete..."));
    EXPECT_EQ(prompt.messages[1].text,
              QStringLiteral(
                  "You didn't mark ANY of the fields for inclusion in this report!\r\n\r\nPlease try again."));
    EXPECT_TRUE(launcher.requests.isEmpty());
    EXPECT_TRUE(view.log.contains(QStringLiteral("focus")));
    // The processing box may have been opened before the design was turned down, so closing it and
    // resetting the cursor belong to this exit as well.
    EXPECT_FALSE(frame.holdIt);
    EXPECT_EQ(frame.log.back(), QStringLiteral("normal"));
}

// The dialog is offered the stars in their own spelling; the upper case comes later, in the
// request and the statement.
TEST_F(Commands, StarReportListsTheChosenTextInUpperCase)
{
    QString offered;
    commands.individualStarReport(QStringLiteral("John Wayne, Maureen O'Hara"), [&](const QString& stars) {
        offered = stars;
        return std::optional<StarChoice>(StarChoice{0, QStringLiteral("Contains"), stars});
    });
    EXPECT_EQ(offered, QStringLiteral("John Wayne, Maureen O'Hara"));
    ASSERT_EQ(launcher.requests.size(), 1);
    EXPECT_EQ(launcher.requests[0].kind, 3);
    EXPECT_EQ(launcher.requests[0].starName, QStringLiteral("JOHN WAYNE, MAUREEN O'HARA"));
    // The apostrophe in O'HARA is doubled inside the SQL literal, since a single one would end it.
    // The name printed on the report keeps one.
    EXPECT_EQ(
        launcher.sourceDuring,
        QStringLiteral(
            "Select * From Recordings Where [Star(s)] LIKE '*JOHN WAYNE, MAUREEN O''HARA*' ORDER BY [Video Title];"));
    EXPECT_TRUE(frame.log.contains(QStringLiteral("holdit Composing report ... meter")));
    expectRestored(QStringLiteral("TitleSort"));
}

TEST(ReportKinds, CaptionsAndTexts)
{
    EXPECT_EQ(reportKindInfo(ReportKind::Titles).windowCaption, QStringLiteral("Reelshelf Report"));
    EXPECT_EQ(reportKindInfo(ReportKind::Grid).windowCaption,
              QStringLiteral("Reelshelf Report - Currently Displayed Grid records"));
    EXPECT_EQ(reportKindInfo(ReportKind::Custom).windowCaption, QStringLiteral("Reelshelf - Custom Report"));
    // The ampersand marks the next letter as the keyboard mnemonic, so it belongs to the stored
    // text.
    EXPECT_EQ(reportKindInfo(ReportKind::Volume).command, QStringLiteral("Full listing by &Volume No."));
    // The same name the sort order test expects as the source when a stars listing has to switch.
    EXPECT_EQ(reportKindInfo(ReportKind::Stars).savedQuery, QStringLiteral("StarSort"));
}

} // namespace
