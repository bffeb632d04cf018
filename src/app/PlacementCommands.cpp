/*
 * Handles where the main window opens, what is remembered about window positions, and the
 * high-color setting. At start-up the stored choices set the menu ticks, and from then on the
 * ticks are the working copy that the other methods read. Positions pass to and from the settings
 * functions in twips, while Qt works in pixels, so sizes are converted on the way. Turning a
 * remembered position off asks first; turning it on only informs.
 */
#include "app/PlacementCommands.h"

#include "app/AppContext.h"
#include "app/AppMessages.h"
#include "app/MainMenus.h"
#include "app/ScreenUnits.h"
#include "common/BusyIndicator.h"
#include "common/ProcessState.h"
#include "common/Prompt.h"
#include "common/VbConvert.h"
#include "settings/IniFile.h"
#include "settings/UserStore.h"
#include "settings/WindowPlacement.h"

#include <QAction>
#include <QGuiApplication>
#include <QMainWindow>
#include <QScreen>

namespace rs {

namespace {

// Keeps the rectangle in pixels and adds the scale, the same for both axes, so the placement
// functions can convert it.
WorkArea workAreaOf(const QRect& pixels)
{
    WorkArea area;
    area.pixels = pixels;
    area.twipsPerPixelX = area.twipsPerPixelY = twipsPerPixel();
    return area;
}

} // namespace

PlacementCommands::PlacementCommands(AppContext& ctx, UserStore& store, MainMenus& menus, QMainWindow& window,
                                     BusyIndicator& busy, std::function<void(bool)> applyHighColor)
    : m_ctx(ctx), m_store(store), m_menus(menus), m_window(window), m_busy(busy),
      m_applyHighColor(std::move(applyHighColor))
{
}

QRect PlacementCommands::workAreaPixels() const
{
    // A work area supplied by the context takes precedence over the real screen; with neither,
    // 1024 by 768 is assumed.
    if (m_ctx.workArea)
        return m_ctx.workArea();
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
}

void PlacementCommands::placeAtStartup()
{
    const PlacementChoices choices = ReadPlacementChoices(m_store);
    m_menus.mnuFileWinposMain->setChecked(choices.rememberMain);
    m_menus.mnuFileWinposPrvu->setChecked(choices.rememberPreview);
    m_menus.mnuFileHiColor->setChecked(choices.highColor);
    // Sets only the shared state; the bars change when applyHighColor is called.
    m_ctx.state.highColor = choices.highColor;
    setGeometryTwips(m_window, MainWindowStartRect(m_store, choices.rememberMain, workAreaOf(workAreaPixels())));
}

void PlacementCommands::applyHighColor() { m_applyHighColor(m_ctx.state.highColor); }

void PlacementCommands::savePlacementOnExit()
{
    SavePlacementOnExit(m_store, m_menus.mnuFileHiColor->isChecked(), m_menus.mnuFileWinposMain->isChecked(),
                        m_window.isMinimized(), geometryTwips(m_window));
}

void PlacementCommands::mnuFileWinposMain_Click()
{
    QAction* item = m_menus.mnuFileWinposMain;
    // The tick is read as it stood before this command, so it must not have been flipped already
    // by the time this runs.
    if (!item->isChecked()) {
        item->setChecked(true);
        m_ctx.services.prompt->message(msg::rememberMainWindow());
        return;
    }
    // Any answer but OK leaves both the tick and the placement as they were.
    if (m_ctx.services.prompt->message(msg::confirmDefaultMainWindow()) != MsgAnswer::Ok)
        return;
    m_busy.setBusyCursor(true);
    // Brought back to normal first, so the default rectangle is applied to a normal window.
    if (m_window.isMaximized() || m_window.isMinimized())
        m_window.showNormal();
    setGeometryTwips(m_window, RevertMainPlacement(m_store, workAreaOf(workAreaPixels())));
    item->setChecked(false);
    m_window.repaint();
    m_busy.setBusyCursor(false);
}

void PlacementCommands::mnuFileWinposPrvu_Click()
{
    QAction* item = m_menus.mnuFileWinposPrvu;
    if (!item->isChecked()) {
        item->setChecked(true);
        m_ctx.services.prompt->message(msg::rememberPreviewWindow());
        return;
    }
    if (m_ctx.services.prompt->message(msg::confirmDefaultPreviewWindow()) != MsgAnswer::Ok)
        return;
    m_busy.setBusyCursor(true);
    const QScreen* screen = QGuiApplication::primaryScreen();
    // Uses the full screen size, not the work area as the main window does.
    const QSize pixels = screen ? screen->geometry().size() : QSize(1024, 768);
    RevertPreviewPlacement(m_store, QSize(pixelsToTwips(pixels.width()), pixelsToTwips(pixels.height())));
    item->setChecked(false);
    m_busy.setBusyCursor(false);
}

void PlacementCommands::mnuFileHiColor_Click()
{
    QAction* item = m_menus.mnuFileHiColor;
    item->setChecked(!item->isChecked());
    // The state is updated before applyHighColor, which reads it from there.
    m_ctx.state.highColor = item->isChecked();
    applyHighColor();
}

int PlacementCommands::colorBits() const
{
    // Asks the supplied source first, then the window's screen, then the primary one. The last
    // resort of 24 bits makes checkColorDepth stay silent.
    if (m_ctx.colorDepth)
        return m_ctx.colorDepth->ColorBits();
    const QScreen* screen = m_window.screen() ? m_window.screen() : QGuiApplication::primaryScreen();
    return screen ? screen->depth() : 24;
}

void PlacementCommands::checkColorDepth()
{
    const int bits = colorBits();
    const QString dloclr = QStringLiteral("dloclr");
    const QString prefs = QStringLiteral("Prefs");
    Prompt& prompt = *m_ctx.services.prompt;
    // Below 8 bits the user is told every time, and the reminder is switched back on for a later
    // run at a better depth.
    if (bits < 8) {
        prompt.message(msg::colorsTooLow());
        WriteIniKey(prefs, dloclr, QStringLiteral("1"), m_ctx.state.settingsPath, prompt);
        return;
    }
    // Only 8 to 15 bits with the high-color tick set goes further.
    if (bits >= 16 || !m_menus.mnuFileHiColor->isChecked())
        return;
    QString remind = ReadIniKey(prefs, dloclr, m_ctx.state.settingsPath).trimmed();
    // A missing entry counts as "remind" and is stored as 1.
    if (remind.isEmpty()) {
        WriteIniKey(prefs, dloclr, QStringLiteral("1"), m_ctx.state.settingsPath, prompt);
        remind = QStringLiteral("1");
    }
    if (Val(remind) != 1)
        return;
    if (prompt.message(msg::colors256()) == MsgAnswer::Yes) {
        // The tick is known to be set at this point, so the toggle turns high color off.
        mnuFileHiColor_Click();
        return;
    }
    // Answering No stores 0, and later checks at this depth then stop at the test above.
    const bool again = prompt.message(msg::remindLater()) == MsgAnswer::Yes;
    WriteIniKey(prefs, dloclr, again ? QStringLiteral("1") : QStringLiteral("0"), m_ctx.state.settingsPath, prompt);
}

} // namespace rs
