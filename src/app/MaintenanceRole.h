/*
 * Lets maintenance code drive the main window through the MaintenanceHost interface, without
 * depending on the window's class.
 */
#pragma once

#include "maintenance/MaintenanceHost.h"

namespace rs {

class frmVideoDB;

// The main window's part in the compact and repair commands.
class MaintenanceRole final : public MaintenanceHost {
public:
    // Stores only a reference, so the window must outlive this object.
    explicit MaintenanceRole(frmVideoDB& window) : m_window(window) {}

    void closeCurrentFile() override;
    QString utilitiesTag() const override;
    void setUtilitiesTag(const QString& tag) override;
    bool openCurrentFile(const QString& path) override;
    void restoreAfterMaintenance() override;
    void EnableMenus() override;
    void showHoldIt(const QString& message, bool meter) override;
    void closeHoldIt() override;
    void setBusyCursor(bool busy) override;
    void bringToFront() override;
    QWidget* window() override;

private:
    // Not owned; a forward declaration is enough here because the members are used only in the
    // source file.
    frmVideoDB& m_window;
};

} // namespace rs
