#pragma once

#include <QRect>
#include <functional>

class QMainWindow;

namespace rs {

struct AppContext;
struct MainMenus;
class BusyIndicator;
class UserStore;

// The main window's placement and display commands: where it opens (the per-user store), what is
// kept at exit, the File menu's "Remember window position/size" ticks for the main window and
// the print preview, the high-colour tick, and the display colour check at start-up.
class PlacementCommands {
public:
    // applyHighColor shows the window's bars with gradients (true) or flat.
    PlacementCommands(AppContext& ctx, UserStore& store, MainMenus& menus, QMainWindow& window, BusyIndicator& busy,
                      std::function<void(bool)> applyHighColor);

    // The ticks from the store and the window at its start-up rectangle.
    void placeAtStartup();
    void savePlacementOnExit();
    void mnuFileWinposMain_Click();
    void mnuFileWinposPrvu_Click();
    void mnuFileHiColor_Click();
    void applyHighColor();
    void checkColorDepth();

private:
    QRect workAreaPixels() const;
    int colorBits() const;

    AppContext& m_ctx;
    UserStore& m_store;
    MainMenus& m_menus;
    QMainWindow& m_window;
    BusyIndicator& m_busy;
    std::function<void(bool)> m_applyHighColor;
};

} // namespace rs
