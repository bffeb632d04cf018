#pragma once

#include <QFont>
#include <QFontMetricsF>
#include <QHash>
#include <QString>
#include <QVector>
#include <memory>

namespace rs {

// The smallest size a report prints at: smaller settings are raised to it, and cells that shrink
// their text to keep a word whole stop there.
inline constexpr double MinFontSize = 8;

// A report font as the engine sees it. Sizes are points; layout works in twips (20 per point).
struct FontStyle {
    QString name = QStringLiteral("Arial");
    double size = 10;
    bool bold = false;
    bool italic = false;

    bool operator==(const FontStyle&) const = default;
};

size_t qHash(const FontStyle& f, size_t seed = 0);

// The fonts of one document, by index; each with a QFont whose pixel size is its size in twips,
// so the same metrics hold on screen, on paper and in files.
class FontTable {
public:
    quint16 indexOf(const FontStyle& style);
    const FontStyle& style(quint16 index) const { return m_entries[index]->style; }
    const QFont& font(quint16 index) const { return m_entries[index]->font; }
    const QFontMetricsF& metrics(quint16 index) const { return m_entries[index]->metrics; }
    double lineHeight(quint16 index) const { return m_entries[index]->metrics.lineSpacing(); }
    // Width of a one-line text in twips. Short texts repeat a lot in listings (media, volume,
    // location), so their widths are kept.
    double width(quint16 index, const QString& text);
    int count() const { return int(m_entries.size()); }
    void clear();

    static QFont makeFont(const FontStyle& style);

private:
    struct Entry {
        FontStyle style;
        QFont font;
        QFontMetricsF metrics;
        QHash<QString, double> widths;
    };
    std::vector<std::unique_ptr<Entry>> m_entries;
    QHash<FontStyle, quint16> m_index;
};

} // namespace rs
