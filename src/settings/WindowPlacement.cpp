/*
 * Turns the stored window values into start rectangles and writes them back on exit, on resize or
 * when a choice is reverted. Reads go through readTruth and readNumber, so a missing or unreadable
 * entry gives a fallback. Rectangles are written by storeRect under the prefix "Main" or "Prvu",
 * and the readers spell out the same names, so both sides must change together. Functions that
 * write end with a sync.
 */
#include "settings/WindowPlacement.h"

#include "common/VbConvert.h"
#include "settings/UserStore.h"

#include <algorithm>

namespace rs {

namespace {

bool readTruth(const UserStore& store, const QString& name, bool fallback)
{
    return ToBool(store.value(name)).value_or(fallback);
}

// Absent or non-numeric text gives the fallback, and so does a number for which ToInt32 has no
// result.
int readNumber(const UserStore& store, const QString& name, int fallback)
{
    const QString text = store.value(name);
    if (!IsNumericText(text))
        return fallback;
    return ToInt32(Val(text)).value_or(fallback);
}

void storeRect(UserStore& store, const QString& prefix, const QRect& r)
{
    store.setValue(prefix + QStringLiteral("Left"), r.x());
    store.setValue(prefix + QStringLiteral("Top"), r.y());
    store.setValue(prefix + QStringLiteral("Width"), r.width());
    store.setValue(prefix + QStringLiteral("Height"), r.height());
}

} // namespace

PlacementChoices ReadPlacementChoices(const UserStore& store)
{
    PlacementChoices c;
    c.rememberMain = readTruth(store, QStringLiteral("WinposMain"), false);
    c.rememberPreview = readTruth(store, QStringLiteral("WinposPrvu"), false);
    c.highColor = readTruth(store, QStringLiteral("HighColor"), true);
    return c;
}

QRect MainWindowStartRect(const UserStore& store, bool rememberMain, const WorkArea& area)
{
    const QSize standard(DefaultMainWidth, DefaultMainHeight);
    // The stored rectangle is not read at all in this case, so values left from an earlier run do
    // no harm.
    if (!rememberMain)
        return {CenteredOnWorkArea(area, standard), standard};
    QRect r(readNumber(store, QStringLiteral("MainLeft"), 0), readNumber(store, QStringLiteral("MainTop"), 0),
            readNumber(store, QStringLiteral("MainWidth"), DefaultMainWidth),
            readNumber(store, QStringLiteral("MainHeight"), DefaultMainHeight));
    // One short side resets both: a stored 15000 by 7000 opens as 12000 by 7425.
    if (r.width() < DefaultMainWidth || r.height() < DefaultMainHeight)
        r.setSize(standard);
    return r;
}

void SavePlacementOnExit(UserStore& store, bool highColor, bool rememberMain, bool minimised, const QRect& mainTwips)
{
    store.setValue(QStringLiteral("HighColor"), highColor ? QStringLiteral("1") : QStringLiteral("0"));
    // While minimised, WinposMain and the rectangle keep their earlier values; only HighColor is
    // written.
    if (!minimised) {
        if (rememberMain) {
            store.setValue(QStringLiteral("WinposMain"), QStringLiteral("1"));
            storeRect(store, QStringLiteral("Main"), mainTwips);
        } else {
            store.setValue(QStringLiteral("WinposMain"), QStringLiteral("0"));
            // The position is the window's current one, but the size stored is the default,
            // whatever size the window had.
            storeRect(store, QStringLiteral("Main"),
                      QRect(mainTwips.topLeft(), QSize(DefaultMainWidth, DefaultMainHeight)));
        }
    }
    store.sync();
}

QRect RevertMainPlacement(UserStore& store, const WorkArea& area)
{
    const QSize standard(DefaultMainWidth, DefaultMainHeight);
    const QRect r(CenteredOnWorkArea(area, standard), standard);
    store.setValue(QStringLiteral("WinposMain"), QStringLiteral("0"));
    storeRect(store, QStringLiteral("Main"), r);
    store.sync();
    return r;
}

void RevertPreviewPlacement(UserStore& store, const QSize& screenTwips)
{
    store.setValue(QStringLiteral("WinposPrvu"), QStringLiteral("0"));
    storeRect(store, QStringLiteral("Prvu"), QRect(QPoint(0, 0), screenTwips));
    store.sync();
}

PreviewPlacement DefaultPreviewPlacement() { return {QRect(0, 0, DefaultPreviewWidth, DefaultPreviewHeight), true}; }

PreviewPlacement RestorePreviewPlacement(const UserStore& store, const QSize& screenTwips)
{
    // With nothing stored the size equals the screen's, which leads to the maximised case below.
    QRect r(readNumber(store, QStringLiteral("PrvuLeft"), 0), readNumber(store, QStringLiteral("PrvuTop"), 0),
            readNumber(store, QStringLiteral("PrvuWidth"), screenTwips.width()),
            readNumber(store, QStringLiteral("PrvuHeight"), screenTwips.height()));
    const bool wider = r.width() > screenTwips.width();
    const bool higher = r.height() > screenTwips.height();
    if (r.size() == screenTwips || (wider && higher))
        return DefaultPreviewPlacement();
    // One flag alone is set here, since both together have returned above. On a screen of 28800 by
    // 16200, a stored 30000 by 9000 becomes 28800 by 9000 at 0,0.
    if (wider || higher) {
        r.moveTopLeft(QPoint(0, 0));
        if (wider)
            r.setWidth(screenTwips.width());
        else
            r.setHeight(screenTwips.height());
    }
    return {r, false};
}

void SavePreviewPlacement(UserStore& store, const QRect& previewTwips)
{
    store.setValue(QStringLiteral("WinposPrvu"), QStringLiteral("1"));
    storeRect(store, QStringLiteral("Prvu"), previewTwips);
    store.sync();
}

} // namespace rs
