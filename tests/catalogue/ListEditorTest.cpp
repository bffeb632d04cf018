// The category and media type list editor, offscreen, on a real catalogue.
#include "EditTestSupport.h"
#include "Fakes.h"
#include "catalogue/ui/frmLists.h"
#include "common/TerminationSignals.h"

#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

using namespace rs;
using namespace rs::test;

namespace {

// Member order matters: cat is built in dir, and editor comes last so that it is destroyed first,
// while the database and services handed to it still exist.
class ListEditor : public ::testing::Test {
protected:
    ListEditor() : cat(dir, editRows()) {}
    // Each call replaces the editor and destroys the one before, so a reference from an earlier
    // call must not be used after the next one.
    frmLists& open(const QString& word)
    {
        editor = std::make_unique<frmLists>(word, cat.db(), fakes.services(), true, [](int) {});
        editor->show();
        return *editor;
    }
    void setTick(const QString& item, bool on)
    {
        const auto found = editor->lstItems()->findItems(item, Qt::MatchExactly);
        // On failure this leaves setTick alone and the calling test goes on; it also keeps
        // found[0] from being read on an empty result.
        ASSERT_EQ(found.size(), 1) << item.toStdString();
        found[0]->setCheckState(on ? Qt::Checked : Qt::Unchecked);
    }
    // Types through real key events, so the limits of the text box apply as they do for a user,
    // then presses the add button, cmdList(0).
    void add(const QString& item)
    {
        editor->txtNewItem()->setFocus();
        QTest::keyClicks(editor->txtNewItem(), item);
        editor->cmdList(0)->click();
    }
    // Flattens the entries into strings that compare in one step: a ticked VHS becomes "VHS+", an
    // unticked one "VHS-".
    QStringList shown() const
    {
        QStringList items;
        for (const ListEntry& e : editor->entries())
            items << e.item + (e.ticked ? QStringLiteral("+") : QStringLiteral("-"));
        return items;
    }

