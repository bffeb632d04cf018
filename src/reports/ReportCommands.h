#pragma once

#include "reports/CustomDesign.h"
#include "reports/ReportRequest.h"
#include "reports/StarReportRules.h"

#include <QString>
#include <functional>
#include <optional>

namespace rs {

class Prompt;

// The browse view as the report commands use it.
class ReportBrowseView {
public:
    virtual ~ReportBrowseView() = default;
    virtual bool fileOpen() const = 0;
    virtual bool filterInEffect() const = 0;
    // The title-letter view shows "Show All".
    virtual bool showingAll() const = 0;
    virtual int recordCount() const = 0;
    // The text of the browse sort field list.
    virtual QString sortField() const = 0;
    virtual QString recordSource() const = 0;
    // The current record and grid row, to be put back after the report.
    virtual int recordPosition() const = 0;
    virtual void setRecordPosition(int position) = 0;
    // Switches Data1's record source with the busy flag held.
    virtual void switchRecordSource(const QString& source) = 0;
    // Moves to the last and first record of the switched source and counts them. Throws
    // rs::EngineError when the engine cannot, as switchRecordSource does.
    virtual int countRecords() = 0;
    // Switches back to the saved query of the current browse sort order.
    virtual void restoreSortSource() = 0;
    // Grid disabled and not redrawn while a report is up.
    virtual void freezeGrid(bool frozen) = 0;
    virtual void focusGrid() = 0;
};

// The main window's frame: status caption, pointer, the please-wait box, the front.
class ReportWindowFrame {
public:
    virtual ~ReportWindowFrame() = default;
    virtual void resetStatusCaption() = 0;
    virtual void setBusyCursor(bool busy) = 0;
    // Shows HoldIt with the message (behind two line breaks) and the meter at 0 with "0%".
    virtual void showHoldIt(const QString& message, bool meter) = 0;
    virtual void closeHoldIt() = 0;
    virtual void bringToFront() = 0;
};

// Opens the print preview window modally over a request and returns when it closed.
class ReportLauncher {
public:
    virtual ~ReportLauncher() = default;
    virtual void runPreview(const ReportRequest& request) = 0;
};

// The Reports menu's commands: preconditions and their messages, the record source switched for
// the report and put back afterwards, the request, the please-wait box and the preview window.
class ReportCommands {
public:
    ReportCommands(ReportBrowseView& view, ReportWindowFrame& frame, ReportLauncher& launcher, Prompt& prompt);

    // Full listings by titles, by star(s) and by volume number.
    void fullListing(ReportKind kind);
    // The grid as shown, headed by the browse sort field; a filter does not stop it and the record
    // source is not changed.
    void gridReport();
    // The report dialogs, as the main window shows them modally: the values after Continue,
    // nullopt after Cancel (or when closed).
    using AskCustomDesign = std::function<std::optional<CustomDesign>()>;
    using AskStarChoice = std::function<std::optional<StarChoice>(const QString& currentStars)>;
    // The custom report over the designer's query (ReportCommandsDialogs.cpp).
    void customReport(const AskCustomDesign& ask);
    // The titles of one star; currentStars is the current title's Star(s) text.
    void individualStarReport(const QString& currentStars, const AskStarChoice& ask);

private:
    // Runs the preview over a request with the view frozen, and puts the view back on every path.
    // source: the record source to switch to ("" keeps the browse source); sortSwitch: switch
    // back to the sort order's query afterwards.
    void run(ReportRequest request, const QString& source, bool countSwitched, bool sortSwitch);
    // The refusals of the reports over a dialog's query: true when refused (beep or message).
    bool queryReportRefused();
    // The view as it was before a dialog's report that stopped before its query ran.
    void endWithoutReport();

    ReportBrowseView& m_view;
    ReportWindowFrame& m_frame;
    ReportLauncher& m_launcher;
    Prompt& m_prompt;
};

} // namespace rs
