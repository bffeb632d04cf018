// The title editor window, offscreen, storing into a real catalogue.
#include "EditTestSupport.h"
#include "EngineTestSupport.h"
#include "Fakes.h"
#include "catalogue/CatalogueMessages.h"
#include "catalogue/TitleStore.h"
#include "catalogue/ui/frmRSData.h"
#include "common/TerminationSignals.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>
#include <unistd.h>

using namespace rs;
using namespace rs::test;

namespace {

// The six seeded titles have RecID 1 to 6, so the condition leaves just what a test has added. An
// empty result therefore means that nothing new was stored. Each row comes back as one string with
// the columns joined by "|".
const QString kRows = QStringLiteral("SELECT [Video Title], [Star(s)], [Category Type], [Media Type], [Volume #], "
                                     "[Location], [Notes] FROM Recordings WHERE RecID > 6 ORDER BY RecID");

// Holds one catalogue on disk, the fakes for prompt and shell, and one editor window at a time.
// Member order matters: dir must exist before cat is built in it, and editor is declared last so
// that it is destroyed first, ahead of the buffer, catalogue and fakes it was given.
class TitleEditor : public ::testing::Test {
protected:
    TitleEditor() : cat(dir, editRows()) {}

    // Builds a real window in the given mode and waits until it is active, because the focus
    // checks in the tests mean nothing for an inactive window. For EditTitle the buffer must be
    // filled first, with loadForEdit. A second call replaces the window, so a reference returned
    // earlier is then dead.
    frmRSData& open(const QString& mode)
    {
        frmRSData::Setup setup;
        setup.mode = mode;
        // Science Fiction is left out on purpose of the edit tests: seeded title 2 has that
        // category and so finds no match in the list.
        setup.categories = {QStringLiteral("Drama"), QStringLiteral("Comedy"), QStringLiteral("Children's")};
        // Given out of alphabetical order, so that a test can tell a sorted list from one shown as
        // it came.
        setup.media = {QStringLiteral("VHS"), QStringLiteral("DVD"), QStringLiteral("Blu-ray")};
        setup.showHelp = [this](int topic) { helpTopics << topic; };
        editor = std::make_unique<frmRSData>(setup, buffer, cat.db(), fakes.services());
        editor->show();
        editor->activateWindow();
        // EXPECT and not ASSERT, because the ASSERT macros return without a value and do not
        // compile in a function that returns a reference.
        EXPECT_TRUE(QTest::qWaitForWindowActive(editor.get()));
        return *editor;
    }
    QWidget* box(int i) { return editor->detailBox(i); }
    // Reads either kind of text box: a QLineEdit if the cast succeeds, otherwise a QPlainTextEdit.
    // The index must name a text box, since the second cast is not checked; the two combo boxes
    // are read through cboCategory and cboMedia.
    QString text(int i)
    {
        if (auto* l = qobject_cast<QLineEdit*>(box(i)))
            return l->text();
        return qobject_cast<QPlainTextEdit*>(box(i))->toPlainText();
    }
    // Sends one key press and release per character, so the window's own key handling sees each of
    // them. setText would go round that handling.
    void type(int i, const QString& t)
    {
        box(i)->setFocus();
        QTest::keyClicks(box(i), t);
    }
    // Chooses an entry as a user would. setCurrentIndex alone does not raise activated, which Qt
    // keeps for user actions, so the signal is emitted by hand.
    void pick(QComboBox* combo, const QString& t)
    {
        combo->setFocus();
        const int index = combo->findText(t);
        // A missing entry ends this helper only; the calling test runs on with the failure
        // recorded.
        ASSERT_GE(index, 0) << t.toStdString();
        combo->setCurrentIndex(index);
        emit combo->activated(index);
    }
    // Fills the required fields with the given title, Drama and DVD. The volume is typed only if
    // one is passed: the default QString is null, which leaves the box untouched.
    void fillTitle(const QString& title, const QString& volume = QString())
    {
        type(VideoTitle, title);
        pick(editor->cboCategory(), QStringLiteral("Drama"));
        pick(editor->cboMedia(), QStringLiteral("DVD"));
        if (!volume.isNull())
            type(VolumeNo, volume);
    }
    QStringList messageTexts() const
    {
        QStringList t;
        for (const Message& m : fakes.prompt.messages)
            t << m.text;
        return t;
    }
    // Copies the record's first TitleFieldCount fields into the buffer by position, so the field
    // order of the record set and the TitleField numbering must agree. It also leaves the browse
    // set standing on that record. Call it before open, which hands the buffer to the editor.
    void loadForEdit(qint64 recId)
    {
        cat.rs().findFirst(QStringLiteral("RecID = %1").arg(recId));
        for (int i = 0; i < TitleFieldCount; ++i)
            buffer.current[size_t(i)] = cat.rs().field(i).toString();
    }

