#pragma once

#include <QString>

class QWidget;

namespace rs {

// What the compact and repair commands need from the main window.
class MaintenanceHost {
public:
    virtual ~MaintenanceHost() = default;

    // The close operation of the current file; a failure leaves its error number in the tag of the
    // Database utilities submenu.
    virtual void closeCurrentFile() = 0;
    virtual QString utilitiesTag() const = 0;
    virtual void setUtilitiesTag(const QString& tag) = 0;
    // Opens path as the current file (OpenFile); throws rs::EngineError.
    virtual bool openCurrentFile(const QString& path) = 0;

    // ProgInit in the mode that leaves the side bar alone, the sort box back on the current sort,
    // the grid's columns fixed when the file has no titles, the grid focused with its status text.
    virtual void restoreAfterMaintenance() = 0;
    virtual void EnableMenus() = 0;

    virtual void showHoldIt(const QString& message, bool meter) = 0;
    virtual void closeHoldIt() = 0;
    virtual void setBusyCursor(bool busy) = 0;
    // Brings the main window to the front and repaints it.
    virtual void bringToFront() = 0;
    // The parent of the dialog.
    virtual QWidget* window() = 0;
};

} // namespace rs
