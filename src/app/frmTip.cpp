/*
 * Shows one tip at a time, with a tick box for showing tips at start-up. The constructor only
 * builds the widgets; Load has to be called to read the setting and the tips file, and its result
 * tells whether there is a tip window to show. TipList chooses the tip and DisplayCurrentTip puts
 * it into the label, while the tick box writes its setting straight to the settings file.
 */
#include "app/frmTip.h"

#include "common/Platform.h"
#include "common/ProcessState.h"
#include "settings/IniFile.h"

#include <QCheckBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace rs {

frmTip::frmTip(ProcessState& state, Prompt& prompt, std::function<double()> random, QWidget* owner)
    : QDialog(owner, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                         | Qt::WindowCloseButtonHint),
      m_state(state), m_prompt(prompt), m_tips(std::move(random))
{
    setObjectName(QStringLiteral("frmTip"));
    setWindowTitle(QStringLiteral("Tip of the Day"));

    auto* panel = new QFrame(this);
    panel->setObjectName(QStringLiteral("picTip"));
    panel->setFrameShape(QFrame::StyledPanel);
    panel->setAutoFillBackground(true);
    QPalette pal = panel->palette();
    pal.setColor(QPalette::Window, Qt::white);
    // Text and background are set as a pair, so a dark desktop theme cannot put light text on the
    // white panel.
    pal.setColor(QPalette::WindowText, Qt::black);
    panel->setPalette(pal);

    auto* heading = new QLabel(QStringLiteral("Did you know..."), panel);
    heading->setObjectName(QStringLiteral("lblHeading"));
    QFont hf = heading->font();
    hf.setBold(true);
    hf.setPointSizeF(hf.pointSizeF() * 1.5);
    heading->setFont(hf);

    m_tipText = new QLabel(panel);
    m_tipText->setObjectName(QStringLiteral("lblTipText"));
    m_tipText->setWordWrap(true);
    m_tipText->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // The dialog shrinks to fit its layout, and this minimum keeps a short tip from making it
    // tiny.
    m_tipText->setMinimumSize(300, 120);

    auto* panelLayout = new QVBoxLayout(panel);
    panelLayout->addWidget(heading);
    panelLayout->addWidget(m_tipText, 1);

    m_ok = new QPushButton(QStringLiteral("OK"), this);
    m_ok->setObjectName(QStringLiteral("cmdOK"));
    m_ok->setDefault(true);
    m_next = new QPushButton(QStringLiteral("&Next Tip"), this);
    m_next->setObjectName(QStringLiteral("cmdNextTip"));
    // Keeps OK as the default even when this button has the focus, so Enter closes the window
    // instead of going to another tip.
    m_next->setAutoDefault(false);
    m_showAtStartup = new QCheckBox(QStringLiteral("&Show Tips at Startup"), this);
    m_showAtStartup->setObjectName(QStringLiteral("chkLoadTipsAtStartup"));

    auto* buttons = new QVBoxLayout;
    buttons->addWidget(m_ok);
    buttons->addWidget(m_next);
    buttons->addStretch(1);
    auto* top = new QHBoxLayout;
    top->addWidget(panel, 1);
    top->addLayout(buttons);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top, 1);
    layout->addWidget(m_showAtStartup);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    // OK is also the cancel button: Escape hides the window like OK does.
    connect(m_ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(m_next, &QPushButton::clicked, this, &frmTip::DoNextTip);
    connect(m_showAtStartup, &QCheckBox::toggled, this, &frmTip::onShowAtStartupToggled);
}

QString frmTip::tipsFile(const ProcessState& state)
{
    return joinPath(state.programFolder, QStringLiteral("TIPOFDAY.TXT"));
}

bool frmTip::Load()
{
    const QString file = tipsFile(m_state);
    // A missing tips file is no error: the window stays hidden, the settings are not read and the
    // caller gets false.
    if (!FileExists(file)) {
        hide();
        return false;
    }
    // setChecked sends toggled when the state changes. With this flag set the handler returns at
    // once, so reading the setting does not write it back.
    m_loading = true;
    QString dstod = ReadIniKey(QStringLiteral("Prefs"), QStringLiteral("dstod"), m_state.settingsPath).trimmed();
    // A missing or blank setting counts as 1, so tips are on until the user turns them off.
    if (dstod.isEmpty())
        dstod = QStringLiteral("1");
    // Only the number 1 ticks the box. Text that is not a number converts to 0 and leaves it
    // clear.
    m_showAtStartup->setChecked(dstod.toInt() == 1);
    if (!m_tips.LoadTips(file)) {
        hide();
        return false;
    }
    DisplayCurrentTip();
    m_loading = false;
    return true;
}

void frmTip::DoNextTip()
{
    m_tips.nextTip();
    DisplayCurrentTip();
}

void frmTip::DisplayCurrentTip()
{
    // With an empty tips file the label keeps the text it had.
    if (m_tips.count() > 0)
        m_tipText->setText(m_tips.currentTip());
}

// Returns what the label shows, which is empty until a tip has been displayed.
QString frmTip::currentTip() const { return m_tipText->text(); }

void frmTip::onShowAtStartupToggled(bool ticked)
{
    if (m_loading)
        return;
    // Saved at each tick rather than on OK, so the choice holds however the window is closed. Load
    // reads the same section and key.
    WriteIniKey(QStringLiteral("Prefs"), QStringLiteral("dstod"), ticked ? QStringLiteral("1") : QStringLiteral("0"),
                m_state.settingsPath, m_prompt);
}

} // namespace rs
