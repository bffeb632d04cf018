#pragma once

#include "commands/EditCommands.h"

#include <functional>

class QWidget;

namespace rs {

struct ProcessState;
class DataSource;

// Opens the title editor and the list editor for the edit commands, modally through the Dialogs seam.
class EditorWindowsUi final : public EditorWindows {
public:
    EditorWindowsUi(ProcessState& state, const Services& services, DataSource& data1, QWidget* parent);

    // The main window's tool tip switch, and its help viewer.
    std::function<bool()> toolTipsOn;
    std::function<void(int)> showHelp;

    TitleOutcome runTitleEditor(const QString& mode, TitleBuffer& buffer) override;
    ListOutcome runListEditor(const QString& listWord) override;

private:
    ProcessState& m_state;
    Services m_services;
    DataSource& m_data1;
    QWidget* m_parent;
};

} // namespace rs