    TempFolder dir;
    OpenCatalogue cat;
    FakeServices fakes;
    TitleBuffer buffer;
    QList<int> helpTopics;
    // Stays valid after the window has closed itself, so a test can still read tag, savedKeys and
    // visibility.
    std::unique_ptr<frmRSData> editor;
};

// Title and volume are typed with blanks around them, "Annie Hall " and " 12 ", and must reach the
// table as "Annie Hall" and "12".
TEST_F(TitleEditor, AddTitleStoresTrimmedValuesAndCloses)
{
    frmRSData& e = open(QStringLiteral("AddTitle"));
    EXPECT_EQ(e.windowTitle(), QStringLiteral("Reel Shelf - Add New Video Title"));
    EXPECT_FALSE(e.vseVolNo()->isVisible());
    // Button 0 saves and button 1 looks the title up. Both are off while the form is empty and
    // come on once a title has been typed.
    EXPECT_FALSE(e.cmdData(0)->isEnabled());
    EXPECT_FALSE(e.cmdData(1)->isEnabled());
    // The media list is alphabetical, the category list in stored order.
    EXPECT_EQ(e.cboMedia()->itemText(0), QStringLiteral("Blu-ray"));
    EXPECT_EQ(e.cboCategory()->itemText(2), QStringLiteral("Children's"));

    fillTitle(QStringLiteral("Annie Hall "), QStringLiteral(" 12 "));
    type(Stars, QStringLiteral("Diane Keaton"));
    type(Notes, QStringLiteral("Oscar's best"));
    EXPECT_TRUE(e.cmdData(0)->isEnabled());
    EXPECT_TRUE(e.cmdData(1)->isEnabled());
    e.cmdData(0)->click();

    ASSERT_EQ(fakes.prompt.messages.size(), 1);
    EXPECT_EQ(fakes.prompt.messages[0].title, QStringLiteral("Data saved"));
    EXPECT_EQ(fakes.prompt.messages[0].text,
              QStringLiteral("Your new Title has been saved...\r\n\r\nReturning to the main form."));
    // The tag property carries the window's outcome: REFRESH after a save, CANCEL when the volume
    // prompt is given up, and empty when it closes with nothing saved.
    EXPECT_EQ(e.property("tag").toString(), QStringLiteral("REFRESH"));
    EXPECT_EQ(e.savedKeys(), std::vector<qint64>{7});
    EXPECT_FALSE(e.isVisible());
    // The empty column between 12 and the notes is Location, which was never filled in. The
    // apostrophe in the notes is stored as typed.
    EXPECT_EQ(cliRows(cat.path, kRows),
              QStringList{QStringLiteral("Annie Hall|Diane Keaton|Drama|DVD|12||Oscar's best")});
}

// Types a, the seven refused characters, an apostrophe and b into each box. Only a'b may remain,
// which also shows that the apostrophe is allowed, and each refused key must bring its own
// message.
TEST_F(TitleEditor, EveryRefusedCharacterIsSwallowedInEveryTextBox)
{
    open(QStringLiteral("AddTitle"));
    const QString refused = QStringLiteral("\"*?#[]!");
    for (int i : {int(VideoTitle), int(Stars), int(VolumeNo), int(Location), int(Notes)}) {
        // Cleared for each box, so that the count and the index k below start from zero again.
        fakes.prompt.messages.clear();
        type(i, QStringLiteral("a") + refused + QStringLiteral("'b"));
        EXPECT_EQ(text(i), QStringLiteral("a'b")) << i;
        // ASSERT, because the loop that follows indexes messages up to this size.
        ASSERT_EQ(fakes.prompt.messages.size(), refused.size());
        for (qsizetype k = 0; k < refused.size(); ++k) {
            EXPECT_EQ(fakes.prompt.messages[k].title, QStringLiteral("Please note..."));
            EXPECT_EQ(fakes.prompt.messages[k].text, msg::refusedCharacter(refused[k])->text);
        }
    }
    // The beeps are not cleared between boxes, so they add up: five boxes times seven refused
    // characters, 35 in all.
    EXPECT_EQ(fakes.prompt.beeps, 5 * 7);
}

// Pasted text does not arrive key by key, so it has to be cleaned and cut by another path than
// typed text. Both paths are checked here.
TEST_F(TitleEditor, PastedRefusedCharactersAndOverlongTextAreTakenOut)
{
    open(QStringLiteral("AddTitle"));
    QApplication::clipboard()->setText(QStringLiteral("Star \"Wars\"! #4"));
    box(VideoTitle)->setFocus();
    QTest::keyClick(box(VideoTitle), Qt::Key_V, Qt::ControlModifier);
    // The two quotes, the exclamation mark and the number sign go, while the blanks and the 4
    // stay.
    EXPECT_EQ(text(VideoTitle), QStringLiteral("Star Wars 4"));
    // Four characters were removed, yet there is one message for the whole paste. It names the
    // double quote, which comes first in the text.
    ASSERT_EQ(fakes.prompt.messages.size(), 1);
    EXPECT_EQ(fakes.prompt.messages[0].text,
              QStringLiteral("The double-quote character cannot be used in the text field."));

    // The same clipboard text goes into a second box and has to be cleaned there as well.
    box(Notes)->setFocus();
    QTest::keyClick(box(Notes), Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(text(Notes), QStringLiteral("Star Wars 4"));

    // 50 characters and one more: the title keeps 50; the stars box keeps 100.
    qobject_cast<QLineEdit*>(box(VideoTitle))->clear();
    type(VideoTitle, QString(51, QLatin1Char('x')));
    // The fifty-first x is dropped and the first 50 stay; the text is not refused as a whole.
    EXPECT_EQ(text(VideoTitle), QString(50, QLatin1Char('x')));
    QApplication::clipboard()->setText(QString(101, QLatin1Char('s')));
    box(Stars)->setFocus();
    QTest::keyClick(box(Stars), Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(text(Stars), QString(100, QLatin1Char('s')));
    // The volume box keeps five characters, so the 6 and the 7 are lost.
    type(VolumeNo, QStringLiteral("1234567"));
    EXPECT_EQ(text(VolumeNo), QStringLiteral("12345"));
}

// The message lists all the missing fields at once, in form order, and the focus goes to the first
// of them.
TEST_F(TitleEditor, MissingRequiredFieldsAreListedAndNothingIsStored)
{
    frmRSData& e = open(QStringLiteral("AddTitle"));
    // Stars is not a required field. Typing in it makes the form count as changed, which turns the
    // save button on; a click on a disabled button would do nothing.
    type(Stars, QStringLiteral("Nobody"));
    e.cmdData(0)->click();
    ASSERT_EQ(fakes.prompt.messages.size(), 1);
    EXPECT_EQ(fakes.prompt.messages[0].text,
              QStringLiteral("You must complete the following REQUIRED field(s) before saving this record:\r\n"
                             "\u00b7 Video Title\r\n\u00b7 Category\r\n\u00b7 Media Type\r\n\u00b7 Volume Number\r\n"));
    EXPECT_EQ(QApplication::focusWidget(), box(VideoTitle));
    type(VideoTitle, QStringLiteral("Solaris"));
    e.cmdData(0)->click();
    // With the title filled in, the category is the first gap, so the focus lands there and not on
    // the title again.
    EXPECT_EQ(QApplication::focusWidget(), e.cboCategory());
    EXPECT_TRUE(cliRows(cat.path, kRows).isEmpty());
    EXPECT_TRUE(e.isVisible());
}

// Walks through a whole volume: the number is asked for first, then titles are saved one after
// another in the same window. After the first save the media type and location are locked and
// carried over to the titles that follow.
TEST_F(TitleEditor, AddVolumeLocksMediaAndLocationAndCancelKeepsThem)
{
    frmRSData& e = open(QStringLiteral("AddVolume"));
    EXPECT_TRUE(e.vseVolNo()->isVisible());
    // Until a volume number has been accepted, the fields and the buttons for save, cancel and
    // finish are all off.
    EXPECT_FALSE(e.fieldPanel()->isEnabled());
    for (int i : {0, 2, 3})
        EXPECT_FALSE(e.cmdData(i)->isEnabled());
    EXPECT_FALSE(e.cmdNewVol(0)->isEnabled());
    EXPECT_EQ(QApplication::focusWidget(), e.txtNewVol());
    // Blanks alone do not count as a volume number, so the accept button stays off.
    QTest::keyClicks(e.txtNewVol(), QStringLiteral("  "));
    EXPECT_FALSE(e.cmdNewVol(0)->isEnabled());
    QTest::keyClicks(e.txtNewVol(), QStringLiteral("20 "));
    EXPECT_TRUE(e.cmdNewVol(0)->isEnabled());
    e.cmdNewVol(0)->click();
    EXPECT_FALSE(e.vseVolNo()->isVisible());
    // The prompt box now holds two blanks, 20 and another blank; the field receives the trimmed
    // 20.
    EXPECT_EQ(text(VolumeNo), QStringLiteral("20"));
    EXPECT_FALSE(box(VolumeNo)->isEnabled());

    type(VideoTitle, QStringLiteral("Dune"));
    pick(e.cboCategory(), QStringLiteral("Drama"));
    pick(e.cboMedia(), QStringLiteral("VHS"));
    type(Location, QStringLiteral("Shelf 9"));
    e.cmdData(0)->click();
    EXPECT_EQ(fakes.prompt.messages.last().text,
              QStringLiteral("Your new Title has been saved...\r\n\r\nEnter another Title for this volume or click "
                             "'Finished' to exit."));
    EXPECT_TRUE(e.isVisible());
    // Title and category are entered anew for each record, while media, location and volume stay
    // as they were for the first one.
    EXPECT_EQ(e.cboMedia()->currentText(), QStringLiteral("VHS"));
    EXPECT_FALSE(e.cboMedia()->isEnabled());
    EXPECT_EQ(text(Location), QStringLiteral("Shelf 9"));
    EXPECT_FALSE(box(Location)->isEnabled());
    EXPECT_TRUE(text(VideoTitle).isEmpty());

    // Typed, then discarded: the locked values stay.
    type(VideoTitle, QStringLiteral("Scrap"));
    // Cancel asks first. No answer is set here, and the fake's default lets the discard go ahead.
    e.cmdData(2)->click();
    EXPECT_EQ(fakes.prompt.messages.last().text,
              QStringLiteral("Are you sure you want to discard all new or modified entries?"));
    EXPECT_TRUE(text(VideoTitle).isEmpty());
    EXPECT_EQ(e.cboMedia()->currentText(), QStringLiteral("VHS"));
    EXPECT_EQ(text(Location), QStringLiteral("Shelf 9"));
    EXPECT_EQ(text(VolumeNo), QStringLiteral("20"));

    // Neither media nor location is entered again, so the VHS and Shelf 9 in the stored rows can
    // only come from the locked fields.
    for (const char* t : {"Akira", "Metropolis"}) {
        type(VideoTitle, QString::fromUtf8(t));
        pick(e.cboCategory(), QStringLiteral("Comedy"));
        e.cmdData(0)->click();
    }
    e.cmdData(3)->click();
    EXPECT_FALSE(e.isVisible());
    EXPECT_EQ(e.property("tag").toString(), QStringLiteral("REFRESH"));
    // The keys of all three saves are kept in the order of saving. The discarded Scrap has used up
    // no number.
    EXPECT_EQ(e.savedKeys(), (std::vector<qint64>{7, 8, 9}));
    EXPECT_EQ(cliRows(cat.path, kRows), (QStringList{QStringLiteral("Dune||Drama|VHS|20|Shelf 9|"),
                                                     QStringLiteral("Akira||Comedy|VHS|20|Shelf 9|"),
                                                     QStringLiteral("Metropolis||Comedy|VHS|20|Shelf 9|")}));
}

// Giving up at the volume prompt closes the whole window, not just the prompt, and reports CANCEL.
TEST_F(TitleEditor, NewVolumePromptCancelledGivesCancel)
{
    frmRSData& e = open(QStringLiteral("AddVolume"));
    e.cmdNewVol(1)->click();
    EXPECT_EQ(e.property("tag").toString(), QStringLiteral("CANCEL"));
    EXPECT_FALSE(e.isVisible());
}

// Cancel goes back to the loaded values and leaves the window open. A save keeps it open too, and
// moves the focus to the Finished button.
TEST_F(TitleEditor, EditSavesAndStaysOpenCancelRestores)
{
    loadForEdit(4); // Casablanca
    frmRSData& e = open(QStringLiteral("EditTitle"));
    EXPECT_EQ(e.windowTitle(), QStringLiteral("Reel Shelf - Edit Existing Video Title"));
    EXPECT_EQ(text(VideoTitle), QStringLiteral("Casablanca"));
    EXPECT_EQ(e.cboCategory()->currentText(), QStringLiteral("Drama"));
    EXPECT_EQ(e.cboMedia()->currentText(), QStringLiteral("DVD"));
    EXPECT_EQ(text(Notes), QStringLiteral("Classic"));

    type(Notes, QStringLiteral("Restored"));
    e.cmdData(2)->click(); // Cancel, Yes
    EXPECT_EQ(text(Notes), QStringLiteral("Classic"));
    // With the loaded values back there is nothing to save, so the button is off again.
    EXPECT_FALSE(e.cmdData(0)->isEnabled());

    type(Location, QStringLiteral("Vault"));
    e.cmdData(0)->click();
    EXPECT_EQ(fakes.prompt.messages.last().title, QStringLiteral("Data saved"));
    EXPECT_EQ(fakes.prompt.messages.last().text,
              QStringLiteral("Your changes have been saved...\r\n\r\nClick the 'Finished' button to return to the main "
                             "form."));
    EXPECT_TRUE(e.isVisible());
    EXPECT_EQ(QApplication::focusWidget(), e.cmdData(3));
    EXPECT_EQ(e.property("tag").toString(), QStringLiteral("REFRESH"));
    // Notes still reads Classic in the table, so the discarded text did not slip in with the later
    // change of location.
    EXPECT_EQ(cliRows(cat.path, QStringLiteral("SELECT [Location], [Notes] FROM Recordings WHERE RecID = 4")),
              QStringList{QStringLiteral("Vault|Classic")});
}

// A category missing from the list leaves the combo box at index -1, and the save is refused as if
// nothing had been chosen. Only Category is named, so the other required fields came through the
// load intact.
TEST_F(TitleEditor, TitleWithCategoryNoLongerListedCannotBeSavedUntilOneIsPicked)
{
    loadForEdit(2); // Science Fiction: not in the editor's list
    frmRSData& e = open(QStringLiteral("EditTitle"));
    EXPECT_EQ(e.cboCategory()->currentIndex(), -1);
    // Some change is needed to turn the save button on.
    type(Notes, QStringLiteral("x"));
    e.cmdData(0)->click();
    EXPECT_EQ(fakes.prompt.messages.last().text,
              QStringLiteral("You must complete the following REQUIRED field(s) before saving this record:\r\n"
                             "\u00b7 Category\r\n"));
}

// The engine refuses the save: the message with its number, the window stays with the user's
// text, and no record is stored in its place.
TEST_F(TitleEditor, FailedSaveKeepsTheEditorAndStoresNothing)
{
    // One way for a save to fail: breakIt runs after the user has typed and just before the click,
    // and number is the engine error the message must show.
    struct Case {
        const char* name;
        std::function<void()> breakIt;
        int number;
    };
    // The lambdas capture by reference, so cat.path and cat.db() are read when breakIt runs and
    // name the catalogue swapped in for that case.
    const std::vector<Case> cases{
        {"title deleted meanwhile", [&] { TitleStore(cat.db()).remove(4); }, 3021},
        {"file deleted", [&] { QFile::remove(cat.path); }, 3024},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder fresh;
        OpenCatalogue other(fresh, editRows());
        // Each case spoils its catalogue, so a new one takes the fixture's place for the round.
        // Path and data1 are swapped together, so that the checks on the file and the engine
        // behind cat.db() refer to the same catalogue. Both are swapped back at the end of the
        // round.
        std::swap(cat.path, other.path);
        cat.data1.swap(other.data1);
        fakes.prompt.messages.clear();
        loadForEdit(4);
        frmRSData& e = open(QStringLiteral("EditTitle"));
        type(Location, QStringLiteral("Vault"));
        c.breakIt();
        // Taken after the break, so the removal of title 4 is already in it. A save that quietly
        // added the title again would show up as a difference.
        const QStringList before =
            QFile::exists(cat.path) ? cliRows(cat.path, QStringLiteral("SELECT * FROM Recordings")) : QStringList();
        e.cmdData(0)->click();
        ASSERT_EQ(fakes.prompt.messages.size(), 1);
        EXPECT_EQ(fakes.prompt.messages[0].title, QStringLiteral("Data was not saved..."));
        EXPECT_EQ(fakes.prompt.messages[0].icon, MsgIcon::Critical);
        EXPECT_TRUE(fakes.prompt.messages[0].text.startsWith(
            QStringLiteral("An error has occurred while saving this record:\r\nError #%1 - ").arg(c.number)))
            << fakes.prompt.messages[0].text.toStdString();
        EXPECT_TRUE(e.isVisible());
        EXPECT_EQ(text(Location), QStringLiteral("Vault"));
        // The edit still counts as unsaved, and the empty tag tells the caller that there is
        // nothing to refresh.
        EXPECT_TRUE(e.isChanged());
        EXPECT_TRUE(e.property("tag").toString().isEmpty());
        if (QFile::exists(cat.path)) {
            EXPECT_EQ(cliRows(cat.path, QStringLiteral("SELECT * FROM Recordings")), before);
        }
        std::swap(cat.path, other.path);
        cat.data1.swap(other.data1);
    }
}

TEST_F(TitleEditor, ReadOnlyCatalogueIsReportedAndNotWritten)
{
    if (geteuid() == 0)
        GTEST_SKIP() << "root ignores permission bits; the unprivileged run covers this case";
    frmRSData& e = open(QStringLiteral("AddTitle"));
    fillTitle(QStringLiteral("Solaris"), QStringLiteral("5"));
    // The file turns read-only after the catalogue and the editor are open, so the refusal has to
    // come at the save itself.
    ASSERT_TRUE(QFile::setPermissions(cat.path, QFile::ReadOwner));
    const QStringList before = cliRows(cat.path, QStringLiteral("SELECT * FROM Recordings"));
    e.cmdData(0)->click();
    ASSERT_EQ(fakes.prompt.messages.size(), 1);
    EXPECT_EQ(fakes.prompt.messages[0].title, QStringLiteral("Data was not saved..."));
    EXPECT_EQ(fakes.prompt.messages[0].text,
              QStringLiteral("An error has occurred while saving this record:\r\nError #3027 - Cannot update: '%1' is "
                             "read-only.\r\n\r\n Please investigate and try again.")
                  .arg(cat.path));
    EXPECT_TRUE(e.isVisible());
    EXPECT_EQ(text(VideoTitle), QStringLiteral("Solaris"));
    EXPECT_EQ(cliRows(cat.path, QStringLiteral("SELECT * FROM Recordings")), before);
    QFile::setPermissions(cat.path, QFile::ReadOwner | QFile::WriteOwner);
}

// Yes and Cancel both leave the window open with the focus in the title box; No closes it and
// drops the entry.
TEST_F(TitleEditor, FinishedWithUnsavedEntriesAsksFirst)
{
    frmRSData& e = open(QStringLiteral("AddTitle"));
    type(VideoTitle, QStringLiteral("Solaris"));
    for (MsgAnswer a : {MsgAnswer::Yes, MsgAnswer::Cancel}) {
        // Set before the click, because the question is asked and answered while the click is
        // being handled.
        fakes.prompt.answer(a);
        e.cmdData(3)->click();
        EXPECT_TRUE(e.isVisible());
        EXPECT_EQ(QApplication::focusWidget(), box(VideoTitle));
    }
    EXPECT_EQ(fakes.prompt.messages.last().title, QStringLiteral("The data form is closing..."));
    fakes.prompt.answer(MsgAnswer::No);
    e.cmdData(3)->click();
    EXPECT_FALSE(e.isVisible());
    EXPECT_TRUE(cliRows(cat.path, kRows).isEmpty());
    EXPECT_TRUE(e.property("tag").toString().isEmpty());
}

// The entry is complete and could be saved, so an empty table shows that closing did not store it,
// and the empty message list that no question was asked.
TEST_F(TitleEditor, AskedToEndFromOutsideClosesWithoutAQuestionOrASave)
{
    frmRSData& e = open(QStringLiteral("AddTitle"));
    fillTitle(QStringLiteral("Solaris"), QStringLiteral("5"));
    setProcessEnding(true);
    e.close();
    // The flag does not belong to the fixture and would outlast this test, so it is reset right
    // after the close and before the checks.
    setProcessEnding(false);
    EXPECT_FALSE(e.isVisible());
    EXPECT_TRUE(fakes.prompt.messages.isEmpty());
    EXPECT_TRUE(cliRows(cat.path, kRows).isEmpty());
}

// Builds its own window, since open has a fixed media list. By plain character codes DVD would
// come before Digital File, and betamax and the accented name would come last.
TEST_F(TitleEditor, MediaListFollowsTheCataloguesOwnTextOrder)
{
    frmRSData::Setup setup;
    setup.mode = QStringLiteral("AddTitle");
    setup.media = {QStringLiteral("VHS"),        QStringLiteral("DVD"),       QStringLiteral("Digital File"),
                   QStringLiteral("\u00c9cran"), QStringLiteral("Film reel"), QStringLiteral("betamax")};
    frmRSData e(setup, buffer, cat.db(), fakes.services());
    QStringList shown;
    for (int i = 0; i < e.cboMedia()->count(); ++i)
        shown << e.cboMedia()->itemText(i);
    // Case ignored, accented letters beside their base letter.
    EXPECT_EQ(shown, (QStringList{QStringLiteral("betamax"), QStringLiteral("Digital File"), QStringLiteral("DVD"),
                                  QStringLiteral("\u00c9cran"), QStringLiteral("Film reel"), QStringLiteral("VHS")}));
}

TEST_F(TitleEditor, ImdbLookUpOpensTheEncodedAddress)
{
    frmRSData& e = open(QStringLiteral("AddTitle"));
    box(VideoTitle)->setFocus();
    // Inserted in one go, because QTest::keyClicks is meant for plain ASCII text.
    qobject_cast<QLineEdit*>(box(VideoTitle))->insert(QStringLiteral("Am\u00e9lie & Co"));
    e.cmdData(1)->click();
    // The accented letter becomes its two UTF-8 bytes, %C3%A9, each blank a plus sign, and the
    // ampersand %26, so that it does not end the query value.
    EXPECT_EQ(fakes.shell.urls, QStringList{QStringLiteral("https://www.imdb.com/find?q=Am%C3%A9lie+%26+Co")});
    EXPECT_EQ(QApplication::focusWidget(), box(VideoTitle));
    // From here on the fake shell reports failure, and the look-up has to tell the user instead of
    // staying silent.
    fakes.shell.result = false;
    e.cmdData(1)->click();
    ASSERT_EQ(fakes.prompt.messages.size(), 1);
    EXPECT_EQ(fakes.prompt.messages[0].text,
              QStringLiteral("Unable to open browser or find web page...\r\n\r\nPlease point your browser to: "
                             "https://reelshelf.example.org/"));
    // Blanks only: the look-up is refused.
    qobject_cast<QLineEdit*>(box(VideoTitle))->setText(QStringLiteral("  "));
    EXPECT_FALSE(e.cmdData(1)->isEnabled());
    // A click on the disabled button would not arrive, so the handler is called directly to reach
    // its own check for an empty title.
    e.cmdData_Click(1);
    EXPECT_EQ(fakes.prompt.messages.last().text,
              QStringLiteral("The Video Title field must contain an entry before attempting to access the IMDB."));
    EXPECT_FALSE(e.cmdData(1)->isEnabled());
}

// Return and the keypad's Enter both leave the box without adding a line break, even in Notes.
TEST_F(TitleEditor, EnterMovesOnAndEscapePutsTheTextBack)
{
    frmRSData& e = open(QStringLiteral("AddTitle"));
    type(Notes, QStringLiteral("One"));
    QTest::keyClick(box(Notes), Qt::Key_Return);
    EXPECT_EQ(text(Notes), QStringLiteral("One"));
    EXPECT_NE(QApplication::focusWidget(), box(Notes));
    type(Stars, QStringLiteral("A"));
    QTest::keyClick(box(Stars), Qt::Key_Enter);
    EXPECT_EQ(text(Stars), QStringLiteral("A"));
    type(VideoTitle, QStringLiteral("Solaris"));
    // Leaving the box and coming back makes Solaris the text Escape returns to. The xyz typed
    // after that is dropped, and the window stays open.
    QTest::keyClick(box(VideoTitle), Qt::Key_Tab);
    box(VideoTitle)->setFocus();
    QTest::keyClicks(box(VideoTitle), QStringLiteral("xyz"));
    QTest::keyClick(box(VideoTitle), Qt::Key_Escape);
    EXPECT_EQ(text(VideoTitle), QStringLiteral("Solaris"));
    EXPECT_TRUE(e.isVisible());
    QTest::keyClick(box(VideoTitle), Qt::Key_F1);
    // The number arrives through the showHelp hook set in open, so F1 in the title box asked for
    // help exactly once.
    EXPECT_EQ(helpTopics, QList<int>{25});
}

} // namespace
