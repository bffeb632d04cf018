#pragma once

#include <QString>
#include <QStringList>

namespace rs {

// What the data file commands need from the main window. The window implements it; tests can
// implement it with a recorder. Everything else (state, engine, data sources, dialogs) is passed
// to the commands directly.
class DataFileHost {
public:
    virtual ~DataFileHost() = default;

    // Refreshes lists and captions after a change of data file (full = 1) or at start-up (0).
    virtual void ProgInit(int full) = 0;
    virtual void EnableMenus() = 0;

    // The please-wait box: message (already with its leading line breaks), meter shown or not.
    virtual void showHoldIt(const QString& message, bool meter) = 0;
    virtual void closeHoldIt() = 0;
    // Hourglass on (true) or the normal pointers back (false).
    virtual void setBusyCursor(bool busy) = 0;

    // Grid and detail panel.
    virtual void InitGrid() = 0;
    virtual void FixGridCols() = 0;
    virtual void clearDetails() = 0;
    virtual void selectFirstRow() = 0;   // row 1, columns 0 to 5
    virtual void focusGrid() = 0;

    // "File loaded: ..." of the toolbar panel and "Records in file: ..." of the count label.
    virtual void setFileLoadedCaption(const QString& text) = 0;
    virtual void setRecordCountLabel(const QString& text) = 0;
    // The status bar: a help text, or its fixed product caption when text is empty.
    virtual void setStatusText(const QString& text) = 0;

    // Selects the preferred sort field in the sort list with the current sort code forced to -1,
    // so the view is re-queried; then the current sort code is the selected entry's code.
    virtual void applyPreferredSort() = 0;

    // Rebuilds the recent-files entries of the File menu: captions of entries 1..4 (empty: hidden);
    // the separator under them shows when any caption is not empty.
    virtual void setRecentFileMenu(const QStringList& captions) = 0;

    // The tag of the Database utilities submenu, where a failed close leaves its error number.
    virtual void setUtilitiesTag(const QString& tag) = 0;
};

} // namespace rs
