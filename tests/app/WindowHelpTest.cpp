// Help in every window of the catalogue program, each reached the way a user reaches it: F1 opens
// the window's topic in the shared viewer, a missing help folder is said so in the window's own
// words, and every control answers What's This.

#include "AppFixture.h"
#include "browse/ui/BrowsePanel.h"
#include "common/HelpTopics.h"
#include "common/ui/frmHelp.h"

#include <QAction>
#include <QDialog>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QTextBrowser>
#include <QWhatsThis>

using namespace rs;
using namespace rs::test;

namespace {

const QString kNoProjectHelp =
    QStringLiteral("Unable to display Help Contents. There is no Help associated with this project.");
const QString kNoPreviewHelp = QStringLiteral("Unable to display help... the Help file was not found.");

// A window, the menu item that opens it (or the window and button it is opened from), the topic F1
// opens there, and the message F1 gives when the help pages are missing.
struct Route {
    const char* window;
    QAction* MainMenus::*item;
    const char* from;   // the window holding the button, or nullptr
    const char* button; // the button that opens the window
    int topic;
    const char* caption; // the title of the no-help message
    const QString* text;
};

const Route kRoutes[] = {
    {"frmRSData", &MainMenus::mnuRecsNewTitle, nullptr, nullptr, 25, "Reel Shelf - Add New Video Title",
     &kNoProjectHelp},
    {"frmLists", &MainMenus::mnuEditListCat, nullptr, nullptr, 17, "Edit Saved Categories List", &kNoProjectHelp},
    {"frmFilter", &MainMenus::mnuRecsFilterSet, nullptr, nullptr, 30, "Set Custom Filter", &kNoProjectHelp},
    {"frmPrefs", &MainMenus::mnuEditPrefs, nullptr, nullptr, 40, "Program Preferences (defaults)", &kNoProjectHelp},
    {"PrntPrevu", &MainMenus::mnuReptTitles, nullptr, nullptr, 1204, "Reelshelf Report", &kNoPreviewHelp},
    {"PrntStyle", &MainMenus::mnuReptTitles, "PrntPrevu", "cmdStyle", 1205, "Change report style...", &kNoPreviewHelp},
    {"GotoPage", &MainMenus::mnuReptTitles, "PrntPrevu", "cmdGoto", 1206, "Go To Page", &kNoPreviewHelp},
    {"frmImport", &MainMenus::mnuToolsImport, nullptr, nullptr, 45, "Import Titles", &kNoProjectHelp},
    {"frmDBUtil", &MainMenus::mnuToolsUtilCompact, nullptr, nullptr, 304, "Compact a Reelshelf Data File",
     &kNoProjectHelp},
    {"frmCustomRept", &MainMenus::mnuReptCustom, nullptr, nullptr, 35, "Custom Report", &kNoPreviewHelp},
    {"frmIndivStar", &MainMenus::mnuReptIndivStar, nullptr, nullptr, 35, "List of Titles for Individual Star(s)",
     &kNoPreviewHelp},
};

// The parts Qt makes inside its own controls (a tab bar's scroll buttons and the like).
bool isInternal(const QWidget* w)
{
    return w->parentWidget() && w->parentWidget()->objectName().startsWith(QLatin1String("qt_"));
}

class WindowHelp : public AppTest {
protected:
    void SetUp() override
    {
        const QString path = catalogue(QStringLiteral("movies.mdb"), 150);
        writeSettings({}, "autol=True\r\n1recf=" + path + "\r\n");
        ASSERT_TRUE(start());
    }

    // Opens the route's window as the program does and runs act on it while it is up (shown and
    // modal, as a dialog is while it runs).
    void visit(const Route& r, const std::function<void(QDialog&)>& act)
    {
        bool reached = false;
        onModal = [&](QDialog& d) {
            const QString name = d.objectName();
            if (name == QLatin1String(r.window)) {
                reached = true;
                d.setWindowModality(Qt::ApplicationModal);
                d.show();
                act(d);
                d.hide();
            } else if (r.from && name == QLatin1String(r.from)) {
                auto* button = d.findChild<QPushButton*>(QString::fromLatin1(r.button));
                ASSERT_NE(button, nullptr) << r.button;
                button->setEnabled(true);
                button->click();
            }
        };
        (win().menus().*(r.item))->setEnabled(true);
        (win().menus().*(r.item))->trigger();
        onModal = nullptr;
        EXPECT_TRUE(reached) << r.window;
    }

