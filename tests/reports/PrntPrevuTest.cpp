/*
 * Drives the whole print preview window against a generated catalogue of 120 titles, with fakes
 * for printers, prompts, file dialogs, fonts and page setup. The Window fixture fills the
 * catalogue and preferences, and its open() builds the preview, runs Load and records whether that
 * worked. Tests then call the window's handlers or send real clicks and keys, and look at the
 * widgets, the engine, the count of compositions and what the fakes recorded. Answers for dialogs
 * and prompts must be queued before the call that asks for them.
 */
#include "CatalogueFixture.h"
#include "Fakes.h"
#include "ReportTestSupport.h"
#include "TempFolder.h"
#include "common/ProcessState.h"
#include "common/Prompt.h"
#include "common/ui/HoldIt.h"
#include "engine/Engine.h"
#include "reports/ui/GotoPage.h"
#include "reports/ui/PreviewWidget.h"
#include "reports/ui/PrntPrevu.h"
#include "reports/ui/PrntStyle.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <gtest/gtest.h>

using namespace rs;

namespace {

// Stands in for the printer. Copies, collate and duplex are read from the engine at the moment of
// printing, so a job shows what the window had really handed over by then, not what its fields
// say.
class RecordingOutput final : public PageOutput {
public:
    DeviceCapabilities capabilities(const QString&) const override { return caps; }
    bool print(const PageEngine& e, int from, int to) override
    {
        jobs << Job{from, to, e.copies(), e.collate(), e.duplex()};
        return true;
    }
    struct Job {
        int from, to, copies, collate, duplex;
    };
    DeviceCapabilities caps{true, true, false};
    QList<Job> jobs;
};

class NoSetup final : public PageSetupDialogs {
public:
    bool printerSetup(PageEngine& e) override
    {
        // An empty device acts like a cancelled dialog: the engine is left alone and false is
        // returned.
        if (device.isEmpty())
            return false;
        e.setDevice(device);
        return true;
    }
    bool pageSetup(PageEngine& e) override
    {
        e.setOrientation(orientation);
        return true;
    }
    QString device;
    int orientation = 0;
};

// Plays the font dialog: it keeps the font it was opened with in asked and returns the prepared
// answer. Without an answer it returns nullopt, as if nothing was chosen.
class ChosenFont final : public FontChooser {
public:
    std::optional<QFont> choose(const QFont& initial, QWidget*) override
    {
        asked = initial;
        return answer;
    }
    std::optional<QFont> answer;
    QFont asked;
};

// Shared setup for the window tests. The preview gets pointers to these members, so a window
// returned by open() must be destroyed before the fixture; a local in the test body is.
struct Window : ::testing::Test {
    Window()
    {
        QList<test::TitleRow> rows;
        // The titles are padded to three digits so that sorting them as text keeps their numeric
        // order: "Title 002" comes before "Title 010". Every tenth row has a note, 12 of the 120,
        // so notes are present but sparse.
        for (int i = 1; i <= 120; ++i)
            rows << test::TitleRow{QStringLiteral("Title %1").arg(i, 3, 10, QLatin1Char('0')),
                                   QStringLiteral("Star %1").arg(i / 3),
                                   QStringLiteral("Drama"),
                                   QStringLiteral("DVD"),
                                   QString::number(i / 4 + 1),
                                   QStringLiteral("Shelf"),
                                   i % 10 == 0 ? QStringLiteral("A note") : QString()};
        path = test::makeCatalogue(dir, QStringLiteral("movies.mdb"), rows);
        services.printers.list = {QStringLiteral("Laser")};
        services.printers.defaultName = QStringLiteral("Laser");
        prefs.printer = QStringLiteral("Laser,drv,usb");
        prefs.fontName = QStringLiteral("Arial");
        prefs.fontSize = 10;
        prefs.fontWeight = QStringLiteral("Normal");
        prefs.paperSize = 1;
        prefs.firstPageTopMargin = 1;
        prefs.reportStyle = 2;
        prefs.zoom = 3;
        Data1.setDatabaseName(path);
        Data1.setRecordSource(QStringLiteral("TitleSort"));
        // Comes after the database name and record source are set, since the refresh opens the
        // records from both.
        Data1.refresh();
    }
    ~Window() override { Data1.release(); }

