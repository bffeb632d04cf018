/*
 * Covers the conversion between twips and pixels, the centring of a window on the work area, and
 * the saving, restoring and reverting of the main and preview window placements. Most tests seed a
 * UserStore over a temporary ini file, call one placement function and compare the returned
 * rectangle or the values then found in the file. Sizes and positions are in twips, except for the
 * work area, which holds pixels with its twips per pixel. Table-driven tests remove the ini file
 * before each case, since all cases of a test share one path.
 */
#include "TempFolder.h"
#include "common/Twips.h"
#include "settings/UserStore.h"
#include "settings/WindowPlacement.h"

#include <QFile>
#include <QMap>
#include <gtest/gtest.h>

using namespace rs;

namespace {

QString S(const char* s) { return QString::fromUtf8(s); }

using Values = QMap<QString, QString>;

// GoogleTest builds a new fixture object for each test, so each starts with an empty folder.
// Within one test, store() and stored() work on the same file.
class PlacementTest : public ::testing::Test {
protected:
    QString storePath() const { return dir.file(S("Reelshelf1.ini")); }
    // A fresh store over the same file, so each check reads what reached the disk.
    std::unique_ptr<UserStore> store(const Values& seed = {})
    {
        auto s = std::make_unique<UserStore>(storePath());
        for (auto it = seed.begin(); it != seed.end(); ++it)
            s->setValue(it.key(), it.value());
        // Puts the seed on disk before the store is handed out, so a second store over the file
        // can see it.
        s->sync();
        return s;
    }
    // Names that are absent from the file are left out of the result, so comparing maps tells a
    // missing value from an empty one. Keys outside the given names go unnoticed.
    Values stored(const QStringList& names)
    {
        UserStore s(storePath());
        Values v;
        for (const QString& n : names) {
            if (s.contains(n))
                v.insert(n, s.value(n));
        }
        return v;
    }

    test::TempFolder dir;
};

// HighColor is listed with the main window's values because SavePlacementOnExit writes it along
// with them.
const QStringList kMainNames{S("HighColor"), S("WinposMain"), S("MainLeft"),
                             S("MainTop"),   S("MainWidth"),  S("MainHeight")};
const QStringList kPreviewNames{S("WinposPrvu"), S("PrvuLeft"), S("PrvuTop"), S("PrvuWidth"), S("PrvuHeight")};

// 1920 by 1040 pixels at 96 DPI: 28800 by 15600 twips.
const WorkArea kDesktop{QRect(0, 0, 1920, 1040), 15.0, 15.0};

} // namespace

TEST(Twips, ConvertWithTheLogicalDpi)
{
    // An inch has 1440 twips, so 96 DPI gives 1440 / 96 = 15 twips per pixel and 120 DPI gives 12.
    EXPECT_EQ(twipsPerPixel(96), 15.0);
    EXPECT_EQ(twipsPerPixel(120), 12.0);
    EXPECT_EQ(pixelsToTwips(100, 96), 1500);
    EXPECT_EQ(pixelsToTwips(100, 120), 1200);
    EXPECT_EQ(twipsToPixels(12000, 96), 800);
    EXPECT_EQ(twipsToPixels(7425, 96), 495);
    EXPECT_EQ(twipsToPixels(7425, 144), 743); // 742.5 rounds up
    EXPECT_EQ(pixelsToTwips(QRect(10, 20, 800, 495), 96, 96), QRect(150, 300, 12000, 7425));
    // The two directions have their own DPI: 1440 twips at 96 are 96 pixels, 2880 twips at 192 are
    // 384.
    EXPECT_EQ(twipsToPixels(QSize(1440, 2880), 96, 192), QSize(96, 384));
}