    // F1 where the user would press it: in the first text box, or on the window itself.
    static void pressF1(QDialog& d)
    {
        QWidget* target = &d;
        for (QLineEdit* box : d.findChildren<QLineEdit*>())
            if (box->isVisible() && box->isEnabled() && box->focusPolicy() != Qt::NoFocus
                && !box->objectName().startsWith(QLatin1String("qt_"))) {
                target = box;
                break;
            }
        QTest::keyClick(target, Qt::Key_F1);
    }
};

TEST_F(WindowHelp, F1OpensEachWindowsTopic)
{
    for (const Route& r : kRoutes) {
        EXPECT_EQ(help::topicOf(QString::fromLatin1(r.window)), r.topic) << r.window;
        int shown = 0;
        QString page;
        visit(r, [&](QDialog& d) {
            pressF1(d);
            frmHelp* viewer = win().helpWindow();
            ASSERT_NE(viewer, nullptr) << r.window;
            if (viewer->isVisible())
                shown = viewer->currentTopic();
            page = viewer->page()->toPlainText();
            viewer->close();
        });
        EXPECT_EQ(shown, r.topic) << r.window;
        EXPECT_TRUE(page.contains(help::topicTitle(r.topic))) << r.window;
    }
    EXPECT_TRUE(fakes.prompt.messages.isEmpty());
}

TEST_F(WindowHelp, WithoutTheHelpPagesF1SaysSoInEachWindow)
{
    ASSERT_TRUE(QDir(program.file(QStringLiteral("help"))).removeRecursively());
    for (const Route& r : kRoutes) {
        fakes.prompt.messages.clear();
        visit(r, [&](QDialog& d) { pressF1(d); });
        ASSERT_EQ(fakes.prompt.messages.size(), 1) << r.window;
        EXPECT_EQ(fakes.prompt.messages[0].title, QString::fromLatin1(r.caption)) << r.window;
        EXPECT_EQ(fakes.prompt.messages[0].text, *r.text) << r.window;
        EXPECT_TRUE(win().helpWindow() == nullptr || !win().helpWindow()->isVisible()) << r.window;
    }
}

// Shift+F1 in each window starts What's This mode instead of opening the help.
TEST_F(WindowHelp, ShiftF1StartsWhatsThisMode)
{
    for (const Route& r : kRoutes) {
        bool inMode = false;
        visit(r, [&](QDialog& d) {
            QTest::keyClick(&d, Qt::Key_F1, Qt::ShiftModifier);
            inMode = QWhatsThis::inWhatsThisMode();
            QWhatsThis::leaveWhatsThisMode();
        });
        EXPECT_TRUE(inMode) << r.window;
    }
    EXPECT_TRUE(win().helpWindow() == nullptr || !win().helpWindow()->isVisible());

    // The main window too; F1 alone still opens its topic.
    QTest::keyClick(win().browse()->grid(), Qt::Key_F1, Qt::ShiftModifier);
    EXPECT_TRUE(QWhatsThis::inWhatsThisMode());
    QWhatsThis::leaveWhatsThisMode();
    EXPECT_EQ(win().lastHelpTopic(), 0);
    QTest::keyClick(win().browse()->grid(), Qt::Key_F1);
    EXPECT_EQ(win().lastHelpTopic(), 20);
}

// Every control that takes the focus has What's This text.
TEST_F(WindowHelp, EveryControlOfEachWindowAnswersWhatsThis)
{
    for (const Route& r : kRoutes) {
        QStringList without;
        visit(r, [&](QDialog& d) {
            for (QWidget* w : d.findChildren<QWidget*>()) {
                const QString name = w->objectName();
                if (name.isEmpty() || name.startsWith(QLatin1String("qt_")) || isInternal(w)
                    || w->focusPolicy() == Qt::NoFocus)
                    continue;
                if (w->whatsThis().trimmed().isEmpty())
                    without << name;
            }
        });
        EXPECT_TRUE(without.isEmpty()) << r.window << ": " << without.join(QLatin1Char(' ')).toStdString();
    }
}

// Every topic a window opens has its page, a contents entry and at least one index entry.
TEST_F(WindowHelp, EveryWindowTopicHasPageContentsAndIndex)
{
    frmHelp viewer(help::folderOf(program.path()), nullptr);
    for (const help::WindowTopic& w : help::windowTopics()) {
        EXPECT_TRUE(viewer.showTopic(w.topic)) << w.window;
        EXPECT_FALSE(help::topicTitle(w.topic).isEmpty()) << w.window;
        EXPECT_TRUE(viewer.page()->toPlainText().contains(help::topicTitle(w.topic))) << w.window;
        bool indexed = false;
        for (const help::Keyword& k : help::keywords())
            indexed = indexed || k.topic == w.topic;
        EXPECT_TRUE(indexed) << w.window;
    }
}

} // namespace
