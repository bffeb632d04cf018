/*
 * Starts the listing and grid reports from the browse view. A command first checks that the view
 * allows the report, then fills a request and hands it to run(), which freezes the view, switches
 * the record source if asked, counts the records and opens the preview. A local guard object in
 * run() undoes all this on every way out, exceptions included.
 */
#include "reports/ReportCommands.h"

#include "common/Prompt.h"
#include "engine/Engine.h"
#include "reports/ReportMessages.h"

namespace rs {

// The four objects are held by reference and must outlive this one.
ReportCommands::ReportCommands(ReportBrowseView& view, ReportWindowFrame& frame, ReportLauncher& launcher,
                               Prompt& prompt)
    : m_view(view), m_frame(frame), m_launcher(launcher), m_prompt(prompt)
{
}

void ReportCommands::fullListing(ReportKind kind)
{
    if (m_view.filterInEffect() || !m_view.fileOpen()) {
        m_prompt.beep();
        return;
    }
    // Checked only under "Show All"; otherwise the view's count says nothing about the full
    // listing, and run() counts after the switch.
    if (m_view.showingAll() && m_view.recordCount() <= 0) {
        m_prompt.message(reportmsg::noActiveRecords());
        return;
    }
    const ReportKindInfo info = reportKindInfo(kind);
    ReportRequest request;
    request.kind = int(kind);
    request.sortLabel = info.sortLabel;
    if (!m_view.showingAll()) {
        run(request, info.savedQuery, true, false);
        return;
    }
    // When the browse order already fits the report, the empty source makes run() keep the current
    // records and their count.
    const bool switchSort = m_view.sortField() != info.sortField;
    run(request, switchSort ? info.savedQuery : QString(), false, switchSort);
}

void ReportCommands::gridReport()
{
    // Unlike fullListing, a closed file gets the message here, not a beep.
    if (!m_view.fileOpen() || m_view.recordCount() <= 0) {
        m_prompt.message(reportmsg::noDisplayedRecords());
        return;
    }
    ReportRequest request;
    request.kind = int(ReportKind::Grid);
    request.sortLabel = m_view.sortField();
    run(request, QString(), false, false);
}

// With countSwitched the new source is counted and an empty one stops the report; otherwise the
// view's own record count is used.
void ReportCommands::run(ReportRequest request, const QString& source, bool countSwitched, bool sortSwitch)
{
    const int position = m_view.recordPosition();
    const QString previousSource = m_view.recordSource();
    bool switched = false;

    // Whatever happens inside, the browse view comes back as it was and the box goes away.
    struct Restore {
        ReportCommands& c;
        const QString& previous;
        // A reference, so the destructor sees the value at the moment of leaving, not the false it
        // was created with.
        const bool& switched;
        bool sortSwitch;
        int position;
        ~Restore()
        {
            // An exception leaving a destructor would end the program, so none may pass.
            try {
                if (switched && !sortSwitch)
                    c.m_view.switchRecordSource(previous);
                else if (switched && sortSwitch)
                    c.m_view.restoreSortSource();
                // Comes after the switch back, since the position was taken in the earlier source.
                c.m_view.setRecordPosition(position);
            } catch (...) {
                // The view stays on the report's source; the grid and the box still come back.
            }
            c.m_view.freezeGrid(false);
            c.m_frame.closeHoldIt();
            c.m_view.focusGrid();
            c.m_frame.bringToFront();
            c.m_frame.setBusyCursor(false);
        }
    } restore{*this, previousSource, switched, sortSwitch, position};

    m_view.freezeGrid(true);
    m_frame.resetStatusCaption();
    m_frame.setBusyCursor(true);

    int count = m_view.recordCount();
    if (!source.isEmpty()) {
        // Set before the call, so that a switch failing halfway is undone too.
        switched = true;
        try {
            m_view.switchRecordSource(source);
            count = countSwitched ? m_view.countRecords() : m_view.recordCount();
        } catch (const EngineError& e) {
            // Told as the engine tells it: "no records" would hide what went wrong.
            m_prompt.message(reportmsg::countFailed(e.number(), e.description()));
            return;
        } catch (...) {
            // Any other exception is treated as zero records, which the check below reports when
            // countSwitched is set.
            count = 0;
        }
        if (countSwitched && count < 1) {
            // Reports built from a dialog's choices say that nothing matched; listings say that
            // there are no active records.
            const bool fromDialog =
                request.reportKind() == ReportKind::IndividualStar || request.reportKind() == ReportKind::Custom;
            m_prompt.message(fromDialog ? reportmsg::noMatchingRecords() : reportmsg::noActiveRecords());
            return;
        }
    }
    request.recordCount = count;
    const ReportKindInfo info = reportKindInfo(request.reportKind());
    m_frame.showHoldIt(info.waitText, true);
    // Returns once the preview is closed; only then does the guard put the view back.
    m_launcher.runPreview(request);
}

} // namespace rs
