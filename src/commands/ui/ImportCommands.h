#pragma once

#include "common/Services.h"

#include <functional>

class QWidget;

namespace rs {

struct ProcessState;
class DataSource;
class BusyIndicator;
class BrowseViewHost;
class WindowFrame;

// Tools → Import: reads titles from a CSV file or another collection program's file into the open
// catalogue. The dialog settles the file and the mapping; the whole file is counted first and the
// user confirms; then everything is written in one transaction, the lists reloaded and the view
// shown again in the preferred sort.
class ImportCommands {
public:
    ImportCommands(ProcessState& state, Services services, DataSource& data1, BusyIndicator& busy, BrowseViewHost& view,
                   WindowFrame& frame, std::function<void(int)> meter, QWidget* dialogParent);

    void mnuToolsImport_Click();

    // F1 in the import window; false when there is no help to show.
    std::function<bool(int topic)> showHelp;

private:
    ProcessState& m_state;
    Services m_services;
    DataSource& m_data1;
    BusyIndicator& m_busy;
    BrowseViewHost& m_view;
    WindowFrame& m_frame;
    std::function<void(int)> m_meter;
    QWidget* m_parent;
};

} // namespace rs
