/*
 * Runs Find First and Find Next over the browse view and keeps the search bar's buttons in step
 * with what the user changes. A click goes through cmdSrch_Click to SearchRecs, which settles the
 * search text and start row, and findRow then looks for the match. The stored text carries a
 * search over to Find Next, while the stored criterion and pick let the change handlers ignore
 * events that changed nothing.
 */
#include "browse/SearchCommands.h"

#include "browse/BrowseMessages.h"
#include "browse/BrowseViewHost.h"
#include "browse/FilterStatement.h"
#include "browse/SearchControls.h"
#include "browse/SearchRules.h"
#include "common/BusyIndicator.h"
#include "common/ProcessState.h"
#include "common/Prompt.h"
#include "engine/Engine.h"

namespace rs {

namespace {
const QString kCategoryType = QStringLiteral("Category Type");
const QString kMediaType = QStringLiteral("Media Type");
const QString kEquals = QStringLiteral("Equals");

bool isTypeField(const QString& field) { return field == kCategoryType || field == kMediaType; }
} // namespace

SearchCommands::SearchCommands(ProcessState& state, const Services& services, DataSource& data1, BusyIndicator& busy,
                               BrowseViewHost& view, GridCursor& grid, SearchControls& controls)
    : m_state(state), m_services(services), m_data1(data1), m_busy(busy), m_view(view), m_grid(grid),
      m_controls(controls)
{
}

void SearchCommands::cmdSrch_Click(int index)
{
    if (index == 0 || index == 1) {
        m_busy.setBusyCursor(true);
        const bool found = SearchRecs(index);
        // Find Next opens only after a hit; a changed text, criterion or pick closes it again.
        m_controls.setSearchButtonEnabled(1, found);
        m_busy.setBusyCursor(false);
        return;
    }
    // Reset: the stored search text stays for a later Find Next.
    m_controls.setSearchText(QString());
    m_controls.showPickList(false);
    m_controls.selectSearchField(QStringLiteral("Video Title"));
    m_controls.selectCriterion(QStringLiteral("Contains"));
    for (int i = 0; i < 3; ++i)
        m_controls.setSearchButtonEnabled(i, false);
    m_view.focusGrid();
}

bool SearchCommands::SearchRecs(int which)
{
    int start = 1;
    bool more = false;
    // With no stored text, Find Next falls through and acts as a fresh search from row 1.
    if (which == 1 && !m_storedText.isEmpty()) {
        start = m_state.currentGridRow + 1;
        more = true;
    } else {
        m_storedText.clear();
        const QString field = m_controls.searchField();
        if (!isTypeField(field)) {
            const QString text = trimBlanks(m_controls.searchText());
            if (text.isEmpty()) {
                m_services.prompt->beep();
                m_services.prompt->message(msg::noSearchCriteria());
                m_controls.focusSearchText();
                return false;
            }
            m_storedText = text.toUpper();
        } else {
            // The picked type is a whole value, so the criterion is forced to Equals for these
            // fields before the search reads it.
            m_storedText = trimBlanks(m_controls.pickedType()).toUpper();
            if (m_controls.criterion() != kEquals)
                m_controls.selectCriterion(kEquals);
        }
    }

    // Column and criterion are read from the controls on every call, so Find Next takes the stored
    // text but the field and criterion now selected.
    const int row = findRow(start, m_controls.searchFieldColumn(), m_controls.criterionIndex(), m_storedText);
    if (row > 0) {
        m_grid.showFoundRow(row);
        m_view.focusGrid();
        return true;
    }
    m_services.prompt->message(msg::searchNotFound(more));
    // A row outside the grid cannot be turned into a record position, so the grid's own current
    // row replaces it first.
    if (m_state.currentGridRow <= 0 || m_state.currentGridRow > m_grid.gridRowCount())
        m_state.currentGridRow = m_view.gridCurrentRow();
    if (Recordset* rs = m_data1.recordset()) {
        try {
            // findRow may have moved the record set; this puts it back on the record of the
            // current row. Grid rows count from 1 and positions from 0.
            rs->setAbsolutePosition(m_state.currentGridRow - 1);
        } catch (const EngineError&) {
            // An empty view has no record to go back to.
        }
    }
    m_view.focusGrid();
    return false;
}

// Takes one of two routes: Contains, Equals and Starts with go to the engine's find, while the
// ordered comparisons get empty criteria and are tested row by row. An engine error on either
// route counts as no match.
int SearchCommands::findRow(int startRow, int column, int criterionIndex, const QString& text)
{
    Recordset* rs = m_data1.recordset();
    // The accepted range 0 to 6 covers the seven SearchCriterion values, so the cast below yields
    // a named one.
    if (!rs || criterionIndex < 0 || criterionIndex > 6)
        return -1;
    const auto criterion = static_cast<SearchCriterion>(criterionIndex);
    try {
        const int count = rs->recordCount();
        const int from = startRow - 1;
        // Find Next from the last row ends here: with 10 records startRow is 11, from is 10, and
        // nothing is left to search.
        if (from < 0 || from >= count || column < 0 || column >= rs->fieldCount())
            return -1;
        const QString criteria = searchFindCriteria(rs->fieldName(column), criterion, text);
        if (!criteria.isEmpty()) {
            if (from == 0) {
                rs->findFirst(criteria);
            } else {
                // findNext starts after the current record, so the set is placed one before the
                // first candidate. From row 5, startRow is 6 and from is 5; position 4 is row 5,
                // and the first record tested is row 6.
                rs->setAbsolutePosition(from - 1);
                rs->findNext(criteria);
            }
            return rs->noMatch() ? -1 : rs->absolutePosition() + 1;
        }
        for (int pos = from; pos < count; ++pos) {
            const QVector<QVariant> row = rs->row(pos);
            // The stored text is already upper-cased, so the cell has to be as well for the
            // comparison to ignore case.
            if (column < row.size() && searchCellMatches(row.at(column).toString().toUpper(), criterion, text))
                return pos + 1;
        }
    } catch (const EngineError&) {
        // A view the engine cannot read finds nothing.
    }
    return -1;
}

void SearchCommands::fillPickFor(const QString& field)
{
    m_pickField = field;
    m_controls.fillPickList(field == kCategoryType ? m_state.categories : m_state.media);
    // A refilled list has nothing picked, so -1 makes the next pick count as a change even at the
    // same index as before.
    m_storedPick = -1;
}

void SearchCommands::fieldChanged()
{
    const QString field = m_controls.searchField();
    if (!isTypeField(field)) {
        m_controls.showPickList(false);
        m_controls.setSearchButtonEnabled(0, !trimBlanks(m_controls.searchText()).isEmpty());
        return;
    }
    // Refilled only when the field differs from the one the list holds, so coming back to the same
    // field keeps the pick.
    if (field != m_pickField)
        fillPickFor(field);
    m_controls.showPickList(true);
    m_controls.setSearchButtonEnabled(0, true);
    m_controls.setSearchButtonEnabled(2, true);
}

void SearchCommands::fieldLostFocus()
{
    if (!m_state.busy && isTypeField(m_controls.searchField()))
        m_controls.selectCriterion(kEquals);
}

void SearchCommands::criterionChanged()
{
    const int index = m_controls.criterionIndex();
    // Choosing the same criterion again must not close Find Next.
    if (index == m_storedCriterion)
        return;
    m_storedCriterion = index;
    m_controls.setSearchButtonEnabled(0, true);
    m_controls.setSearchButtonEnabled(1, false);
    m_controls.setSearchButtonEnabled(2, true);
}

void SearchCommands::pickChanged()
{
    const int index = m_controls.pickIndex();
    if (index == m_storedPick)
        return;
    m_storedPick = index;
    m_controls.setSearchButtonEnabled(0, true);
    m_controls.setSearchButtonEnabled(1, false);
    m_controls.setSearchButtonEnabled(2, true);
}

bool SearchCommands::acceptSearchText(const QString& text)
{
    const QChar refused = refusedSearchCharacter(text);
    if (refused.isNull())
        return true;
    m_services.prompt->beep();
    m_services.prompt->message(msg::refusedSearchCharacter(refused));
    return false;
}

void SearchCommands::searchTextChanged()
{
    const bool any = !trimBlanks(m_controls.searchText()).isEmpty();
    m_controls.setSearchButtonEnabled(0, any);
    m_controls.setSearchButtonEnabled(1, false);
    m_controls.setSearchButtonEnabled(2, any);
}

void SearchCommands::refillPickList(const QString& field)
{
    // When another field is selected the list is left alone; m_pickField is not reset, so this
    // matters only to the list now in use.
    if (m_controls.searchField() != field)
        return;
    fillPickFor(field);
    for (int i = 0; i < 3; ++i)
        m_controls.setSearchButtonEnabled(i, false);
}

} // namespace rs
