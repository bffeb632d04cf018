#include "AppFixture.h"
#include "app/ListBar.h"
#include "app/MainMenus.h"
#include "common/ui/WindowHelpers.h"
#include "common/ui/frmHelp.h"
#include "settings/ui/frmPrefs.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QTextBrowser>
#include <QToolButton>
#include <gtest/gtest.h>

using namespace rs;
using namespace rs::test;

// The Edit menu opens the first tab, the side bar's Preferences items the tab of their number.
TEST_F(AppTest, PreferencesOpenOnTheirTab)
{
    ASSERT_TRUE(start());
    QList<int> tabs;
    onModal = [&](QDialog& d) {
        auto* prefs = qobject_cast<frmPrefs*>(&d);
        ASSERT_NE(prefs, nullptr);
        tabs << prefs->vsTab->currentIndex();
    };
    win().menus().mnuEditPrefs->trigger();
    for (int i = 1; i <= 3; ++i)
        win().listBar()->item("3", i)->click();
    EXPECT_EQ(modalRuns, QStringList({"frmPrefs", "frmPrefs", "frmPrefs", "frmPrefs"}));
    EXPECT_EQ(tabs, QList<int>({0, 0, 1, 2}));
    EXPECT_TRUE(win().listBar()->tag.isEmpty());
}

// Saving from the dialog puts the tool tips setting on the main window's Help menu at once.
TEST_F(AppTest, PreferencesSaveUpdatesTheToolTipsTick)
{
    ASSERT_TRUE(start());
    ASSERT_TRUE(win().menus().mnuHelpToolTips->isChecked());
    onModal = [&](QDialog& d) {
        auto& prefs = static_cast<frmPrefs&>(d);
        prefs.chkTips->setChecked(false);
        prefs.cmdSave->click();
    };
    win().menus().mnuEditPrefs->trigger();
    EXPECT_FALSE(win().menus().mnuHelpToolTips->isChecked());
    EXPECT_EQ(ini("Prefs", "dtips"), "False");
    EXPECT_EQ(messageTitles(), QStringList({"Please note..."}));
}

// F1 in the dialog opens topic 40 in the shared viewer; without the help pages it says so.
TEST_F(AppTest, PreferencesF1OpensTheirHelpOrSaysThereIsNone)
{
    ASSERT_TRUE(start());
    onModal = [&](QDialog& d) { QTest::keyClick(&d, Qt::Key_F1); };
    win().menus().mnuEditPrefs->trigger();
    ASSERT_NE(win().helpWindow(), nullptr);
    EXPECT_EQ(win().helpWindow()->currentTopic(), 40);
    EXPECT_TRUE(win().helpWindow()->page()->toPlainText().contains("Program Preferences"));
    EXPECT_TRUE(fakes.prompt.messages.isEmpty());

    ASSERT_TRUE(QDir(program.file("help")).removeRecursively());
    win().menus().mnuEditPrefs->trigger();
    ASSERT_EQ(fakes.prompt.messages.size(), 1);
    EXPECT_EQ(fakes.prompt.messages[0].title, "Program Preferences (defaults)");
    EXPECT_EQ(fakes.prompt.messages[0].text,
              "Unable to display Help Contents. There is no Help associated with this project.");
}

// Every topic a window opens has its page in the program folder, with a contents entry.
TEST_F(AppTest, EveryHelpTopicHasItsPage)
{
    ASSERT_TRUE(start());
    frmHelp viewer(frmHelp::folderOf(program.path()), nullptr);
    const QList<int> expected{10, 15, 17, 20, 25, 30, 35, 40, 45, 302, 304, 1204, 1205, 1206};
    QList<int> topics = frmHelp::topics();
    std::sort(topics.begin(), topics.end());
    EXPECT_EQ(topics, expected);
    for (int topic : expected) {
        EXPECT_TRUE(viewer.showTopic(topic)) << topic;
        EXPECT_TRUE(viewer.page()->toPlainText().contains(frmHelp::topicTitle(topic))) << topic;
    }
    EXPECT_FALSE(viewer.showTopic(99));
}

// Contents and Index without the help pages report it instead of showing an empty viewer.
TEST_F(AppTest, ContentsWithoutHelpPagesIsReported)
{
    ASSERT_TRUE(QDir(program.file("help")).removeRecursively());
    ASSERT_TRUE(start());
    win().menus().mnuHelpContents->trigger();
    win().menus().mnuHelpIndex->trigger();
    EXPECT_EQ(fakes.prompt.messages.size(), 2);
    EXPECT_FALSE(win().helpWindow()->isVisible());
}

TEST(WhatsThisFromTagsTest, TagsBecomeWhatsThis)
{
    QWidget window;
    auto* a = new QPushButton(&window);
    a->setProperty("tag", QStringLiteral("Save the title"));
    auto* b = new QPushButton(&window);
    b->setProperty("tag", QStringLiteral("&Okay|Accept entries"));
    auto* c = new QPushButton(&window);
    c->setProperty("tag", QStringLiteral("Own text"));
    c->setWhatsThis(QStringLiteral("Kept"));
    auto* d = new QPushButton(&window);
    EXPECT_EQ(WhatsThisFromTags(window), 2);
    EXPECT_EQ(a->whatsThis(), "Save the title");
    EXPECT_EQ(b->whatsThis(), "Accept entries");
    EXPECT_EQ(c->whatsThis(), "Kept");
    EXPECT_TRUE(d->whatsThis().isEmpty());
}
