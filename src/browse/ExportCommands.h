#pragma once

#include "common/Services.h"

#include <QString>

namespace rs {

struct ProcessState;
class DataSource;
class BusyIndicator;
class BrowseViewHost;
class WindowFrame;

// Tools: the browse grid written to a comma-separated text file, and the file statistics.
class ExportCommands {
public:
    ExportCommands(ProcessState& state, const Services& services, DataSource& data1, DataSource& categories,
                   DataSource& media, BusyIndicator& busy, BrowseViewHost& view, WindowFrame& frame);

    // Asks for the file name, writes the six visible columns of the grid's rows, reports.
    void ExportGrid();
    void mnuToolsExport_Click();
    // The toolbar's export button asks first when the grid shows no record.
    void exportButton_Click();
    void mnuToolsStats_Click();

    // Writes the heading line and the rows of Data1 as shown to path, through a file beside it
    // that takes its place only when complete. False with the error's number and text.
    bool writeGrid(const QString& path, int& errorNumber, QString& errorText);

private:
    ProcessState& m_state;
    Services m_services;
    DataSource& m_data1;
    DataSource& m_categories;
    DataSource& m_media;
    BusyIndicator& m_busy;
    BrowseViewHost& m_view;
    WindowFrame& m_frame;
};

} // namespace rs