    TempFolder dir;
    OpenCatalogue cat;
    FakeServices fakes;
    std::unique_ptr<frmLists> editor;
};

// Row order is the order of storage, unlike the editor, which shows the items alphabetically.
const QString kMedia = QStringLiteral("SELECT Item FROM Media ORDER BY rowid");

TEST_F(ListEditor, TickUntickAddAndSaveKeepingWhatTitlesUse)
{
    frmLists& e = open(QStringLiteral("Media"));
    EXPECT_EQ(e.windowTitle(), QStringLiteral("Edit Saved Media List"));
    EXPECT_EQ(shown().first(), QStringLiteral("Blu-ray+")); // alphabetical, all ticked
    // With nothing changed, add, save and undo are disabled; cmdList(3), which closes the editor,
    // is not part of this check.
    for (int i : {0, 1, 2})
        EXPECT_FALSE(e.cmdList(i)->isEnabled());

    // VHS is used by a title and Hi8 is not, so the save below has to refuse the first and delete
    // the second.
    setTick(QStringLiteral("VHS"), false);
    setTick(QStringLiteral("Hi8"), false);
    EXPECT_TRUE(e.cmdList(1)->isEnabled());
    // The blanks around the name must be gone in the file, where "Kids' Tapes" is expected.
    add(QStringLiteral(" Kids' Tapes "));
    EXPECT_TRUE(e.txtNewItem()->text().isEmpty());
    e.cmdList(1)->click();

    // Two items were unticked but one message appears, as Hi8 goes without comment.
    ASSERT_EQ(fakes.prompt.messages.size(), 1);
    EXPECT_EQ(fakes.prompt.messages[0].title, QStringLiteral("Important notice..."));
    EXPECT_EQ(fakes.prompt.messages[0].text,
              QStringLiteral("The media type named 'VHS' is currently IN USE by an active Title and cannot be deleted "
                             "at this time."));
    EXPECT_EQ(e.property("tag").toString(), QStringLiteral("Refresh"));
    EXPECT_TRUE(e.wasSaved());
    // VHS keeps its old place, Hi8 is missing and the new item stands at the end.
    EXPECT_EQ(cliRows(cat.path, kMedia),
              (QStringList{QStringLiteral("DVD"), QStringLiteral("Blu-ray"), QStringLiteral("VHS"),
                           QStringLiteral("S-VHS"), QStringLiteral("Video 8"), QStringLiteral("MiniDV"),
                           QStringLiteral("Video CD"), QStringLiteral("LaserDisc"), QStringLiteral("Digital File"),
                           QStringLiteral("Kids' Tapes")}));
    // The refused item is ticked again, so the editor matches the file after the save.
    EXPECT_TRUE(shown().contains(QStringLiteral("VHS+")));
    EXPECT_FALSE(shown().contains(QStringLiteral("Hi8+")));
    EXPECT_FALSE(e.isChanged());
}

TEST_F(ListEditor, ItemsFollowTheCataloguesOwnTextOrder)
{
    open(QStringLiteral("Media"));
    add(QStringLiteral("betamax"));
    add(QStringLiteral("\u00c9cran"));
    QStringList items;
    for (const ListEntry& entry : editor->entries())
        items << entry.item;
    // Plain character codes would put "betamax" after the capitals and "Écran" after every
    // unaccented name. Here case is ignored and É sorts as an E, right after DVD.
    EXPECT_EQ(items.mid(0, 5),
              (QStringList{QStringLiteral("betamax"), QStringLiteral("Blu-ray"), QStringLiteral("Digital File"),
                           QStringLiteral("DVD"), QStringLiteral("\u00c9cran")}));
}

TEST_F(ListEditor, AskedToEndFromOutsideClosesWithoutAQuestionOrASave)
{
    frmLists& e = open(QStringLiteral("Media"));
    add(QStringLiteral("Kids' Tapes"));
    ASSERT_TRUE(e.isChanged());
    // The flag is process-wide, so it is cleared again right after close(); left set, it would
    // change how editors close in later tests.
    setProcessEnding(true);
    e.close();
    setProcessEnding(false);
    EXPECT_FALSE(e.isVisible());
    EXPECT_TRUE(fakes.prompt.messages.isEmpty());
    EXPECT_FALSE(cliRows(cat.path, kMedia).contains(QStringLiteral("Kids' Tapes")));
}

TEST_F(ListEditor, AnItemAlreadyListedIsNotAddedAgain)
{
    frmLists& e = open(QStringLiteral("Categories"));
    const QStringList before = shown();
    // Differs from the stored item in its capital alone. The message quotes the spelling in the
    // list, not the one typed.
    add(QStringLiteral("children's"));
    ASSERT_EQ(fakes.prompt.messages.size(), 1);
    EXPECT_EQ(fakes.prompt.messages[0].title, QStringLiteral("Please note..."));
    EXPECT_EQ(fakes.prompt.messages[0].text, QStringLiteral("'Children's' is already in the list."));
    EXPECT_EQ(shown(), before);
    EXPECT_FALSE(e.isChanged());
    // 51 characters typed: the box keeps 50.
    e.txtNewItem()->clear();
    QTest::keyClicks(e.txtNewItem(), QString(51, QLatin1Char('k')));
    EXPECT_EQ(e.txtNewItem()->text().size(), 50);
}

TEST_F(ListEditor, UndoAfterLoadingHasNothingAndUndoAfterChangesReloads)
{
    frmLists& e = open(QStringLiteral("Categories"));
    // The button is disabled while nothing has changed and click() on a disabled button does
    // nothing, so it is enabled by hand to reach the handler.
    e.cmdList(2)->setEnabled(true);
    e.cmdList(2)->click();
    EXPECT_EQ(fakes.prompt.messages.last().text, QStringLiteral("There are no changes to undo."));
    EXPECT_FALSE(e.cmdList(2)->isEnabled());

    const QStringList before = shown();
    setTick(QStringLiteral("Western"), false);
    add(QStringLiteral("Noir"));
    // No answer is queued here; the reload that follows shows that the fake prompt then answers
    // Yes.
    e.cmdList(2)->click();
    EXPECT_EQ(fakes.prompt.messages.last().title, QStringLiteral("Please confirm action..."));
    EXPECT_EQ(fakes.prompt.messages.last().text,
              QStringLiteral("Are you sure you want to discard all changes made to this list?"));
    EXPECT_EQ(shown(), before);
    EXPECT_FALSE(e.isChanged());
}

TEST_F(ListEditor, UndoAfterASaveStillReportsTheSave)
{
    frmLists& e = open(QStringLiteral("Categories"));
    add(QStringLiteral("Noir"));
    e.cmdList(1)->click();
    // An unsaved change on top of the saved one: the undo drops this untick, while Noir stays in
    // the file and wasSaved() must remain true.
    setTick(QStringLiteral("Noir"), false);
    e.cmdList(2)->click(); // Yes
    e.cmdList(3)->click();
    EXPECT_TRUE(e.wasSaved());
    EXPECT_FALSE(e.isVisible());
    EXPECT_TRUE(cliRows(cat.path, QStringLiteral("SELECT Item FROM Categories")).contains(QStringLiteral("Noir")));
}

TEST_F(ListEditor, FinishedWithChangesOffersToSave)
{
    frmLists& e = open(QStringLiteral("Categories"));
    add(QStringLiteral("Noir"));
    fakes.prompt.answer(MsgAnswer::No);
    e.cmdList(3)->click();
    EXPECT_EQ(fakes.prompt.messages.last().title, QStringLiteral("Warning..."));
    EXPECT_FALSE(e.isVisible());
    EXPECT_FALSE(cliRows(cat.path, QStringLiteral("SELECT Item FROM Categories")).contains(QStringLiteral("Noir")));

    // A fresh editor on the same file, since the first was closed without saving. This time no
    // answer is queued, so the offer is accepted.
    frmLists& again = open(QStringLiteral("Categories"));
    add(QStringLiteral("Noir"));
    again.cmdList(3)->click(); // Yes
    EXPECT_TRUE(again.wasSaved());
    EXPECT_TRUE(cliRows(cat.path, QStringLiteral("SELECT Item FROM Categories")).contains(QStringLiteral("Noir")));
}

} // namespace
