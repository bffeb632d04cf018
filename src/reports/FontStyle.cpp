/*
 * Interns the fonts of one document: a style asked for the first time gets a QFont, its metrics
 * and the next index, and later lookups return that index until clear, which invalidates the ones
 * handed out.
 */
#include "reports/FontStyle.h"

#include <QtMath>

namespace rs {

size_t qHash(const FontStyle& f, size_t seed)
{
    return ::qHashMulti(seed, f.name, qRound(f.size * 100), f.bold, f.italic);
}

QFont FontTable::makeFont(const FontStyle& style)
{
    QFont font(style.name);
    // Size 10 becomes 200 pixels; setPixelSize rejects values below one.
    font.setPixelSize(qMax(1, qRound(style.size * 20)));
    font.setBold(style.bold);
    font.setItalic(style.italic);
    font.setHintingPreference(QFont::PreferNoHinting);
    return font;
}

quint16 FontTable::indexOf(const FontStyle& style)
{
    const auto it = m_index.constFind(style);
    if (it != m_index.constEnd())
        return *it;
    const QFont font = makeFont(style);
    m_entries.push_back(std::unique_ptr<Entry>(new Entry{style, font, QFontMetricsF(font)}));
    const auto index = quint16(m_entries.size() - 1);
    m_index.insert(style, index);
    return index;
}

double FontTable::width(quint16 index, const QString& text)
{
    Entry& e = *m_entries[index];
    // Texts over 24 characters are measured each time and never stored.
    if (text.size() > 24)
        return e.metrics.horizontalAdvance(text);
    const auto it = e.widths.constFind(text);
    if (it != e.widths.constEnd())
        return *it;
    // Emptied whole when too large; widths are simply measured again.
    if (e.widths.size() > 100000)
        e.widths.clear();
    const double w = e.metrics.horizontalAdvance(text);
    e.widths.insert(text, w);
    return w;
}

void FontTable::clear()
{
    m_entries.clear();
    m_index.clear();
}

} // namespace rs
