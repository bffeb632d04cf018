/*
 * Turns a page's three item lists into one zlib-compressed block and back. packPage writes three
 * 32-bit counts, then for each non-empty list one plane per field, and last the texts' UTF-8 bytes
 * run together. unpackPage reads the same sequence through Reader, which checks each read against
 * the bytes left. Values are copied in the machine's own byte order and sizes, so a change to a
 * field's type or place in the order must be made on both sides.
 */
#include "reports/PagePack.h"

#include <cstring>

namespace rs {

namespace {

// Items are written field by field (every x, then every y, ...): a grid's rules share their
// columns' x and their rows' y, so the planes compress far better than the items one by one.
template <typename T> void putPlane(QByteArray& out, const T* first, size_t count, size_t stride)
{
    for (size_t i = 0; i < count; ++i)
        out.append(reinterpret_cast<const char*>(first) + i * stride, qsizetype(sizeof(T)));
}

template <typename T> void putValue(QByteArray& out, const T& value)
{
    out.append(reinterpret_cast<const char*>(&value), qsizetype(sizeof(T)));
}

// Walks the bytes from front to back; a read that doesn't fit returns false and leaves the
// position where it was.
class Reader {
public:
    explicit Reader(const QByteArray& bytes) : m_bytes(bytes) {}
    template <typename T> bool get(T& value) { return take(&value, sizeof(T)); }
    bool take(void* to, size_t size)
    {
        if (size > size_t(m_bytes.size() - m_pos))
            return false;
        std::memcpy(to, m_bytes.constData() + m_pos, size);
        m_pos += qsizetype(size);
        return true;
    }
    // One field of count items of stride bytes, starting at first.
    template <typename T> bool getPlane(T* first, size_t count, size_t stride)
    {
        // The whole plane is checked up front, so the results of the single take() calls below
        // need no check.
        if (count * sizeof(T) > size_t(m_bytes.size() - m_pos))
            return false;
        for (size_t i = 0; i < count; ++i)
            take(reinterpret_cast<char*>(first) + i * stride, sizeof(T));
        return true;
    }
    bool atEnd() const { return m_pos == m_bytes.size(); }

private:
    // Only a reference is held, so the byte array must outlive the reader.
    const QByteArray& m_bytes;
    qsizetype m_pos = 0;
};

} // namespace

QByteArray packPage(const Page& page)
{
    QByteArray raw;
    // An estimate to avoid regrowing: 32 bytes stand for a text's fields and characters, 16 cover
    // the 12 bytes of counts.
    raw.reserve(qsizetype(page.fills.size() * sizeof(PageFill) + page.lines.size() * sizeof(PageLine)
                          + page.texts.size() * 32 + 16));
    putValue(raw, quint32(page.fills.size()));
    putValue(raw, quint32(page.lines.size()));
    putValue(raw, quint32(page.texts.size()));
    const size_t nf = page.fills.size(), nl = page.lines.size(), nt = page.texts.size();
    // An empty vector's data() may be null, so the member addresses are formed only when there are
    // items.
    if (nf) {
        const PageFill* f = page.fills.data();
        for (float PageFill::*m : {&PageFill::x, &PageFill::y, &PageFill::w, &PageFill::h})
            putPlane(raw, &(f->*m), nf, sizeof(PageFill));
        putPlane(raw, &f->color, nf, sizeof(PageFill));
    }
    if (nl) {
        const PageLine* l = page.lines.data();
        for (float PageLine::*m : {&PageLine::x1, &PageLine::y1, &PageLine::x2, &PageLine::y2, &PageLine::width})
            putPlane(raw, &(l->*m), nl, sizeof(PageLine));
    }
    if (nt) {
        const PageText* t = page.texts.data();
        putPlane(raw, &t->x, nt, sizeof(PageText));
        putPlane(raw, &t->baseline, nt, sizeof(PageText));
        putPlane(raw, &t->font, nt, sizeof(PageText));
        // Each length goes straight to raw while the characters gather here, so the lengths form a
        // plane of their own ahead of all characters: "ab" and "c" give 2, 1, then "abc".
        QByteArray texts;
        for (const PageText& item : page.texts) {
            const QByteArray text = item.text.toUtf8();
            putValue(raw, quint32(text.size()));
            texts += text;
        }
        raw += texts;
    }
    // The result keeps no spare room (qCompress leaves the room of the uncompressed bytes).
    QByteArray packed = qCompress(raw, 6);
    packed.squeeze();
    return packed;
}

bool unpackPage(const QByteArray& packed, Page& page)
{
    const QByteArray raw = qUncompress(packed);
    Reader in(raw);
    quint32 nf = 0, nl = 0, nt = 0;
    // Bytes that don't uncompress come back empty and fail here; a packed empty page has its three
    // zero counts and succeeds.
    if (!in.get(nf) || !in.get(nl) || !in.get(nt))
        return false;
    // Items are decoded into local lists, so the caller's page is still untouched when false is
    // returned.
    std::vector<PageFill> fills(nf);
    std::vector<PageLine> lines(nl);
    std::vector<PageText> texts(nt);
    bool ok = true;
    if (nf) {
        PageFill* f = fills.data();
        for (float PageFill::*m : {&PageFill::x, &PageFill::y, &PageFill::w, &PageFill::h})
            ok = ok && in.getPlane(&(f->*m), nf, sizeof(PageFill));
        ok = ok && in.getPlane(&f->color, nf, sizeof(PageFill));
    }
    if (nl) {
        PageLine* l = lines.data();
        for (float PageLine::*m : {&PageLine::x1, &PageLine::y1, &PageLine::x2, &PageLine::y2, &PageLine::width})
            ok = ok && in.getPlane(&(l->*m), nl, sizeof(PageLine));
    }
    std::vector<quint32> lengths(nt);
    if (nt) {
        PageText* t = texts.data();
        ok = ok && in.getPlane(&t->x, nt, sizeof(PageText)) && in.getPlane(&t->baseline, nt, sizeof(PageText))
             && in.getPlane(&t->font, nt, sizeof(PageText)) && in.getPlane(lengths.data(), nt, sizeof(quint32));
    }
    // The lengths cut the run of characters back into texts; the loop stops at the first one that
    // doesn't fit.
    for (size_t i = 0; ok && i < nt; ++i) {
        QByteArray text(qsizetype(lengths[i]), Qt::Uninitialized);
        ok = in.take(text.data(), lengths[i]);
        texts[i].text = QString::fromUtf8(text);
    }
    // Bytes left over also mean that the counts and the data disagree.
    if (!ok || !in.atEnd())
        return false;
    page.fills.insert(page.fills.end(), fills.begin(), fills.end());
    page.lines.insert(page.lines.end(), lines.begin(), lines.end());
    page.texts.insert(page.texts.end(), std::make_move_iterator(texts.begin()), std::make_move_iterator(texts.end()));
    return true;
}

} // namespace rs
