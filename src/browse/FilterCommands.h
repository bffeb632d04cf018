#pragma once

#include "common/Services.h"

#include <QString>
#include <functional>
#include <optional>

namespace rs {

struct ProcessState;
class DataSource;
class BusyIndicator;
class BrowseViewHost;
class SortLists;
class WindowFrame;

// The custom records filter: set up through the "Set Custom Filter" dialog, applied and erased by
// DefineFilter. Every change of Data1's source goes through RecordSourceSwitch; the count label
// is written from BrowseView.
class FilterCommands {
public:
    // Shows the filter dialog modally: the statement it built after Okay, nullopt after Cancel.
    using AskFilter = std::function<std::optional<QString>()>;

    FilterCommands(ProcessState& state, const Services& services, DataSource& data1, BusyIndicator& busy,
                   BrowseViewHost& view, SortLists& lists, WindowFrame& frame, AskFilter ask);

    void mnuRecsFilterSet_Click();
    void mnuRecsFilterErase_Click();
    // Applies the statement, or erases the filter when it is empty. True when a statement found
    // records.
    bool DefineFilter(const QString& statement);

private:
    ProcessState& m_state;
    Services m_services;
    DataSource& m_data1;
    BusyIndicator& m_busy;
    BrowseViewHost& m_view;
    SortLists& m_lists;
    WindowFrame& m_frame;
    AskFilter m_ask;
};

} // namespace rs
