#pragma once

#include <QWidget>

namespace rs {

// A captioned panel whose background is a colour gradient in high-colour mode and a plain
// colour otherwise. The caption is drawn at the given alignment with the panel's font.
class GradientPanel : public QWidget {
    Q_OBJECT
public:
    explicit GradientPanel(QWidget* parent = nullptr);

    // Also the panel's accessible name.
    void setCaption(const QString& caption);
    QString caption() const { return m_caption; }
    void setCaptionAlignment(Qt::Alignment alignment);
    void setHighColor(bool on);
    bool highColor() const { return m_highColor; }
    void setColors(const QColor& from, const QColor& to);
    // Room kept free at the right of the caption (for child controls standing there).
    void setCaptionMargins(int left, int right);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_caption;
    Qt::Alignment m_alignment = Qt::AlignLeft | Qt::AlignVCenter;
    bool m_highColor = true;
    QColor m_from{QColor(64, 96, 160)};
    QColor m_to{QColor(200, 214, 236)};
    int m_leftMargin = 6;
    int m_rightMargin = 8;
};

} // namespace rs
