// The compact and repair dialog in both programs, offscreen through the seams.

#include "EngineTestSupport.h"
#include "Fakes.h"
#include "MaintenanceSupport.h"
#include "common/HelpTopics.h"
#include "common/ui/HelpViewer.h"
#include "common/ui/frmHelp.h"
#include "engine/Engine.h"
#include "maintenance/ui/frmDBUtil.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTextBrowser>
#include <gtest/gtest.h>
#include <sqlite3.h>

using namespace rs;
using namespace rs::test;

namespace {

// Finds a control by its object name and type. If either does not match, the test fails with the
// name in its output and the result is null.
template <typename T> T* child(QWidget& w, const char* name)
{
    T* c = w.findChild<T*>(QString::fromLatin1(name));
    EXPECT_NE(c, nullptr) << name;
    return c;
}

QString text(QWidget& w, const char* name) { return child<QLabel>(w, name)->text(); }

// Gives the file names in the order the list shows them, so comparing the result checks sorting
// and filtering together.
QStringList listed(QWidget& w)
{
    QStringList out;
    auto* list = child<QListWidget>(w, "lstFiles");
    for (int i = 0; i < list->count(); ++i)
        out << list->item(i)->text();
    return out;
}

// Goes through the button's own click(), which does nothing on a disabled button. In these tests
// cmdDBUtil_0 starts the procedure, _1 cancels, _2 accepts the choice of procedure and _3 goes
// back to that choice.
void click(QWidget& w, const char* name) { child<QPushButton>(w, name)->click(); }

// The dialog as the catalogue program uses it: no engine is handed over, and the outcome is read
// from the dialog's tag. The dialog is declared last so that it is destroyed first, while the
// fakes and the folder still exist.
struct CatalogueDialog {
    FakeServices fakes;
    TempFolder dir;
    std::unique_ptr<frmDBUtil> dialog;

