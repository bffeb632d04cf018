/*
 * Builds the title or list editor from the process state and the open database, runs it modally
 * and turns what it leaves behind into the outcome the edit commands act on.
 */
#include "commands/ui/EditorWindowsUi.h"

#include "catalogue/ui/frmLists.h"
#include "catalogue/ui/frmRSData.h"
#include "common/Dialogs.h"
#include "common/ProcessState.h"
#include "engine/Engine.h"

namespace rs {

EditorWindowsUi::EditorWindowsUi(ProcessState& state, const Services& services, DataSource& data1, QWidget* parent)
    : m_state(state), m_services(services), m_data1(data1), m_parent(parent)
{
}

EditorWindows::TitleOutcome EditorWindowsUi::runTitleEditor(const QString& mode, TitleBuffer& buffer)
{
    frmRSData::Setup setup;
    setup.mode = mode;
    setup.categories = m_state.categories;
    setup.media = m_state.media;
    // With no tool tip switch connected, tips are on; calling an empty std::function would throw.
    setup.toolTips = toolTipsOn ? toolTipsOn() : true;
    setup.highColor = m_state.highColor;
    setup.showHelp = showHelp;
    frmRSData editor(setup, buffer, m_data1.database(), m_services, m_parent);
    m_services.dialogs->run(editor);
    // The result is read after the modal run has ended but while the editor, a local object, still
    // exists.
    return {editor.property("tag").toString(), editor.savedKeys()};
}

EditorWindows::ListOutcome EditorWindowsUi::runListEditor(const QString& listWord)
{
    frmLists editor(listWord, m_data1.database(), m_services, toolTipsOn ? toolTipsOn() : true, showHelp, m_parent);
    m_services.dialogs->run(editor);
    return {editor.property("tag").toString(), editor.wasSaved()};
}

} // namespace rs
