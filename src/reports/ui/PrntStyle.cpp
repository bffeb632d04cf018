/*
 * Lets the user choose one of three report styles by picture or by option button, and keeps the
 * two in step. The choice is held as a number in text form in the panel's "tag" property, which
 * chosenStyle reads back. A clicked tile checks its option, and a newly checked option writes the
 * tag and brings the tiles into line. Okay takes the tag from the checked option, while any other
 * way of closing restores the style the dialog opened with, so the caller can read the result
 * without asking how it closed.
 */
#include "reports/ui/PrntStyle.h"

#include "common/ui/StyleTile.h"
#include "reports/ReportRequest.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace rs {

// The style is clamped because it indexes arrays of three: 5 opens as 2, and -1 as 0.
PrntStyle::PrntStyle(int currentStyle, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint), m_opened(std::clamp(currentStyle, 0, 2))
{
    setObjectName(QStringLiteral("PrntStyle"));
    setWindowTitle(QStringLiteral("Change report style..."));
    auto* layout = new QVBoxLayout(this);
    auto* heading = new QLabel(QStringLiteral("Select a new report style and click Okay (or Cancel to abort)"), this);
    heading->setObjectName(QStringLiteral("lblHeading"));
    heading->setWordWrap(true);
    layout->addWidget(heading);
    m_panel = new QGroupBox(QStringLiteral("Report Style"), this);
    m_panel->setObjectName(QStringLiteral("vseReptStyle"));
    auto* grid = new QGridLayout(m_panel);
    for (int i = 0; i < 3; ++i) {
        const ReportStyleInfo info = reportStyleInfo(i);
        auto* tile = new QToolButton(m_panel);
        tile->setObjectName(QStringLiteral("picStyle_%1").arg(i));
        tile->setIcon(QIcon(reportStyleTile(i)));
        tile->setIconSize(QSize(72, 56));
        tile->setCheckable(true);
        tile->setAutoRaise(false);
        tile->setToolTip(info.description);
        tile->setWhatsThis(info.description);
        tile->setAccessibleName(info.caption);
        tile->installEventFilter(this);
        auto* option = new QRadioButton(info.caption, m_panel);
        option->setObjectName(QStringLiteral("optStyle_%1").arg(i));
        option->setToolTip(info.description);
        option->setWhatsThis(info.description);
        option->installEventFilter(this);
        grid->addWidget(tile, 0, i, Qt::AlignHCenter);
        grid->addWidget(option, 1, i);
        // The pointers are stored before the signals are connected, because the handlers reach
        // tiles and options through these arrays.
        m_tiles[size_t(i)] = tile;
        m_options[size_t(i)] = option;
        connect(tile, &QToolButton::clicked, this, [this, i] { tileClick(i); });
        connect(option, &QRadioButton::toggled, this, [this, i](bool on) {
            if (on)
                optionChosen(i);
        });
    }
    layout->addWidget(m_panel);
    auto* buttons = new QHBoxLayout;
    auto* ok = new QPushButton(QStringLiteral("Okay"), this);
    ok->setObjectName(QStringLiteral("cmdOkay"));
    ok->setDefault(true);
    auto* cancel = new QPushButton(QStringLiteral("Cancel"), this);
    cancel->setObjectName(QStringLiteral("cmdCancel"));
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    layout->addLayout(buttons);
    ok->setWhatsThis(QStringLiteral("Use the chosen style for the report on screen"));
    cancel->setWhatsThis(QStringLiteral("Keep the report's style as it was"));
    connect(ok, &QPushButton::clicked, this, &PrntStyle::cmdOkay_Click);
    connect(cancel, &QPushButton::clicked, this, &PrntStyle::cmdCancel_Click);

    // With the signals already connected, setChecked runs optionChosen, which also checks the
    // matching tile. The tag is set beforehand so that it holds a style from the start.
    m_panel->setProperty("tag", QString::number(m_opened));
    m_options[size_t(m_opened)]->setChecked(true);
    m_options[size_t(m_opened)]->setFocus();
    layout->setSizeConstraint(QLayout::SetFixedSize);
    // Centred by the size hint, as the dialog has not been shown and has no final size yet.
    if (parent)
        move(parent->geometry().center() - QPoint(sizeHint().width() / 2, sizeHint().height() / 2));
}

int PrntStyle::chosenStyle() const { return m_panel->property("tag").toString().toInt(); }

void PrntStyle::tileClick(int index)
{
    // Checking the option below leads back through optionChosen, and this flag stops a second
    // pass.
    if (m_inTileClick)
        return;
    m_inTileClick = true;
    // Sets each tile, the clicked one included. A checkable button flips on a click, so clicking
    // the tile already chosen would otherwise leave it unchecked.
    for (int i = 0; i < 3; ++i)
        m_tiles[size_t(i)]->setChecked(i == index);
    m_options[size_t(index)]->setChecked(true);
    m_options[size_t(index)]->setFocus();
    m_inTileClick = false;
}

// Reached from a tile click, it finds the tile already checked and only writes the tag. Reached
// from the option itself, it calls tileClick to check this tile and clear the other two.
void PrntStyle::optionChosen(int index)
{
    m_panel->setProperty("tag", QString::number(index));
    if (!m_tiles[size_t(index)]->isChecked())
        tileClick(index);
}

void PrntStyle::cmdOkay_Click()
{
    // Takes the style from the option that is checked now, so the tag agrees with what the user
    // sees.
    for (int i = 0; i < 3; ++i)
        if (m_options[size_t(i)]->isChecked())
            m_panel->setProperty("tag", QString::number(i));
    accept();
}

void PrntStyle::cmdCancel_Click()
{
    m_panel->setProperty("tag", QString::number(m_opened));
    // The base class is named because this class's own reject calls this method; a plain reject()
    // would recurse without end.
    QDialog::reject();
}

void PrntStyle::reject()
{
    // Closed any other way: the style stays as it was.
    cmdCancel_Click();
}

bool PrntStyle::eventFilter(QObject* watched, QEvent* event)
{
    for (int i = 0; i < 3; ++i) {
        // A tile hands its focus to the option below it, so the keyboard works on the options
        // only. False lets the tile finish its own handling.
        if (watched == m_tiles[size_t(i)] && event->type() == QEvent::FocusIn) {
            m_options[size_t(i)]->setFocus();
            return false;
        }
        if (watched == m_options[size_t(i)] && event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent*>(event)->key();
            // Enter on an option moves to the next control. Consuming it keeps the default Okay
            // button from closing the dialog.
            if (key == Qt::Key_Return || key == Qt::Key_Enter) {
                focusNextChild();
                return true;
            }
        }
    }
    return QDialog::eventFilter(watched, event);
}

} // namespace rs
