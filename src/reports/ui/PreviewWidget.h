#pragma once

#include <QAbstractScrollArea>
#include <QRectF>
#include <QVector>

namespace rs {

class PageEngine;

// Shows the engine's pages at its zoom mode: 0 percent, 1 thumbnails, 2 two pages, 3 whole
// page, 4 page width, 5 stretched to the view. Page Up/Down and the wheel turn pages; Ctrl with
// the wheel or +/- zooms, which the engine reports as a zoom the user changed.
class PreviewWidget : public QAbstractScrollArea {
    Q_OBJECT
public:
    explicit PreviewWidget(PageEngine& engine, QWidget* parent = nullptr);

    // Call after the engine's document or zoom changed.
    void refresh();
    void showPage(int page);

    // Where each shown page stands in viewport pixels (before scrolling), first page first.
    struct Placement {
        int page = 0;
        QRectF rect;
    };
    QVector<Placement> placements() const;
    // Logical dots per inch used for the 100% zoom.
    double dpi() const;
    // Height of the zoom caption's band along the bottom; 0 without a caption. Pages fitted to
    // the window end above it.
    int captionBand() const;

    static constexpr int Gap = 12; // pixels around and between pages

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    QSizeF pagePixels(double scale) const;
    QSizeF contentSize() const;
    void updateScrollBars();
    void zoomBy(double factor);

    PageEngine& m_engine;
};

} // namespace rs
