#include "AppFixture.h"
#include "browse/BrowseCommands.h"
#include "browse/ui/SortSearchBar.h"
#include "browse/ui/BrowsePanel.h"
#include "reports/ui/PrntPrevu.h"

#include <QAction>
#include <QComboBox>
#include <QCoreApplication>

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
        bool holdItUp = true, gridEnabled = true;
        onModal = [&](QDialog& d) {
            auto* preview = qobject_cast<PrntPrevu*>(&d);
            if (!preview)
                return;
            caption = d.windowTitle();
            pages = preview->engine().pageCount();
            title = preview->engine().documentTitle();
            during = win().data1().recordSource();
            holdItUp = win().holdIt().isVisible();
            gridEnabled = win().browse()->isEnabled();
            QCoreApplication::processEvents(); // as the modal window's own event loop would
        };
        modalRuns.clear();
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
    win().menus().mnuReptTitles->setEnabled(true);
    win().menus().mnuReptTitles->trigger();
    EXPECT_FALSE(modalRuns.contains(QStringLiteral("PrntPrevu")));
    EXPECT_TRUE(messageTitles().contains(QStringLiteral("Unable to proceed...")));
}

} // namespace
