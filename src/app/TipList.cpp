/*
 * Reads tips from a file, or takes them as a list, and keeps a 1-based position that nextTip moves
 * and currentTip reads. After setTips the position is 0, so currentTip is empty until nextTip is
 * called; LoadTips makes that call itself.
 */
#include "app/TipList.h"

#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

namespace rs {

TipList::TipList(std::function<double()> random) : m_random(std::move(random))
{
    if (!m_random)
        m_random = [] { return QRandomGenerator::global()->generateDouble(); };
}

QStringList splitTipLines(const QByteArray& bytes)
{
    QStringList lines;
    qsizetype start = 0;
    while (start < bytes.size()) {
        qsizetype end = bytes.indexOf('\n', start);
        if (end < 0)
            end = bytes.size();
        QByteArray line = bytes.mid(start, end - start);
        // Only the CR before the break goes, and empty lines stay: A, CR LF, CR LF, B, LF gives
        // three lines, the second empty.
        if (line.endsWith('\r'))
            line.chop(1);
        lines << QString::fromLatin1(line);
        start = end + 1;
    }
    return lines;
}

bool TipList::LoadTips(const QString& file)
{
    if (file.isEmpty() || !QFileInfo(file).isFile())
        return false;
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    m_tips = splitTipLines(f.readAll());
    f.close();
    nextTip();
    return true;
}

void TipList::setTips(const QStringList& tips)
{
    m_tips = tips;
    m_index = 0;
    m_first = true;
}

void TipList::nextTip()
{
    const int n = count();
    if (m_first) {
        // With 5 tips, 0.0 gives 1 and 0.99 gives 4 + 1 = 5, so the result stays in range. With no
        // tips it is 1, which currentTip answers with an empty string.
        m_index = static_cast<int>(n * m_random()) + 1;
        m_first = false;
    } else {
        m_index = m_index + 1;
        if (m_index > n)
            m_index = 1;
    }
}

QString TipList::currentTip() const
{
    if (m_tips.isEmpty() || m_index < 1 || m_index > count())
        return {};
    return m_tips.at(m_index - 1);
}

} // namespace rs
