#include "reports/PagePack.h"

#include <cstring>
#include <type_traits>

namespace rs {

namespace {

static_assert(std::is_trivially_copyable_v<PageFill> && std::is_trivially_copyable_v<PageLine>);

template <typename T>
void putValue(QByteArray& out, const T& value)
{
    out.append(reinterpret_cast<const char*>(&value), qsizetype(sizeof(T)));
}

template <typename T>
void putItems(QByteArray& out, const std::vector<T>& items)
{
    putValue(out, quint32(items.size()));
    out.append(reinterpret_cast<const char*>(items.data()), qsizetype(items.size() * sizeof(T)));
}

class Reader {
public:
    explicit Reader(const QByteArray& bytes) : m_bytes(bytes) {}
    template <typename T>
    bool get(T& value)
    {
        return take(&value, sizeof(T));
    }
    bool take(void* to, size_t size)
    {
        if (size > size_t(m_bytes.size() - m_pos))
            return false;
        std::memcpy(to, m_bytes.constData() + m_pos, size);
        m_pos += qsizetype(size);
        return true;
    }
    template <typename T>
    bool getItems(std::vector<T>& items)
    {
        quint32 n = 0;
        if (!get(n) || size_t(n) * sizeof(T) > size_t(m_bytes.size() - m_pos))
            return false;
        const size_t old = items.size();
        items.resize(old + n);
        return take(items.data() + old, n * sizeof(T));
    }
    bool atEnd() const { return m_pos == m_bytes.size(); }

private:
    const QByteArray& m_bytes;
    qsizetype m_pos = 0;
};

} // namespace

QByteArray packPage(const Page& page)
{
    QByteArray raw;
    raw.reserve(qsizetype(page.fills.size() * sizeof(PageFill) + page.lines.size() * sizeof(PageLine)
                          + page.texts.size() * 48 + 16));
    putItems(raw, page.fills);
    putItems(raw, page.lines);
    putValue(raw, quint32(page.texts.size()));
    for (const PageText& t : page.texts) {
        putValue(raw, t.x);
        putValue(raw, t.baseline);
        putValue(raw, t.font);
        putValue(raw, quint32(t.text.size()));
        raw.append(reinterpret_cast<const char*>(t.text.constData()), t.text.size() * qsizetype(sizeof(QChar)));
    }
    // Fast compression: the rules of a grid repeat from row to row and the texts are short.
    return qCompress(raw, 1);
}

bool unpackPage(const QByteArray& packed, Page& page)
{
    const QByteArray raw = qUncompress(packed);
    Reader in(raw);
    if (!in.getItems(page.fills) || !in.getItems(page.lines))
        return false;
    quint32 texts = 0;
    if (!in.get(texts))
        return false;
    page.texts.reserve(page.texts.size() + texts);
    for (quint32 i = 0; i < texts; ++i) {
        PageText t;
        quint32 length = 0;
        if (!in.get(t.x) || !in.get(t.baseline) || !in.get(t.font) || !in.get(length))
            return false;
        t.text.resize(qsizetype(length));
        if (!in.take(t.text.data(), size_t(length) * sizeof(QChar)))
            return false;
        page.texts.push_back(std::move(t));
    }
    return in.atEnd();
}

} // namespace rs
