// Tools → Import driven through the real main window, offscreen.
#include "AppFixture.h"
#include "TempFolder.h"
#include "browse/ui/BrowsePanel.h"
#include "browse/ui/SortSearchBar.h"
#include "engine/Schema.h"
#include "import/ui/frmImport.h"

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <sqlite3.h>

using namespace rs;

namespace {

QString S(const char* s) { return QString::fromUtf8(s); }

// Runs the main window against a real catalogue file of three titles, with scripted file choices,
// dialogs and prompts. The tests compare what the window shows with what a separate connection
// finds in the file.
class ImportWindow : public test::AppTest {
protected:
    // A failed ASSERT here makes GoogleTest skip the test body, but TearDown still runs, so the
    // working directory is saved before anything can fail.
    void SetUp() override
    {
        m_savedCwd = QDir::currentPath();
        createCatalogueFile(program.file(S("RSstruc.rsd")));
        ASSERT_TRUE(start());
        file = catalogue(S("movies.mdb"), 3);
        // The answer has to be queued before the trigger, because the menu action asks for the
        // file name while trigger() is still running.
        fakes.files.answer(file);
        win().menus().mnuFileOpen->trigger();
        // Drops whatever was recorded during opening, so that the message counts in the tests
        // start at zero.
        fakes.prompt.messages.clear();
    }
    void TearDown() override { QDir::setCurrent(m_savedCwd); }

    // The dialog is "shown": the file is chosen through Browse and Import pressed.
    void scriptDialog(const QString& chosen, bool skipExisting = true)
    {
        // The script runs later, when the dialog opens, so it captures the path and the flag by
        // value; references to the parameters would dangle by then.
        fakes.dialogs.script([this, chosen, skipExisting](QDialog& d) {
            auto& dlg = static_cast<frmImport&>(d);
            fakes.files.answer(chosen);
            dlg.cmdImpBrowse->click();
            dlg.optImpExisting[skipExisting ? 1 : 0]->setChecked(true);
            EXPECT_TRUE(dlg.cmdImport->isEnabled());
            // Returning Accepted stands in for pressing Import; the button itself is merely
            // checked to be enabled.
            return QDialog::Accepted;
        });
    }
    // Reads through its own read-only connection, so it sees committed data and not what the
    // window holds in memory. A statement that fails or gives no row yields -1, which no count(*)
    // can equal.
    int count(const char* sql)
    {
        sqlite3* db = nullptr;
        sqlite3_open_v2(QFile::encodeName(file).constData(), &db, SQLITE_OPEN_READONLY, nullptr);
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(db, sql, -1, &st, nullptr);
        const int n = sqlite3_step(st) == SQLITE_ROW ? sqlite3_column_int(st, 0) : -1;
        sqlite3_finalize(st);
        sqlite3_close(db);
        return n;
    }

    QString file;

private:
    QString m_savedCwd;
};

TEST_F(ImportWindow, CountsAsksWritesAndShowsTheNewTitles)
{
    // One row for each outcome: "A Title 0" is already in the catalogue, "Zebra Crossing" is new
    // and brings an unknown category, and the last has a star but no title. That gives the 1, 1
    // and 1 in the question below.
    const QString csv =
        program.write(S("new.csv"), "\"Title\",\"Star(s)\",\"Category Type\",\"Media Type\",\"Vol#\",\"Location\"\r\n"
                                    "\"A Title 0\",\"x\",\"Drama\",\"DVD\",\"1\",\"Shelf\"\r\n"
                                    "\"Zebra Crossing\",\"Ada Sato\",\"Puppetry\",\"DVD\",\"9\",\"Attic\"\r\n"
                                    "\"\",\"nobody\",\"\",\"\",\"\",\"\"\r\n");
    scriptDialog(csv);
    fakes.prompt.answer(MsgAnswer::Yes); // the summary question
    win().menus().mnuToolsImport->trigger();

    EXPECT_EQ(fakes.dialogs.shown.last(), S("frmImport"));
    // Fatal, because the lines below index both messages: the question and the closing report.
    ASSERT_EQ(fakes.prompt.messages.size(), 2);
    const Message& ask = fakes.prompt.messages.at(0);
    EXPECT_EQ(ask.icon, MsgIcon::Question);
    EXPECT_EQ(ask.title, S("Import Titles"));
    EXPECT_EQ(ask.text, S("Titles to add: 1\r\nRows without a title (skipped): 1\r\n"
                          "Titles already in the catalogue (skipped): 1\r\n"
                          "Values cut to the length of their field: 0\r\nNew category types: Puppetry\r\n\r\n"
                          "Add these titles to the catalogue now?"));
    EXPECT_EQ(fakes.prompt.messages.at(1).text, S("Import complete!\r\n\r\nTitles added to the catalogue: 1"));

    EXPECT_EQ(count("SELECT count(*) FROM Recordings"), 4);
    EXPECT_EQ(count("SELECT count(*) FROM Categories WHERE Item = 'Puppetry'"), 1);
    EXPECT_EQ(win().browse()->recordCountLabel(), S("Records in file: 4"));
    EXPECT_EQ(win().state().recordCount, 4);
    // The new category is in the in-memory list the search pick list is filled from.
    EXPECT_TRUE(win().state().categories.contains(S("Puppetry")));
}

TEST_F(ImportWindow, NoAtTheQuestionOrABadFileWritesNothing)
{
    const QString csv = program.write(S("new.csv"), "Title\r\nOne\r\nTwo\r\n");
    scriptDialog(csv);
    fakes.prompt.answer(MsgAnswer::No);
    win().menus().mnuToolsImport->trigger();
    EXPECT_EQ(count("SELECT count(*) FROM Recordings"), 3);
    // The question is the sole message; after No there is no completion report.
    EXPECT_EQ(fakes.prompt.messages.size(), 1);

    // A file that turns out to be broken after the preview: refused, nothing written.
    QByteArray rows = "Title\r\n";
    // Thirty good rows stand before the unclosed quote. scriptDialog still expects Import to be
    // enabled, so the error has to come from the later full read.
    for (int i = 0; i < 30; ++i)
        rows += "Title " + QByteArray::number(i) + "\r\n";
    const QString broken = program.write(S("broken.csv"), rows + "\"never closed\r\n");
    fakes.prompt.messages.clear();
    scriptDialog(broken);
    win().menus().mnuToolsImport->trigger();
    ASSERT_EQ(fakes.prompt.messages.size(), 1);
    EXPECT_EQ(fakes.prompt.messages.at(0).icon, MsgIcon::Warning);
    EXPECT_EQ(fakes.prompt.messages.at(0).text, S("The file ends inside a quoted field.\r\n\r\nNothing was imported."));
    // Still three: the good rows ahead of the broken one were not kept either.
    EXPECT_EQ(count("SELECT count(*) FROM Recordings"), 3);
}

TEST_F(ImportWindow, NotOfferedWithoutAFile)
{
    win().menus().mnuFileClose->trigger();
    EXPECT_FALSE(win().menus().mnuToolsImport->isEnabled());
    win().menus().mnuToolsImport->trigger();
    // last() must not be called on an empty list, hence the isEmpty() test first.
    EXPECT_TRUE(fakes.dialogs.shown.isEmpty() || fakes.dialogs.shown.last() != S("frmImport"));
}

} // namespace