    void make(const QString& action, bool tips = true, const QString& current = QString())
    {
        frmDBUtil::Setup setup;
        setup.startFolder = dir.path();
        setup.programFolder = dir.path();
        setup.showToolTips = tips;
        setup.currentFile = current;
        dialog = std::make_unique<frmDBUtil>(fakes.services(), setup);
        // The action has to be set before show(), since the captions, header and tips are checked
        // right after the first show.
        dialog->setAction(action);
        dialog->show();
    }
};

TEST(DbUtilDialog, SetsItselfUpForTheActionOnFirstShow)
{
    const struct {
        const char* action;
        const char* caption;
        const char* header;
        const char* tip;
    } cases[] = {{"COMPACT", "Compact a Reelshelf Data File", "Select a file to Compact  --->",
                  " Begin the 'Compact file' procedure "},
                 {"REPAIR", "Repair a Reelshelf Data File", "Select a file to Repair  --->",
                  " Begin the 'Repair file' procedure "}};
    for (const auto& c : cases) {
        CatalogueDialog d;
        // Written out of order, with extensions in both cases and one foreign file: the list must
        // come back as A.mdb, b.MDB, without notes.txt.
        d.dir.write(QStringLiteral("b.MDB"), "x");
        d.dir.write(QStringLiteral("A.mdb"), "x");
        d.dir.write(QStringLiteral("notes.txt"), "x");
        d.make(QString::fromLatin1(c.action));
        frmDBUtil& w = *d.dialog;
        EXPECT_EQ(w.windowTitle(), QString::fromLatin1(c.caption));
        EXPECT_EQ(text(w, "lblHeader"), QString::fromLatin1(c.header));
        EXPECT_EQ(child<QPushButton>(w, "cmdDBUtil_0")->toolTip(), QString::fromLatin1(c.tip));
        EXPECT_EQ(child<QPushButton>(w, "cmdDBUtil_1")->toolTip(),
                  QStringLiteral(" Cancel the procedure and return to main form "));
        EXPECT_TRUE(child<QPlainTextEdit>(w, "txtExplain")
                        ->toPlainText()
                        .startsWith(QStringLiteral("1.  You should ALWAYS have a current backup of the file being ")));
        EXPECT_EQ(listed(w), (QStringList{QStringLiteral("A.mdb"), QStringLiteral("b.MDB")}));
        EXPECT_FALSE(child<QLabel>(w, "lblAction")->isVisible());
        // The expected folder is made absolute through QFileInfo, so the comparison does not
        // depend on how the temporary path was spelled.
        EXPECT_EQ(w.folder(), QFileInfo(d.dir.path()).absoluteFilePath());
    }
    // With tool tips switched off in the setup the start button has to have none at all.
    CatalogueDialog quiet;
    quiet.make(QStringLiteral("COMPACT"), false);
    EXPECT_EQ(child<QPushButton>(*quiet.dialog, "cmdDBUtil_0")->toolTip(), QString());
}

TEST(DbUtilDialog, StartWithoutAFileKeepsTheDialogAndCancelSaysCancel)
{
    CatalogueDialog d;
    d.make(QStringLiteral("COMPACT"));
    // Nothing is selected yet, so starting must give one warning and leave the dialog open with an
    // empty tag. An empty tag means no decision so far.
    click(*d.dialog, "cmdDBUtil_0");
    ASSERT_EQ(d.fakes.prompt.messages.size(), 1);
    EXPECT_EQ(d.fakes.prompt.messages[0].title, QStringLiteral("No filename selected!"));
    EXPECT_EQ(d.fakes.prompt.messages[0].text, QStringLiteral("You MUST select a file from the listing first."));
    EXPECT_EQ(d.fakes.prompt.messages[0].icon, MsgIcon::Warning);
    EXPECT_TRUE(d.dialog->isVisible());
    EXPECT_EQ(d.dialog->tag(), QString());
    click(*d.dialog, "cmdDBUtil_1");
    // The tag carries the result to the caller: the word CANCEL here, the full path of the chosen
    // file when a procedure is to go ahead.
    EXPECT_EQ(d.dialog->tag(), QStringLiteral("CANCEL"));
    EXPECT_FALSE(d.dialog->isVisible());
}

// The open file reached through a link is still the open file.
TEST(DbUtilDialog, AsksBeforeTakingTheOpenFileHoweverItIsNamed)
{
    CatalogueDialog d;
    const QString current = d.dir.write(QStringLiteral("Movies.mdb"), "x");
    // Alias.mdb links to Movies.mdb, so the two names differ while the file behind them is the
    // same; comparing path texts alone would miss that it is open.
    QFile::link(current, d.dir.file(QStringLiteral("Alias.mdb")));
    d.make(QStringLiteral("REPAIR"), true, current);
    // Both the question and the tag must use the name the user picked, not the link's target.
    const QString full = d.dir.file(QStringLiteral("Alias.mdb"));
    d.dialog->selectFile(QStringLiteral("Alias.mdb"));
    // The answer is set before the click because the question is asked and answered while the
    // click is being handled.
    d.fakes.prompt.answer(MsgAnswer::Cancel);
    click(*d.dialog, "cmdDBUtil_0");
    ASSERT_EQ(d.fakes.prompt.messages.size(), 1);
    const Message& m = d.fakes.prompt.messages[0];
    EXPECT_EQ(m.title, QStringLiteral("File must be closed..."));
    EXPECT_EQ(m.buttons, MsgButtons::OkCancel);
    EXPECT_EQ(m.text, QStringLiteral("The file you selected...\r\n") + full
                          + QStringLiteral("\r\n...is currently in use by the program.\r\n\r\nSelect OK to close this "
                                           "file and continue with this operation."));
    // Cancel returns to the dialog with the selection kept, so the next click can ask again
    // without selecting the file anew.
    EXPECT_TRUE(d.dialog->isVisible());
    d.fakes.prompt.answer(MsgAnswer::Ok);
    click(*d.dialog, "cmdDBUtil_0");
    EXPECT_EQ(d.dialog->tag(), full);

    // The same open file but a different selection: no question is asked and the tag is set at
    // once.
    CatalogueDialog other;
    other.dir.write(QStringLiteral("Other.mdb"), "x");
    other.make(QStringLiteral("REPAIR"), true, current);
    other.dialog->selectFile(QStringLiteral("Other.mdb"));
    click(*other.dialog, "cmdDBUtil_0");
    EXPECT_TRUE(other.fakes.prompt.messages.isEmpty());
    EXPECT_EQ(other.dialog->tag(), other.dir.file(QStringLiteral("Other.mdb")));
}

// The setup made by make() has no help callback, so F1 must fall back to a message, titled with
// the dialog's current caption.
TEST(DbUtilDialog, F1WithoutHelpSaysSo)
{
    CatalogueDialog d;
    d.make(QStringLiteral("COMPACT"));
    QTest::keyClick(d.dialog.get(), Qt::Key_F1);
    ASSERT_EQ(d.fakes.prompt.messages.size(), 1);
    EXPECT_EQ(d.fakes.prompt.messages[0].title, QStringLiteral("Compact a Reelshelf Data File"));
    EXPECT_EQ(d.fakes.prompt.messages[0].text,
              QStringLiteral("Unable to display Help Contents. There is no Help associated with this project."));
}

// ---- the database utilities program ----

struct UtilityWindow {
    // The utilities program's window, which does the work itself through the engine it is given.
    // It keeps a pointer to that engine, so the engine is declared before the window and outlives
    // it. No action is set here; the tests choose one in the window.
    FakeServices fakes;
    TempFolder dir;
    Engine engine;
    std::unique_ptr<frmDBUtil> window;