    // Builds the window and loads it without showing it; tests that need it on screen call show()
    // themselves. The result of Load goes into loaded, because the window itself is returned
    // either way.
    std::unique_ptr<PrntPrevu> open(int kind = 0, int count = 120, const GridRowSource* grid = nullptr)
    {
        PreviewContext ctx;
        ctx.services = services.services();
        ctx.prefs = &prefs;
        ctx.dataFile = path;
        ctx.programFolder = dir.path();
        ctx.input.data1 = &Data1;
        ctx.input.grid = grid;
        ctx.output = &output;
        ctx.setupDialogs = &setup;
        ctx.fontChooser = &fonts;
        ctx.holdIt = holdIt;
        // Runs while Load is still working. The first call notes how many pages exist at that
        // moment, so a test can tell whether the box was closed before or after the report was
        // complete. Later calls just raise the counter and run closeBox, if one is set.
        ctx.closeHoldIt = [this] {
            if (++holdItClosed == 1 && current)
                pagesWhenShown = current->engine().pageCount();
            if (closeBox)
                closeBox();
        };
        ReportRequest request;
        request.kind = kind;
        request.recordCount = count;
        auto w = std::make_unique<PrntPrevu>(ctx, request);
        // Must be set before Load, as the closeHoldIt callback reads the page count through it
        // during the load.
        current = w.get();
        loaded = w->Load();
        return w;
    }
    // Finds a child by object name and type, and gives nullptr unless both match.
    template <typename T> static T* find(QWidget& w, const char* name)
    {
        return w.findChild<T*>(QString::fromLatin1(name));
    }

