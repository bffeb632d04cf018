#pragma once

#include "common/ui/HelpViewer.h"
#include "common/ui/frmHelp.h"

#include <QPointer>
#include <QString>
#include <memory>

class QWidget;

namespace rs {

struct AppContext;
class frmTip;

// The Help menu's commands and the toolbar's help button: the help viewer on a topic, the tip
// of the day (at start-up and from the menu), the update page and the About box.
class HelpCommands {
public:
    HelpCommands(AppContext& ctx, QWidget& window);
    ~HelpCommands();

    // Opens the help file on a topic (10 overview, 15 main menu, 20 main data form; 0 the
    // contents, -1 the index). Contents and Index report a missing page; the topics do not,
    // unless reportErrors (the toolbar's help button).
    // True when the page was shown.
    bool showHelpTopic(int topic, bool reportErrors = false);
    void mnuHelpTip_Click();
    void mnuHelpUpdates_Click();
    void mnuHelpAbout_Click();
    // The tip of the day at start-up, when the settings ask for it.
    void showTipAtStartup();
    // Lets go of the tip kept loaded by the Help menu (shut-down).
    void closeTip();

    // The product's update page.
    static QString updatePage();

    int lastHelpTopic() const { return m_lastHelpTopic; }
    frmHelp* helpWindow() const { return m_viewer.window(); }

private:
    AppContext& m_ctx;
    QWidget& m_window;
    std::unique_ptr<frmTip> m_tip; // kept loaded once shown from the Help menu
    HelpViewer m_viewer;
    int m_lastHelpTopic = 0;
};

} // namespace rs
