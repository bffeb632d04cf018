// Adding, editing and deleting titles and volumes and keeping both lists through the real main
// window's menus and side bar, offscreen; the stock sqlite3 tool checks the file after each step.
#include "AppFixture.h"
#include "CatalogueFixture.h"
#include "EditTestSupport.h"
#include "browse/BrowseGridModel.h"
#include "browse/ui/BrowsePanel.h"
#include "browse/ui/SortSearchBar.h"
#include "catalogue/ui/frmLists.h"
#include "catalogue/ui/frmRSData.h"
#include "engine/Schema.h"

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

using namespace rs;
using namespace rs::test;

namespace {

// Ordering by RecID puts a newly added title in the last line, whatever its place in the title
// order of the browse grid.
const QString kTitles = QStringLiteral("SELECT [Video Title], [Category Type], [Media Type], [Volume #], [Location] "
                                       "FROM Recordings ORDER BY RecID");

// Starts the program with its main window shown and a four-title catalogue open before each test.
// Dialogs and message boxes are answered by the fakes, so a test queues its dialog script first
// and then triggers the menu or side bar entry that opens the dialog.
class EditWindowFlows : public AppTest {
protected:
    void SetUp() override
    {
        // The working directory belongs to the whole process, so it is kept here and put back in
        // TearDown; otherwise a change made during one test would carry into the next.
        m_cwd = QDir::currentPath();
        createCatalogueFile(program.file(QStringLiteral("RSstruc.rsd")));
        ASSERT_TRUE(start());
        win().show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&win()));
        path = catalogue(QStringLiteral("movies.mdb"), 4); // A Title 0 .. D Title 3; volumes 1, 1, 1, 2
        fakes.files.answer(path);
        win().menus().mnuFileOpen->trigger();
        // Messages from starting and opening the file are dropped, so a test sees just those its
        // own steps cause.
        fakes.prompt.messages.clear();
    }
    void TearDown() override { QDir::setCurrent(m_cwd); }

    BrowsePanel& panel() { return *win().browse(); }
    // The user's part in the title editor: values typed and picked, then the buttons in order.
    void inEditor(std::function<void(frmRSData&)> act)
    {
        // The script runs later, when the dialog opens, so act is captured by value. The cast to a
        // reference throws if another kind of dialog appears, and the editor's own result is
        // handed back as the answer of the dialog.
        fakes.dialogs.script([act](QDialog& d) {
            auto& editor = dynamic_cast<frmRSData&>(d);
            act(editor);
            return editor.result();
        });
    }
    // Fills the editor as a user would. An empty category or media leaves the present choice
    // alone, and so does a disabled combo box. For volume and location a null string means "don't
    // touch", while an empty but non-null string would clear the box.
    static void fill(frmRSData& e, const QString& title, const QString& category, const QString& media,
                     const QString& volume, const QString& location)
    {
        e.txtDetail(VideoTitle)->setText(title);
        for (auto [combo, text] : {std::pair{e.cboCategory(), category}, std::pair{e.cboMedia(), media}}) {
            if (text.isEmpty() || !combo->isEnabled())
                continue;
            combo->setCurrentIndex(combo->findText(text));
            // Qt sends activated only for a choice made by the user, not for setCurrentIndex, so
            // it is emitted by hand to run the handlers tied to a real pick.
            emit combo->activated(combo->currentIndex());
        }
        if (!volume.isNull())
            e.txtDetail(VolumeNo)->setText(volume);
        if (!location.isNull())
            e.txtDetail(Location)->setText(location);
    }
    // Reads the title from the detail fields, while gridTitle reads it from the grid's model at
    // the current row. Checking both shows that the two halves of the panel stand on the same
    // record.
    QString currentTitle() { return panel().detailText(0); }
    QString gridTitle() { return panel().model()->cellText(panel().gridCurrentRow(), 0); }

    QString path;

private:
    QString m_cwd;
};

