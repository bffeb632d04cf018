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

signals:
    void clicked();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
};

} // namespace rs
