/*
 * Builds the about box in code: labels and two buttons in layouts, with a film reel painted in the
 * free space on the left. Okay closes the dialog, and the system information button only shows a
 * message through the Prompt it was given. The version text comes from frmSplash, so both windows
 * show the same number.
 */
#include "app/frmAbout.h"

#include "app/AppMessages.h"
#include "app/Icons.h"
#include "app/frmSplash.h"
#include "common/Prompt.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

namespace rs {

frmAbout::frmAbout(Prompt& prompt, QWidget* owner)
    : QDialog(owner, Qt::Tool | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      m_prompt(prompt)
{
    setObjectName(QStringLiteral("frmAbout"));
    setWindowTitle(QStringLiteral("About Reelshelf..."));
    // The labels inherit this white background from the dialog, so they blend with the white that
    // paintEvent fills in.
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::white);
    setPalette(pal);
    setAutoFillBackground(true);

    auto* title = new QLabel(QStringLiteral("Reelshelf"), this);
    title->setObjectName(QStringLiteral("lblTitle"));
    QFont tf = title->font();
    tf.setPointSize(18);
    tf.setBold(true);
    title->setFont(tf);
    auto* version = new QLabel(QStringLiteral("Version ") + frmSplash::versionText(), this);
    version->setObjectName(QStringLiteral("lblVersion"));
    auto* blurb = new QLabel(QStringLiteral("A catalogue for your home video collection."), this);
    blurb->setObjectName(QStringLiteral("lblDescription"));

    m_okay = new QPushButton(QStringLiteral("&Okay"), this);
    m_okay->setObjectName(QStringLiteral("cmdOK"));
    m_okay->setToolTip(QStringLiteral("Close this window and return to main data form"));
    m_okay->setDefault(true);
    auto* sysInfo = new QPushButton(QStringLiteral("&System Info..."), this);
    sysInfo->setObjectName(QStringLiteral("cmdSysInfo"));
    sysInfo->setToolTip(QStringLiteral("Display information about your system"));
    // A dialog's push buttons otherwise become the default when they get the focus. Switching that
    // off keeps Enter on Okay.
    sysInfo->setAutoDefault(false);

    auto* text = new QVBoxLayout;
    text->addWidget(title);
    text->addWidget(version);
    text->addSpacing(8);
    text->addWidget(blurb);
    text->addStretch(1);
    auto* buttons = new QVBoxLayout;
    buttons->addWidget(m_okay);
    buttons->addWidget(sysInfo);
    buttons->addStretch(1);
    auto* layout = new QHBoxLayout(this);
    // The left margin of 96 keeps the text clear of the reel, which paintEvent draws from x 16 to
    // 80. Change the two together.
    layout->setContentsMargins(96, 16, 16, 16);
    layout->addLayout(text, 1);
    layout->addLayout(buttons);
    // The dialog takes the size its layout asks for and cannot be resized by the user.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    connect(m_okay, &QPushButton::clicked, this, &QDialog::accept);
    connect(sysInfo, &QPushButton::clicked, this, [this] {
        // The focus moves before the message opens, so it is on Okay when the message is closed.
        m_okay->setFocus();
        StartSysInfo();
    });
}

void frmAbout::StartSysInfo() { m_prompt.message(msg::systemInfoUnavailable()); }

void frmAbout::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), Qt::white);
    // Fixed position and size, outside the layout: nothing else reserves this space but the left
    // margin.
    drawFilmReel(p, QRectF(16, 20, 64, 64), QColor(40, 70, 140), Qt::white);
}

} // namespace rs
