/*
 * Imports titles into the open catalogue in two passes over the chosen file. The first pass only
 * plans and yields the counts the user is asked to confirm; the second writes. Both go through one
 * local helper that puts up the busy box, opens the source and turns errors into a message. After
 * the writing pass the record count is read again and the window rebuilt from it.
 */
#include "commands/ui/ImportCommands.h"

#include "browse/BrowseViewHost.h"
#include "catalogue/CatalogueMessages.h"
#include "common/BusyIndicator.h"
#include "common/Dialogs.h"
#include "common/HelpTopics.h"
#include "common/ProcessState.h"
#include "common/WindowFrame.h"
#include "common/ui/HelpViewer.h"
#include "engine/Database.h"
#include "engine/Engine.h"
#include "import/ImportMessages.h"
#include "import/TitleImporter.h"
#include "import/ui/frmImport.h"
#include "settings/SettingsMessages.h"

#include <optional>

namespace rs {

ImportCommands::ImportCommands(ProcessState& state, Services services, DataSource& data1, BusyIndicator& busy,
                               BrowseViewHost& view, WindowFrame& frame, std::function<void(int)> meter,
                               QWidget* dialogParent)
    : m_state(state), m_services(services), m_data1(data1), m_busy(busy), m_view(view), m_frame(frame),
      m_meter(std::move(meter)), m_parent(dialogParent)
{
}

void ImportCommands::mnuToolsImport_Click()
{
    // Does nothing without an open file or while a filter is in effect.
    if (m_state.currentFile.isEmpty() || m_state.filterInEffect)
        return;
    // The shared pointer keeps the database alive for the whole command, as the importer works on
    // a reference to it.
    const std::shared_ptr<Database> db = m_data1.database();
    if (!db)
        return;

    frmImport dlg(*m_services.files, m_parent);
    InstallHelpKey(dlg, help::topicOf(dlg.objectName()), showHelp,
                   [this, &dlg] { m_services.prompt->message(msg::noHelpForProject(dlg.windowTitle())); });
    if (m_services.dialogs->run(dlg) != QDialog::Accepted)
        return;
    const ImportRequest request = dlg.request();

    auto progress = [this](int percent) {
        if (m_meter)
            m_meter(percent);
        return true;
    };
    TitleImporter importer(*db);
    // One pass over the file with the please-wait box up; a failure closes it and says why. A bad
    // file before anything is written is "refused"; anything else "failed".
    auto pass = [&](const QString& message, bool writing, auto&& work) {
        m_busy.setBusyCursor(true);
        m_busy.showHoldIt(message, true);
        std::optional<Message> failure;
        try {
            // Each pass opens its own source, so the writing pass starts at the beginning of the
            // file again and not where planning stopped.
            std::unique_ptr<ImportSource> source = request.openSource();
            work(*source);
        } catch (const ImportError& e) {
            failure = writing ? msg::importFailed(e.message()) : msg::importRefused(e.message());
        } catch (const EngineError& e) {
            failure = msg::importFailed(msg::engineError(e));
        }
        // On success the box and busy cursor stay up for the caller to clear. On failure they are
        // cleared here, before the message is shown.
        if (!failure)
            return true;
        m_busy.closeHoldIt();
        m_busy.setBusyCursor(false);
        m_services.prompt->message(*failure);
        return false;
    };

    ImportSummary plan;
    if (!pass(msg::importReading(), false,
              [&](ImportSource& source) { plan = importer.plan(source, request.existing, progress); }))
        return;
    m_busy.closeHoldIt();
    m_busy.setBusyCursor(false);
    // A plan that adds nothing ends the command before the confirmation, so no writing pass is
    // started.
    if (plan.added == 0) {
        m_services.prompt->message(msg::importNothingToAdd(plan));
        return;
    }
    if (m_services.prompt->message(msg::importConfirm(plan)) != MsgAnswer::Yes)
        return;

    ImportSummary done;
    if (!pass(msg::importWriting(), true,
              [&](ImportSource& source) { done = importer.run(source, request.existing, progress); }))
        return;

    // The lists and the view as after opening the file: new list items in the lists and the pick
    // list, all titles in the preferred sort, the count label right.
    try {
        // The count must be right before the view is rebuilt below. If the query fails, it is
        // worked out instead: 200 titles before and 15 added give 215.
        Statement titles(db->handle(), QStringLiteral("SELECT count(*) FROM Recordings"));
        titles.step();
        m_state.recordCount = static_cast<std::int32_t>(titles.int64(0));
    } catch (const EngineError&) {
        m_state.recordCount += static_cast<std::int32_t>(done.added);
    }
    m_frame.ProgInit(1);
    m_view.applyPreferredSort();
    // An empty catalogue has no rows, so the grid's columns are set separately.
    if (m_state.recordCount < 1)
        m_view.FixGridCols();
    m_frame.EnableMenus();
    // The busy box from the writing pass stays up until the view is rebuilt, and closes before the
    // final message.
    m_busy.closeHoldIt();
    m_busy.setBusyCursor(false);
    m_services.prompt->message(msg::importComplete(done));
    m_view.focusGrid();
}

} // namespace rs
