#pragma once

#include <QWidget>

class QLabel;

namespace rs {

// The splash window: borderless, centred on the screen, a drawn picture with the version in
// green. A click anywhere on it closes it; start-up closes it after its minimum times.
class frmSplash final : public QWidget {
    Q_OBJECT
public:
    explicit frmSplash(QWidget* parent = nullptr);

    // major "." minor "." revision
    static QString versionText();

    // Where the product name is drawn, and the font that shows it whole there (bold, at most 26
    // points, smaller where the screen's fonts are wider).
    QRect titleArea() const;
    QFont titleFont() const;

signals:
    void clicked();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
};

} // namespace rs