// One long flow in which each step starts from the state the last one left: 4 titles, 5 after
// Brazil, 8 after volume V7, 7 after deleting one title and 5 after deleting the rest of V7. A
// step moved or removed changes the counts and the current title that later steps rely on.
TEST_F(EditWindowFlows, AddEditAndDeleteTitlesAndAVolume)
{
    // Add a title.
    inEditor([](frmRSData& e) {
        EXPECT_EQ(e.windowTitle(), QStringLiteral("Reel Shelf - Add New Video Title"));
        fill(e, QStringLiteral("Brazil"), QStringLiteral("Comedy"), QStringLiteral("VHS"), QStringLiteral("9"),
             QStringLiteral("Attic"));
        e.cmdData_Click(0);
    });
    win().menus().mnuRecsNewTitle->trigger();
    EXPECT_EQ(fakes.dialogs.shown.last(), QStringLiteral("frmRSData"));
    EXPECT_EQ(fakes.prompt.messages.last().text,
              QStringLiteral("Your new Title has been saved...\r\n\r\nReturning to the main form."));
    EXPECT_EQ(cliRows(path, kTitles).last(), QStringLiteral("Brazil|Comedy|VHS|9|Attic"));
    EXPECT_EQ(panel().recordCountLabel(), QStringLiteral("Records in file: 5"));
    EXPECT_EQ(currentTitle(), QStringLiteral("Brazil"));
    EXPECT_EQ(gridTitle(), QStringLiteral("Brazil"));
    // Titles count from grid row 1, so the third title in sort order is on row 3.
    EXPECT_EQ(panel().gridCurrentRow(), 3); // A Title 0, B Title 1, Brazil
    EXPECT_TRUE(win().menus().mnuRecsDelVol->isEnabled());

    // Add a volume of three titles from the side bar.
    inEditor([](frmRSData& e) {
        e.txtNewVol()->setText(QStringLiteral("V7"));
        e.cmdNewVol_Click(0);
        // The volume is passed as null because cmdNewVol_Click has already taken V7 from the new
        // volume box.
        fill(e, QStringLiteral("Zulu"), QStringLiteral("Drama"), QStringLiteral("DVD"), QString(),
             QStringLiteral("Hall"));
        e.cmdData_Click(0);
        for (const char* t : {"Alien", "Metropolis"}) {
            // Media and location are left alone here, yet the check below expects DVD and Hall for
            // both titles: the editor has to carry them over from Zulu within the same volume.
            fill(e, QString::fromUtf8(t), QStringLiteral("Horror"), QString(), QString(), QString());
            e.cmdData_Click(0);
        }
        e.cmdData_Click(3);
    });
    win().ListBar1_ItemClick(QStringLiteral("1"), 2);
    // RecID order gives the titles as they were entered, Zulu first, not as the grid sorts them.
    EXPECT_EQ(cliRows(path, QStringLiteral("SELECT [Video Title], [Media Type], [Location] FROM Recordings WHERE "
                                           "[Volume #] = 'V7' ORDER BY RecID")),
              (QStringList{QStringLiteral("Zulu|DVD|Hall"), QStringLiteral("Alien|DVD|Hall"),
                           QStringLiteral("Metropolis|DVD|Hall")}));
    EXPECT_EQ(panel().recordCountLabel(), QStringLiteral("Records in file: 8"));
    EXPECT_EQ(currentTitle(), QStringLiteral("Metropolis"));

    // Edit one of them.
    inEditor([](frmRSData& e) {
        EXPECT_EQ(e.windowTitle(), QStringLiteral("Reel Shelf - Edit Existing Video Title"));
        EXPECT_EQ(e.txtDetail(VideoTitle)->text(), QStringLiteral("Metropolis"));
        e.txtDetail(VideoTitle)->setText(QStringLiteral("Metropolis (1927)"));
        e.cmdData_Click(0);
        e.cmdData_Click(3);
    });
    // The editor opens on the current title, which is Metropolis because adding the volume left
    // its last title current.
    win().menus().mnuRecsEditTitle->trigger();
    EXPECT_EQ(fakes.prompt.messages.last().title, QStringLiteral("Data saved"));
    EXPECT_EQ(cliRows(path,
                      QStringLiteral("SELECT [Video Title] FROM Recordings WHERE [Volume #] = 'V7' ORDER BY RecID")),
              (QStringList{QStringLiteral("Zulu"), QStringLiteral("Alien"), QStringLiteral("Metropolis (1927)")}));
    EXPECT_EQ(gridTitle(), QStringLiteral("Metropolis (1927)"));

    // Delete one title.
    fakes.prompt.messages.clear();
    win().menus().mnuRecsDelTitle->trigger();
    // The question is read with first(), as further messages may follow it. The count of 7 below
    // shows that the deletion went ahead after the answer.
    EXPECT_EQ(fakes.prompt.messages.first().text,
              QStringLiteral(
                  "The current title - 'Metropolis (1927)' - on Volume V7 will be PERMANENTLY deleted.\r\n\r\n"
                  "Are you SURE you want to remove this record from the file?"));
    EXPECT_EQ(cliRows(path, QStringLiteral("SELECT count(*) FROM Recordings")), QStringList{QStringLiteral("7")});
    EXPECT_EQ(panel().recordCountLabel(), QStringLiteral("Records in file: 7"));
    // After a single deletion the grid goes back to its first title, not to a neighbour of the
    // deleted one.
    EXPECT_EQ(panel().gridCurrentRow(), 1);
    EXPECT_EQ(currentTitle(), QStringLiteral("A Title 0"));

    // Delete the volume of the title Alien.
    panel().setGridCurrentRow(2); // Alien
    ASSERT_EQ(currentTitle(), QStringLiteral("Alien"));
    fakes.prompt.messages.clear();
    win().menus().mnuRecsDelVol->trigger();
    // Exactly two messages are expected, the question and then the report. This must be an ASSERT,
    // since the next check reads index 1.
    ASSERT_EQ(fakes.prompt.messages.size(), 2);
    // The report names the titles in title order, Alien before Zulu, although Zulu was entered
    // first.
    EXPECT_EQ(fakes.prompt.messages[1].text,
              QStringLiteral("2 title(s) belonging to Volume V7 were deleted:\r\n\u00b7 Alien\r\n\u00b7 Zulu\r\n"));
    EXPECT_EQ(cliRows(path, kTitles),
              (QStringList{QStringLiteral("A Title 0|Drama|DVD|1|Shelf"), QStringLiteral("B Title 1|Drama|DVD|1|Shelf"),
                           QStringLiteral("C Title 2|Drama|DVD|1|Shelf"), QStringLiteral("D Title 3|Drama|DVD|2|Shelf"),
                           QStringLiteral("Brazil|Comedy|VHS|9|Attic")}));
    EXPECT_EQ(panel().recordCountLabel(), QStringLiteral("Records in file: 5"));
    // Five titles and one further row, as titles start at row 1.
    EXPECT_EQ(panel().gridRows(), 6);
}