    test::TempFolder dir;
    test::FakeServices services;
    // Data1 is built on db, so db has to be declared first; members are also destroyed in reverse
    // order, which lets the data source go before its engine and the temporary folder last.
    Engine db;
    DataSource Data1{db};
    Prefs prefs;
    RecordingOutput output;
    NoSetup setup;
    ChosenFont fonts;
    QString path;
    int holdItClosed = 0;
    // Starts at -1 so that "the box was never closed" can't be confused with "closed at zero
    // pages".
    int pagesWhenShown = -1;
    ReportProgress* holdIt = nullptr;
    std::function<void()> closeBox;
    PrntPrevu* current = nullptr;
    bool loaded = false;
};

TEST_F(Window, LoadComposesAndShowsTheSetup)
{
    auto w = open();
    ASSERT_TRUE(loaded);
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Reelshelf Report"));
    EXPECT_GE(holdItClosed, 1);
    EXPECT_GE(w->engine().pageCount(), 3);
    // The box went once the whole report was composed; the window shows when it is run.
    EXPECT_EQ(holdItClosed, 1);
    // Equal counts mean that no page was added after the box had closed.
    EXPECT_EQ(pagesWhenShown, w->engine().pageCount());
    EXPECT_FALSE(w->isVisible());
    EXPECT_FALSE(w->findChild<QWidget*>(QStringLiteral("vseUpdtStat"))->isVisible());
    EXPECT_EQ(find<QLineEdit>(*w, "txtPgs_0")->text(), QStringLiteral("1"));
    EXPECT_EQ(find<QLineEdit>(*w, "txtPgs_1")->text(), QString::number(w->engine().pageCount()));
    EXPECT_EQ(find<QLabel>(*w, "lblFont")->text(), QStringLiteral("Arial, 10pt., Normal"));
    EXPECT_EQ(find<QLabel>(*w, "lblPaper")->text(), QStringLiteral("8.5\" x 11\" - Portrait"));
    // The fixture's zoom preference of 3 comes out as Whole Page.
    EXPECT_EQ(w->engine().previewCaption(), QStringLiteral("Current zoom level = Whole Page"));
    EXPECT_FALSE(w->resetEnabled());
    EXPECT_FALSE(find<QCheckBox>(*w, "chk2SidedPrt")->isEnabled()); // the printer has no duplex
    EXPECT_TRUE(find<QRadioButton>(*w, "optPages_0")->isChecked());
    EXPECT_EQ(w->engine().documentTitle(), QStringLiteral("Reelshelf - Full Listing - Sorted by Video Title"));
    EXPECT_EQ(w->compositions(), 1);
    // These object names are what find() and the other tests rely on, so renaming a control shows
    // up here by name.
    for (const char* name : {"cmdPrint", "cmdExportRtf", "cmdExportHtml", "cmdExportPdf", "cmdGoto", "cmdClose",
                             "cmdPrinterSetup", "cmdFontSetup", "cmdPageSetup", "cmdStyle", "cmdDefaults", "vsLayout",
                             "txtTopMargin", "chkInclNotes", "txtCopies", "vsbCopies", "chkColl", "vseUpdtStat"})
        EXPECT_NE(w->findChild<QWidget*>(QString::fromLatin1(name)), nullptr) << name;
    EXPECT_EQ(find<QPushButton>(*w, "cmdWhatsThis")->accessibleName(),
              QStringLiteral("View What's This help (click, then click on a field or control for popup help)"));
}

// The please-wait box as the main window drives it, noting what it showed at each meter step.
class WatchedBox final : public ReportProgress {
public:
    explicit WatchedBox(HoldItHost& host) : m_host(host) {}
    void setMeter(double value, const QString&) override
    {
        // Rounds to the nearest whole step: 49.5 becomes 50, while a plain cast would give 49.
        m_host.meter(int(value + 0.5));
        const HoldIt* box = m_host.box();
        // A box that is missing, hidden or without its meter is noted as "(no box)", so one bad
        // moment stays visible in the list afterwards.
        steps << (box && box->isVisible() && box->meterVisible() ? box->message() : QStringLiteral("(no box)"));
    }
    void setMessage(const QString& message) override
    {
        if (HoldIt* box = m_host.box())
            box->setMessage(message);
    }
    QStringList steps;

private:
    HoldItHost& m_host;
};

TEST_F(Window, PleaseWaitBoxStaysUpWhileComposingAndEventsFlow)
{
    QWidget main;
    main.resize(800, 600);
    main.show();
    HoldItHost host(&main);
    WatchedBox box(host);
    // Both hooks have to be in place before open(), which copies holdIt into the context and calls
    // closeBox during Load.
    holdIt = &box;
    closeBox = [&host] { host.close(); };
    // As the report command leaves it before the preview loads.
    host.show(crlf + crlf + QStringLiteral("Composing report ..."), true);
    ASSERT_TRUE(host.isVisible());
    // Posted now, it runs only when the composition lets events through.
    QString seenByTimer = QStringLiteral("(not run)");
    // A zero timer fires when events are next processed. If composing never did that, the text
    // would stay "(not run)"; if it fired before the first meter step, it would read "(no box)".
    // The expected message therefore proves that it ran in the middle of the work.
    QTimer::singleShot(0, &main, [&] {
        seenByTimer = host.isVisible() && !box.steps.isEmpty() ? host.box()->message() : QStringLiteral("(no box)");
    });

    auto w = open();
    ASSERT_TRUE(loaded);
    ASSERT_GE(w->engine().pageCount(), 3);
    ASSERT_GE(box.steps.size(), 50);
    EXPECT_EQ(box.steps.first(), QStringLiteral("\r\n\r\nComposing report ..."));
    EXPECT_EQ(box.steps.filter(QStringLiteral("(no box)")).size(), 0) << box.steps.join(u',').toStdString();
    // Doubling the count tests for more than half without integer division: 26 of 50 steps gives
    // 52 > 50. Some steps may thus show another message.
    EXPECT_GT(box.steps.filter(QStringLiteral("Composing report ...")).size() * 2, box.steps.size());
    EXPECT_EQ(seenByTimer, QStringLiteral("\r\n\r\nComposing report ..."));
    // Gone once the report is composed, and only then.
    EXPECT_EQ(holdItClosed, 1);
    EXPECT_EQ(pagesWhenShown, w->engine().pageCount());
    EXPECT_FALSE(host.isVisible());
}

// Rows of a grid as shown.
class ShownGrid final : public GridRowSource {
public:
    // The same number is passed to open() as the record count, so request and grid agree.
    int rowCount() const override { return 90; }
    QString cellText(int row, int column) const override
    {
        return column == 0 ? QStringLiteral("Grid title %1").arg(row) : QStringLiteral("c%1").arg(column);
    }
};

TEST_F(Window, GridReportHasNoNotesEvenAfterResetDefaults)
{
    ShownGrid grid;
    auto w = open(int(ReportKind::Grid), grid.rowCount(), &grid);
    ASSERT_TRUE(loaded);
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Reelshelf Report - Currently Displayed Grid records"));
    EXPECT_EQ(w->engine().documentTitle(), QStringLiteral("Reelshelf - Current 'Browse Records' Grid - Sorted by "));
    auto* notes = find<QCheckBox>(*w, "chkInclNotes");
    EXPECT_FALSE(notes->isEnabled());
    EXPECT_FALSE(notes->isChecked());
    // Whatever set the box, the defaults and the composition clear and disable it again.
    notes->setEnabled(true);
    notes->setChecked(true);
    w->cmdDefaults_Click();
    EXPECT_FALSE(notes->isEnabled());
    EXPECT_FALSE(notes->isChecked());
    EXPECT_FALSE(w->settings().includeNotes);
    // One composition came from Load and one more followed it, so restoring the defaults does not
    // compose twice.
    EXPECT_EQ(w->compositions(), 2);
    EXPECT_EQ(find<QLineEdit>(*w, "txtPgs_1")->text(), QString::number(w->engine().pageCount()));
    EXPECT_GE(w->engine().pageCount(), 2);
}

TEST_F(Window, ZoomingByKeysUpdatesTheCaption)
{
    auto w = open();
    ASSERT_TRUE(loaded);
    // Sets a known percentage first, because the fixture starts in Whole Page mode, which shows no
    // number.
    w->engine().userChangedZoom(0, 100);
    EXPECT_EQ(w->engine().previewCaption(), QStringLiteral("Current zoom level = 100.0%"));
    QTest::keyClick(w->preview(), Qt::Key_Plus);
    EXPECT_EQ(w->engine().previewCaption(), QStringLiteral("Current zoom level = 125.0%"));
    QTest::keyClick(w->preview(), Qt::Key_Minus);
    QTest::keyClick(w->preview(), Qt::Key_Minus);
    // The steps fit a factor of 1.25, not a fixed 25 points: 100 x 1.25 is 125, and dividing that
    // twice by 1.25 gives 80.
    EXPECT_EQ(w->engine().previewCaption(), QStringLiteral("Current zoom level = 80.0%"));
}

TEST_F(Window, PrinterGoneAtLoadShowsTheMessageAndNoWindow)
{
    prefs.printer = QStringLiteral("Gone,drv,usb");
    services.printers.defaultName = QStringLiteral("Gone");
    services.printers.list = {QStringLiteral("Gone")};
    // Set up by hand instead of through open(), which constructs and loads in one go: here the
    // printer has to disappear between those two steps.
    PreviewContext ctx;
    ctx.services = services.services();
    ctx.prefs = &prefs;
    ctx.input.data1 = &Data1;
    ctx.output = &output;
    ctx.setupDialogs = &setup;
    ctx.fontChooser = &fonts;
    ReportRequest request;
    PrntPrevu w(ctx, request);
    services.printers.list.clear(); // vanished between selection and the document
    // The engine still names it, so the document start reports it unavailable.
    EXPECT_FALSE(w.Load());
    ASSERT_FALSE(services.prompt.messages.isEmpty());
    EXPECT_EQ(services.prompt.messages.back().title, QStringLiteral("Unable to access the printer"));
}

TEST_F(Window, GoToPassesThePageCountAndLeavesTheClipboardAlone)
{
    auto w = open();
    QApplication::clipboard()->setText(QStringLiteral("kept text"));
    const int pages = w->engine().pageCount();
    // The script plays the user inside the dialog. OK with 0 is refused with a message and leaves
    // the dialog usable, so the same script can go on to enter 3 and be accepted.
    services.dialogs.script([](QDialog& d) {
        auto& g = static_cast<GotoPage&>(d);
        g.input()->setText(QStringLiteral("0"));
        g.cmdOK_Click();
        g.input()->setText(QStringLiteral("3"));
        g.cmdOK_Click();
        return g.result();
    });
    w->cmdGoto_Click();
    EXPECT_EQ(services.dialogs.shown, QStringList{QStringLiteral("GotoPage")});
    EXPECT_EQ(w->engine().previewPage(), 3);
    ASSERT_EQ(services.prompt.messages.size(), 1);
    EXPECT_EQ(services.prompt.messages[0].text, QStringLiteral("You must enter a value between 1 and %1").arg(pages));
    EXPECT_EQ(services.prompt.messages[0].title, QStringLiteral("Sorry!"));
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("kept text"));

