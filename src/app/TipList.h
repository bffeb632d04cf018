#pragma once

#include <QString>
#include <QStringList>
#include <functional>

namespace rs {

// The tips of the tips file, one per line (blank lines count), indexed from 1, and which one is
// shown. The first tip shown is a random one; "Next Tip" walks on and wraps after the last.
class TipList {
public:
    // random: a number from 0 up to (not including) 1; empty: the system's generator.
    explicit TipList(std::function<double()> random);

    // False when the name is empty or no such file exists; otherwise reads every line and shows
    // the next tip.
    bool LoadTips(const QString& file);
    void setTips(const QStringList& tips);

    void nextTip();
    int count() const { return static_cast<int>(m_tips.size()); }
    int index() const { return m_index; }
    // The tip now shown; empty when there are no tips.
    QString currentTip() const;

private:
    std::function<double()> m_random;
    QStringList m_tips;
    int m_index = 0;
    bool m_first = true;
};

// Splits file bytes into lines as a line reader does: CR LF or LF end a line, and a final line
// break does not start another line.
QStringList splitTipLines(const QByteArray& bytes);

} // namespace rs