    void make(const QString& startFolder)
    {
        frmDBUtil::Setup setup;
        setup.mode = frmDBUtil::Mode::Utility;
        setup.startFolder = startFolder;
        setup.programFolder = dir.path();
        setup.engine = &engine;
        window = std::make_unique<frmDBUtil>(fakes.services(), setup);
        window->show();
    }
};

TEST(DbUtilProgram, StartsWithTheChooserAndEscActsAsOk)
{
    UtilityWindow u;
    u.make(QString());
    frmDBUtil& w = *u.window;
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Reelshelf Database Utilities"));
    EXPECT_EQ(text(w, "lblHeader"), QStringLiteral("Select a procedure to perform  --->"));
    EXPECT_EQ(child<QPlainTextEdit>(w, "txtExplain")->toPlainText(),
              QStringLiteral("First you must choose which procedure you'd like to use on your data file(s) ... Compact "
                             "or Repair.\n\nClick the OK button when you've made your choice, or Cancel to exit this "
                             "application."));
    EXPECT_TRUE(child<QWidget>(w, "vseWhich")->isVisible());
    // Until a procedure is accepted the file list and the start button are disabled, and the
    // button that leads back to the choice is hidden.
    EXPECT_FALSE(child<QWidget>(w, "lstFiles")->isEnabled());
    EXPECT_FALSE(child<QWidget>(w, "cmdDBUtil_0")->isEnabled());
    EXPECT_FALSE(child<QWidget>(w, "cmdDBUtil_3")->isVisible());
    EXPECT_EQ(child<QPushButton>(w, "cmdDBUtil_1")->text(), QStringLiteral("&Cancel / Exit "));
    EXPECT_EQ(child<QPushButton>(w, "cmdDBUtil_2")->toolTip(),
              QStringLiteral("Use the selected procedure and continue operation"));
    EXPECT_TRUE(child<QRadioButton>(w, "optWhich_0")->isChecked());

    // Escape accepts the choice instead of cancelling. The first option is the one checked at the
    // start, so the action becomes COMPACT.
    QTest::keyClick(&w, Qt::Key_Escape);
    EXPECT_EQ(w.action(), QStringLiteral("COMPACT"));
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Compact a Reelshelf Data File"));
    EXPECT_TRUE(child<QWidget>(w, "lstFiles")->isEnabled());
    EXPECT_TRUE(child<QWidget>(w, "cmdDBUtil_3")->isVisible());
    // This tip has no surrounding spaces, unlike the catalogue dialog's tip for the same button;
    // both texts are compared exactly.
    EXPECT_EQ(child<QPushButton>(w, "cmdDBUtil_0")->toolTip(), QStringLiteral("Begin the 'Compact file' procedure"));
    EXPECT_EQ(w.folder(), QFileInfo(u.dir.path()).absoluteFilePath()) << "blank start folder: the program folder";
}

TEST(DbUtilProgram, CompactsThenRepairsInTheFolderOfTheFileProcessed)
{
    UtilityWindow u;
    TempFolder data;
    const QString path = makeCatalogue(data, QStringLiteral("Movies.mdb"), generatedRows(3000));
    {
        // Deleting all but the first ten records leaves mostly empty space for compaction to
        // remove. The connection is closed before the size is read and the window starts, so no
        // lock of the test's own is in the way.
        sqlite3* db = nullptr;
        sqlite3_open(QFile::encodeName(path).constData(), &db);
        sqlite3_exec(db, "DELETE FROM Recordings WHERE RecID > 10", nullptr, nullptr, nullptr);
        sqlite3_close(db);
    }
    // Must be taken before the run: compaction replaces the contents under the same path, and the
    // old size cannot be read afterwards.
    const QString before = QStringLiteral("%L1").arg(qRound(QFileInfo(path).size() / 1024.0));
    u.make(data.path());
    frmDBUtil& w = *u.window;
    click(w, "cmdDBUtil_2");
    w.selectFile(QStringLiteral("Movies.mdb"));
    click(w, "cmdDBUtil_0");
    ASSERT_EQ(u.fakes.prompt.messages.size(), 1);
    // A reference into the list of messages, used only before the next click, as a further message
    // may move the list's storage.
    const Message& done = u.fakes.prompt.messages[0];
    EXPECT_EQ(done.title, QStringLiteral("COMPACT complete!"));
    EXPECT_EQ(done.text, QStringLiteral("The file --- ") + path
                             + QStringLiteral("\r\nhas been successfully processed.\r\n\r\n"
                                              "\tOriginal size  =  ")
                             + before + QStringLiteral("KB\r\n\tCompacted size  =  ")
                             + QString::number(qRound(QFileInfo(path).size() / 1024.0)) + QStringLiteral("KB"));
    // The ten records that were not deleted must survive, and no working copy may remain beside
    // the file.
    EXPECT_EQ(titleRows(path).size(), 10);
    EXPECT_EQ(w.lastProcessed(), path);
    EXPECT_EQ(filesIn(data.path()), QStringList{QStringLiteral("Movies.mdb")});

    // The same window is used for a second procedure; going back shows the choice again, and the
    // folder must still be that of the data, not the program folder.
    click(w, "cmdDBUtil_3");
    EXPECT_TRUE(child<QWidget>(w, "vseWhich")->isVisible());
    child<QRadioButton>(w, "optWhich_1")->setChecked(true);
    click(w, "cmdDBUtil_2");
    EXPECT_EQ(w.folder(), QFileInfo(data.path()).absoluteFilePath());
    w.selectFile(QStringLiteral("Movies.mdb"));
    // A successful repair offers to compact the file. Answering No keeps this run to the repair
    // alone.
    u.fakes.prompt.answer(MsgAnswer::No);
    click(w, "cmdDBUtil_0");
    // The list keeps growing across runs: one message from the compaction, then the repair's
    // question and its closing message. That last one has no size lines, unlike the compaction's.
    ASSERT_EQ(u.fakes.prompt.messages.size(), 3);
    EXPECT_EQ(u.fakes.prompt.messages[1].title, QStringLiteral("File Repaired"));
    EXPECT_EQ(u.fakes.prompt.messages[2].title, QStringLiteral("REPAIR complete!"));
    EXPECT_EQ(u.fakes.prompt.messages[2].text,
              QStringLiteral("The file --- ") + path + QStringLiteral("\r\nhas been successfully processed."));
}

TEST(DbUtilProgram, ReportsAFileAnotherProgramIsChanging)
{
    UtilityWindow u;
    TempFolder data;
    const QString path = makeCatalogue(data, QStringLiteral("Busy.mdb"), generatedRows(30));
    sqlite3* other = nullptr;
    sqlite3_open(QFile::encodeName(path).constData(), &other);
    // BEGIN IMMEDIATE takes SQLite's write lock at once, and the transaction stays open through
    // both attempts below, so each meets a file that is in use.
    sqlite3_exec(other, "BEGIN IMMEDIATE; DELETE FROM Recordings WHERE RecID = 2;", nullptr, nullptr, nullptr);
    u.make(data.path());
    frmDBUtil& w = *u.window;
    click(w, "cmdDBUtil_2");
    w.selectFile(QStringLiteral("Busy.mdb"));
    click(w, "cmdDBUtil_0");
    ASSERT_EQ(u.fakes.prompt.messages.size(), 1);
    EXPECT_EQ(u.fakes.prompt.messages[0].title, QStringLiteral("File error"));
    EXPECT_EQ(u.fakes.prompt.messages[0].text,
              QStringLiteral("The 'compact' procedure was unsucessful...\r\nError #3045: Could not use '") + path
                  + QStringLiteral("'; the file is already in use by another process.\r\n\r\nPlease investigate error "
                                   "and try again"));

    // A failed compaction must leave the window usable, so the repair is tried from the same
    // window while the lock is still held.
    click(w, "cmdDBUtil_3");
    child<QRadioButton>(w, "optWhich_1")->setChecked(true);
    click(w, "cmdDBUtil_2");
    w.selectFile(QStringLiteral("Busy.mdb"));
    click(w, "cmdDBUtil_0");
    ASSERT_EQ(u.fakes.prompt.messages.size(), 2);
    EXPECT_EQ(u.fakes.prompt.messages[1].title, QStringLiteral("File Repair Failed"));
    EXPECT_EQ(u.fakes.prompt.messages[1].icon, MsgIcon::Critical);
    // The repair failure has its own wording and separates its lines with a bare \r, where the
    // compaction failure uses \r\n.
    EXPECT_EQ(u.fakes.prompt.messages[1].text,
              QStringLiteral("Repair of ") + path
                  + QStringLiteral(" was unsuccessful!\rError number: 3045\rCould not use '") + path
                  + QStringLiteral("'; the file is already in use by another process."));
    // The other connection can still commit, so neither attempt disturbed its transaction: 30
    // records less the one deleted gives 29.
    sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    EXPECT_EQ(titleRows(path).size(), 29);
    EXPECT_EQ(filesIn(data.path()), QStringList{QStringLiteral("Busy.mdb")});
}

// The utilities program opens the compact and repair topic in the catalogue program's viewer, over
// the same help pages, in the chooser and in a procedure; without the pages it says so.
TEST(DbUtilProgram, F1OpensTheSharedViewerOrSaysThereIsNoHelp)
{
    UtilityWindow u;
    copyHelpPages(u.dir.path());
    HelpViewer viewer(help::folderOf(u.dir.path()));
    frmDBUtil::Setup setup;
    setup.mode = frmDBUtil::Mode::Utility;
    setup.programFolder = u.dir.path();
    setup.engine = &u.engine;
    // The callback needs the window as owner, but the window is built from the setup that holds
    // the callback. Capturing this variable by reference breaks the circle; it is filled in before
    // any key is sent.
    QWidget* owner = nullptr;
    setup.help = [&](int topic) { return viewer.show(topic, owner); };
    frmDBUtil w(u.fakes.services(), setup);
    owner = &w;
    w.show();

    // The key goes to a control inside the window, not to the window itself, so F1 has to work
    // wherever the focus is.
    QTest::keyClick(child<QRadioButton>(w, "optWhich_0"), Qt::Key_F1);
    ASSERT_NE(viewer.window(), nullptr);
    EXPECT_TRUE(viewer.window()->isVisible());
    EXPECT_EQ(viewer.window()->currentTopic(), 304);
    EXPECT_TRUE(viewer.window()->page()->toPlainText().contains(QStringLiteral("Compact and Repair")));
    // Closing only hides the viewer's window; the pointer is used again below, and the next F1
    // must bring it back.
    viewer.close();
    click(w, "cmdDBUtil_2");
    QTest::keyClick(child<QListWidget>(w, "lstFiles"), Qt::Key_F1);
    EXPECT_TRUE(viewer.window()->isVisible());
    EXPECT_TRUE(u.fakes.prompt.messages.isEmpty());
    viewer.close();

    // The pages are deleted while the program runs, so their presence has to be checked at each
    // request, not just once at the start. The viewer must stay hidden and the message takes the
    // title of the chosen procedure.
    ASSERT_TRUE(QDir(help::folderOf(u.dir.path())).removeRecursively());
    QTest::keyClick(&w, Qt::Key_F1);
    ASSERT_EQ(u.fakes.prompt.messages.size(), 1);
    EXPECT_EQ(u.fakes.prompt.messages[0].title, QStringLiteral("Compact a Reelshelf Data File"));
    EXPECT_EQ(u.fakes.prompt.messages[0].text,
              QStringLiteral("Unable to display Help Contents. There is no Help associated with this project."));
    EXPECT_FALSE(viewer.window()->isVisible());
}

// Every control of both faces of the window answers What's This.
TEST(DbUtilProgram, EveryControlAnswersWhatsThis)
{
    UtilityWindow u;
    u.make(QString());
    // The search also returns hidden children, so controls of both faces are checked in one pass.
    // Nameless widgets, Qt's internal qt_ parts with their direct children, and widgets that
    // cannot take focus are passed over.
    for (QWidget* c : u.window->findChildren<QWidget*>()) {
        const QString name = c->objectName();
        if (name.isEmpty() || name.startsWith(QLatin1String("qt_"))
            || c->parentWidget()->objectName().startsWith(QLatin1String("qt_")) || c->focusPolicy() == Qt::NoFocus)
            continue;
        EXPECT_FALSE(c->whatsThis().isEmpty()) << name.toStdString();
    }
    // The start button's text depends on the procedure, so it is checked once more after one has
    // been accepted.
    click(*u.window, "cmdDBUtil_2");
    EXPECT_EQ(child<QPushButton>(*u.window, "cmdDBUtil_0")->whatsThis(),
              QStringLiteral("Begin the 'Compact file' procedure"));
}

} // namespace
