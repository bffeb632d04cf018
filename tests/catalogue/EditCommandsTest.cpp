// The main window's part of the edit commands, over a real catalogue, with the windows and the
// browse view stood in for.
#include "EditTestSupport.h"
#include "Fakes.h"
#include "RecordingHost.h"
#include "catalogue/ListStore.h"
#include "catalogue/TitleStore.h"
#include "commands/EditCommands.h"
#include "common/ProcessState.h"

#include <QFile>
#include <gtest/gtest.h>
#include <sqlite3.h>

using namespace rs;
using namespace rs::test;

namespace {

// Stores what the user would have saved in the editor, through the same store.
class FakeWindows final : public EditorWindows {
public:
    // Each test sets the callback it needs before it issues the command. Calling an empty
    // std::function throws std::bad_function_call instead of returning an outcome.
    std::function<TitleOutcome(const QString&, TitleBuffer&)> title;
    std::function<ListOutcome(const QString&)> lists;
    TitleOutcome runTitleEditor(const QString& mode, TitleBuffer& buffer) override { return title(mode, buffer); }
    ListOutcome runListEditor(const QString& word) override { return lists(word); }
};

// The main window's detail panel and grid as the edit commands see them.
class FakeEditView final : public EditViewHost {
public:
    // The source is held by reference and must outlive this object, which the fixture ensures by
    // declaring cat before view.
    explicit FakeEditView(DataSource& data) : m_data(data) {}
    QString detailText(int index) override
    {
        // A filled list wins over the recordset, so a test can keep a record on the panel after it
        // has left the file. An index past the end gives an empty text.
        if (!details.isEmpty())
            return details.value(index);
        Recordset* rs = m_data.recordset();
        // A negative position means there is no current record; the text is then empty instead of
        // coming from a row that does not exist.
        return rs && rs->absolutePosition() >= 0 ? rs->field(index).toString() : QString();
    }
    void reloadGridRows(int count) override { gridRecords = count; }
    void showGridRow(int row) override { shownRow = row; }
    // Keeps the whole sequence and not just the last state, so a test can check that repainting
    // went off once and came back on.
    void setGridRepaint(bool on) override { repaintChanges << on; }
    void typeListReloaded(const QString& word) override { reloaded << word; }

    QStringList details; // what the panel still shows; empty: the current record's fields
    // No real count is negative, so -1 still standing means the grid was never reloaded.
    int gridRecords = -1;
    // Grid rows count from 1 here, so 0 means no command has selected a row.
    int shownRow = 0;
    QList<bool> repaintChanges;
    QStringList reloaded;

private:
    DataSource& m_data;
};

// The count label, status bar and menus of the main window.
struct ViewRecorder {
    // The status text starts non-empty, so a test can tell a command that cleared it from one that
    // never touched it.
    explicit ViewRecorder(ProcessState& state) : host(state) { host.statusText = QStringLiteral("x"); }
    RecordingHost host;
    QString label() const { return host.recordLabel; }
    int menus() const { return int(host.calls.count(QStringLiteral("EnableMenus"))); }
};

// Runs the real EditCommands on a real catalogue file in a temporary folder; only the editors, the
// prompts and the main window are replaced. The default rows are six titles, of which Vertigo
// (RecID 1) and Casablanca (RecID 4) share volume 7.
class EditCommandsTest : public ::testing::Test {
protected:
    // The source may be the name of a stored query, as in the default, or a full SELECT text, as
    // LetterViewCommands passes.
    explicit EditCommandsTest(const QString& source = QStringLiteral("TitleSort"))
        : cat(dir, editRows(), source), view(*cat.data1), recorder(state),
          commands(state, fakes.services(), *cat.data1, windows, recorder.host, recorder.host, view)
    {
        // The commands work from this shared state as well as from the recordset, so path, count
        // and applied view are set to agree with the opened catalogue before a test starts.
        state.currentFile = cat.path;
        state.recordCount = cat.rs().recordCount();
        recorder.host.showView(BrowseView::allTitles(state.recordCount));
    }
    // Selects by RecID and not by row, because a title's row changes with its name while its key
    // stays the same.
    void goTo(qint64 recId) { cat.rs().findFirst(QStringLiteral("RecID = %1").arg(recId)); }
    QString currentTitle() { return cat.rs().field(0).toString(); }

