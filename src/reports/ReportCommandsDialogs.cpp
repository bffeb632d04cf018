/*
 * Holds the two reports that ask the user something first. Each checks the refusals, shows its
 * dialog through the callback, turns the answer into a query and a request, and passes both to
 * run(). As run() is told to count the switched source, a query that finds nothing ends in a
 * message, not in an empty preview.
 */
#include "reports/ReportCommands.h"

#include "common/Prompt.h"
#include "reports/ReportMessages.h"

namespace rs {

// Called before the dialog opens, so nobody fills in a design that can't be run.
bool ReportCommands::queryReportRefused()
{
    if (m_view.filterInEffect() || !m_view.fileOpen()) {
        m_prompt.beep();
        return true;
    }
    if (m_view.showingAll() && m_view.recordCount() <= 0) {
        m_prompt.message(reportmsg::noActiveRecords());
        return true;
    }
    return false;
}

// The grid is not unfrozen here because only run() freezes it, and these paths end before that.
void ReportCommands::endWithoutReport()
{
    m_frame.closeHoldIt();
    m_view.focusGrid();
    m_frame.bringToFront();
    m_frame.setBusyCursor(false);
}

void ReportCommands::customReport(const AskCustomDesign& ask)
{
    if (queryReportRefused())
        return;
    const std::optional<CustomDesign> design = ask();
    // Nothing has been changed on screen yet, so a cancelled dialog needs no clean-up.
    if (!design)
        return;
    // Shown without a meter while the criteria are built; run() shows the box again with its own
    // text and meter, and closes it at the end.
    m_frame.showHoldIt(reportmsg::processingCriteria, false);
    const CustomCriteria criteria = buildCustomCriteria(*design);
    if (criteria.text.trimmed().isEmpty()) {
        m_prompt.message(reportmsg::noValidCriteria());
        endWithoutReport();
        return;
    }
    // The dialog refuses a design without fields; a request without columns never goes out.
    const QString codes = customFieldCodes(design->fields);
    if (codes.isEmpty()) {
        m_prompt.message(reportmsg::noFieldsMarkedTryAgain());
        endWithoutReport();
        return;
    }
    ReportRequest request;
    request.kind = int(ReportKind::Custom);
    request.fieldCodes = codes;
    request.criteria = criteria.text;
    // The heading shows the criteria as designed; the engine runs them with Like's pattern
    // characters in the values taken literally.
    run(std::move(request), customReportStatement(criteria.sql, design->sortField), true, false);
}

// No box is opened before run(), so a cancelled choice can simply return.
void ReportCommands::individualStarReport(const QString& currentStars, const AskStarChoice& ask)
{
    if (queryReportRefused())
        return;
    const std::optional<StarChoice> choice = ask(currentStars);
    if (!choice)
        return;
    ReportRequest request;
    request.kind = int(ReportKind::IndividualStar);
    request.starName = starReportName(*choice);
    // The last argument is false, so the earlier record source is put back by its saved text, not
    // through the sort order's query.
    run(std::move(request), starReportStatement(*choice), true, false);
}

} // namespace rs