    services.dialogs.script([](QDialog& d) {
        // Cancelling must leave the preview on page 3, where the first visit put it.
        static_cast<GotoPage&>(d).cmdCancel_Click();
        return d.result();
    });
    w->cmdGoto_Click();
    EXPECT_EQ(w->engine().previewPage(), 3);
}

TEST_F(Window, OnePageReportGoToOnlyBeeps)
{
    // Narrows the source to one title, and open() is told one record, so that the report fits on a
    // single page and there is nowhere to go to.
    Data1.setRecordSource(QStringLiteral("SELECT * FROM [TitleSort] WHERE [Video Title] = 'Title 001'"));
    Data1.refresh();
    auto w = open(0, 1);
    ASSERT_EQ(w->engine().pageCount(), 1);
    w->cmdGoto_Click();
    EXPECT_EQ(services.prompt.beeps, 1);
    EXPECT_TRUE(services.dialogs.shown.isEmpty());
}

TEST_F(Window, StyleChangeRecomposesOnlyOnARealChange)
{
    auto w = open(1);
    services.dialogs.script([](QDialog& d) {
        auto& s = static_cast<PrntStyle&>(d);
        // Picking another style and then cancelling must change neither the setting nor the
        // composition count.
        s.tile(0)->click();
        s.cmdCancel_Click();
        return d.result();
    });
    w->cmdStyle_Click();
    EXPECT_EQ(w->compositions(), 1);
    EXPECT_EQ(w->settings().style, 2);
    services.dialogs.script([](QDialog& d) {
        auto& s = static_cast<PrntStyle&>(d);
        // Option buttons and tiles mirror each other: checking option 0 also checks tile 0 and
        // clears tile 2, the style in use.
        s.option(0)->setChecked(true);
        EXPECT_TRUE(s.tile(0)->isChecked());
        EXPECT_FALSE(s.tile(2)->isChecked());
        s.cmdOkay_Click();
        return d.result();
    });
    w->cmdStyle_Click();
    EXPECT_EQ(w->compositions(), 2);
    EXPECT_EQ(w->settings().style, 0);
    EXPECT_EQ(services.dialogs.shown, (QStringList{QStringLiteral("PrntStyle"), QStringLiteral("PrntStyle")}));
}

