#pragma once

#include <QString>

namespace rs {

// What the compact and repair commands need of the main window beyond the shared roles: the tag
// of the Database utilities submenu, where the close operation leaves its error number, and the
// window brought to the front again after the dialog.
class UtilitiesMenuHost {
public:
    virtual ~UtilitiesMenuHost() = default;
    virtual QString utilitiesTag() const = 0;
    virtual void bringToFront() = 0;
};

} // namespace rs