TEST_F(PlacementTest, ChoicesAreTruthValuesWithDefaults)
{
    struct Case {
        Values seed;
        PlacementChoices expected;
    };
    // A missing value means false for the two window choices and true for HighColor. Text that is
    // not a number gives the same result as a missing value, which is why "dim" yields true and
    // "x" yields false.
    const Case cases[] = {
        {{}, {false, false, true}},
        {{{S("WinposMain"), S("1")}, {S("WinposPrvu"), S("1")}, {S("HighColor"), S("0")}}, {true, true, false}},
        {{{S("WinposMain"), S("0")}, {S("WinposPrvu"), S("0")}, {S("HighColor"), S("1")}}, {false, false, true}},
        {{{S("WinposMain"), S("x")}, {S("WinposPrvu"), S("")}, {S("HighColor"), S("dim")}}, {false, false, true}},
    };
    for (const Case& c : cases) {
        // store() only adds its seed to what the file holds, so values from the previous case
        // would otherwise remain.
        QFile::remove(storePath());
        const PlacementChoices got = ReadPlacementChoices(*store(c.seed));
        EXPECT_EQ(got.rememberMain, c.expected.rememberMain);
        EXPECT_EQ(got.rememberPreview, c.expected.rememberPreview);
        EXPECT_EQ(got.highColor, c.expected.highColor);
    }
}

TEST(CenteredOnWorkArea, CentresInWholeTwipsAndKeepsTheTopOnScreen)
{
    struct Case {
        WorkArea area;
        QSize window;
        QPoint expected;
    };
    // The offset is half the free space, rounded half to even, plus the area's own origin. In the
    // first row (28800 - 12000) / 2 = 8400 and (15600 - 7425) / 2 = 4087.5, which becomes 4088.
    // Where the window is taller than the area the top stops at 0, while the left may go negative:
    // (9600 - 12000) / 2 = -1200. The last row tells half to even from rounding away from zero,
    // which would give -1.
    const Case cases[] = {
        {kDesktop, QSize(12000, 7425), QPoint(8400, 4088)},                               // 4087.5: half to even
        {{QRect(0, 0, 1600, 900), 12.0, 12.0}, QSize(12000, 7425), QPoint(3600, 1688)},   // 120 DPI
        {{QRect(100, 50, 800, 600), 15.0, 15.0}, QSize(12000, 7425), QPoint(1500, 1538)}, // area offset
        {{QRect(0, 0, 640, 400), 15.0, 15.0}, QSize(12000, 7425), QPoint(-1200, 0)},      // area too small
        {{QRect(0, 0, 640, 400), 15.0, 15.0}, QSize(9601, 5000), QPoint(0, 500)},         // -0.5 goes to 0
    };
    for (const Case& c : cases)
        EXPECT_EQ(CenteredOnWorkArea(c.area, c.window), c.expected) << c.area.pixels.width();
}

TEST_F(PlacementTest, MainWindowStartRect)
{
    const QRect centred(8400, 4088, 12000, 7425);
    struct Case {
        const char* what;
        bool remember;
        Values seed;
        QRect expected;
    };
    // Without remembering, stored values are ignored and the window is centred. Otherwise 12000 by
    // 7425 is the smallest size, and falling short on one side resets both: 9000 by 8000 becomes
    // 12000 by 7425, with the position kept. A width that is missing or not a number counts as
    // 12000 rather than 0, so in the last case the height of 15000 survives. "9x" is not read as 9
    // but gives 0.
    const Case cases[] = {
        {"not remembered", false, {{S("MainLeft"), S("5")}, {S("MainWidth"), S("15000")}}, centred},
        {"remembered",
         true,
         {{S("MainLeft"), S("100")},
          {S("MainTop"), S("200")},
          {S("MainWidth"), S("13000")},
          {S("MainHeight"), S("8000")}},
         QRect(100, 200, 13000, 8000)},
        {"too narrow",
         true,
         {{S("MainLeft"), S("100")},
          {S("MainTop"), S("200")},
          {S("MainWidth"), S("9000")},
          {S("MainHeight"), S("8000")}},
         QRect(100, 200, 12000, 7425)},
        {"too low",
         true,
         {{S("MainLeft"), S("-30")},
          {S("MainTop"), S("0")},
          {S("MainWidth"), S("14000")},
          {S("MainHeight"), S("7424")}},
         QRect(-30, 0, 12000, 7425)},
        {"nothing stored", true, {}, QRect(0, 0, 12000, 7425)},
        {"not numbers",
         true,
         {{S("MainLeft"), S("left")},
          {S("MainTop"), S("9x")},
          {S("MainWidth"), S("wide")},
          {S("MainHeight"), S("15000")}},
         QRect(0, 0, 12000, 15000)},
    };
    for (const Case& c : cases) {
        QFile::remove(storePath());
        EXPECT_EQ(MainWindowStartRect(*store(c.seed), c.remember, kDesktop), c.expected) << c.what;
    }
}