TEST_F(Window, TopMarginRecomposesWhenItsValueChanges)
{
    auto w = open();
    auto* box = find<QLineEdit>(*w, "txtTopMargin");
    w->show();
    box->setFocus();
    QApplication::processEvents();
    box->setText(QStringLiteral("1.5"));
    // The handler is called directly, so the test does not depend on moving the focus away. 1.5
    // differs from the loaded margin of 1, hence a second composition.
    w->txtTopMargin_LostFocus();
    EXPECT_EQ(w->compositions(), 2);
    EXPECT_DOUBLE_EQ(w->settings().firstPageTopMargin, 1.5);
    // Another spelling of the same value: the field is tidied to "1.5", but the report is not
    // composed again.
    box->setText(QStringLiteral("1.50"));
    w->txtTopMargin_LostFocus();
    EXPECT_EQ(box->text(), QStringLiteral("1.5"));
    EXPECT_EQ(w->compositions(), 2);
    EXPECT_TRUE(w->resetEnabled());
}

TEST_F(Window, FontSetupKeepsPointSizesAndDefaultsComeBack)
{
    auto w = open();
    QFont chosen(QStringLiteral("Arial"));
    chosen.setPointSizeF(11);
    fonts.answer = chosen;
    w->cmdFontSetup_Click();
    // The dialog must open with the 10 points from the preferences; a mix-up of points and pixels
    // would show here or in the 11pt label below.
    EXPECT_DOUBLE_EQ(fonts.asked.pointSizeF(), 10.0);
    EXPECT_EQ(find<QLabel>(*w, "lblFont")->text(), QStringLiteral("Arial, 11pt., Normal"));
    EXPECT_EQ(w->compositions(), 2);
    EXPECT_TRUE(w->resetEnabled());
    w->cmdFontSetup_Click(); // the same font again: nothing new
    EXPECT_EQ(w->compositions(), 2);
    w->cmdDefaults_Click();
    EXPECT_EQ(find<QLabel>(*w, "lblFont")->text(), QStringLiteral("Arial, 10pt., Normal"));
    EXPECT_FALSE(w->resetEnabled());
    // The preview works on its own settings, so neither the font change nor the reset touches the
    // stored preference.
    EXPECT_EQ(prefs.fontSize, 10);
}

