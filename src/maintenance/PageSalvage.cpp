/*
 * Pulls rows out of a SQLite file by parsing its pages from a read-only memory map, so that sound
 * pages give their rows even when others are damaged. The constructor checks the header and marks
 * the free pages; schema() then finds the root pages, walkTable() goes from a root down to the
 * leaves, and walkUnreached() sweeps up leaf pages left over. They share m_seen, which keeps a
 * b-tree page from being read twice, so the sweep must come after the known tables are walked.
 * Each row passes through payload() and decodeRecord() before the callback gets it.
 */
#include "maintenance/PageSalvage.h"

#include "engine/Engine.h"

#include <QtEndian>

#include <algorithm>
#include <cstring>

namespace rs {

namespace {

constexpr uchar InteriorTable = 5;
constexpr uchar LeafTable = 13;
// Bounds the recursion of walk(). A sound tree is far shallower, so a deeper path counts as
// damage.
constexpr int MaxDepth = 24;

quint16 be16(const uchar* p) { return qFromBigEndian<quint16>(p); }
quint32 be32(const uchar* p) { return qFromBigEndian<quint32>(p); }

// A SQLite varint at p, read no further than end. Returns the bytes used, 0 when it runs past end.
int varint(const uchar* p, const uchar* end, qint64& out)
{
    // Seven bits come from each of the first eight bytes, high bits first, while the top bit says
    // that another byte follows: 0x81 0x00 gives 1 * 128 + 0 = 128.
    quint64 v = 0;
    for (int i = 0; i < 9; ++i) {
        if (p + i >= end)
            return 0;
        // The ninth byte gives all its eight bits, which makes 8 * 7 + 8 = 64.
        if (i == 8) {
            v = (v << 8) | p[i];
            out = qint64(v);
            return 9;
        }
        v = (v << 7) | (p[i] & 0x7f);
        if (!(p[i] & 0x80)) {
            out = qint64(v);
            return i + 1;
        }
    }
    return 0;
}

qint64 signedBigEndian(const uchar* p, int n)
{
    // Starting from -1 extends the sign of a short integer: the single byte 0xFE gives -2, and
    // 0x7F gives 127.
    qint64 v = (p[0] & 0x80) ? -1 : 0;
    for (int i = 0; i < n; ++i)
        v = (v << 8) | p[i];
    return v;
}

} // namespace

PageSalvage::PageSalvage(const QString& path) : m_file(path)
{
    if (!m_file.open(QIODevice::ReadOnly))
        throw EngineError(err::ReadOnly, QStringLiteral("Could not open '%1': %2.").arg(path, m_file.errorString()));
    m_fileSize = m_file.size();
    // Keeps the header reads below inside the map; 512 is also the smallest page size.
    if (m_fileSize < 512)
        throw EngineError(err::NotADatabase, QStringLiteral("Unrecognized database format '%1'.").arg(path));
    m_map = m_file.map(0, m_fileSize);
    if (!m_map)
        throw EngineError(3043, QStringLiteral("Could not read '%1': %2.").arg(path, m_file.errorString()));
    // The field has two bytes and cannot hold 65536, so the format stores 1 for it.
    quint32 size = be16(m_map + 16);
    if (size == 1)
        size = 65536;
    const quint32 reserved = m_map[20];
    // The size must be a power of two, and at least 480 bytes of each page must stay usable, as
    // the format demands. The cell arithmetic in leafRows() relies on this.
    if (size < 512 || size > 65536 || (size & (size - 1)) != 0 || reserved >= size - 480)
        throw EngineError(err::NotADatabase, QStringLiteral("Unrecognized database format '%1'. Its page size "
                                                            "cannot be read.")
                                                 .arg(path));
    m_pageSize = size;
    m_usable = size - reserved;
    // Rounds down, so a page cut off at the end of the file is not counted and page() never
    // returns it.
    m_pageCount = quint32(m_fileSize / size);
    m_encoding = be32(m_map + 56);
    // An encoding outside 1 to 3 is read as UTF-8 rather than refusing the file.
    if (m_encoding < 1 || m_encoding > 3)
        m_encoding = 1;
    // One entry more than there are pages, because page numbers start at 1 and index the vector
    // directly.
    m_seen.assign(std::size_t(m_pageCount) + 1, false);
    markFreePages();
}

const uchar* PageSalvage::page(quint32 number) const
{
    if (number < 1 || number > m_pageCount)
        return nullptr;
    return m_map + qint64(number - 1) * m_pageSize;
}

// Free pages hold nothing anyone wants back; a damaged free list just ends early.
void PageSalvage::markFreePages()
{
    quint32 trunk = be32(m_map + 32);
    // The guard and the m_seen test both end a list that runs in a circle.
    for (quint32 guard = 0; trunk && guard < m_pageCount; ++guard) {
        const uchar* p = page(trunk);
        if (!p || m_seen[trunk])
            return;
        // Marked pages are skipped by walkUnreached(); otherwise deleted rows still lying on them
        // would come back.
        m_seen[trunk] = true;
        const quint32 count = be32(p + 4);
        // A trunk page holds the next trunk, a count and then the leaf numbers. With 4096 usable
        // bytes at most 1022 numbers fit, and a larger count would read past the page.
        if (count > (m_usable - 8) / 4)
            return;
        for (quint32 i = 0; i < count; ++i) {
            const quint32 leaf = be32(p + 8 + 4 * i);
            if (leaf >= 1 && leaf <= m_pageCount)
                m_seen[leaf] = true;
        }
        trunk = be32(p);
    }
}

// Works once per object: the walk marks page 1 as seen, so a second call returns an empty list.
QList<PageSalvage::SchemaEntry> PageSalvage::schema()
{
    QList<SchemaEntry> entries;
    auto text = [&](const StoredValue& v) {
        if (v.kind != StoredValue::Text)
            return QString();
        if (!utf16())
            return QString::fromUtf8(v.bytes, v.size);
        QByteArray raw(v.bytes, v.size);
        if (bigEndianText())
            for (int i = 0; i + 1 < raw.size(); i += 2)
                std::swap(raw[i], raw[i + 1]);
        return QString(reinterpret_cast<const QChar*>(raw.constData()), raw.size() / 2);
    };
    walkTable(1, [&](qint64, const std::vector<StoredValue>& values) {
        if (values.size() < 5)
            return;
        SchemaEntry e;
        e.type = text(values[0]);
        e.name = text(values[1]);
        e.table = text(values[2]);
        // A root outside the file stays 0, which callers can test before walking.
        if (values[3].kind == StoredValue::Integer && values[3].integer > 0 && values[3].integer <= m_pageCount)
            e.root = quint32(values[3].integer);
        e.sql = text(values[4]);
        entries << e;
    });
    return entries;
}

void PageSalvage::walkTable(quint32 root, const RowFn& row)
{
    if (root >= 1 && root <= m_pageCount && m_seen[root])
        return; // walked already
    walk(root, 0, row);
}

void PageSalvage::walk(quint32 number, int depth, const RowFn& row)
{
    const uchar* p = page(number);
    // The m_seen test also stops a damaged child pointer from leading back up the tree in an
    // endless loop.
    if (!p || m_seen[number] || depth > MaxDepth) {
        ++m_damagedPages;
        return;
    }
    m_seen[number] = true;
    // Page 1 begins with the 100-byte file header, and its b-tree header follows.
    const uchar* h = number == 1 ? p + 100 : p;
    const uchar* end = p + m_usable;
    if (*h == LeafTable) {
        if (!leafRows(number, row, true))
            ++m_damagedPages;
        return;
    }
    if (*h != InteriorTable) {
        ++m_damagedPages;
        return;
    }
    const quint32 cells = be16(h + 3);
    const uchar* pointers = h + 12;
    if (pointers + 2 * cells > end) {
        ++m_damagedPages;
        return;
    }
    for (quint32 i = 0; i < cells; ++i) {
        const quint32 offset = be16(pointers + 2 * i);
        // A cell must lie behind the pointer array and have room for its four-byte child number.
        // One bad cell loses only its own subtree.
        if (p + offset + 4 > end || p + offset < pointers + 2 * cells) {
            ++m_damagedRows;
            continue;
        }
        walk(be32(p + offset), depth + 1, row);
    }
    // The rightmost child is kept in the page header, not in a cell. It holds the highest row ids,
    // so it goes last to keep the order.
    walk(be32(h + 8), depth + 1, row);
}

void PageSalvage::walkUnreached(const RowFn& row)
{
    for (quint32 n = 2; n <= m_pageCount; ++n) {
        if (m_seen[n] || page(n)[0] != LeafTable)
            continue;
        m_seen[n] = true;
        // Damage is not counted here, since a page no tree points to may be leftover data.
        leafRows(n, row, false);
    }
}

bool PageSalvage::leafRows(quint32 number, const RowFn& row, bool countDamage)
{
    const uchar* p = page(number);
    const uchar* h = number == 1 ? p + 100 : p;
    const uchar* end = p + m_usable;
    const quint32 cells = be16(h + 3);
    const uchar* pointers = h + 8;
    if (pointers + 2 * cells > end)
        return false;
    // These are SQLite's limits for the part of a row kept on its leaf page. With 4096 usable
    // bytes, maxLocal is 4061 and minLocal 489.
    const qint64 maxLocal = m_usable - 35;
    const qint64 minLocal = (qint64(m_usable) - 12) * 32 / 255 - 23;
    bool whole = true;
    for (quint32 i = 0; i < cells; ++i) {
        const quint32 offset = be16(pointers + 2 * i);
        const uchar* cell = p + offset;
        qint64 size = 0;
        qint64 rowid = 0;
        int used = 0;
        // The position is tested before varint() reads there, and the cap of 1 GiB keeps the later
        // conversions to int in range.
        if (cell < pointers + 2 * cells || cell >= end || !(used = varint(cell, end, size)) || size < 0
            || size > (qint64(1) << 30)) {
            whole = false;
            continue;
        }
        const int rowidBytes = varint(cell + used, end, rowid);
        if (!rowidBytes) {
            whole = false;
            continue;
        }
        cell += used + rowidBytes;
        int local = int(size);
        if (size > maxLocal) {
            // A row of 5000 bytes gives k = 489 + 4511 % 4092 = 908, so 908 bytes stay here and
            // the other 4092 exactly fill one overflow page.
            const qint64 k = minLocal + (size - minLocal) % (m_usable - 4);
            local = int(k <= maxLocal ? k : minLocal);
        }
        const uchar* data = nullptr;
        if (!payload(cell, end, size, local, m_overflow, data) || !decodeRecord(data, size, m_values)) {
            whole = false;
            if (countDamage)
                ++m_damagedRows;
            continue;
        }
        row(rowid, m_values);
    }
    return whole;
}

// The row's bytes: on the page, or gathered from its overflow chain into buffer.
bool PageSalvage::payload(const uchar* cell, const uchar* pageEnd, qint64 size, int local, QByteArray& buffer,
                          const uchar*& data)
{
    if (cell + local > pageEnd)
        return false;
    // A row that fits is handed out straight from the map without a copy.
    if (local == size) {
        data = cell;
        return true;
    }
    if (cell + local + 4 > pageEnd)
        return false;
    buffer.resize(size);
    char* out = buffer.data();
    std::memcpy(out, cell, std::size_t(local));
    qint64 have = local;
    quint32 next = be32(cell + local);
    for (quint32 guard = 0; have < size; ++guard) {
        const uchar* p = page(next);
        if (!p || guard > m_pageCount)
            return false;
        // Keeps walkUnreached() from taking row content for a leaf page, should it begin with the
        // same byte.
        m_seen[next] = true;
        // The first four bytes of an overflow page name the next one; the rest is content.
        const qint64 chunk = std::min<qint64>(size - have, m_usable - 4);
        std::memcpy(out + have, p + 4, std::size_t(chunk));
        have += chunk;
        next = be32(p);
    }
    data = reinterpret_cast<const uchar*>(out);
    return true;
}

bool PageSalvage::decodeRecord(const uchar* data, qint64 size, std::vector<StoredValue>& values)
{
    values.clear();
    const uchar* end = data + size;
    qint64 headerSize = 0;
    const int used = varint(data, end, headerSize);
    // The header size counts its own bytes too, so it cannot be smaller than the varint just read.
    if (!used || headerSize < used || headerSize > size)
        return false;
    const uchar* type = data + used;
    const uchar* typesEnd = data + headerSize;
    const uchar* body = typesEnd;
    while (type < typesEnd) {
        qint64 serial = 0;
        const int n = varint(type, typesEnd, serial);
        if (!n)
            return false;
        type += n;
        StoredValue v;
        int width = 0;
        switch (serial) {
        case 0: break;
        case 1:
        case 2:
        case 3:
        case 4: width = int(serial); break;
        case 5: width = 6; break;
        case 6:
        case 7: width = 8; break;
        case 8:
        case 9:
            v.kind = StoredValue::Integer;
            v.integer = serial - 8;
            break;
        case 10:
        case 11: return false;
        default:
            // Text and blob types carry their length: 23 is text and 22 a blob, both of 5 bytes.
            // The length is checked before it is narrowed to int.
            if (serial < 0 || (serial - 12) / 2 > size)
                return false;
            v.kind = (serial & 1) ? StoredValue::Text : StoredValue::Blob;
            v.size = int((serial - 12) / 2);
            if (body + v.size > end)
                return false;
            v.bytes = reinterpret_cast<const char*>(body);
            body += v.size;
            values.push_back(v);
            continue;
        }
        if (width) {
            if (body + width > end)
                return false;
            if (serial == 7) {
                const quint64 bits = qFromBigEndian<quint64>(body);
                std::memcpy(&v.real, &bits, sizeof bits);
                v.kind = StoredValue::Real;
            } else {
                v.integer = signedBigEndian(body, width);
                v.kind = StoredValue::Integer;
            }
            body += width;
        }
        values.push_back(v);
    }
    // Bytes left over mean that the types do not fit the content, so the row is rejected.
    return body == end;
}

QByteArray PageSalvage::utf8(const StoredValue& text) const
{
    if (!utf16())
        return QByteArray(text.bytes, text.size);
    // An odd last byte is dropped, as UTF-16 needs pairs: 5 bytes are read as 4.
    QByteArray raw(text.bytes, text.size & ~1);
    if (bigEndianText())
        for (int i = 0; i + 1 < raw.size(); i += 2)
            std::swap(raw[i], raw[i + 1]);
    return QString(reinterpret_cast<const QChar*>(raw.constData()), raw.size() / 2).toUtf8();
}

} // namespace rs
