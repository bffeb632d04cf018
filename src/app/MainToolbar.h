#pragma once

#include "common/ui/GradientPanel.h"

#include <array>

class QLabel;
class QToolButton;

namespace rs {

// The toolbar panel pnlTbar: picture buttons btnTBar 0..7 (left to right 0 1 | 2 3 | 6 | 4 5 7),
// the filter label beside button 7, and the right-aligned "File loaded:" caption.
class MainToolbar final : public GradientPanel {
    Q_OBJECT
public:
    explicit MainToolbar(QWidget* parent = nullptr);

    QToolButton* button(int index) const { return m_buttons.at(static_cast<size_t>(index)); }
    QLabel* filterLabel() const { return m_filterSet; }

    static QString toolTipFor(int index);

signals:
    void buttonClicked(int index);

private:
    std::array<QToolButton*, 8> m_buttons{};
    QLabel* m_filterSet;
};

} // namespace rs