TEST_F(Window, MissingReportFontFallsBackInThePreviewOnly)
{
    prefs.fontName = QStringLiteral("No Such Font Family");
    auto w = open();
    ASSERT_FALSE(services.prompt.messages.isEmpty());
    EXPECT_EQ(services.prompt.messages[0].title, QStringLiteral("SELECTED FONT NOT FOUND"));
    EXPECT_EQ(w->settings().font.name, QStringLiteral("Arial"));
    // The fallback brings its own size of 8 instead of keeping the preferred 10, and the
    // preferences keep the font that was not found.
    EXPECT_EQ(w->settings().font.size, 8);
    EXPECT_EQ(prefs.fontName, QStringLiteral("No Such Font Family"));
    EXPECT_EQ(prefs.fontSize, 10);
}

// Where a part of a scroll bar is, as its style draws it.
QPoint partOf(QScrollBar& bar, QStyle::SubControl part)
{
    // The option is filled by hand because QScrollBar's initStyleOption is protected. initFrom
    // copies just the general widget state, so range, position and steps have to follow for the
    // style to place the arrows correctly.
    QStyleOptionSlider o;
    o.initFrom(&bar);
    o.orientation = bar.orientation();
    o.minimum = bar.minimum();
    o.maximum = bar.maximum();
    o.sliderPosition = bar.sliderPosition();
    o.sliderValue = bar.value();
    o.singleStep = bar.singleStep();
    o.pageStep = bar.pageStep();
    o.upsideDown = bar.invertedAppearance();
    return bar.style()->subControlRect(QStyle::CC_ScrollBar, &o, part, &bar).center();
}

TEST_F(Window, CopiesSpinnerCountsUpWithItsUpArrowAndKey)
{
    auto w = open();
    w->show();
    auto* bar = find<QScrollBar>(*w, "vsbCopies");
    auto* copies = find<QLineEdit>(*w, "txtCopies");
    const QPoint up = partOf(*bar, QStyle::SC_ScrollBarSubLine);
    const QPoint down = partOf(*bar, QStyle::SC_ScrollBarAddLine);
    ASSERT_LT(up.y(), down.y()); // the up arrow is the upper one
    QStringList seen;
    // The field starts at 1, so up, up, down reads 2, 3, 2. The Up key then gives 3, and two Down
    // keys are noted once, at 1. An ordinary vertical scroll bar would lower its value on the
    // upper arrow.
    for (const QPoint& arrow : {up, up, down}) {
        QTest::mouseClick(bar, Qt::LeftButton, {}, arrow);
        seen << copies->text();
    }
    bar->setFocus();
    QTest::keyClick(bar, Qt::Key_Up);
    seen << copies->text();
    QTest::keyClick(bar, Qt::Key_Down);
    QTest::keyClick(bar, Qt::Key_Down);
    seen << copies->text();
    EXPECT_EQ(seen, (QStringList{QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("2"), QStringLiteral("3"),
                                 QStringLiteral("1")}));
}

