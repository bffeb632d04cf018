/*
 * Runs the add, edit and delete actions on titles and volumes, and the two list edits. Adding and
 * editing open the title editor over one shared buffer, then bring the saved records into the
 * browse record set. Deleting writes to the file first and only then drops the same records from
 * the record set, so a failed delete leaves the view's records alone. Both ways meet in recount,
 * which brings the grid's row count up to date before a row is selected. m_lastSaved carries the
 * title to return to from the editor to the record set.
 */
#include "commands/EditCommands.h"

#include "browse/BrowseViewHost.h"
#include "catalogue/CatalogueMessages.h"
#include "catalogue/ListStore.h"
#include "catalogue/TitleStore.h"
#include "common/BusyScope.h"
#include "common/ProcessState.h"
#include "common/Prompt.h"
#include "common/WindowFrame.h"
#include "engine/Engine.h"

namespace rs {

namespace {

// Beyond this many saved titles one requery is cheaper than placing each.
constexpr size_t kPlaceLimit = 64;

} // namespace

EditCommands::EditCommands(ProcessState& state, const Services& services, DataSource& data1, EditorWindows& windows,
                           BrowseViewHost& browse, WindowFrame& frame, EditViewHost& edit)
    : m_state(state), m_services(services), m_data1(data1), m_windows(windows), m_browse(browse), m_frame(frame),
      m_edit(edit)
{
}

// Letter and custom filter views are rebuilt as the same kind with the new count; the letter index
// has to be carried over too. Anything else becomes the all-titles view.
BrowseView EditCommands::viewAfterChange(const BrowseView& applied, int count)
{
    switch (applied.applied()) {
    case BrowseView::Applied::TitleLetter: return BrowseView::titleLetter(applied.letterIndex(), count);
    case BrowseView::Applied::CustomFilter: return BrowseView::customFilter(count);
    case BrowseView::Applied::AllTitles: break;
    }
    return BrowseView::allTitles(count);
}

void EditCommands::AddTitle() { runEditor(QStringLiteral("AddTitle")); }

void EditCommands::AddVolume() { runEditor(QStringLiteral("AddVolume")); }

void EditCommands::EditTitle() { runEditor(QStringLiteral("EditTitle")); }

void EditCommands::EditCategories() { runLists(QStringLiteral("Categories")); }

void EditCommands::EditMediaTypes() { runLists(QStringLiteral("Media")); }

void EditCommands::runEditor(const QString& mode)
{
    m_frame.setStatusText(QString());
    // Only an edit mode starts from the title on show. The add modes leave the buffer as the last
    // use left it, and m_lastSaved too until something is saved.
    if (mode.startsWith(QLatin1String("Edit"))) {
        for (int i = 0; i < TitleFieldCount; ++i)
            m_buffer.current[size_t(i)] = m_edit.detailText(i);
        // Remembers the edited title, so that a "REFRESH" without saved keys still returns to it.
        m_lastSaved = m_buffer.current[RecID].toLongLong();
    }
    const EditorWindows::TitleOutcome outcome = m_windows.runTitleEditor(mode, m_buffer);
    if (outcome.resultWord == QLatin1String("REFRESH")) {
        if (!outcome.savedKeys.empty())
            m_lastSaved = outcome.savedKeys.back();
        showChanges(outcome.savedKeys);
    }
    m_frame.EnableMenus();
}

// Takes the count from the record set itself, so it is right even after a change that went through
// only in part. Without a record set the count is 0.
void EditCommands::recount()
{
    const Recordset* rs = m_data1.recordset();
    const int count = rs ? rs->recordCount() : 0;
    m_state.recordCount = count;
    m_edit.reloadGridRows(count);
    m_browse.showView(viewAfterChange(m_browse.view(), count));
}

void EditCommands::showChanges(const std::vector<qint64>& saved)
{
    Recordset* rs = m_data1.recordset();
    if (!rs)
        return;
    {
        BusyScope busy(m_state);
        bool found = false;
        try {
            // Up to 64 keys are placed one at a time; 65 or more cause a single requery. After the
            // loop, found holds the answer for the last key only, which is the title to end on.
            if (saved.size() > kPlaceLimit) {
                rs->requery();
            } else {
                for (qint64 key : saved)
                    found = rs->placeRecord(key);
            }
            // A search is needed when the loop did not end on m_lastSaved: nothing was saved, the
            // last key is another one, or a requery took the place of the loop.
            if (saved.empty() || saved.back() != m_lastSaved || saved.size() > kPlaceLimit) {
                rs->findFirst(QStringLiteral("RecID = %1").arg(m_lastSaved));
                found = !rs->noMatch();
            }
            if (!found)
                rs->moveFirst();
        } catch (const EngineError&) {
            // The view shows what the engine can still give; the grid follows the count below.
        }
        recount();
    }
    // The record position counts from 0 and grid rows from 1, so position 4 gives row 5. A
    // negative position, as when there is no current record, gives row 1.
    const int row = std::max(rs->absolutePosition(), 0) + 1;
    m_state.currentGridRow = row;
    m_edit.showGridRow(row);
}

// Moves the record set and the grid together, so the two agree on the current record. An engine
// error or a missing record set still leaves the grid on row 1.
void EditCommands::backToFirstRecord()
{
    Recordset* rs = m_data1.recordset();
    {
        BusyScope busy(m_state);
        try {
            if (rs)
                rs->moveFirst();
        } catch (const EngineError&) {
        }
    }
    m_state.currentGridRow = 1;
    m_edit.showGridRow(1);
}

void EditCommands::DeleteTitle()
{
    const QString title = m_edit.detailText(VideoTitle);
    const QString volume = m_edit.detailText(VolumeNo);
    if (m_services.prompt->message(msg::confirmDeleteTitle(title, volume)) != MsgAnswer::Yes)
        return;
    const qint64 recId = m_edit.detailText(RecID).toLongLong();
    try {
        if (!m_data1.database())
            throw EngineError(err::InvalidObject, QStringLiteral("Object invalid or no longer set."));
        // Empty or non-numeric text converts to 0, so a panel without a title ends here, before
        // the store is called. This throw and the one above share the failure message below.
        if (recId <= 0)
            throw EngineError(err::NoCurrentRecord, QStringLiteral("No current record."));
        TitleStore(m_data1.database()).remove(recId);
    } catch (const EngineError& e) {
        m_services.prompt->beep();
        m_services.prompt->message(msg::deletionFailed(e.number(), e.description()));
        m_frame.EnableMenus();
        return;
    }
    // The title is already gone from the file here. An error while dropping it from the record set
    // is therefore not reported as a failed deletion, and the count is still refreshed.
    if (Recordset* rs = m_data1.recordset()) {
        BusyScope busy(m_state);
        try {
            rs->dropRecords({recId});
        } catch (const EngineError&) {
        }
        recount();
    }
    backToFirstRecord();
    m_frame.EnableMenus();
}

void EditCommands::DeleteVolume()
{
    const QString volume = m_edit.detailText(VolumeNo);
    if (m_services.prompt->message(msg::confirmDeleteVolume(volume)) != MsgAnswer::Yes)
        return;
    TitleStore::VolumeDeletion done;
    // Painting stays off while the rows go. Each return below has to turn it on again, or the grid
    // would stop updating.
    m_edit.setGridRepaint(false);
    try {
        if (!m_data1.database())
            throw EngineError(err::InvalidObject, QStringLiteral("Object invalid or no longer set."));
        done = TitleStore(m_data1.database()).removeVolume(volume);
    } catch (const EngineError& e) {
        m_edit.setGridRepaint(true);
        m_services.prompt->beep();
        m_services.prompt->message(msg::volumeDeletionFailed(e.number(), e.description(), volume));
        backToFirstRecord();
        m_frame.EnableMenus();
        return;
    }
    // No keys means that no title carried this volume number. The record set is left as it is, and
    // the user is told so instead of seeing an empty list of deletions.
    if (done.keys.empty()) {
        m_edit.setGridRepaint(true);
        m_services.prompt->message(msg::volumeNotFound(volume));
        backToFirstRecord();
        m_frame.EnableMenus();
        return;
    }
    QString lines;
    for (const QString& t : std::as_const(done.titles))
        lines += QStringLiteral("\u00b7 ") + t + crlf;
    m_services.prompt->message(msg::volumeDeleted(int(done.keys.size()), volume, lines));
    if (Recordset* rs = m_data1.recordset()) {
        BusyScope busy(m_state);
        try {
            rs->dropRecords(done.keys);
        } catch (const EngineError&) {
        }
        recount();
    }
    m_edit.setGridRepaint(true);
    backToFirstRecord();
    m_frame.EnableMenus();
}

void EditCommands::runLists(const QString& listWord)
{
    const EditorWindows::ListOutcome outcome = m_windows.runListEditor(listWord);
    // Any save counts, even one whose result word a later Undo emptied.
    if (!outcome.saved && outcome.resultWord != QLatin1String("Refresh"))
        return;
    const bool categories = listWord == QLatin1String("Categories");
    try {
        if (!m_data1.database())
            return;
        // Loads into a local list first, so an engine error leaves the in-memory copy whole. An
        // empty list is kept as one empty entry, so the copy always has at least one item.
        QStringList items = ListStore(m_data1.database(), listWord).load();
        if (items.isEmpty())
            items << QString();
        (categories ? m_state.categories : m_state.media) = items;
    } catch (const EngineError&) {
        return; // the copy stays as it was
    }
    m_edit.typeListReloaded(listWord);
}

} // namespace rs
