/*
 * Turns a pick in the sort list or the title-letter list into a new statement for Data1. Both
 * click handlers return at once while m_state.busy is set, then compare the pick with what is
 * applied, and query only on a difference and with a data file open. The query runs in an inner
 * block that holds the RecordSourceSwitch; an engine error is kept in an optional and reported
 * after that block, when the switch is gone. m_state.currentSortCode is the remembered side of the
 * sort comparison, and -1 there makes the next cboSort_Click query again.
 */
#include "browse/BrowseCommands.h"

#include "browse/BrowseMessages.h"
#include "browse/BrowseView.h"
#include "browse/BrowseViewHost.h"
#include "browse/RecordSourceSwitch.h"
#include "browse/SortLists.h"
#include "browse/ViewRules.h"
#include "common/BusyIndicator.h"
#include "common/BusyScope.h"
#include "common/ProcessState.h"
#include "common/WindowFrame.h"
#include "engine/Engine.h"

#include <optional>

namespace rs {

namespace {
const QString kVideoTitle = QStringLiteral("Video Title");
} // namespace

BrowseCommands::BrowseCommands(ProcessState& state, DataSource& data1, BusyIndicator& busy, BrowseViewHost& view,
                               SortLists& lists, WindowFrame& frame, Prompt& prompt)
    : m_state(state), m_data1(data1), m_busy(busy), m_view(view), m_lists(lists), m_frame(frame), m_prompt(prompt)
{
}

void BrowseCommands::resetLists()
{
    // The fallback is written back to the preferences; applyPreferredSort leaves them unchanged.
    if (m_state.prefs.sortField.isEmpty() || !m_lists.selectSortField(m_state.prefs.sortField)) {
        m_state.prefs.sortField = kVideoTitle;
        m_lists.selectSortField(kVideoTitle);
    }
    // Recorded so that a later cboSort_Click on the same entry finds no difference and does not
    // query.
    m_state.currentSortCode = static_cast<std::int16_t>(m_lists.sortCode());
    m_lists.selectLetter(0);
}

void BrowseCommands::applyPreferredSort()
{
    m_state.currentSortCode = -1;
    const QString preferred = m_state.prefs.sortField.isEmpty() ? kVideoTitle : m_state.prefs.sortField;
    if (!m_lists.selectSortField(preferred))
        m_lists.selectSortField(kVideoTitle);
    cboSort_Click();
    // cboSort_Click returns early while busy is set and would leave -1 behind; the selected
    // entry's code replaces it.
    if (const std::optional<int> code = m_lists.selectedSortCode())
        m_state.currentSortCode = static_cast<std::int16_t>(*code);
}

void BrowseCommands::cboSort_Click()
{
    if (m_state.busy)
        return;
    const int code = m_lists.sortCode();
    if (code != m_state.currentSortCode) {
        m_busy.setBusyCursor(true);
        m_state.currentSortCode = static_cast<std::int16_t>(code);
        if (!m_state.currentFile.isEmpty()) {
            std::optional<EngineError> failure;
            {
                RecordSourceSwitch change(m_state, m_data1, m_view);
                try {
                    change.setSource(recordSourceForSort(code));
                    // Leaving a title-letter view: count the whole file again.
                    if (m_view.view().wording() == BrowseView::Wording::Displayed)
                        m_view.showView(BrowseView::recounted(change.recount()));
                } catch (const EngineError& e) {
                    // The view keeps what the engine could give; the grid shows it below.
                    failure = e;
                }
                change.layOutGrid();
            }
            if (failure) {
                m_busy.setBusyCursor(false);
                m_prompt.message(msg::viewFailed(failure->number(), failure->description()));
            }
        }
    }
    m_view.focusGrid();
    m_busy.setBusyCursor(false);
}

void BrowseCommands::cboViewRecs_Click()
{
    if (m_state.busy)
        return;
    const int index = m_lists.letterIndex();
    // Compared with the applied view, not with the last pick: with letter 3 applied, picking 3
    // again only refreshes menus and focus.
    if (index != m_view.view().letterIndex() && !m_state.currentFile.isEmpty()) {
        m_busy.setBusyCursor(true);
        if (index == 0) {
            {
                // This scope has to close before cboSort_Click is called below, which returns at
                // once while busy is set.
                const BusyScope busy(m_state);
                m_lists.selectSortField(kVideoTitle);
                m_state.currentSortCode = static_cast<std::int16_t>(m_lists.sortCode());
                m_lists.setSortEnabled(true);
                // Count and wording are kept: letter 3 with 12 records becomes letter 0, still
                // worded Displayed, and that wording is what makes cboSort_Click count the whole
                // file again.
                m_view.showView(m_view.view().withAllTitlesApplied());
                m_state.currentSortCode = -1;
            }
            cboSort_Click();
            m_busy.setBusyCursor(false);
            return;
        }
        std::optional<EngineError> failure;
        {
            RecordSourceSwitch change(m_state, m_data1, m_view);
            m_lists.selectSortField(kVideoTitle);
            m_state.currentSortCode = static_cast<std::int16_t>(m_lists.sortCode());
            // The sort list stays off during a letter view; the index 0 branch turns it on again.
            m_lists.setSortEnabled(false);
            try {
                change.setSource(titleLetterStatement(index));
                change.recount();
            } catch (const EngineError& e) {
                // The view below takes this count, so a failed query reads "Records displayed:
                // (none)" instead of keeping the previous number.
                m_state.recordCount = 0;
                failure = e;
            }
            m_view.showView(BrowseView::titleLetter(index, m_state.recordCount));
            change.layOutGrid();
        }
        if (failure) {
            m_busy.setBusyCursor(false);
            m_prompt.message(msg::viewFailed(failure->number(), failure->description()));
        }
    }
    m_frame.EnableMenus();
    m_view.focusGrid();
    m_busy.setBusyCursor(false);
}

} // namespace rs
