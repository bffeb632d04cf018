#pragma once

#include <QString>
#include <QStringList>

namespace rs {

// The main window's frame as commands see it: the refresh after a change of data file, the
// enabling of menus and bars, the captions, the status bar and the File menu's recent files.
class WindowFrame {
public:
    virtual ~WindowFrame() = default;

    // Refreshes lists and captions after a change of data file (full = 1) or at start-up (0).
    virtual void ProgInit(int full) = 0;
    virtual void EnableMenus() = 0;

    // "File loaded: ..." of the toolbar panel.
    virtual void setFileLoadedCaption(const QString& text) = 0;
    // The status bar: a help text, or its fixed product caption when text is empty.
    virtual void setStatusText(const QString& text) = 0;

    // Rebuilds the recent-files entries of the File menu: captions of entries 1..4 (empty: hidden);
    // the separator under them shows when any caption is not empty.
    virtual void setRecentFileMenu(const QStringList& captions) = 0;
    // The tag of the Database utilities submenu, where a failed close leaves its error number.
    virtual void setUtilitiesTag(const QString& tag) = 0;
};

} // namespace rs
