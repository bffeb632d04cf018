// The main window's placement in the per-user store, the high-colour choice and the display
// colour check at start-up.
#include "app/frmVideoDB.h"

#include "app/AppMessages.h"
#include "app/MainToolbar.h"
#include "app/ScreenUnits.h"
#include "browse/ui/BrowsePanel.h"
#include "common/ProcessState.h"
#include "common/Prompt.h"
#include "settings/IniFile.h"
#include "settings/UserStore.h"
#include "settings/VbConvert.h"
#include "settings/WindowPlacement.h"

#include <QAction>
#include <QApplication>
#include <QGuiApplication>
#include <QScreen>

namespace rs {

namespace {

WorkArea workAreaOf(const QRect& pixels)
{
    WorkArea area;
    area.pixels = pixels;
    area.twipsPerPixelX = area.twipsPerPixelY = twipsPerPixel();
    return area;
}

} // namespace

QRect frmVideoDB::workAreaPixels() const
{
    // A work area supplied by the context wins over the real screen; with no screen at all, 1024
    // by 768 is assumed.
    if (m_ctx.workArea)
        return m_ctx.workArea();
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
}

QRect frmVideoDB::geometryTwips() const
{
    // In Qt pos() includes the window frame, while width() and height() leave it out.
    // setGeometryTwips pairs move() and resize() the same way, so a stored rectangle does not
    // shift by the frame when it is put back.
    return {pixelsToTwips(pos().x()), pixelsToTwips(pos().y()), pixelsToTwips(width()), pixelsToTwips(height())};
}

void frmVideoDB::setGeometryTwips(const QRect& twips)
{
    resize(twipsToPixels(twips.width()), twipsToPixels(twips.height()));
    move(twipsToPixels(twips.x()), twipsToPixels(twips.y()));
}

void frmVideoDB::placeAtStartup()
{
    const PlacementChoices choices = ReadPlacementChoices(*m_store);
    m_menus.mnuFileWinposMain->setChecked(choices.rememberMain);
    m_menus.mnuFileWinposPrvu->setChecked(choices.rememberPreview);
    m_menus.mnuFileHiColor->setChecked(choices.highColor);
    // Only the menu and the state are set here; the toolbar and browse panel follow when Load
    // calls applyHighColor, after LoadPrefs.
    m_state.highColor = choices.highColor;
    setGeometryTwips(MainWindowStartRect(*m_store, choices.rememberMain, workAreaOf(workAreaPixels())));
}

void frmVideoDB::applyHighColor()
{
    m_toolbar->setHighColor(m_state.highColor);
    m_browse->setHighColor(m_state.highColor);
}

void frmVideoDB::savePlacementOnExit()
{
    SavePlacementOnExit(*m_store, m_menus.mnuFileHiColor->isChecked(), m_menus.mnuFileWinposMain->isChecked(),
                        isMinimized(), geometryTwips());
}

void frmVideoDB::mnuFileWinposMain_Click()
{
    QAction* item = m_menus.mnuFileWinposMain;
    // Switching on only ticks the item; savePlacementOnExit reads the tick and passes the geometry
    // to the store when the window closes.
    if (!item->isChecked()) {
        item->setChecked(true);
        m_ctx.services.prompt->message(msg::rememberMainWindow());
        return;
    }
    if (m_ctx.services.prompt->message(msg::confirmDefaultMainWindow()) != MsgAnswer::Ok)
        return;
    setBusyCursor(true);
    // The default rectangle is meant for a normal window, so a maximized or minimized one is
    // restored before it is moved.
    if (isMaximized() || isMinimized())
        showNormal();
    setGeometryTwips(RevertMainPlacement(*m_store, workAreaOf(workAreaPixels())));
    item->setChecked(false);
    repaint();
    setBusyCursor(false);
}

void frmVideoDB::mnuFileWinposPrvu_Click()
{
    QAction* item = m_menus.mnuFileWinposPrvu;
    if (!item->isChecked()) {
        item->setChecked(true);
        m_ctx.services.prompt->message(msg::rememberPreviewWindow());
        return;
    }
    if (m_ctx.services.prompt->message(msg::confirmDefaultPreviewWindow()) != MsgAnswer::Ok)
        return;
    setBusyCursor(true);
    const QScreen* screen = QGuiApplication::primaryScreen();
    // The whole screen counts here, unlike in workAreaPixels, which leaves out space reserved by
    // task bars and panels.
    const QSize pixels = screen ? screen->geometry().size() : QSize(1024, 768);
    RevertPreviewPlacement(*m_store, QSize(pixelsToTwips(pixels.width()), pixelsToTwips(pixels.height())));
    item->setChecked(false);
    setBusyCursor(false);
}

void frmVideoDB::mnuFileHiColor_Click()
{
    QAction* item = m_menus.mnuFileHiColor;
    item->setChecked(!item->isChecked());
    m_state.highColor = item->isChecked();
    applyHighColor();
}

int frmVideoDB::colorBits() const
{
    // A depth source in the context overrides the screen; without any screen 24 bits are assumed,
    // which passes the check below.
    if (m_ctx.colorDepth)
        return m_ctx.colorDepth->ColorBits();
    const QScreen* screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen();
    return screen ? screen->depth() : 24;
}

void frmVideoDB::checkColorDepth()
{
    const int bits = colorBits();
    const QString dloclr = QStringLiteral("dloclr");
    const QString prefs = QStringLiteral("Prefs");
    Prompt& prompt = *m_ctx.services.prompt;
    // Below 8 bits the message comes at each start, and dloclr goes back to 1 so that a later
    // start at 8 to 15 bits asks its question again.
    if (bits < 8) {
        prompt.message(msg::colorsTooLow());
        WriteIniKey(prefs, dloclr, QStringLiteral("1"), m_state.settingsPath, prompt);
        return;
    }
    if (bits >= 16 || !m_menus.mnuFileHiColor->isChecked())
        return;
    QString remind = ReadIniKey(prefs, dloclr, m_state.settingsPath).trimmed();
    // A missing or blank entry counts as 1 and is written back, so the first start asks.
    if (remind.isEmpty()) {
        WriteIniKey(prefs, dloclr, QStringLiteral("1"), m_state.settingsPath, prompt);
        remind = QStringLiteral("1");
    }
    if (Val(remind) != 1)
        return;
    if (prompt.message(msg::colors256()) == MsgAnswer::Yes) {
        // The item is ticked whenever this point is reached, so the toggle switches high colour
        // off. dloclr stays at 1.
        mnuFileHiColor_Click();
        return;
    }
    const bool again = prompt.message(msg::remindLater()) == MsgAnswer::Yes;
    // A stored 0 silences the question at later starts, until one below 8 bits resets it.
    WriteIniKey(prefs, dloclr, again ? QStringLiteral("1") : QStringLiteral("0"), m_state.settingsPath, prompt);
}

} // namespace rs
