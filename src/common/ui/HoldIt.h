#pragma once

#include <QPointer>
#include <QString>
#include <QWidget>

class QLabel;
class QProgressBar;

namespace rs {

// The please-wait box: a small modeless tool window with a centred message line and an optional
// percentage meter. It never takes input. Callers show it before a long step and close it on every
// path; a closed box is dropped, so the next show builds and centres it again.
class HoldIt final : public QWidget {
    Q_OBJECT
public:
    // Builds the box centred over owner's outer rectangle (owner may be null: then it stays put).
    explicit HoldIt(QWidget* owner);

    void setMessage(const QString& text);
    QString message() const;
    void setMeterVisible(bool visible);
    bool meterVisible() const;
    // 0..100; the caption is the whole percentage followed by "%".
    void setMeter(int percent);
    int meterValue() const;
    QString meterCaption() const;

    // Centres over the owner: half the differences of the widths and heights added to its left/top.
    static QPoint centredOver(const QRect& owner, const QSize& box);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_text;
    QLabel* m_message;
    QProgressBar* m_meter;
};

// Owns at most one please-wait box at a time for a window.
class HoldItHost {
public:
    explicit HoldItHost(QWidget* owner) : m_owner(owner) {}
    ~HoldItHost() { close(); }

    // Shows the box (loading and centring it when it is not up), sets the text and the meter's
    // visibility, brings it to the front and paints it at once.
    HoldIt* show(const QString& message, bool meter);
    void meter(int percent);
    void close();
    HoldIt* box() const { return m_box; }
    bool isVisible() const { return m_box && m_box->isVisible(); }

private:
    QWidget* m_owner;
    QPointer<HoldIt> m_box;
};

} // namespace rs
