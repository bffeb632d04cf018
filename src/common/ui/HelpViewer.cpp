/*
 * Keeps one help window, moves it to whichever window asks for help, and makes F1 reach it. show
 * builds the window when there is none, gives it the new owner, loads the page and only then
 * brings it to the front. The key filter does not know the viewer: it calls the functions handed
 * to InstallHelpKey.
 */
#include "common/ui/HelpViewer.h"

#include "common/ui/frmHelp.h"

#include <QEvent>
#include <QKeyEvent>
#include <QWhatsThis>
#include <QWidget>

namespace rs {

HelpViewer::HelpViewer(QString helpFolder) : m_folder(std::move(helpFolder)) {}

HelpViewer::~HelpViewer()
{
    // A window with a parent is deleted by that parent, which also clears the QPointer; only one
    // without a parent is left to delete here.
    if (m_help && !m_help->parentWidget())
        delete m_help.data();
}

bool HelpViewer::show(int topic, QWidget* owner)
{
    // Null on first use, and again after an owner was destroyed together with the help window.
    if (!m_help)
        m_help = new frmHelp(m_folder, owner);
    if (m_help->parentWidget() != owner) {
        // setParent hides the window, so one that was open is shown again; Qt::Window keeps it a
        // top-level window instead of a child inside the owner.
        const bool visible = m_help->isVisible();
        m_help->setParent(owner, Qt::Window);
        if (visible)
            m_help->show();
    }
    bool shown = false;
    if (topic == 0)
        shown = m_help->showContents();
    else if (topic < 0)
        shown = m_help->showIndex();
    else
        shown = m_help->showTopic(topic);
    if (!shown)
        return false;
    m_help->show();
    m_help->raise();
    m_help->activateWindow();
    return true;
}

frmHelp* HelpViewer::window() const { return m_help; }

void HelpViewer::close()
{
    if (m_help)
        m_help->close();
}

namespace {

// Sees F1 before the focused control does: installed last, it runs before the controls' own filters.
class HelpKeyFilter final : public QObject {
public:
    HelpKeyFilter(QWidget& window, int topic, std::function<bool(int)> open, std::function<void()> missing)
        : QObject(&window), m_topic(topic), m_open(std::move(open)), m_missing(std::move(missing))
    {
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::KeyPress || static_cast<QKeyEvent*>(event)->key() != Qt::Key_F1)
            return QObject::eventFilter(watched, event);
        // Shift+F1 is What's This, for windows without a button of their own for it.
        if (static_cast<QKeyEvent*>(event)->modifiers() & Qt::ShiftModifier) {
            QWhatsThis::enterWhatsThisMode();
            return true;
        }
        if (!m_open || !m_open(m_topic)) {
            if (m_missing)
                m_missing();
        }
        // F1 is consumed whether or not help was found, so it does not travel on to a parent and
        // get handled twice.
        return true;
    }

private:
    int m_topic;
    std::function<bool(int)> m_open;
    std::function<void()> m_missing;
};

} // namespace

void InstallHelpKey(QWidget& window, int topic, std::function<bool(int)> open, std::function<void()> missing)
{
    auto* filter = new HelpKeyFilter(window, topic, std::move(open), std::move(missing));
    window.installEventFilter(filter);
    // Controls made later pass F1 on to the window, which sees it then.
    for (QWidget* child : window.findChildren<QWidget*>())
        child->installEventFilter(filter);
}

} // namespace rs