TEST_F(Window, PrintClampsTheRangeAndCopies)
{
    auto w = open();
    const int pages = w->engine().pageCount();
    find<QRadioButton>(*w, "optPages_1")->setChecked(true);
    find<QLineEdit>(*w, "txtPgs_0")->setText(QStringLiteral("0"));
    find<QLineEdit>(*w, "txtPgs_1")->setText(QStringLiteral("999"));
    find<QLineEdit>(*w, "txtCopies")->setText(QStringLiteral("250"));
    // The copies field corrects itself while being typed in, whereas the page range stays as
    // entered and is clamped when printing.
    EXPECT_EQ(find<QLineEdit>(*w, "txtCopies")->text(), QStringLiteral("100"));
    find<QCheckBox>(*w, "chkColl")->setChecked(true);
    w->PrintRept();
    ASSERT_EQ(output.jobs.size(), 1);
    EXPECT_EQ(output.jobs[0].from, 1);
    EXPECT_EQ(output.jobs[0].to, pages);
    EXPECT_EQ(output.jobs[0].copies, 100);
    EXPECT_EQ(output.jobs[0].collate, 1);
    EXPECT_EQ(output.jobs[0].duplex, 1);

    // Typing "from" past "to" beeps and copies it.
    const int beeps = services.prompt.beeps;
    // Lowers "to" first so that the 3 typed next is past it; "to" must then follow up to 3.
    find<QLineEdit>(*w, "txtPgs_1")->setText(QStringLiteral("2"));
    find<QLineEdit>(*w, "txtPgs_0")->setText(QStringLiteral("3"));
    EXPECT_EQ(find<QLineEdit>(*w, "txtPgs_1")->text(), QStringLiteral("3"));
    EXPECT_GT(services.prompt.beeps, beeps);

    // A printer that went away since: the message, nothing printed.
    services.printers.list.clear();
    w->PrintRept();
    EXPECT_EQ(output.jobs.size(), 1);
    EXPECT_EQ(
        services.prompt.messages.back().text,
        QStringLiteral(
            "Windows reports the currently selected printer is unavailable ... please investigate and try again."));
}

TEST_F(Window, ExportsWriteTheFileAndOfferToOpenIt)
{
    auto w = open(1);
    // The name is given without an extension; the file must still appear as report.rtf.
    services.files.answer(dir.file(QStringLiteral("report")));
    services.prompt.answer(MsgAnswer::Yes);
    w->exportReport(QStringLiteral("RTF"));
    const QString rtf = dir.file(QStringLiteral("report.rtf"));
    ASSERT_TRUE(QFile::exists(rtf));
    ASSERT_EQ(services.files.requests.size(), 1);
    EXPECT_EQ(services.files.requests[0].title, QStringLiteral("Export RTF File"));
    EXPECT_EQ(services.files.requests[0].filters, QStringList{QStringLiteral("RTF Files (*.rtf)")});
    EXPECT_EQ(services.files.requests[0].fileName, QStringLiteral("movies.rtf"));
    ASSERT_EQ(services.prompt.messages.size(), 1);
    EXPECT_EQ(services.prompt.messages[0].title, QStringLiteral("File export complete!"));
    EXPECT_EQ(services.prompt.messages[0].text,
              QStringLiteral("Your file has been saved as:\r\n") + rtf
                  + QStringLiteral(
                      "\r\n\r\nDo you want to open this file with your 'default' RTF files application now?"));
    // The file is handed to the shell because the question was answered with Yes.
    EXPECT_EQ(services.shell.files, QStringList{rtf});
    EXPECT_EQ(w->compositions(), 3); // the export, then the preview again

    // The extension the program adds is covered by the overwrite question.
    services.files.answer(dir.file(QStringLiteral("report")));
    services.prompt.answer(MsgAnswer::No);
    // Ends the second round: after No to replacing, the file dialog is shown again, and this empty
    // answer cancels it.
    services.files.answer(std::nullopt);
    w->exportReport(QStringLiteral("RTF"));
    EXPECT_EQ(services.prompt.messages.back().title, QStringLiteral("Confirm Save As"));
    EXPECT_EQ(services.prompt.messages.back().text,
              rtf + QStringLiteral(" already exists.\r\nDo you want to replace it?"));
}

