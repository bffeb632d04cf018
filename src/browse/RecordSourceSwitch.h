#pragma once

#include <QString>

namespace rs {

struct ProcessState;
class DataSource;
class BrowseViewHost;

// Changes what Data1 shows. The busy flag is held from construction to destruction, so the
// grid's row-change handler stays quiet while rows come and go whatever is thrown; on the way
// out the grid's current row becomes the current one and the row-change skip flag is cleared,
// so the next row the user picks moves the record.
//
//     RecordSourceSwitch change(state, data1, view);
//     change.setSource(recordSourceForSort(code));
//     view.showView(BrowseView::recounted(change.recount()));
//     change.layOutGrid();
class RecordSourceSwitch {
public:
    RecordSourceSwitch(ProcessState& state, DataSource& data1, BrowseViewHost& view);
    ~RecordSourceSwitch();
    RecordSourceSwitch(const RecordSourceSwitch&) = delete;
    RecordSourceSwitch& operator=(const RecordSourceSwitch&) = delete;

    // Data1 takes the record source and runs it. Throws rs::EngineError.
    void setSource(const QString& source);
    // Runs the record set's query again and takes its record count as the program's. Throws
    // rs::EngineError.
    int recount();
    // Grid rows for the program's record count: fitted with row 1 selected, or one empty row.
    void layOutGrid();

private:
    ProcessState& m_state;
    DataSource& m_data1;
    BrowseViewHost& m_view;
};

} // namespace rs