TEST_F(PlacementTest, ExitSaving)
{
    const Values before{{S("HighColor"), S("1")}, {S("WinposMain"), S("1")},    {S("MainLeft"), S("1")},
                        {S("MainTop"), S("2")},   {S("MainWidth"), S("13000")}, {S("MainHeight"), S("8000")}};
    // Smaller than the minimum size on purpose of the comparison: the remembered case stores 9000
    // by 6000 as it is, since the minimum is applied by MainWindowStartRect and not on saving.
    const QRect current(300, 400, 9000, 6000);
    struct Case {
        const char* what;
        bool high;
        bool remember;
        bool minimised;
        Values expected;
    };
    // The position is saved even when it is not to be remembered, but the size then goes back to
    // 12000 by 7425. For a minimised window only HighColor is written. WinposMain stays 1 there
    // although remember is false, and the old rectangle is kept.
    const Case cases[] = {
        {"remembered",
         true,
         true,
         false,
         {{S("HighColor"), S("1")},
          {S("WinposMain"), S("1")},
          {S("MainLeft"), S("300")},
          {S("MainTop"), S("400")},
          {S("MainWidth"), S("9000")},
          {S("MainHeight"), S("6000")}}},
        {"not remembered",
         false,
         false,
         false,
         {{S("HighColor"), S("0")},
          {S("WinposMain"), S("0")},
          {S("MainLeft"), S("300")},
          {S("MainTop"), S("400")},
          {S("MainWidth"), S("12000")},
          {S("MainHeight"), S("7425")}}},
        {"minimised keeps the window values",
         false,
         false,
         true,
         {{S("HighColor"), S("0")},
          {S("WinposMain"), S("1")},
          {S("MainLeft"), S("1")},
          {S("MainTop"), S("2")},
          {S("MainWidth"), S("13000")},
          {S("MainHeight"), S("8000")}}},
    };
    for (const Case& c : cases) {
        QFile::remove(storePath());
        // The temporary store lives until the end of this statement, so it is gone before stored()
        // opens the file.
        SavePlacementOnExit(*store(before), c.high, c.remember, c.minimised, current);
        EXPECT_EQ(stored(kMainNames), c.expected) << c.what;
    }
}

TEST_F(PlacementTest, MainWindowRevertStoresTheCentredDefault)
{
    auto s = store({{S("WinposMain"), S("1")}, {S("MainWidth"), S("20000")}});
    EXPECT_EQ(RevertMainPlacement(*s, kDesktop), QRect(8400, 4088, 12000, 7425));
    // HighColor is not in the expected map although kMainNames asks for it: reverting the
    // placement must not write it.
    const Values expected{{S("WinposMain"), S("0")},
                          {S("MainLeft"), S("8400")},
                          {S("MainTop"), S("4088")},
                          {S("MainWidth"), S("12000")},
                          {S("MainHeight"), S("7425")}};
    EXPECT_EQ(stored(kMainNames), expected);
}

