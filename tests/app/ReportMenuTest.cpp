/*
 * Runs the report commands from the menu and the side bar on small catalogues and checks both what
 * the print preview contains and that the browse view comes back unchanged. A test writes settings
 * that autoload its catalogue, calls start() and then triggers a command. The preview is modal, so
 * its contents can be read only inside the onModal callback, which copies them into local
 * variables for checking once the command has returned. The names of the dialogs that ran collect
 * in modalRuns.
 */
#include "AppFixture.h"
#include "CatalogueFixture.h"
#include "browse/BrowseCommands.h"
#include "browse/BrowseGridModel.h"
#include "browse/ui/BrowsePanel.h"
#include "browse/ui/SortSearchBar.h"
#include "browse/ui/frmFilter.h"
#include "reports/ui/PrntPrevu.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QLineEdit>
#include <QPushButton>

using namespace rs;
using namespace rs::test;

namespace {

TEST_F(AppTest, FullListingsOpenThePreviewAndPutTheBrowseViewBack)
{
    const QString path = catalogue("movies.mdb", 40);
    writeSettings({}, "autol=True\r\n1recf=" + path + "\r\n");
    ASSERT_TRUE(start());
    // Sorted by location: each full listing switches to its own order and back.
    ASSERT_TRUE(SortSearchBar::selectText(win().sortSearch()->cboSort(), QStringLiteral("Location")));
    win().browseCommands().cboSort_Click();
    const QString before = win().data1().recordSource();
    // Row 5 is well away from the first row, so a grid that fell back to the top after the report
    // would be noticed. The events are run before the detail text is read so that the boxes can
    // follow the move.
    win().setGridCurrentRow(5);
    QCoreApplication::processEvents();
    const QString shownTitle = win().browse()->detailText(0);
    ASSERT_FALSE(shownTitle.isEmpty());
    struct Case {
        QAction* item;
        const char* source;
        const char* heading;
    } cases[] = {{win().menus().mnuReptTitles, "TitleSort", "Sorted by Video Title"},
                 {win().menus().mnuReptStars, "StarSort", "Sorted by Star(s)"},
                 {win().menus().mnuReptVolume, "VolumeSort", "Sorted by Volume Number"}};
    for (const auto& c : cases) {
        QString caption, during, title;
        int pages = 0;
        // Both start at the value the checks reject, so the test fails if the callback never sees
        // a preview.
        bool holdItUp = true, gridEnabled = true;
        // The callback holds references to this pass's variables, so it is set again on every pass
        // before the command is triggered.
        onModal = [&](QDialog& d) {
            auto* preview = qobject_cast<PrntPrevu*>(&d);
            if (!preview)
                return;
            caption = d.windowTitle();
            pages = preview->engine().pageCount();
            title = preview->engine().documentTitle();
            // Read while the preview is open, this must be the listing's own order; after the
            // command returns the source must equal the earlier one again.
            during = win().data1().recordSource();
            holdItUp = win().holdIt().isVisible();
            gridEnabled = win().browse()->isEnabled();
            QCoreApplication::processEvents(); // as the modal window's own event loop would
        };
        modalRuns.clear();
        // The call returns only after the modal step is over, so the checks below see the browse
        // view as it was put back.
        c.item->trigger();
        EXPECT_EQ(modalRuns, QStringList{QStringLiteral("PrntPrevu")}) << c.source;
        EXPECT_EQ(caption, QStringLiteral("Reelshelf Report"));
        EXPECT_GE(pages, 1);
        EXPECT_EQ(title, QStringLiteral("Reelshelf - Full Listing - ") + QString::fromUtf8(c.heading));
        EXPECT_EQ(during, QString::fromUtf8(c.source));
        EXPECT_FALSE(holdItUp);
        EXPECT_FALSE(gridEnabled);
        EXPECT_EQ(win().data1().recordSource(), before);
        EXPECT_TRUE(win().browse()->isEnabled());
        EXPECT_FALSE(win().holdIt().isVisible());
        // The grid row and the detail boxes show the record they showed before.
        QCoreApplication::processEvents();
        EXPECT_EQ(win().gridCurrentRow(), 5) << c.source;
        EXPECT_EQ(win().browse()->detailText(0), shownTitle) << c.source;
    }
}

// Autoload opens the file in TitleSort, the same source the title listing uses. The switch there
// and back therefore ends on an identical source, and the detail boxes must still be filled
// afterwards.
TEST_F(AppTest, ReportInTheGridsOwnOrderLeavesTheDetailBoxesFilled)
{
    const QString path = catalogue("movies.mdb", 40);
    writeSettings({}, "autol=True\r\n1recf=" + path + "\r\n");
    ASSERT_TRUE(start());
    QCoreApplication::processEvents();
    const QString shownTitle = win().browse()->detailText(0);
    ASSERT_FALSE(shownTitle.isEmpty());
    onModal = [](QDialog&) { QCoreApplication::processEvents(); };
    win().menus().mnuReptTitles->trigger();
    ASSERT_EQ(modalRuns, QStringList{QStringLiteral("PrntPrevu")});
    QCoreApplication::processEvents();
    EXPECT_EQ(win().gridCurrentRow(), 1);
    EXPECT_EQ(win().browse()->detailText(0), shownTitle);
}

TEST_F(AppTest, FullListingOfAnEmptyFileSaysThereIsNothingToList)
{
    const QString path = catalogue("empty.mdb", 0);
    writeSettings({}, "autol=True\r\n1recf=" + path + "\r\n");
    ASSERT_TRUE(start());
    // With no records the menu rules turn this item off, and QAction ignores trigger() while
    // disabled. Enabling it by hand lets the command reach its own check for an empty file.
    win().menus().mnuReptTitles->setEnabled(true);
    win().menus().mnuReptTitles->trigger();
    EXPECT_FALSE(modalRuns.contains(QStringLiteral("PrntPrevu")));
    EXPECT_TRUE(messageTitles().contains(QStringLiteral("Unable to proceed...")));
}

// The grid report lists exactly what the grid shows, in its order: under a sort, a title-letter
// view and a custom records filter, without touching the record source.
TEST_F(AppTest, GridReportListsTheGridAsShown)
{
    // The rows are in neither title nor location order, so a report that followed the file's order
    // would fail. Three titles begin with B and three locations contain "Shelf", which gives the
    // letter view and the filter different results. The last field, the notes, is not one of the
    // six grid columns.
    const QList<TitleRow> rows{
        {"Brazil", "Jonathan Pryce", "Comedy", "VHS", "3", "Shelf C", "a note"},
        {"Alien", "Sigourney Weaver", "Horror", "DVD", "1", "Shelf B", ""},
        {"Blade Runner", "Harrison Ford | Rutger Hauer", "SciFi", "DVD", "2", "Box A", ""},
        {"Casablanca", "Humphrey Bogart", "Drama", "VHS", "4", "Shelf A", ""},
        {"Bagdad Cafe", "Marianne \u00A8 CCH", "Comedy", "VCD", "5", "Box B", ""},
    };
    const QString path = makeCatalogue(program, QStringLiteral("grid.mdb"), rows);
    writeSettings({}, "autol=True\r\n1recf=" + path + "\r\n");
    ASSERT_TRUE(start());

    struct Seen {
        QString caption, title, sourceDuring;
        QList<QStringList> reportRows, gridRows;
        // Both start as true, the opposite of what is expected, so a callback that did not run
        // shows up as a failure.
        bool notesEnabled = true, notesChecked = true;
        QString closing;
    };
    // Runs the grid report once and returns what the report and the grid held at the same moment.
    // It uses EXPECT checks only, because a googletest ASSERT returns void and this lambda returns
    // a Seen.
    auto gridReport = [&] {
        Seen seen;
        onModal = [&](QDialog& d) {
            auto* preview = qobject_cast<PrntPrevu*>(&d);
            if (!preview)
                return;
            seen.caption = d.windowTitle();
            seen.title = preview->engine().documentTitle();
            seen.sourceDuring = win().data1().recordSource();
            auto* notes = d.findChild<QCheckBox*>(QStringLiteral("chkInclNotes"));
            seen.notesEnabled = notes->isEnabled();
            seen.notesChecked = notes->isChecked();
            // Later matches overwrite earlier ones, so this ends at the last table and closing
            // ends as the last paragraph. The pointer is used only inside the callback, and the
            // cell texts are copied out.
            const ReportTable* body = nullptr;
            for (const auto& b : preview->engine().document().blocks) {
                if (const auto* t = std::get_if<DocTable>(&b))
                    body = t->table.get();
                if (const auto* p = std::get_if<DocParagraph>(&b))
                    seen.closing = p->text;
            }
            // Row 0 comes before the body, so the index runs from 1 up to and including
            // bodyRowCount(): 1 to 5 for five records. Without a table the list stays empty.
            for (int r = 1; body && r <= body->bodyRowCount(); ++r) {
                QStringList cells;
                for (const TableCell& c : body->rows[r].cells)
                    cells << c.text;
                seen.reportRows << cells;
            }
            const BrowseGridModel* model = win().browse()->model();
            // gridRows() counts the top row as well, so here the end is exclusive: three records
            // give four grid rows and indexes 1 to 3.
            for (int r = 1; r < model->gridRows(); ++r) {
                QStringList cells;
                for (int c = 0; c < 6; ++c)
                    cells << model->cellText(r, c);
                seen.gridRows << cells;
            }
        };
        modalRuns.clear();
        const QString before = win().data1().recordSource();
        win().menus().mnuReptGrid->trigger();
        EXPECT_EQ(modalRuns, QStringList{QStringLiteral("PrntPrevu")});
        EXPECT_EQ(seen.sourceDuring, before);
        EXPECT_EQ(win().data1().recordSource(), before);
        EXPECT_TRUE(win().browse()->isEnabled());
        return seen;
    };
    auto titles = [](const QList<QStringList>& rows) {
        QStringList out;
        for (const QStringList& r : rows)
            out << r.value(0);
        return out;
    };

    // Sorted by location.
    ASSERT_TRUE(SortSearchBar::selectText(win().sortSearch()->cboSort(), QStringLiteral("Location")));
    win().browseCommands().cboSort_Click();
    Seen s = gridReport();
    EXPECT_EQ(s.caption, QStringLiteral("Reelshelf Report - Currently Displayed Grid records"));
    EXPECT_EQ(s.title, QStringLiteral("Reelshelf - Current 'Browse Records' Grid - Sorted by Location"));
    EXPECT_EQ(s.reportRows, s.gridRows);
    // By location: Box A, Box B, Shelf A, Shelf B, Shelf C.
    EXPECT_EQ(titles(s.reportRows), (QStringList{"Blade Runner", "Bagdad Cafe", "Casablanca", "Alien", "Brazil"}));
    EXPECT_EQ(s.reportRows[0],
              (QStringList{"Blade Runner", "Harrison Ford | Rutger Hauer", "SciFi", "DVD", "2", "Box A"}));
    // The non-ASCII character must come through the catalogue and the report unchanged.
    EXPECT_EQ(s.reportRows[1][1], QStringLiteral("Marianne \u00A8 CCH"));
    EXPECT_FALSE(s.notesEnabled);
    EXPECT_FALSE(s.notesChecked);
    EXPECT_EQ(s.closing, QStringLiteral("\u00B7  Number of records included in this report: 5  \u00B7"));

    // The titles beginning with "B".
    QComboBox* letters = win().sortSearch()->cboViewRecs();
    // Entry 3 picks the letter B. The view changes from location order to title order, which the
    // report's title and rows must both follow.
    letters->setCurrentIndex(3);
    win().browseCommands().cboViewRecs_Click();
    s = gridReport();
    EXPECT_EQ(s.title, QStringLiteral("Reelshelf - Current 'Browse Records' Grid - Sorted by Video Title"));
    EXPECT_EQ(s.reportRows, s.gridRows);
    EXPECT_EQ(titles(s.reportRows), (QStringList{"Bagdad Cafe", "Blade Runner", "Brazil"}));
    // The first entry is chosen again so that the letter view does not carry over into the filter
    // step.
    letters->setCurrentIndex(0);
    win().browseCommands().cboViewRecs_Click();

    // A custom records filter: locations holding "shelf".
    onModal = [&](QDialog& d) {
        // A cast to a reference throws std::bad_cast for any other dialog, so this callback suits
        // only the filter command.
        auto& dialog = dynamic_cast<frmFilter&>(d);
        dialog.txtFilter(5)->setText(QStringLiteral("shelf"));
        dialog.cmdFilter_Click(0);
    };
    win().menus().mnuRecsFilterSet->trigger();
    ASSERT_TRUE(state.filterInEffect);
    // gridReport() first installs its own callback, which replaces the filter one before the
    // preview opens.
    s = gridReport();
    EXPECT_EQ(s.reportRows, s.gridRows);
    // The match ignores case, as "shelf" finds Shelf A, B and C. The two Box rows drop out and the
    // rest come in title order.
    EXPECT_EQ(titles(s.reportRows), (QStringList{"Alien", "Brazil", "Casablanca"}));
    EXPECT_EQ(s.closing, QStringLiteral("\u00B7  Number of records included in this report: 3  \u00B7"));
}

// The side bar's grid item runs the same command.
TEST_F(AppTest, SideBarGridItemOpensTheGridReport)
{
    const QString path = catalogue("movies.mdb", 3);
    writeSettings({}, "autol=True\r\n1recf=" + path + "\r\n");
    ASSERT_TRUE(start());
    QString caption;
    onModal = [&](QDialog& d) { caption = d.windowTitle(); };
    // Reading the caption is enough here: it shows that the click reaches the same report whose
    // contents are checked above.
    win().ListBar1_ItemClick(QStringLiteral("4"), 5);
    EXPECT_EQ(modalRuns, QStringList{QStringLiteral("PrntPrevu")});
    EXPECT_EQ(caption, QStringLiteral("Reelshelf Report - Currently Displayed Grid records"));
}

} // namespace
