#pragma once

namespace rs {

struct ProcessState;
class DataSource;
class BusyIndicator;
class Prompt;
class BrowseViewHost;
class SortLists;
class WindowFrame;

// The browse view's commands: a pick in the sort field list, a pick in the title-letter list, and
// the preferred sort applied after a data file is opened or closed. Every change of Data1's
// record source goes through RecordSourceSwitch; the count label is written from BrowseView. An
// engine error on the way is reported through the prompt, and the view stays usable.
class BrowseCommands {
public:
    BrowseCommands(ProcessState& state, DataSource& data1, BusyIndicator& busy, BrowseViewHost& view, SortLists& lists,
                   WindowFrame& frame, Prompt& prompt);

    void cboSort_Click();
    void cboViewRecs_Click();
    void applyPreferredSort();
    // The sort list back on the preferred field (or "Video Title") and "Show All" applied, as
    // after a change of data file; the handlers do not run.
    void resetLists();

private:
    ProcessState& m_state;
    DataSource& m_data1;
    BusyIndicator& m_busy;
    BrowseViewHost& m_view;
    SortLists& m_lists;
    WindowFrame& m_frame;
    Prompt& m_prompt;
};

} // namespace rs