TEST_F(PlacementTest, PreviewRevertStoresTheScreen)
{
    auto s = store({{S("WinposPrvu"), S("1")}, {S("PrvuLeft"), S("50")}});
    // The preview reverts to the whole screen instead of a centred default.
    // RestorePreviewPlacement turns exactly this size into a maximised window.
    RevertPreviewPlacement(*s, QSize(28800, 16200));
    const Values expected{{S("WinposPrvu"), S("0")},
                          {S("PrvuLeft"), S("0")},
                          {S("PrvuTop"), S("0")},
                          {S("PrvuWidth"), S("28800")},
                          {S("PrvuHeight"), S("16200")}};
    EXPECT_EQ(stored(kPreviewNames), expected);
}

TEST_F(PlacementTest, PreviewSavedWhenResizedWhileRemembered)
{
    // Starts from an empty store, so the flag WinposPrvu found below was set by the save itself.
    SavePreviewPlacement(*store(), QRect(15, 30, 9000, 9600));
    const Values expected{{S("WinposPrvu"), S("1")},
                          {S("PrvuLeft"), S("15")},
                          {S("PrvuTop"), S("30")},
                          {S("PrvuWidth"), S("9000")},
                          {S("PrvuHeight"), S("9600")}};
    EXPECT_EQ(stored(kPreviewNames), expected);
}

TEST_F(PlacementTest, PreviewRestore)
{
    const QSize screen(28800, 16200);
    const PreviewPlacement maximised{QRect(0, 0, 8355, 9000), true};
    // Leaves WinposPrvu out: the restore is expected to use the rectangle without that flag being
    // stored.
    auto rect = [](int l, int t, int w, int h) {
        return Values{{S("PrvuLeft"), QString::number(l)},
                      {S("PrvuTop"), QString::number(t)},
                      {S("PrvuWidth"), QString::number(w)},
                      {S("PrvuHeight"), QString::number(h)}};
    };
    struct Case {
        const char* what;
        Values seed;
        PreviewPlacement expected;
    };
    // The preview is maximised when both sides equal the screen or both exceed it, and then gets
    // the default rectangle. If only one side is too large, that side is cut to the screen and the
    // window moves to 0,0: 30000 by 9600 becomes 28800 by 9600. Equal width with too great a
    // height also takes this second path, so it fills the screen without being maximised.
    const Case cases[] = {
        {"nothing stored is the screen size", {}, maximised},
        {"the screen size exactly", rect(0, 0, 28800, 16200), maximised},
        {"larger both ways", rect(10, 10, 30000, 17000), maximised},
        {"kept", rect(150, 300, 9000, 9600), {QRect(150, 300, 9000, 9600), false}},
        {"too wide", rect(150, 300, 30000, 9600), {QRect(0, 0, 28800, 9600), false}},
        {"too high", rect(150, 300, 9000, 20000), {QRect(0, 0, 9000, 16200), false}},
        {"as wide, too high", rect(150, 300, 28800, 20000), {QRect(0, 0, 28800, 16200), false}},
    };
    for (const Case& c : cases) {
        QFile::remove(storePath());
        const PreviewPlacement got = RestorePreviewPlacement(*store(c.seed), screen);
        EXPECT_EQ(got.rect, c.expected.rect) << c.what;
        EXPECT_EQ(got.maximized, c.expected.maximized) << c.what;
    }
    EXPECT_EQ(DefaultPreviewPlacement().rect, maximised.rect);
    EXPECT_TRUE(DefaultPreviewPlacement().maximized);
}

TEST_F(PlacementTest, StoreKeepsSectionSettingsInItsFile)
{
    {
        // The inner block destroys this store before the file is read as raw bytes below.
        UserStore s(storePath());
        s.setValue(S("MainLeft"), 1500);
        ASSERT_TRUE(s.sync());
    }
    QFile f(storePath());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    EXPECT_TRUE(bytes.contains("[Settings]")) << bytes.constData();
    EXPECT_TRUE(bytes.contains("MainLeft=1500")) << bytes.constData();
    EXPECT_EQ(UserStore(storePath()).value(S("MainLeft")), S("1500"));
    // The fallback is returned because MainTop was not written; MainLeft above is read without
    // one.
    EXPECT_EQ(UserStore(storePath()).value(S("MainTop"), S("0")), S("0"));
}
