/*
 * Puts a custom filter statement behind the browse grid, or brings back the full title list. The
 * set command gets a statement from the dialog callback and hands it to DefineFilter, which swaps
 * the source, counts the records and lays out the grid. The commands, not DefineFilter, keep
 * filterInEffect, so another caller of DefineFilter has to set that flag itself.
 */
#include "browse/FilterCommands.h"

#include "browse/BrowseMessages.h"
#include "browse/BrowseView.h"
#include "browse/BrowseViewHost.h"
#include "browse/RecordSourceSwitch.h"
#include "browse/SortLists.h"
#include "common/BusyIndicator.h"
#include "common/ProcessState.h"
#include "common/Prompt.h"
#include "common/WindowFrame.h"
#include "engine/Engine.h"

namespace rs {

FilterCommands::FilterCommands(ProcessState& state, const Services& services, DataSource& data1, BusyIndicator& busy,
                               BrowseViewHost& view, SortLists& lists, WindowFrame& frame, AskFilter ask)
    : m_state(state), m_services(services), m_data1(data1), m_busy(busy), m_view(view), m_lists(lists), m_frame(frame),
      m_ask(std::move(ask))
{
}

void FilterCommands::mnuRecsFilterSet_Click()
{
    if (m_state.recordCount <= 1) {
        m_services.prompt->message(msg::notEnoughRecordsToFilter());
        return;
    }
    // No statement, or an empty one, leaves the present source and filterInEffect as they were.
    const std::optional<QString> statement = m_ask();
    if (statement && !statement->isEmpty()) {
        if (DefineFilter(*statement)) {
            m_state.filterInEffect = true;
        } else {
            // The failed statement is still Data1's source here, so the full list has to be put
            // back. The result is ignored because erasing returns false in any case.
            DefineFilter(QString());
            m_state.filterInEffect = false;
        }
    }
    m_frame.EnableMenus();
    m_view.focusGrid();
    m_busy.setBusyCursor(false);
}

void FilterCommands::mnuRecsFilterErase_Click()
{
    DefineFilter(QString());
    m_state.filterInEffect = false;
    m_frame.EnableMenus();
}

bool FilterCommands::DefineFilter(const QString& statement)
{
    // Lives until every return path is done, so the grid is laid out, or the message shown, while
    // the busy flag is still held.
    RecordSourceSwitch change(m_state, m_data1, m_view);
    if (!statement.isEmpty()) {
        m_state.recordCount = 0;
        try {
            change.setSource(statement);
            if (Recordset* rs = m_data1.recordset()) {
                // If one of these calls throws, the count becomes 0 and the statement is treated
                // like one that matched nothing.
                rs->moveLast();
                rs->moveFirst();
                m_state.recordCount = rs->recordCount();
            }
        } catch (const EngineError&) {
            m_state.recordCount = 0;
        }
        if (m_state.recordCount <= 0) {
            m_busy.setBusyCursor(false);
            m_services.prompt->message(msg::noRecordsMatchFilter(statement));
            return false;
        }
        m_view.showView(BrowseView::customFilter(m_state.recordCount));
        change.layOutGrid();
        return true;
    }

    try {
        change.setSource(QStringLiteral("TitleSort"));
        change.recount();
    } catch (const EngineError&) {
        m_state.recordCount = 0;
    }
    m_view.showView(BrowseView::allTitles(m_state.recordCount));
    m_lists.selectSortField(QStringLiteral("Video Title"));
    // Selecting an entry runs no handler, so the sort code has to be copied into the state by
    // hand.
    m_state.currentSortCode = static_cast<std::int16_t>(m_lists.sortCode());
    m_lists.selectLetter(0);
    change.layOutGrid();
    return false;
}

} // namespace rs
