/*
 * Carries out the help commands for one main window, reaching the prompt, the shell and the dialog
 * runner through the services in AppContext. A single viewer serves the help topics, while the tip
 * exists in two forms: a temporary one at start-up and one kept in m_tip for the menu.
 */
#include "app/HelpCommands.h"

#include "app/AppContext.h"
#include "app/AppMessages.h"
#include "app/frmAbout.h"
#include "app/frmTip.h"
#include "common/Dialogs.h"
#include "common/ProcessState.h"
#include "common/Prompt.h"
#include "common/Shell.h"
#include "common/VbConvert.h"
#include "common/WebAddresses.h"
#include "common/ui/frmHelp.h"
#include "settings/IniFile.h"

#include <QApplication>
#include <QWidget>

namespace rs {

HelpCommands::HelpCommands(AppContext& ctx, QWidget& window)
    : m_ctx(ctx), m_window(window), m_viewer(ctx.state.helpPath)
{
}

// Defined here because the header only forward-declares frmTip, and unique_ptr needs the complete
// type to delete it.
HelpCommands::~HelpCommands() = default;

bool HelpCommands::showHelpTopic(int topic, bool reportErrors)
{
    // Recorded before the attempt, so lastHelpTopic() also reports a topic whose page could not be
    // shown.
    m_lastHelpTopic = topic;
    // Over a modal window the viewer belongs to that window, or the window would block it.
    QWidget* modal = QApplication::activeModalWidget();
    if (m_viewer.show(topic, modal ? modal : &m_window))
        return true;
    if (topic <= 0 || reportErrors)
        m_ctx.services.prompt->message(msg::helpTopicNotFound(topic));
    return false;
}

void HelpCommands::mnuHelpUpdates_Click()
{
    if (!m_ctx.services.shell->openUrl(updatePage()))
        m_ctx.services.prompt->message(msg::updatePageFailed(updatePage()));
}

QString HelpCommands::updatePage() { return web::updatePage; }

void HelpCommands::mnuHelpAbout_Click()
{
    frmAbout about(*m_ctx.services.prompt, &m_window);
    m_ctx.services.dialogs->run(about);
    m_window.raise();
    m_window.activateWindow();
}

void HelpCommands::showTipAtStartup()
{
    const QString prefs = QStringLiteral("Prefs");
    ProcessState& state = m_ctx.state;
    QString dstod = ReadIniKey(prefs, QStringLiteral("dstod"), state.settingsPath).trimmed();
    // A missing or blank setting counts as on: "1" is written back and the tip appears. A stored
    // "0" is left alone and ends the method below.
    if (dstod.isEmpty()) {
        WriteIniKey(prefs, QStringLiteral("dstod"), QStringLiteral("1"), state.settingsPath, *m_ctx.services.prompt);
        dstod = QStringLiteral("1");
    }
    if (Val(dstod) != 1)
        return;
    frmTip tip(state, *m_ctx.services.prompt, m_ctx.random, &m_window);
    if (tip.Load())
        m_ctx.services.dialogs->run(tip);
}

void HelpCommands::mnuHelpTip_Click()
{
    // Kept loaded between calls, so the tip last shown comes back and "Next Tip" goes on.
    if (!m_tip) {
        m_tip = std::make_unique<frmTip>(m_ctx.state, *m_ctx.services.prompt, m_ctx.random, &m_window);
        // A form that failed to load is dropped, so the next click builds a new one instead of
        // running it.
        if (!m_tip->Load()) {
            m_tip.reset();
            return;
        }
    }
    m_ctx.services.dialogs->run(*m_tip);
}

void HelpCommands::closeTip() { m_tip.reset(); }

} // namespace rs
