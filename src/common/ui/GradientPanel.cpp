/*
 * Paints a captioned panel in one pass: the background, a line along the bottom edge, then the
 * caption on top. The setters only store values and ask for a repaint, so several changes in a row
 * can end in a single paintEvent.
 */
#include "common/ui/GradientPanel.h"

#include <QLinearGradient>
#include <QPainter>

namespace rs {

// Qt no longer clears the background first, so paintEvent must fill the whole rectangle in both
// modes.
GradientPanel::GradientPanel(QWidget* parent) : QWidget(parent) { setAttribute(Qt::WA_OpaquePaintEvent); }

void GradientPanel::setCaption(const QString& caption)
{
    m_caption = caption;
    // The caption is painted, not a label: name the panel with it so a screen reader has it.
    setAccessibleName(caption);
    update();
}

void GradientPanel::setCaptionAlignment(Qt::Alignment alignment)
{
    m_alignment = alignment;
    update();
}

void GradientPanel::setHighColor(bool on)
{
    m_highColor = on;
    update();
}

void GradientPanel::setColors(const QColor& from, const QColor& to)
{
    m_from = from;
    m_to = to;
    update();
}

void GradientPanel::setCaptionMargins(int left, int right)
{
    m_leftMargin = left;
    m_rightMargin = right;
    update();
}

void GradientPanel::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    QColor text;
    if (m_highColor) {
        QLinearGradient g(0, 0, width(), 0);
        g.setColorAt(0, m_from);
        g.setColorAt(1, m_to);
        p.fillRect(rect(), g);
        // Right-aligned text stands on the end colour: the default one has lightness 218, above
        // 128, so the text is dark there. In other cases it is white.
        text = m_to.lightness() > 128 && (m_alignment & Qt::AlignRight) ? QColor(20, 30, 60) : Qt::white;
    } else {
        p.fillRect(rect(), palette().button());
        text = palette().buttonText().color();
    }
    p.setPen(palette().mid().color());
    p.drawLine(0, height() - 1, width(), height() - 1);
    if (!m_caption.isEmpty()) {
        p.setPen(text);
        p.setFont(font());
        p.drawText(rect().adjusted(m_leftMargin, 0, -m_rightMargin, 0), m_alignment | Qt::TextSingleLine, m_caption);
    }
}

} // namespace rs