// Changes each list through its dialog and checks that the file, the program's state and, for
// categories, the search pick list agree afterwards.
TEST_F(EditWindowFlows, BothListsAreEditedAndTheSearchPickListFollows)
{
    auto* field = win().sortSearch()->cboSrch(0);
    // With Category Type as the search field, the pick list checked further down offers
    // categories, so it has to follow the edited list.
    field->setCurrentIndex(field->findText(QStringLiteral("Category Type")));
    fakes.dialogs.script([](QDialog& d) {
        auto& lists = dynamic_cast<frmLists&>(d);
        EXPECT_EQ(lists.windowTitle(), QStringLiteral("Edit Saved Categories List"));
        for (int i = 0; i < lists.lstItems()->count(); ++i) {
            QListWidgetItem* item = lists.lstItems()->item(i);
            // Western is used by no title and can go. Drama is the category of the catalogue's
            // four titles, so its removal has to be refused.
            if (item->text() == QLatin1String("Western") || item->text() == QLatin1String("Drama"))
                item->setCheckState(Qt::Unchecked);
        }
        lists.txtNewItem()->setText(QStringLiteral("Film Noir"));
        lists.cmdList_Click(0);
        lists.cmdList_Click(1);
        lists.cmdList_Click(3);
        return lists.result();
    });
    win().menus().mnuEditListCat->trigger();
    EXPECT_EQ(fakes.prompt.messages.last().text,
              QStringLiteral("The category type named 'Drama' is currently IN USE by an active Title and cannot be "
                             "deleted at this time."));
    // Order by rowid is the order of storage, which puts the added item last. The state is
    // compared with this whole list, so its order counts too.
    const QStringList stored = cliRows(path, QStringLiteral("SELECT Item FROM Categories ORDER BY rowid"));
    EXPECT_FALSE(stored.contains(QStringLiteral("Western")));
    EXPECT_TRUE(stored.contains(QStringLiteral("Drama")));
    EXPECT_EQ(stored.last(), QStringLiteral("Film Noir"));
    EXPECT_EQ(win().state().categories, stored);
    auto* pick = win().sortSearch()->cboSrch(2);
    // findText returns -1 for a missing text, so 0 or more means present and below 0 means absent.
    EXPECT_GE(pick->findText(QStringLiteral("Film Noir")), 0);
    EXPECT_LT(pick->findText(QStringLiteral("Western")), 0);

    fakes.dialogs.script([](QDialog& d) {
        auto& lists = dynamic_cast<frmLists&>(d);
        EXPECT_EQ(lists.windowTitle(), QStringLiteral("Edit Saved Media List"));
        lists.txtNewItem()->setText(QStringLiteral("Betamax"));
        // Button 1 is not pressed this time, so the new item is still unsaved when button 3 is
        // pressed.
        lists.cmdList_Click(0);
        lists.cmdList_Click(3); // asks; Yes saves
        return lists.result();
    });
    win().ListBar1_ItemClick(QStringLiteral("2"), 2);
    EXPECT_EQ(cliRows(path, QStringLiteral("SELECT Item FROM Media ORDER BY rowid")).last(), QStringLiteral("Betamax"));
    EXPECT_EQ(win().state().media.last(), QStringLiteral("Betamax"));
}

