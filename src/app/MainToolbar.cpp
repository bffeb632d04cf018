/*
 * Builds the toolbar panel: eight buttons, separators and the label that tells of an active
 * filter. A button's index is its identity throughout, selecting its tool tip, picture and object
 * name and travelling with buttonClicked, so the panel itself carries out no command. The buttons
 * are created in index order first and laid out in a different order afterwards. Button 7 and the
 * filter label start hidden and are reached through the accessors to be shown.
 */
#include "app/MainToolbar.h"

#include "app/Icons.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>

namespace rs {

// Serves as both tool tip and accessible name. An index outside 0 to 7 gives an empty string.
QString MainToolbar::toolTipFor(int index)
{
    switch (index) {
    case 0: return QStringLiteral("Create a new Reelshelf data file");
    case 1: return QStringLiteral("Open an existing Reelshelf data file");
    case 2: return QStringLiteral("Select a report to preview/print");
    case 3: return QStringLiteral("Export the 'Browse' grid's data to a CSV text file");
    case 4: return QStringLiteral("View What's This help (click, then click on a field or control for popup help)");
    case 5: return QStringLiteral("Display the program's Help file");
    case 6: return QStringLiteral("Define a custom records 'filter'");
    case 7: return QStringLiteral("Erase the custom records filter currently in effect");
    default: return {};
    }
}

MainToolbar::MainToolbar(QWidget* parent) : GradientPanel(parent)
{
    setObjectName(QStringLiteral("pnlTbar"));
    setCaptionAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // The bold italic font is meant for the panel's own caption; child widgets would inherit it,
    // which is why the buttons and the label are given a plain font below.
    QFont f = font();
    f.setBold(true);
    f.setItalic(true);
    setFont(f);
    setColors(QColor(40, 70, 140), QColor(214, 224, 242));

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(4, 3, 4, 3);
    layout->setSpacing(2);

    // Adds a line at the current end of the layout, so where it is called among the addWidget
    // calls decides where it appears.
    auto separator = [this, layout] {
        auto* line = new QFrame(this);
        line->setFrameShape(QFrame::VLine);
        line->setFrameShadow(QFrame::Sunken);
        line->setFixedWidth(8);
        layout->addWidget(line);
    };

    // Indexed by button number. The entries for 2 and 7 only keep the positions aligned, since
    // those two buttons show text and never take a picture.
    const std::array<Picture, 8> pictures{Picture::NewFile,   Picture::OpenFile, Picture::FullListing, Picture::Export,
                                          Picture::WhatsThis, Picture::Help,     Picture::Filter,      Picture::Filter};
    QFont plain = QWidget::font();
    plain.setBold(false);
    plain.setItalic(false);
    for (int i = 0; i < 8; ++i) {
        auto* b = new QToolButton(this);
        b->setObjectName(QStringLiteral("btnTBar_%1").arg(i));
        // Clicking a button leaves the keyboard focus where it was, for example in the field being
        // used.
        b->setFocusPolicy(Qt::NoFocus);
        b->setAutoRaise(true);
        b->setIconSize(QSize(24, 24));
        b->setFont(plain);
        b->setToolTip(toolTipFor(i));
        // Pictures and the arrow glyph say nothing to a screen reader; the tool tip does.
        b->setAccessibleName(toolTipFor(i));
        if (i == 2) {
            // The reports button: a wide button with a down-arrow glyph.
            b->setText(QStringLiteral("\u25BC"));
            b->setToolButtonStyle(Qt::ToolButtonTextOnly);
            b->setMinimumWidth(44);
        } else if (i == 7) {
            b->setText(QStringLiteral("Erase custom records filter"));
            b->setToolButtonStyle(Qt::ToolButtonTextOnly);
            b->setAutoRaise(false);
            b->setStyleSheet(QStringLiteral("QToolButton { background: #ffff80; color: black; padding: 3px 8px; }"));
            // Hidden explicitly, so showing the panel does not show it; the layout gives a hidden
            // widget no room.
            b->setVisible(false);
        } else {
            b->setIcon(pictureIcon(pictures[static_cast<size_t>(i)]));
        }
        // The index is captured by value, so each button keeps its own number after the loop has
        // moved on.
        connect(b, &QToolButton::clicked, this, [this, i] { emit buttonClicked(i); });
        m_buttons[static_cast<size_t>(i)] = b;
    }

    layout->addWidget(m_buttons[0]);
    layout->addWidget(m_buttons[1]);
    separator();
    layout->addWidget(m_buttons[2]);
    layout->addWidget(m_buttons[3]);
    separator();
    // Button 6 is placed ahead of 4 and 5 here, which changes only its position and not the number
    // it reports.
    layout->addWidget(m_buttons[6]);
    separator();
    layout->addWidget(m_buttons[4]);
    layout->addWidget(m_buttons[5]);
    layout->addSpacing(8);
    layout->addWidget(m_buttons[7]);

    m_filterSet = new QLabel(QStringLiteral("* CUSTOM RECORDS FILTER IN EFFECT *"), this);
    m_filterSet->setObjectName(QStringLiteral("lblFilterSet"));
    m_filterSet->setFont(plain);
    m_filterSet->setStyleSheet(
        QStringLiteral("QLabel { background: #c00000; color: #ffff00; font-weight: bold; padding: 3px 6px; }"));
    m_filterSet->setVisible(false);
    layout->addWidget(m_filterSet);
    // The stretch takes up the spare width, packing the widgets to the left and leaving the right
    // side for the caption.
    layout->addStretch(1);
}

} // namespace rs
