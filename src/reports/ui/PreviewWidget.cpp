/*
 * Lays out, paints and navigates the engine's pages in a scrolling view. Painting, scroll ranges,
 * thumbnail clicks and zoom steps take their page rectangles from placements(), so what is drawn
 * and what is clicked agree. The shown page and the zoom live in the engine and are read again
 * each time, so after a change to them refresh() has to run to reset the scroll ranges and
 * repaint. Rectangles are kept unscrolled; the scroll offset is applied when painting and when
 * testing a click.
 */
#include "reports/ui/PreviewWidget.h"

#include "common/Twips.h"
#include "reports/PageEngine.h"
#include "reports/PageRenderer.h"

#include <QKeyEvent>
#include <QPainter>
#include <QScrollBar>
#include <QWheelEvent>
#include <cmath>

namespace rs {

PreviewWidget::PreviewWidget(PageEngine& engine, QWidget* parent) : QAbstractScrollArea(parent), m_engine(engine)
{
    setFocusPolicy(Qt::StrongFocus);
    viewport()->setBackgroundRole(QPalette::Dark);
    viewport()->setAutoFillBackground(true);
    setAccessibleName(tr("Report preview"));
}

double PreviewWidget::dpi() const { return logicalDpiX() > 0 ? logicalDpiX() : 96; }

// Converts the page's twips to screen pixels. At 96 dots per inch a page 14400 twips wide is 10
// inches, so 960 pixels at scale 1.
QSizeF PreviewWidget::pagePixels(double scale) const
{
    return QSizeF(m_engine.pageWidth() / TwipsPerInch * dpi() * scale,
                  m_engine.pageHeight() / TwipsPerInch * dpi() * scale);
}

int PreviewWidget::captionBand() const { return m_engine.previewCaption().isEmpty() ? 0 : fontMetrics().height() + 6; }

// Works out the rectangles from the engine's state and the viewport's size on each call. Without
// pages the list is empty, which callers must allow for before they take its first entry.
QVector<PreviewWidget::Placement> PreviewWidget::placements() const
{
    QVector<Placement> out;
    const int count = m_engine.pageCount();
    if (count == 0)
        return out;
    const QSizeF view(viewport()->width(), std::max(1, viewport()->height() - captionBand()));
    const QSizeF full = pagePixels(1.0);
    const double availW = std::max(1.0, view.width() - 2.0 * Gap);
    const double availH = std::max(1.0, view.height() - 2.0 * Gap);
    // A preview page outside the document is shown as the nearest page that exists.
    const int shown = std::clamp(m_engine.previewPage(), 1, count);
    switch (m_engine.zoomMode()) {
    case 0: {
        const QSizeF s = pagePixels(m_engine.zoomPercent() / 100.0);
        // The page is centred while it fits. Once it is wider than the view its left edge stays at
        // Gap, because the scroll range starts at 0 and could not reach a negative position.
        out.push_back({shown, QRectF(QPointF(std::max(double(Gap), (view.width() - s.width()) / 2), Gap), s)});
        break;
    }
    case 1: {
        // Thumbnails: as many pages as fit in rows of four, starting with the shown page's row.
        const int perRow = 4;
        const double w = (availW - (perRow - 1) * Gap) / perRow;
        const double scale = w / full.width();
        const QSizeF s = pagePixels(scale);
        // For page 7 this is (6 / 4) * 4 + 1 = 5, the first page of the row that holds 5 to 8.
        const int first = ((shown - 1) / perRow) * perRow + 1;
        for (int p = first; p <= count; ++p) {
            const int i = p - first;
            const double y = Gap + (i / perRow) * (s.height() + Gap);
            // A row that starts inside the view is kept even when its lower part is cut off;
            // scrolling reaches the rest.
            if (y > view.height())
                break;
            out.push_back({p, QRectF(QPointF(Gap + (i % perRow) * (w + Gap), y), s)});
        }
        break;
    }
    case 2: {
        const double scale = std::min((availW - Gap) / 2 / full.width(), availH / full.height());
        const QSizeF s = pagePixels(scale);
        // Odd pages stand on the left, so page 4 is shown beside page 3. An odd last page keeps
        // its left place and the right one stays empty.
        const int first = shown % 2 == 0 ? shown - 1 : shown;
        const double left = (view.width() - 2 * s.width() - Gap) / 2;
        for (int k = 0; k < 2 && first + k <= count; ++k)
            out.push_back(
                {first + k, QRectF(QPointF(left + k * (s.width() + Gap), (view.height() - s.height()) / 2), s)});
        break;
    }
    case 3: {
        const double scale = std::min(availW / full.width(), availH / full.height());
        const QSizeF s = pagePixels(scale);
        out.push_back({shown, QRectF(QPointF((view.width() - s.width()) / 2, (view.height() - s.height()) / 2), s)});
        break;
    }
    case 4: {
        const QSizeF s = pagePixels(availW / full.width());
        out.push_back({shown, QRectF(QPointF(Gap, Gap), s)});
        break;
    }
    // Width and height follow the view separately here, so the page's proportions are not kept.
    default: out.push_back({shown, QRectF(QPointF(Gap, Gap), QSizeF(availW, availH))}); break;
    }
    return out;
}

QSizeF PreviewWidget::contentSize() const
{
    QRectF bounds;
    for (const auto& p : placements())
        bounds |= p.rect;
    // The caption band hides the bottom of the view, so its height is added to let the end of a
    // page scroll clear of it.
    return QSizeF(bounds.right() + Gap, bounds.bottom() + Gap + captionBand());
}

void PreviewWidget::updateScrollBars()
{
    const QSizeF content = contentSize();
    const QSize view = viewport()->size();
    // Rounding up keeps the last part of a pixel in reach: content 1000.2 wide in a view of 800
    // scrolls from 0 to 201. Content that fits gets the range 0 to 0.
    horizontalScrollBar()->setRange(0, std::max(0, int(std::ceil(content.width())) - view.width()));
    verticalScrollBar()->setRange(0, std::max(0, int(std::ceil(content.height())) - view.height()));
    horizontalScrollBar()->setPageStep(view.width());
    verticalScrollBar()->setPageStep(view.height());
    verticalScrollBar()->setSingleStep(20);
    horizontalScrollBar()->setSingleStep(20);
}

void PreviewWidget::refresh()
{
    updateScrollBars();
    viewport()->update();
}

void PreviewWidget::showPage(int page)
{
    m_engine.setPreviewPage(page);
    // The new page starts at its top; the horizontal position is not reset.
    verticalScrollBar()->setValue(0);
    refresh();
}

void PreviewWidget::paintEvent(QPaintEvent*)
{
    QPainter painter(viewport());
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.translate(-horizontalScrollBar()->value(), -verticalScrollBar()->value());
    for (const auto& place : placements()) {
        painter.fillRect(place.rect.translated(3, 3), QColor(0, 0, 0, 80));
        painter.fillRect(place.rect, Qt::white);
        // Saving and restoring keeps one page's clip and scale from acting on the next.
        painter.save();
        painter.setClipRect(place.rect);
        painter.translate(place.rect.topLeft());
        // From here one painter unit is one twip. The two axes are scaled separately because mode
        // 5 stretches the page.
        painter.scale(place.rect.width() / m_engine.pageWidth(), place.rect.height() / m_engine.pageHeight());
        renderPage(painter, m_engine, place.page);
        painter.restore();
    }
    const QString caption = m_engine.previewCaption();
    if (!caption.isEmpty()) {
        // The caption is drawn last and without the scroll offset, so it stays at the bottom of
        // the view and covers what lies under it.
        painter.resetTransform();
        const QRect band(0, viewport()->height() - captionBand(), viewport()->width(), captionBand());
        painter.fillRect(band, QColor(255, 255, 225));
        painter.setPen(Qt::black);
        painter.drawText(band.adjusted(6, 0, -6, 0), Qt::AlignVCenter | Qt::AlignLeft, caption);
    }
}

void PreviewWidget::resizeEvent(QResizeEvent* event)
{
    QAbstractScrollArea::resizeEvent(event);
    updateScrollBars();
}

// Steps from the size seen on screen: a page 960 pixels wide at full size but fitted to 480 counts
// as 50 percent, and a factor of 1.25 makes it 62.5. The result is held between 10 and 400
// percent, and the mode becomes 0.
void PreviewWidget::zoomBy(double factor)
{
    double percent = m_engine.zoomPercent();
    if (m_engine.zoomMode() != 0) {
        const auto places = placements();
        if (!places.isEmpty())
            percent = places.front().rect.width() / pagePixels(1.0).width() * 100.0;
    }
    percent = std::clamp(percent * factor, 10.0, 400.0);
    m_engine.userChangedZoom(0, std::round(percent * 100) / 100);
    refresh();
}

void PreviewWidget::keyPressEvent(QKeyEvent* event)
{
    const int count = m_engine.pageCount();
    const int step = m_engine.zoomMode() == 2 ? 2 : 1;
    switch (event->key()) {
    case Qt::Key_PageDown:
        if (m_engine.previewPage() + step <= count)
            showPage(m_engine.previewPage() + step);
        return;
    case Qt::Key_PageUp:
        if (m_engine.previewPage() > 1)
            showPage(std::max(1, m_engine.previewPage() - step));
        return;
    case Qt::Key_Home:
        if (event->modifiers() & Qt::ControlModifier) {
            showPage(1);
            return;
        }
        break;
    case Qt::Key_End:
        if (event->modifiers() & Qt::ControlModifier) {
            showPage(count);
            return;
        }
        break;
    case Qt::Key_Plus:
    // Neither zoom key needs Ctrl here. The factors 1.25 and 0.8 undo each other, so one step in
    // and one out give the same percentage, apart from rounding and the limits.
    case Qt::Key_Equal: zoomBy(1.25); return;
    case Qt::Key_Minus: zoomBy(0.8); return;
    default: break;
    }
    QAbstractScrollArea::keyPressEvent(event);
}

void PreviewWidget::wheelEvent(QWheelEvent* event)
{
    if (event->modifiers() & Qt::ControlModifier) {
        zoomBy(event->angleDelta().y() > 0 ? 1.25 : 0.8);
        event->accept();
        return;
    }
    // Without Ctrl the wheel scrolls the view and leaves the engine's preview page alone.
    QAbstractScrollArea::wheelEvent(event);
}

void PreviewWidget::mousePressEvent(QMouseEvent* event)
{
    setFocus(Qt::MouseFocusReason);
    // In thumbnails a click shows that page whole.
    if (m_engine.zoomMode() == 1) {
        // Adding the scroll offset reverses the shift made in paintEvent, which puts the click in
        // the coordinates placements() uses.
        const QPointF at = event->position() + QPointF(horizontalScrollBar()->value(), verticalScrollBar()->value());
        for (const auto& place : placements())
            if (place.rect.contains(at)) {
                m_engine.setPreviewPage(place.page);
                m_engine.userChangedZoom(3, m_engine.zoomPercent());
                refresh();
                return;
            }
    }
    QAbstractScrollArea::mousePressEvent(event);
}

} // namespace rs
