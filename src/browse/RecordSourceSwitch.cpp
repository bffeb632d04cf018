/*
 * Swaps the records behind the grid while the busy flag is up. Callers set the source, settle the
 * record count and then call layOutGrid, which reads that count from the shared state.
 */
#include "browse/RecordSourceSwitch.h"

#include "browse/BrowseViewHost.h"
#include "common/ProcessState.h"
#include "engine/Engine.h"

namespace rs {

RecordSourceSwitch::RecordSourceSwitch(ProcessState& state, DataSource& data1, BrowseViewHost& view)
    : m_state(state), m_data1(data1), m_view(view)
{
    m_state.busy = true;
}

RecordSourceSwitch::~RecordSourceSwitch()
{
    m_state.busy = false;
    // Read after the caller's layout, so the state matches the row the grid ended on.
    m_state.currentGridRow = m_view.gridCurrentRow();
    m_state.skipRowChange = false;
}

void RecordSourceSwitch::setSource(const QString& source)
{
    m_data1.setRecordSource(source);
    m_data1.refresh();
}

int RecordSourceSwitch::recount()
{
    Recordset* rs = m_data1.recordset();
    if (rs)
        rs->requery();
    m_state.recordCount = rs ? rs->recordCount() : 0;
    return m_state.recordCount;
}

void RecordSourceSwitch::layOutGrid()
{
    if (m_state.recordCount > 0) {
        m_view.FixGridCols();
        m_view.selectFirstRow();
    } else {
        // Two rows are the heading and one empty row.
        m_view.setGridRows(2);
        m_view.setGridCurrentRow(1);
    }
}

} // namespace rs
