/*
 * A recording double for three window interfaces at once, so a single object can serve code that
 * wants any of them. Actions are appended to calls in the order they arrive, across the
 * interfaces, while plain setters such as setStatusText() keep only the latest value and leave no
 * entry. Some calls also copy a field of the shared ProcessState, which lets a test see the state
 * at that moment instead of after the work.
 */
#pragma once

#include "browse/BrowseView.h"
#include "browse/BrowseViewHost.h"
#include "common/BusyIndicator.h"
#include "common/ProcessState.h"
#include "common/WindowFrame.h"

#include <QStringList>

namespace rs::test {

// Stands in for the main window in all its roles: keeps every call in order and the captions it
// was given.
class RecordingHost final : public BusyIndicator, public BrowseViewHost, public WindowFrame {
public:
    explicit RecordingHost(ProcessState& state) : m_state(state) {}

    // WindowFrame
    void ProgInit(int full) override
    {
        // The argument is part of the entry, so a test compares with "ProgInit(1)" or
        // "ProgInit(0)", not the bare name.
        calls << QStringLiteral("ProgInit(%1)").arg(full);
        fileAtProgInit = m_state.currentFile;
    }
    void EnableMenus() override { calls << QStringLiteral("EnableMenus"); }
    void setFileLoadedCaption(const QString& text) override { fileLoaded = text; }
    void setStatusText(const QString& text) override { statusText = text; }
    void setRecentFileMenu(const QStringList& captions) override
    {
        calls << QStringLiteral("setRecentFileMenu");
        recentMenu = captions;
    }
    void setUtilitiesTag(const QString& tag) override { utilitiesTag = tag; }

    // BusyIndicator
    void showHoldIt(const QString& message, bool meter) override
    {
        calls << QStringLiteral("showHoldIt");
        // Messages pile up over several boxes, while holdItMeter and holdItOpen describe the
        // latest one.
        holdItMessages << message;
        holdItMeter = meter;
        holdItOpen = true;
    }
    void closeHoldIt() override
    {
        calls << QStringLiteral("closeHoldIt");
        holdItOpen = false;
    }
    void setBusyCursor(bool busy) override { busyCursor = busy; }

    // BrowseViewHost
    void InitGrid() override
    {
        calls << QStringLiteral("InitGrid");
        // Each InitGrid() overwrites this, so it tells about the last one only.
        busyDuringInitGrid = m_state.busy;
    }
    void FixGridCols() override { calls << QStringLiteral("FixGridCols"); }
    void clearDetails() override { calls << QStringLiteral("clearDetails"); }
    void selectFirstRow() override { calls << QStringLiteral("selectFirstRow"); }
    void focusGrid() override { calls << QStringLiteral("focusGrid"); }
    // Hands out the stored view itself: a reference kept by the caller changes with the next
    // showView().
    const BrowseView& view() const override { return shownView; }
    void showView(const BrowseView& v) override
    {
        shownView = v;
        // Worked out here once; changing shownView directly does not update the label.
        recordLabel = v.countLabel();
    }
    int gridCurrentRow() const override { return gridRow; }
    void setGridRows(int rows) override { gridRows = rows; }
    void setGridCurrentRow(int row) override { gridRow = row; }
    void applyPreferredSort() override { calls << QStringLiteral("applyPreferredSort"); }

    QStringList calls;
    QStringList holdItMessages;
    bool holdItMeter = true;
    bool holdItOpen = false;
    bool busyCursor = false;
    bool busyDuringInitGrid = false;
    QString fileLoaded, recordLabel, statusText, utilitiesTag;
    QString fileAtProgInit; // the current file when the window last refreshed its captions
    QStringList recentMenu;
    BrowseView shownView = BrowseView::noFile();
    int gridRows = 2;
    int gridRow = 1;

private:
    // Held by reference and read during calls, so the state must outlive this host.
    ProcessState& m_state;
};

} // namespace rs::test