// Adds and deletes a title while the browse set is narrowed to one letter, where the label counts
// the titles shown and not those in the file.
TEST_F(EditWindowFlows, InATitleLetterViewTheCountLabelStaysRecordsDisplayed)
{
    auto* letters = win().sortSearch()->cboViewRecs();
    letters->setCurrentIndex(letters->findText(QStringLiteral("A")));
    // The signal is emitted directly to stand for the user's pick. Of the four titles only A Title
    // 0 begins with A, hence the count of 1.
    emit win().sortSearch()->viewPicked(letters->currentIndex());
    ASSERT_EQ(panel().recordCountLabel(), QStringLiteral("Records displayed: 1"));
    inEditor([](frmRSData& e) {
        // Amadeus begins with A, so it joins the view and raises the count to 2. It also becomes
        // current, so the deletion below removes it and the count returns to 1.
        fill(e, QStringLiteral("Amadeus"), QStringLiteral("Drama"), QStringLiteral("DVD"), QStringLiteral("5"),
             QString());
        e.cmdData_Click(0);
    });
    win().menus().mnuRecsNewTitle->trigger();
    EXPECT_EQ(panel().recordCountLabel(), QStringLiteral("Records displayed: 2"));
    EXPECT_EQ(currentTitle(), QStringLiteral("Amadeus"));
    win().menus().mnuRecsDelTitle->trigger();
    EXPECT_EQ(panel().recordCountLabel(), QStringLiteral("Records displayed: 1"));
}

} // namespace
