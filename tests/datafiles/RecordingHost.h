/*
 * Gives tests a DataFileHost that draws nothing and only remembers what it was told. Actions
 * append their name to one shared list, so a test can check their order, while label texts, the
 * busy cursor and the utilities tag overwrite a field and leave no entry there. Two callbacks also
 * copy a value out of the shared ProcessState at the moment they run.
 */
#pragma once

#include "catalogue/DataFileHost.h"
#include "common/ProcessState.h"

#include <QStringList>

namespace rs::test {

// Stands in for the main window: keeps every call in order and the captions it was given.
class RecordingHost final : public DataFileHost {
public:
    explicit RecordingHost(ProcessState& state) : m_state(state) {}


    void ProgInit(int full) override
    {
        calls << QStringLiteral("ProgInit(%1)").arg(full);
        // Copied now because the state may move on before the test looks; it shows whether the
        // file was already set when this ran.
        fileAtProgInit = m_state.currentFile;
    }
    void EnableMenus() override { calls << QStringLiteral("EnableMenus"); }
    void showHoldIt(const QString& message, bool meter) override
    {
        calls << QStringLiteral("showHoldIt");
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
    void InitGrid() override
    {
        calls << QStringLiteral("InitGrid");
        busyDuringInitGrid = m_state.busy;
    }
    void FixGridCols() override { calls << QStringLiteral("FixGridCols"); }
    void clearDetails() override { calls << QStringLiteral("clearDetails"); }
    void selectFirstRow() override { calls << QStringLiteral("selectFirstRow"); }
    void focusGrid() override { calls << QStringLiteral("focusGrid"); }
    void setFileLoadedCaption(const QString& text) override { fileLoaded = text; }
    void setRecordCountLabel(const QString& text) override { recordLabel = text; }
    void setStatusText(const QString& text) override { statusText = text; }
    void applyPreferredSort() override { calls << QStringLiteral("applyPreferredSort"); }
    void setRecentFileMenu(const QStringList& captions) override
    {
        calls << QStringLiteral("setRecentFileMenu");
        recentMenu = captions;
    }
    void setUtilitiesTag(const QString& tag) override { utilitiesTag = tag; }

    QStringList calls;
    QStringList holdItMessages;
    // Starts true so that a call passing false leaves a visible change.
    bool holdItMeter = true;
    bool holdItOpen = false;
    bool busyCursor = false;
    bool busyDuringInitGrid = false;
    QString fileLoaded, recordLabel, statusText, utilitiesTag;
    QString fileAtProgInit; // the current file when the window last refreshed its captions
    QStringList recentMenu;

private:
    // Held by reference, so the ProcessState must outlive this host.
    ProcessState& m_state;
};

} // namespace rs::test
