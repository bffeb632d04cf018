/*
 * Runs the star report and the custom report from menu or side bar to preview, with a hook playing
 * the user in each dialog. A test assigns onModal first, then calls watchPreview, which wraps that
 * hook and records the preview while it is up. Triggering the menu entry then runs the dialogs,
 * and modalRuns keeps their names in order. Most tests end by checking that the main window is as
 * it was before: same record source, grid enabled, not busy.
 */
#include "AppFixture.h"
#include "CatalogueFixture.h"
#include "browse/ui/BrowsePanel.h"
#include "reports/ui/PrntPrevu.h"
#include "reports/ui/frmCustomRept.h"
#include "reports/ui/frmIndivStar.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTest>

using namespace rs;
using namespace rs::test;

namespace {

// What the preview window showed while it was up.
struct PreviewSeen {
    // The flags start as the opposite of what the tests expect, so a preview that never came up
    // cannot pass for a good one.
    bool shown = false;
    QString caption, title, source;
    bool busy = true, gridEnabled = true;
    QStringList bodyTitles;
};

class DialogReports : public AppTest {
protected:
    // The titles are in alphabetical order and the tests count grid rows from 1, so row 3 is Fan
    // Mail and row 5 is Parent Trap. "#1 Fan" and "#2 Fan" differ in the digit alone, to tell a
    // literal "#" from a wildcard. Adding or moving rows changes the expected positions and report
    // lists.
    QString shelf()
    {
        return makeCatalogue(program, QStringLiteral("shelf.mdb"),
                             {{"Alien", "Sigourney Weaver", "Horror", "DVD", "1", "A1", ""},
                              {"Big", "Tom Hanks", "Comedy", "VHS", "2", "B1", ""},
                              {"Fan Mail", "#1 Fan", "Home Video", "MiniDV", "3", "C1", "Made by #1 Fan"},
                              {"Fan Tour", "#2 Fan", "Home Video", "MiniDV", "3", "C1", ""},
                              {"Parent Trap", "Maureen O'Hara", "Family", "VHS", "4", "C2", ""},
                              {"The Quiet Man", "John Wayne, Maureen O'Hara", "Drama", "DVD", "5", "A2", ""},
                              {"Toy Story", "Tom Hanks", "Animation", "DVD", "6", "A3", ""}});
    }

    // Returns void because ASSERT_TRUE can be used only in a function without a result.
    void startOn(const QString& file)
    {
        writeSettings({}, "autol=True\r\n1recf=" + file + "\r\n");
        ASSERT_TRUE(start());
    }

