#pragma once

#include "common/Services.h"

#include <QString>
#include <optional>

namespace rs {

struct ProcessState;
class Engine;
class DataSource;
class BusyIndicator;
class BrowseViewHost;
class WindowFrame;

// The data file commands of the main window: New, Open, Close, the recent-files entries, and the
// routines start-up, shut-down and the maintenance commands share with them (OpenFile, SaveMRU,
// LoadMRU, the close operation). Everything the user sees goes through the services' prompt and
// file dialogs and through the window's roles: busy indicator, browse view and window frame.
class DataFileCommands {
public:
    DataFileCommands(ProcessState& state, const Services& services, Engine& engine, DataSource& data1,
                     DataSource& dcCats, DataSource& dcMedia, BusyIndicator& busy, BrowseViewHost& view,
                     WindowFrame& frame);

    void NewFile(); // "&New file..."
    // "&Open file..."; a path given (a catalogue opened from the file manager) takes the place of
    // the first choice in the dialog.
    void OpenFileCommand(const QString& given = QString());
    void CloseFile();           // "&Close file"
    void OpenRecentFile(int n); // entries 1..4

    // Binds the three data sources to path and shows its titles. Throws rs::EngineError; on a
    // throw the data sources are released again and the busy flag is clear.
    bool OpenFile(const QString& path);
    void SaveMRU();
    void LoadMRU();
    void closeOperation();

    // Help text of the grid, shown in the status bar when the grid gets the focus.
    static QString gridHelpText();

private:
    enum class Command { New, Open };

    void setDefaultFolder(Command command);
    std::optional<QString> askForFile(Command command);
    void showNoFile();
    bool createFromTemplate(const QString& path);
    void releaseSources();
    void dropCurrentFile();
    void finish(bool focusGrid);

    ProcessState& m_state;
    Services m_services;
    Engine& m_engine;
    DataSource& m_data1;
    DataSource& m_dcCats;
    DataSource& m_dcMedia;
    BusyIndicator& m_busy;
    BrowseViewHost& m_view;
    WindowFrame& m_frame;
};

} // namespace rs
