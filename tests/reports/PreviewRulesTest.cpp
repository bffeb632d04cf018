/*
 * Pins down the small rules behind the report preview: inch, printer, paper and zoom captions,
 * margin spelling, clamping of ranges, copies and paper sizes, export file names, and the
 * comparison with saved preferences. Most tests run a table of inputs and expected results through
 * one free function. The label and output-probe tests also need a PageEngine over a fake printer
 * list, because those functions read their state from the engine or write it back. The last test
 * checks the printer error messages.
 */
#include "Fakes.h"
#include "common/ProcessState.h"
#include "reports/PageEngine.h"
#include "reports/PreviewRules.h"
#include "reports/ReportMessages.h"

#include <gtest/gtest.h>

using namespace rs;

namespace {

TEST(PreviewRules, InchesAndLabels)
{
    // An inch is 1440 twips, so 12240 / 1440 gives 8.5 and 11906 / 1440 gives 8.268, shown rounded
    // as 8.27. Trailing zeros are dropped, which is why 1440 reads 1" and not 1.00".
    struct {
        double twips;
        const char* text;
    } cases[] = {{12240, "8.5\""}, {15840, "11\""}, {11906, "8.27\""}, {1440, "1\""}, {720, "0.5\""}, {0, "0\""}};
    for (const auto& c : cases)
        EXPECT_EQ(ToInches(c.twips), QString::fromUtf8(c.text)) << c.twips;

    test::FakePrinters printers;
    printers.list = {QStringLiteral("Laser")};
    printers.ids.insert(QStringLiteral("Laser"),
                        PrinterId{QStringLiteral("Laser"), QStringLiteral("drv"), QStringLiteral("usb://1")});
    PageEngine engine(&printers);
    // A printer being installed is not enough: until setDevice names one, the label reports that
    // none was found.
    EXPECT_EQ(printerLabel(engine), QStringLiteral("(no printer found)"));
    EXPECT_EQ(paperLabel(engine), QStringLiteral("8.5\" x 11\" - Portrait"));
    engine.setDevice(QStringLiteral("Laser"));
    engine.setPaperSize(9);
    engine.setOrientation(1);
    EXPECT_EQ(printerLabel(engine), QStringLiteral("Laser - usb://1"));
    // Upright, size 9 is 8.27 wide and 11.69 high; landscape swaps the two, so the long side comes
    // first.
    EXPECT_EQ(paperLabel(engine), QStringLiteral("11.69\" x 8.27\" - Landscape"));
}

TEST(PreviewRules, ZoomCaptions)
{
    // The percentage counts in mode 0 alone, where it keeps one or two decimals: 100 gives 100.0
    // and 66.667 gives 66.67. The other modes have a fixed name whatever number is passed.
    struct {
        int mode;
        double percent;
        const char* text;
    } cases[] = {{0, 100, "100.0%"},  {0, 37.5, "37.5%"},   {0, 66.667, "66.67%"}, {1, 0, "Thumbnails"},
                 {2, 0, "Two Pages"}, {3, 0, "Whole Page"}, {4, 0, "Page Width"},  {5, 0, "Stretched to Screen"}};
    for (const auto& c : cases)
        EXPECT_EQ(zoomCaption(c.mode, c.percent), QStringLiteral("Current zoom level = ") + QString::fromUtf8(c.text));
}

TEST(PreviewRules, PrinterPitchAndMarginText)
{
    // Equal margins end up with one spelling: the leading zero, trailing zeros and outer blanks
    // go, so "1.50" and " 1.5" both become "1.5". Empty text counts as "0".
    struct {
        const char* in;
        const char* out;
    } margins[] = {{".5", ".5"}, {"1.50", "1.5"}, {"", "0"}, {"2", "2"}, {"0.25", ".25"}, {" 1.5", "1.5"}};
    for (const auto& m : margins)
        EXPECT_EQ(normalizedMargin(QString::fromUtf8(m.in)), QString::fromUtf8(m.out)) << m.in;
}

TEST(PreviewRules, RangesAndCopiesAreClamped)
{
    // Both ends are held within 1 and the page count, then a "to" below "from" is raised to it: 4
    // to 2 of 5 becomes 4 to 4. With no pages at all the result is still 1 to 1.
    struct {
        int from, to, pages, wantFrom, wantTo;
    } cases[] = {{0, 3, 5, 1, 3}, {2, 9, 5, 2, 5}, {4, 2, 5, 4, 4}, {7, 8, 5, 5, 5}, {1, 1, 0, 1, 1}};
    for (const auto& c : cases) {
        const PageRange r = clampPageRange(c.from, c.to, c.pages);
        EXPECT_EQ(r.from, c.wantFrom);
        EXPECT_EQ(r.to, c.wantTo);
    }
    EXPECT_EQ(clampCopies(0), 1);
    EXPECT_EQ(clampCopies(100), 100);
    EXPECT_EQ(clampCopies(250), 100);
    // 256 is still accepted as a paper size, while 300 falls back to size 1 and is not cut down to
    // 256.
    EXPECT_EQ(sanePaperSize(300), 1);
    EXPECT_EQ(sanePaperSize(256), 256);
    EXPECT_EQ(sanePaperSize(9), 9);
}

TEST(PreviewRules, ExportNames)
{
    // The extension is added when the name has none, and a final dot is reused rather than
    // doubled. Any other extension is left as typed, so "my.report" does not turn into
    // "my.report.rtf".
    struct {
        const char* typed;
        const char* completed;
    } cases[] = {{"report", "report.rtf"},
                 {"report.", "report.rtf"},
                 {"report.rtf", "report.rtf"},
                 {"REPORT.RTF", "REPORT.RTF"},
                 {"my.report", "my.report"}};
    for (const auto& c : cases)
        EXPECT_EQ(completedExportName(QString::fromUtf8(c.typed), QStringLiteral("rtf")),
                  QString::fromUtf8(c.completed));
    // The two checks differ in case: REPORT.RTF passes endsWithKind but fails hasLowerExtension.
    EXPECT_TRUE(endsWithKind(QStringLiteral("REPORT.RTF"), QStringLiteral("RTF")));
    EXPECT_FALSE(endsWithKind(QStringLiteral("notes.htm"), QStringLiteral("HTML")));
    EXPECT_FALSE(hasLowerExtension(QStringLiteral("/x/REPORT.RTF"), QStringLiteral("rtf")));
    EXPECT_TRUE(hasLowerExtension(QStringLiteral("/x/report.rtf"), QStringLiteral("rtf")));
    EXPECT_EQ(proposedExportName(QStringLiteral("movies.mdb"), QStringLiteral("html")), QStringLiteral("movies.html"));
    EXPECT_EQ(proposedExportName(QString(), QStringLiteral("rtf")), QStringLiteral("*.rtf"));
    EXPECT_EQ(exportExtension(QString()), QStringLiteral("rtf"));
    EXPECT_EQ(exportExtension(QStringLiteral("PDF")), QStringLiteral("pdf"));
}

TEST(PreviewRules, DefaultsComparison)
{
    Prefs prefs;
    // The first comma-separated field is the part matched against the device name in the settings
    // below.
    prefs.printer = QStringLiteral("Laser,drv,usb");
    prefs.paperSize = 1;
    prefs.fontName = QStringLiteral("Arial");
    prefs.fontSize = 10;
    prefs.fontWeight = QStringLiteral("Normal");
    prefs.firstPageTopMargin = 1;
    PreviewSettings s{QStringLiteral("Laser"),
                      0,
                      1,
                      ReportFont{QStringLiteral("Arial"), 10, QStringLiteral("Normal")},
                      QStringLiteral("1"),
                      false};
    EXPECT_FALSE(differsFromDefaults(s, prefs));
    // Each case starts from a fresh copy of s, so one changed field alone has to make the
    // difference.
    auto changed = [&](auto change) {
        PreviewSettings c = s;
        change(c);
        return differsFromDefaults(c, prefs);
    };
    EXPECT_TRUE(changed([](PreviewSettings& c) { c.device = QStringLiteral("Inkjet"); }));
    EXPECT_TRUE(changed([](PreviewSettings& c) { c.orientation = 1; }));
    EXPECT_TRUE(changed([](PreviewSettings& c) { c.paperSize = 9; }));
    EXPECT_TRUE(changed([](PreviewSettings& c) { c.font.size = 11; }));
    EXPECT_TRUE(changed([](PreviewSettings& c) { c.font.weight = QStringLiteral("Bold"); }));
    EXPECT_TRUE(changed([](PreviewSettings& c) { c.topMargin = QStringLiteral("1.5"); }));
    EXPECT_TRUE(changed([](PreviewSettings& c) { c.notesIncluded = true; }));
    EXPECT_EQ(defaultPrinterDevice(QStringLiteral(",,")), QString());
    EXPECT_EQ(defaultPrinterDevice(QStringLiteral("  ")), QString());
}

TEST(PreviewRules, OutputProbeFollowsThePrinter)
{
    test::FakePrinters printers;
    printers.list = {QStringLiteral("Laser")};
    struct Output final : PageOutput {
        // The test rewrites caps between the probes to stand for printers with other abilities.
        DeviceCapabilities caps;
        DeviceCapabilities capabilities(const QString&) const override { return caps; }
        bool print(const PageEngine&, int, int) override { return true; }
    } output;
    PageEngine engine(&printers);
    engine.setOutput(&output);
    engine.setDevice(QStringLiteral("Laser"));
    output.caps = {true, true, false};
    OutputOptions o = probeOutput(engine, true, false, false);
    EXPECT_TRUE(o.copiesEnabled);
    EXPECT_TRUE(o.collateEnabled);
    EXPECT_FALSE(o.twoSidedEnabled);
    EXPECT_FALSE(o.twoSidedChecked);
    EXPECT_EQ(engine.duplex(), 1);
    EXPECT_EQ(engine.copies(), 1);
    output.caps = {false, false, true};
    // Now that duplex is offered, the request for it is kept and the engine goes to 2; the first
    // probe left it at 1.
    o = probeOutput(engine, true, false, true);
    EXPECT_FALSE(o.copiesEnabled);
    EXPECT_FALSE(o.collateEnabled);
    EXPECT_TRUE(o.twoSidedEnabled);
    EXPECT_TRUE(o.twoSidedChecked);
    EXPECT_EQ(engine.duplex(), 2);
}

TEST(ReportMessages, PrinterErrors)
{
    EXPECT_EQ(
        reportmsg::printerUnavailable(4).text,
        QStringLiteral(
            "Windows reports the currently selected printer is unavailable ... please investigate and try again."));
    // A code without its own wording gets the general text, with the number in brackets.
    EXPECT_EQ(
        reportmsg::printerUnavailable(9).text,
        QStringLiteral(
            "Unexpected error received from the currently selected printer [9] ... please investigate and try again."));
    EXPECT_EQ(reportmsg::printerUnavailable(9).title, QStringLiteral("Unable to access the printer"));
}

} // namespace