    // The preview's body rows' first cells and the state of the main window behind it.
    void watchPreview(PreviewSeen& seen)
    {
        PreviewSeen* out = &seen;
        // inner takes the earlier hook before onModal is replaced, so the new hook calls the old
        // one and not itself. A hook assigned after this call would replace the watcher. The
        // caller's PreviewSeen is held by pointer and must live as long as the hook is in use.
        onModal = [this, out, inner = onModal](QDialog& d) {
            if (inner)
                inner(d);
            // The hook runs for other dialogs too; for those the cast gives null and nothing is
            // recorded.
            auto* preview = qobject_cast<PrntPrevu*>(&d);
            if (!preview)
                return;
            out->shown = true;
            out->caption = d.windowTitle();
            out->title = preview->engine().documentTitle();
            out->source = win().data1().recordSource();
            out->busy = state.busy;
            out->gridEnabled = win().browse()->isEnabled();
            // Each table found replaces the one before, so the last table of the document is read
            // as the body. It stays null when the document has no table.
            const ReportTable* last = nullptr;
            for (const auto& b : preview->engine().document().blocks)
                if (const auto* t = std::get_if<DocTable>(&b))
                    last = t->table.get();
            // Row 0 is left out, so a table with that row alone gives an empty list.
            if (last)
                for (int r = 1; r < last->rows.size(); ++r)
                    out->bodyTitles << last->rows[r].cells[0].text;
        };
    }
};

TEST_F(DialogReports, StarReportOfTheCurrentTitlesStars)
{
    startOn(shelf());
    win().setGridCurrentRow(3); // Fan Mail, by "#1 Fan"
    // Kept to show that the report leaves the main window's query as it found it.
    const QString before = win().data1().recordSource();
    QString offered;
    onModal = [&](QDialog& d) {
        if (auto* star = qobject_cast<frmIndivStar*>(&d)) {
            // The label is read before the click, while the dialog is still waiting for the user.
            offered = star->lblSelected()->text();
            star->cmdIndivStar_Click(0);
        }
    };
    PreviewSeen seen;
    watchPreview(seen);
    // The checks below count on trigger() returning only after the dialogs have closed.
    win().menus().mnuReptIndivStar->trigger();
    EXPECT_EQ(offered, QStringLiteral("#1 Fan"));
    ASSERT_TRUE(seen.shown);
    EXPECT_EQ(seen.caption, QStringLiteral("Reelshelf Report"));
    // The title has the star in capitals, though the dialog offered it as "#1 Fan".
    EXPECT_EQ(seen.title, QStringLiteral("Reelshelf - Individual Star(s) Listing - for '#1 FAN'"));
    // "#" matches itself, not any digit: "#2 Fan" is not listed.
    EXPECT_EQ(seen.bodyTitles, QStringList{QStringLiteral("Fan Mail (Home Video)")});
    // While the preview is up the busy state is already over, but the grid stays disabled; it is
    // enabled again only afterwards.
    EXPECT_FALSE(seen.busy);
    EXPECT_FALSE(seen.gridEnabled);
    EXPECT_EQ(win().data1().recordSource(), before);
    EXPECT_EQ(win().gridCurrentRow(), 3);
    EXPECT_TRUE(win().browse()->isEnabled());
    EXPECT_FALSE(win().holdIt().isVisible());
}

TEST_F(DialogReports, StarReportWithoutMatchesLeavesTheGridAlive)
{
    startOn(shelf());
    onModal = [&](QDialog& d) {
        if (auto* star = qobject_cast<frmIndivStar*>(&d)) {
            // Switches from the current title's stars to a typed name. "Nobody" matches no star on
            // the shelf, so the report has no rows.
            star->optStar(1)->click();
            QTest::keyClicks(star->txtSrch(), QStringLiteral("Nobody"));
            star->cmdIndivStar_Click(0);
        }
    };
    const QString before = win().data1().recordSource();
    win().menus().mnuReptIndivStar->trigger();
    EXPECT_FALSE(modalRuns.contains(QStringLiteral("PrntPrevu")));
    // last() needs a list that is not empty, so this check has to stop the test.
    ASSERT_FALSE(fakes.prompt.messages.isEmpty());
    EXPECT_EQ(fakes.prompt.messages.last().text,
              QStringLiteral("No records were found matching your selection criteria."));
    EXPECT_EQ(fakes.prompt.messages.last().title, QStringLiteral("Please note..."));
    EXPECT_FALSE(state.busy);
    EXPECT_EQ(win().data1().recordSource(), before);
    EXPECT_TRUE(win().browse()->isEnabled());
    // The grid still moves the record.
    win().setGridCurrentRow(5);
    EXPECT_EQ(win().detailText(0), QStringLiteral("Parent Trap"));
}

TEST_F(DialogReports, CustomReportThroughTheDesigner)
{
    startOn(shelf());
    const QString before = win().data1().recordSource();
    onModal = [&](QDialog& d) {
        if (auto* design = qobject_cast<frmCustomRept*>(&d)) {
            QTest::keyClicks(design->txtSrch(0), QStringLiteral("a"));
            // Setting the index from code does not emit QComboBox's activated signal, so the test
            // calls fieldPicked and typePicked itself. The field is picked before "DVD" is looked
            // up, as findText gives -1 for a text that is not in the list.
            design->cboSrch(1, 0)->setCurrentIndex(design->cboSrch(1, 0)->findText(QStringLiteral("Media Type")));
            design->fieldPicked(1);
            design->cboSrch(1, 2)->setCurrentIndex(design->cboSrch(1, 2)->findText(QStringLiteral("DVD")));
            design->typePicked(1);
            design->cboSort()->setCurrentIndex(design->cboSort()->findText(QStringLiteral("Location")));
            design->chkFields(1)->setChecked(false);
            design->cmdCustRept_Click(0);
        }
    };
    PreviewSeen seen;
    watchPreview(seen);
    win().menus().mnuReptCustom->trigger();
    EXPECT_EQ(modalRuns, (QStringList{QStringLiteral("frmCustomRept"), QStringLiteral("PrntPrevu")}));
    ASSERT_TRUE(seen.shown);
    EXPECT_EQ(seen.caption, QStringLiteral("Reelshelf - Custom Report"));
    EXPECT_EQ(seen.title,
              QStringLiteral(
                  "Reelshelf - Custom Report - Criteria: '([Video Title] LIKE '*a*') AND ([Media Type]  = 'DVD')'"));
    // While the preview is up, the main window's data runs on the report's own query; the check
    // against before shows that it is put back.
    EXPECT_EQ(seen.source,
              QStringLiteral("Select * From Recordings Where (([Video Title] LIKE '*a*') AND ([Media Type]  = 'DVD')) "
                             "ORDER BY [Location];"));
    EXPECT_FALSE(seen.busy);
    // By location: A1 Alien, A2 The Quiet Man; Toy Story has no "a".
    EXPECT_EQ(seen.bodyTitles, (QStringList{QStringLiteral("Alien"), QStringLiteral("The Quiet Man")}));
    EXPECT_EQ(win().data1().recordSource(), before);
    EXPECT_TRUE(win().browse()->isEnabled());
    EXPECT_FALSE(win().holdIt().isVisible());
}

TEST_F(DialogReports, SideBarItemsOpenTheDialogs)
{
    startOn(shelf());
    // No hook is set here, so the dialogs are closed without any input from the test. Item 4 opens
    // the star dialog and item 6 the designer.
    win().ListBar1_ItemClick(QStringLiteral("4"), 4);
    win().ListBar1_ItemClick(QStringLiteral("4"), 6);
    // Closed without Continue: nothing else happens.
    EXPECT_EQ(modalRuns, (QStringList{QStringLiteral("frmIndivStar"), QStringLiteral("frmCustomRept")}));
    EXPECT_FALSE(state.busy);
    EXPECT_TRUE(win().browse()->isEnabled());
}

TEST_F(DialogReports, FilterInEffectOnlyBeeps)
{
    startOn(shelf());
    state.filterInEffect = true;
    // A disabled QAction ignores trigger(), so both are enabled by hand to make sure the handlers
    // run and the beep comes from them.
    win().menus().mnuReptCustom->setEnabled(true);
    win().menus().mnuReptIndivStar->setEnabled(true);
    // Counted from here, so beeps during the start do not matter; each of the two triggers must
    // add one.
    const int beeps = fakes.prompt.beeps;
    win().menus().mnuReptCustom->trigger();
    win().menus().mnuReptIndivStar->trigger();
    EXPECT_EQ(fakes.prompt.beeps, beeps + 2);
    EXPECT_TRUE(modalRuns.isEmpty());
    // The flag was set without a real filter behind it, so it is cleared before the window is
    // taken down.
    state.filterInEffect = false;
}

} // namespace