TEST_F(Window, BadExportNamesLeaveNoFile)
{
    auto w = open();
    // Upper-case extension: accepted by the dialog, refused afterwards.
    services.files.answer(dir.file(QStringLiteral("REPORT.RTF")));
    w->exportReport(QStringLiteral("RTF"));
    EXPECT_FALSE(QFile::exists(dir.file(QStringLiteral("REPORT.RTF"))));
    EXPECT_EQ(services.prompt.messages.back().text,
              dir.file(QStringLiteral("REPORT.RTF")) + QStringLiteral(" is not a valid RTF filename."));
    // Wrong extension: the dialog again.
    services.files.answer(dir.file(QStringLiteral("notes.htm")));
    services.files.answer(std::nullopt);
    w->exportReport(QStringLiteral("HTML"));
    // One request for the RTF attempt and two for HTML, the second being the repeated dialog that
    // was cancelled.
    EXPECT_EQ(services.files.requests.size(), 3);
    EXPECT_EQ(services.prompt.messages.back().title, QStringLiteral("ILLEGAL FILE NAME"));
    EXPECT_EQ(services.prompt.messages.back().text, QStringLiteral("File should be saved with the 'HTML' extension."));
    // A folder of that name, and a folder that does not exist: a clear message, nothing written.
    QDir(dir.path()).mkdir(QStringLiteral("taken.html"));
    for (const QString& name :
         {dir.file(QStringLiteral("taken.html")), dir.file(QStringLiteral("missing/report.html"))}) {
        // Counting from here shows that each bad target gives exactly one message, not a failure
        // followed by a notice of success.
        const int before = int(services.prompt.messages.size());
        services.files.answer(name);
        w->exportReport(QStringLiteral("HTML"));
        ASSERT_EQ(services.prompt.messages.size(), before + 1) << name.toStdString();
        EXPECT_EQ(services.prompt.messages.back().title, QStringLiteral("Error During Save"));
    }
    EXPECT_TRUE(QFileInfo(dir.file(QStringLiteral("taken.html"))).isDir());
    EXPECT_FALSE(QFile::exists(dir.file(QStringLiteral("missing/report.html"))));
}

TEST_F(Window, PdfExportCarriesTheReportTitle)
{
    auto w = open(2);
    services.files.answer(dir.file(QStringLiteral("listing")));
    services.prompt.answer(MsgAnswer::No);
    w->exportReport(QStringLiteral("PDF"));
    const QString pdf = dir.file(QStringLiteral("listing.pdf"));
    ASSERT_TRUE(QFile::exists(pdf));
    EXPECT_EQ(test::pdfPageCount(pdf), w->engine().pageCount());
    // Reads the title back with the external pdfinfo tool, so the test needs it installed. Report
    // kind 2 is the listing by volume number.
    EXPECT_TRUE(test::runTool(QStringLiteral("pdfinfo"), {pdf})
                    .contains(QStringLiteral("Reelshelf - Full Listing - Sorted by Volume Number")));
    EXPECT_TRUE(services.shell.files.isEmpty());
    // Unlike the RTF export, which ends at three compositions, PDF uses the pages already
    // composed; that is also why the page counts above must match.
    EXPECT_EQ(w->compositions(), 1); // the document on screen is the one written
}

} // namespace