    // Members are built in this order and destroyed in reverse. The folder must exist before the
    // catalogue in it, and commands comes last because it is constructed from the members above
    // it.
    TempFolder dir;
    OpenCatalogue cat;
    ProcessState state;
    FakeServices fakes;
    FakeWindows windows;
    FakeEditView view;
    ViewRecorder recorder;
    EditCommands commands;
};

TitleRecord titled(const QString& title, const QString& volume)
{
    // Fills the four fields that the editor requires and leaves RecID unset; the key comes back
    // from TitleStore::add.
    TitleRecord r;
    r[VideoTitle] = title;
    r[CategoryType] = QStringLiteral("Drama");
    r[MediaType] = QStringLiteral("DVD");
    r[VolumeNo] = volume;
    return r;
}

TEST_F(EditCommandsTest, EditedTitleIsReselectedInItsNewPlace)
{
    goTo(2); // Alien
    // Plays the user: by now the command must have loaded the current record into the buffer and
    // must not be marked busy. The change is stored before the outcome returns, as the command
    // only learns the word and the keys.
    windows.title = [&](const QString& mode, TitleBuffer& buffer) {
        EXPECT_EQ(mode, QStringLiteral("EditTitle"));
        EXPECT_EQ(buffer.current[VideoTitle], QStringLiteral("Alien"));
        EXPECT_EQ(buffer.current[RecID], QStringLiteral("2"));
        EXPECT_FALSE(state.busy);
        buffer.current[VideoTitle] = QStringLiteral("Wings");
        TitleStore(cat.db()).change(2, buffer.current);
        return EditorWindows::TitleOutcome{QStringLiteral("REFRESH"), {2}};
    };
    // Alien stood in row 1; as Wings it sorts between Vertigo and Zardoz. Row 5 can therefore only
    // come from finding RecID 2 again after the reload, not from keeping the old row.
    commands.EditTitle();
    // TitleSort: Brazil, Casablanca, Home movies, Vertigo, Wings, Zardoz.
    EXPECT_EQ(view.shownRow, 5);
    EXPECT_EQ(state.currentGridRow, 5);
    EXPECT_EQ(currentTitle(), QStringLiteral("Wings"));
    EXPECT_EQ(recorder.label(), QStringLiteral("Records in file: 6"));
    EXPECT_EQ(view.gridRecords, 6);
    // The fixture put "x" here, so an empty text proves that the command cleared it.
    EXPECT_EQ(recorder.host.statusText, QString());
    EXPECT_EQ(recorder.menus(), 1);
    EXPECT_FALSE(state.busy);
    EXPECT_EQ(commands.lastSavedRecId(), 2);
}

TEST_F(EditCommandsTest, AddedVolumeTitlesAreCountedAndTheLastIsSelected)
{
    windows.title = [&](const QString& mode, TitleBuffer&) {
        EXPECT_EQ(mode, QStringLiteral("AddVolume"));
        TitleStore store(cat.db());
        // Keys are collected in the order of saving, which differs from the sort order: Akira is
        // saved second but sorts first.
        std::vector<qint64> keys;
        for (const char* t : {"Dune", "Akira", "Metropolis"})
            keys.push_back(store.add(titled(QString::fromUtf8(t), QStringLiteral("20"))));
        return EditorWindows::TitleOutcome{QStringLiteral("REFRESH"), keys};
    };
    commands.AddVolume();
    // Six titles plus the three added make nine.
    EXPECT_EQ(recorder.label(), QStringLiteral("Records in file: 9"));
    EXPECT_EQ(state.recordCount, 9);
    // Metropolis was saved last but is not last in the view, since Vertigo and Zardoz follow it.
    // The selection therefore goes by the last key in the list, not by position.
    EXPECT_EQ(currentTitle(), QStringLiteral("Metropolis"));
    EXPECT_EQ(view.shownRow, 7); // Akira, Alien, Brazil, Casablanca, Dune, Home movies, Metropolis
    // Read by path and not through the open recordset, so the titles must have reached the file.
    // RecID order gives back the order of saving.
    EXPECT_EQ(cliRows(cat.path, QStringLiteral("SELECT [Video Title] FROM Recordings WHERE [Volume #] = '20' "
                                               "ORDER BY RecID")),
              (QStringList{QStringLiteral("Dune"), QStringLiteral("Akira"), QStringLiteral("Metropolis")}));
}

TEST_F(EditCommandsTest, CancelledOrUnsavedEditorLeavesTheView)
{
    goTo(4);
    windows.title = [&](const QString&, TitleBuffer&) {
        // The word is CANCEL and the key list is empty, so there is nothing to reload or to
        // select.
        return EditorWindows::TitleOutcome{QStringLiteral("CANCEL"), {}};
    };
    commands.AddVolume();
    // Still the starting value: no row was selected, and Casablanca stays current. The menus are
    // refreshed all the same.
    EXPECT_EQ(view.shownRow, 0);
    EXPECT_EQ(recorder.menus(), 1);
    EXPECT_EQ(currentTitle(), QStringLiteral("Casablanca"));
}

TEST_F(EditCommandsTest, DeleteTitleAsksWithTheDetailTextsAndGoesBackToTheFirstRecord)
{
    goTo(4); // Casablanca, volume 7
    // Queues one No for the next question; the later questions in this test are answered Yes.
    fakes.prompt.answer(MsgAnswer::No);
    commands.DeleteTitle();
    ASSERT_EQ(fakes.prompt.messages.size(), 1);
    EXPECT_EQ(fakes.prompt.messages[0].text,
              QStringLiteral("The current title - 'Casablanca' - on Volume 7 will be PERMANENTLY deleted.\r\n\r\n"
                             "Are you SURE you want to remove this record from the file?"));
    EXPECT_EQ(cliRows(cat.path, QStringLiteral("SELECT count(*) FROM Recordings")), QStringList{QStringLiteral("6")});

    // Cleared so that the size below counts only the second attempt.
    fakes.prompt.messages.clear();
    commands.DeleteTitle(); // Yes
    EXPECT_EQ(fakes.prompt.messages.size(), 1);
    EXPECT_EQ(cliRows(cat.path, QStringLiteral("SELECT RecID FROM Recordings ORDER BY RecID")),
              (QStringList{QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("5"),
                           QStringLiteral("6")}));
    EXPECT_EQ(recorder.label(), QStringLiteral("Records in file: 5"));
    // After a deletion the view returns to row 1, not to the neighbour of the removed title, which
    // would have been Home movies.
    EXPECT_EQ(view.shownRow, 1);
    EXPECT_EQ(currentTitle(), QStringLiteral("Alien"));
    // One refresh over both attempts together, the declined one included.
    EXPECT_EQ(recorder.menus(), 1);
}

TEST_F(EditCommandsTest, DeleteTitleThatFailsReportsTheEngineError)
{
    goTo(4);
    // The panel texts must be copied before the row is removed, because detailText() would
    // otherwise read them from the recordset. The question can then still name the title although
    // its row is gone.
    for (int i = 0; i < 8; ++i)
        view.details << cat.rs().field(i).toString();
    TitleStore(cat.db()).remove(4); // gone behind the view's back
    commands.DeleteTitle();
    // First the confirmation, then the failure; the beep belongs to this pair as well.
    ASSERT_EQ(fakes.prompt.messages.size(), 2);
    EXPECT_EQ(fakes.prompt.messages[1].title, QStringLiteral("Record deletion failed!"));
    EXPECT_EQ(fakes.prompt.messages[1].text,
              QStringLiteral("Unable to delete record ... please investigate error and try again.\r\n\r\n"
                             "Error #3021 - No current record."));
    EXPECT_EQ(fakes.prompt.beeps, 1);
}

TEST_F(EditCommandsTest, DeleteVolumeRemovesEveryTitleOfItAndReportsThem)
{
    cat.rs().moveLast(); // Zardoz, volume O'B1
    goTo(1);             // Vertigo, volume 7
    commands.DeleteVolume();
    ASSERT_EQ(fakes.prompt.messages.size(), 2);
    // The first 25 characters end just after "(# 7) ", enough to show that the volume number came
    // from the current record.
    EXPECT_EQ(fakes.prompt.messages[0].text.left(25), QStringLiteral("The current Volume (# 7) "));
    EXPECT_EQ(fakes.prompt.messages[1].title, QStringLiteral("Procedure complete!"));
    // The report lists the titles by name: Casablanca comes first although Vertigo has the lower
    // RecID and was the current record.
    EXPECT_EQ(fakes.prompt.messages[1].text,
              QStringLiteral(
                  "2 title(s) belonging to Volume 7 were deleted:\r\n\u00b7 Casablanca\r\n\u00b7 Vertigo\r\n"));
    EXPECT_EQ(cliRows(cat.path, QStringLiteral("SELECT [Video Title] FROM TitleSort")),
              (QStringList{QStringLiteral("Alien"), QStringLiteral("Brazil"), QStringLiteral("Home movies"),
                           QStringLiteral("Zardoz")}));
    EXPECT_EQ(recorder.label(), QStringLiteral("Records in file: 4"));
    // Exactly one off and one on, in that order, so the grid is not left without repainting.
    EXPECT_EQ(view.repaintChanges, (QList<bool>{false, true}));
    EXPECT_EQ(view.shownRow, 1);
    EXPECT_EQ(currentTitle(), QStringLiteral("Alien"));

    // The apostrophe in O'B1 would end a quoted SQL text early if it were pasted in as it is, so
    // this volume checks that the value reaches the query intact.
    goTo(6); // the apostrophe volume
    fakes.prompt.messages.clear();
    commands.DeleteVolume();
    EXPECT_EQ(fakes.prompt.messages[1].text,
              QStringLiteral("1 title(s) belonging to Volume O'B1 were deleted:\r\n\u00b7 Zardoz\r\n"));
    EXPECT_EQ(cliRows(cat.path, QStringLiteral("SELECT count(*) FROM Recordings")), QStringList{QStringLiteral("3")});
}

TEST_F(EditCommandsTest, EmptyVolumeNumberDeletesNothing)
{
    goTo(5); // Home movies: no volume
    commands.DeleteVolume();
    // The confirmation is asked even without a volume number; the second message then reports that
    // nothing was found, with the number left blank in its text.
    ASSERT_EQ(fakes.prompt.messages.size(), 2);
    EXPECT_EQ(fakes.prompt.messages[1].title, QStringLiteral("Unable to complete action"));
    EXPECT_EQ(fakes.prompt.messages[1].text,
              QStringLiteral("Error locating titles for Volume ...  aborting procedure."));
    EXPECT_EQ(cliRows(cat.path, QStringLiteral("SELECT count(*) FROM Recordings")), QStringList{QStringLiteral("6")});
    // The view returns to the first record here too, although no title was removed.
    EXPECT_EQ(view.shownRow, 1);
    EXPECT_EQ(currentTitle(), QStringLiteral("Alien"));
}

TEST_F(EditCommandsTest, VolumeDeletionFailingHalfWayIsRolledBackAndSaysSo)
{
    sqlite3* plain = nullptr;
    sqlite3_open(QFile::encodeName(cat.path).constData(), &plain);
    // The trigger refuses one of the two titles of volume 7. ABORT undoes only the statement that
    // failed, so a title removed by an earlier statement comes back only if the whole transaction
    // is rolled back.
    sqlite3_exec(plain,
                 "CREATE TRIGGER keep_four BEFORE DELETE ON Recordings WHEN old.RecID = 4 "
                 "BEGIN SELECT RAISE(ABORT, 'refused'); END",
                 nullptr, nullptr, nullptr);
    // Closed before the command runs, so this second connection cannot hold a lock on the file.
    sqlite3_close(plain);
    goTo(1);
    commands.DeleteVolume();
    ASSERT_EQ(fakes.prompt.messages.size(), 2);
    const Message& m = fakes.prompt.messages[1];
    EXPECT_EQ(m.title, QStringLiteral("Record deletion failed!"));
    // Only the beginning and the end are compared; the error number and text between them come
    // from the engine.
    EXPECT_TRUE(m.text.startsWith(QStringLiteral("Unable to delete record ... please investigate error and try "
                                                 "again.\r\n\r\nError #")));
    EXPECT_TRUE(m.text.endsWith(QStringLiteral("\r\n\r\nNo title of Volume 7 was deleted."))) << m.text.toStdString();
    // Both titles must still be there, RecID 1 as well as the protected RecID 4.
    EXPECT_EQ(cliRows(cat.path, QStringLiteral("SELECT RecID FROM Recordings WHERE [Volume #] = '7'")),
              (QStringList{QStringLiteral("1"), QStringLiteral("4")}));
    // Repainting must come back on after a failure too.
    EXPECT_EQ(view.repaintChanges, (QList<bool>{false, true}));
}

TEST_F(EditCommandsTest, ListCopyIsReloadedAfterAnySave)
{
    // Saved, then undone: the result word is empty, but the stored list changed.
    windows.lists = [&](const QString& word) {
        QList<ListEntry> entries{{QStringLiteral("Action"), true}};
        ListStore store(cat.db(), word);
        for (const QString& item : store.load())
            entries.append({item, item != QLatin1String("Western")});
        store.save(entries);
        // The empty word alone would look like a cancelled editor; the true beside it reports that
        // something was stored, and that is what must trigger the reload.
        return EditorWindows::ListOutcome{QString(), true};
    };
    commands.EditCategories();
    EXPECT_EQ(view.reloaded, QStringList{QStringLiteral("Categories")});
    EXPECT_FALSE(state.categories.contains(QStringLiteral("Western")));
    // The copy must match the stored list in content and in order, with rowid giving the stored
    // order.
    EXPECT_EQ(state.categories, cliRows(cat.path, QStringLiteral("SELECT Item FROM Categories ORDER BY rowid")));

    // Nothing saved: the copy stays.
    state.media = QStringList{QStringLiteral("untouched")};
    // A default outcome reports no save, so the marker text set above must survive the command.
    windows.lists = [](const QString&) { return EditorWindows::ListOutcome{}; };
    commands.EditMediaTypes();
    EXPECT_EQ(state.media, QStringList{QStringLiteral("untouched")});

    // An emptied list leaves one empty text.
    windows.lists = [&](const QString& word) {
        ListStore store(cat.db(), word);
        QList<ListEntry> entries;
        for (const QString& item : store.load())
            entries.append({item, false});
        store.save(entries); // the three in use stay
        return EditorWindows::ListOutcome{QStringLiteral("Refresh"), true};
    };
    commands.EditMediaTypes();
    // The marker is gone, which shows that the copy was read again from the store.
    EXPECT_EQ(state.media, (QStringList{QStringLiteral("DVD"), QStringLiteral("VHS"), QStringLiteral("MiniDV")}));
}

// Same catalogue seen through a filter: of the six titles only Alien, Brazil and Casablanca begin
// with A to C.
class LetterViewCommands : public EditCommandsTest {
protected:
    LetterViewCommands()
        : EditCommandsTest(QStringLiteral("Select * From Recordings Where [Video Title] Like '[A-C]*' ORDER BY "
                                          "[Video Title];"))
    {
        // Replaces the all-titles view that the base constructor applied. The 3 is the number of
        // titles matching the filter.
        recorder.host.showView(BrowseView::titleLetter(1, 3));
    }
};

TEST_F(LetterViewCommands, CountLabelKeepsRecordsDisplayedWithTheViewsCount)
{
    windows.title = [&](const QString&, TitleBuffer&) {
        const qint64 id = TitleStore(cat.db()).add(titled(QStringLiteral("Annie Hall"), QStringLiteral("3")));
        return EditorWindows::TitleOutcome{QStringLiteral("REFRESH"), {id}};
    };
    commands.AddTitle();
    EXPECT_EQ(recorder.label(), QStringLiteral("Records displayed: 4"));
    // Annie Hall sorts directly after Alien, so it takes row 2, and the filtered count goes from 3
    // to 4.
    EXPECT_EQ(view.shownRow, 2);

    // Edited out of the view: not found, so the first record.
    goTo(2);
    windows.title = [&](const QString&, TitleBuffer& buffer) {
        buffer.current[VideoTitle] = QStringLiteral("Xanadu");
        TitleStore(cat.db()).change(2, buffer.current);
        return EditorWindows::TitleOutcome{QStringLiteral("REFRESH"), {2}};
    };
    commands.EditTitle();
    // Xanadu no longer matches the filter, which leaves Annie Hall, Brazil and Casablanca.
    EXPECT_EQ(recorder.label(), QStringLiteral("Records displayed: 3"));
    EXPECT_EQ(view.shownRow, 1);
    EXPECT_EQ(currentTitle(), QStringLiteral("Annie Hall"));

    goTo(3);
    commands.DeleteTitle();
    EXPECT_EQ(recorder.label(), QStringLiteral("Records displayed: 2"));
    goTo(4);
    // Casablanca's volume 7 also holds Vertigo, which is outside this view. Two titles leave the
    // file but the label drops by only one, from 2 to 1.
    commands.DeleteVolume();
    EXPECT_EQ(recorder.label(), QStringLiteral("Records displayed: 1"));
    // Annie Hall got key 7 as the first title added after the six. Removing it empties the view
    // while other titles remain in the file.
    goTo(7);
    commands.DeleteTitle();
    EXPECT_EQ(recorder.label(), QStringLiteral("Records displayed: (none)"));
    EXPECT_EQ(state.recordCount, 0);
}

} // namespace
