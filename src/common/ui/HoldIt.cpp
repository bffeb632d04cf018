/*
 * Shows a small wait box with a message and an optional percent meter while the program is busy.
 * HoldItHost makes the box on the first show, reuses it for later ones and deletes it on close; a
 * meter call without a box does nothing. Since a busy caller may not return to the event loop for
 * a while, the box and the meter are repainted at once.
 */
#include "common/ui/HoldIt.h"

#include <QApplication>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QProgressBar>
#include <QVBoxLayout>

namespace rs {

HoldIt::HoldIt(QWidget* owner) : QWidget(owner, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setObjectName(QStringLiteral("HoldIt"));
    setWindowTitle(QStringLiteral("  Please Wait ..."));
    // The box appears without taking the focus from the active window.
    setAttribute(Qt::WA_ShowWithoutActivating);
    setFocusPolicy(Qt::NoFocus);
    setFixedSize(330, 130);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(16, 0, 16, 12);
    m_message = new QLabel(this);
    m_message->setObjectName(QStringLiteral("lblMsgline"));
    m_message->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    m_message->setWordWrap(true);
    m_message->setCursor(Qt::WaitCursor);
    QFont f = m_message->font();
    f.setBold(true);
    m_message->setFont(f);
    layout->addWidget(m_message, 1);

    m_meter = new QProgressBar(this);
    m_meter->setObjectName(QStringLiteral("pnlMeter"));
    m_meter->setRange(0, 100);
    m_meter->setTextVisible(true);
    m_meter->setAlignment(Qt::AlignCenter);
    m_meter->setVisible(false);
    setMeter(0);
    layout->addWidget(m_meter);

    if (owner) {
        const QRect outer = owner->frameGeometry();
        // For an owner frame at 100, 100 of 800 by 600, the 330 by 130 box lands at 335, 335.
        move(centredOver(outer, size()));
    }
}

QPoint HoldIt::centredOver(const QRect& owner, const QSize& box)
{
    return {owner.left() + (owner.width() - box.width()) / 2, owner.top() + (owner.height() - box.height()) / 2};
}

void HoldIt::setMessage(const QString& text)
{
    // message() gives back this unchanged text; only the label gets the shortened line breaks.
    m_text = text;
    // The callers' leading line breaks push the text down to the middle of the box.
    QString shown = text;
    shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    m_message->setText(shown);
}

QString HoldIt::message() const { return m_text; }

void HoldIt::setMeterVisible(bool visible) { m_meter->setVisible(visible); }

// isHidden tells what was asked for the meter itself; isVisible would be false as long as the box
// is not shown.
bool HoldIt::meterVisible() const { return !m_meter->isHidden(); }

void HoldIt::setMeter(int percent)
{
    percent = std::clamp(percent, 0, 100);
    m_meter->setValue(percent);
    m_meter->setFormat(QString::number(percent) + QLatin1Char('%'));
    m_meter->repaint();
}

int HoldIt::meterValue() const { return m_meter->value(); }

QString HoldIt::meterCaption() const { return m_meter->text(); }

void HoldIt::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.fillRect(rect(), palette().window());
    QPainterPath path;
    path.addRoundedRect(QRectF(rect()).adjusted(4.5, 4.5, -4.5, -4.5), 10, 10);
    p.setPen(QPen(palette().color(QPalette::Mid), 1.5));
    p.setBrush(palette().base());
    p.drawPath(path);
}

HoldIt* HoldItHost::show(const QString& message, bool meter)
{
    if (!m_box)
        m_box = new HoldIt(m_owner);
    m_box->setMessage(message);
    m_box->setMeterVisible(meter);
    m_box->show();
    m_box->raise();
    m_box->repaint();
    // Lets pending drawing happen while clicks and keys wait, so the user cannot start another
    // command from inside this call.
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    return m_box;
}

void HoldItHost::meter(int percent)
{
    if (m_box)
        m_box->setMeter(percent);
}

void HoldItHost::close()
{
    if (m_box) {
        m_box->hide();
        // The next show builds a new box, centred on the owner's position at that time.
        delete m_box.data();
    }
}

} // namespace rs
