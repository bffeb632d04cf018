// Reading the rows of the keys: windows by key, a walk of the source itself, and captured rows.

#include "engine/SqlRecordset.h"

#include <sqlite3.h>

#include <algorithm>
#include <cstring>

namespace rs {

namespace {
// Rows read in one go, and also the number of marks in the statement of fetchWindow, which binds
// exactly this many.
constexpr int WindowSize = 64;
} // namespace

// Tries the cheapest way first: rows held whole, the present window, the capture, a walk, and last
// a read by key. pos must already be checked against m_keys. The result points into m_rows or
// m_cells and holds only until the next call that refills them.
SqlRecordset::RowRef SqlRecordset::cachedRow(int pos) const
{
    if (m_materialized)
        return {nullptr, m_rows[size_t(pos)].constData()};
    const int fields = int(m_names.size());
    const qint64 stamp = m_db->changeCount();
    if (stamp == m_winStamp && pos >= m_winStart && pos < m_winStart + m_winRows) {
        // A row marked absent gives a null RowRef, which field turns into an error and row into
        // empty values.
        const size_t i = size_t(pos - m_winStart);
        return {m_present[i] ? &m_cells[i * size_t(fields)] : nullptr, nullptr};
    }

    if (captureValid()) {
        // Walking backwards: the window that ends here.
        const int start = stamp == m_winStamp && pos == m_winStart - 1 ? std::max(0, pos - WindowSize + 1) : pos;
        fillFromCapture(start);
        m_winStamp = stamp;
        // m_present is not consulted, since fillFromCapture marks its rows as found.
        return {&m_cells[size_t(pos - start) * size_t(fields)], nullptr};
    }

    // True when pos directly follows the window, such as 64 after a window of 0 to 63.
    const bool sequential = stamp == m_winStamp && pos == m_winStart + m_winRows;
    if (m_streamNext >= 0 && (!sequential || stamp != m_streamStamp || pos != m_streamNext)) {
        m_stream.reset(); // stop the walk: no read lock is held while the set idles
        m_streamNext = -1;
    }
    // Start a walk on the second window read in a row from the top; the first screen of a grid
    // alone never starts one.
    if (m_streamNext < 0 && sequential && pos <= 4 * WindowSize && m_streamWorth && !m_streamSql.isEmpty()) {
        if (!m_stream)
            m_stream = Statement(m_db->handle(), m_streamSql);
        m_stream.reset();
        m_streamNext = 0;
        m_streamStamp = stamp;
        // Skips the rows already read by key: for pos 64, 64 steps leave row 64 as the next one.
        // The test above keeps the skip to 256 rows. A source that ends sooner gives up the walk.
        while (m_streamNext < pos && m_stream.step())
            ++m_streamNext;
        if (m_streamNext != pos) {
            m_stream.reset();
            m_streamNext = -1;
        }
    }
    // When this fails, streamWindow has already stopped the walk and the read by key below takes
    // over.
    if (m_streamNext == pos && streamWindow(pos))
        return {&m_cells[0], nullptr};

    int start = pos;
    // Walking backwards: read the window that ends here.
    if (stamp == m_winStamp && pos == m_winStart - 1)
        start = std::max(0, pos - WindowSize + 1);
    // With a window starting at 128 and position 127 asked for, start is 64 and rows 64 to 127 are
    // read together.
    fetchWindow(start);
    // Set only after fetchWindow returns, which leaves the stamp at -1, so a read that throws
    // leaves no window in use.
    m_winStamp = stamp;
    const size_t i = size_t(pos - start);
    return {m_present[i] ? &m_cells[i * size_t(fields)] : nullptr, nullptr};
}

// r must not be null, as its fields are read without a test.
QVector<QVariant> SqlRecordset::rowValues(const RowRef& r) const
{
    QVector<QVariant> out;
    out.reserve(m_names.size());
    for (int i = 0; i < m_names.size(); ++i)
        out.append(r.at(i));
    return out;
}

// The next row of m_stream must belong to start. Each row's key is compared with m_keys, so rows
// that no longer line up are never handed out under the wrong position.
bool SqlRecordset::streamWindow(int start) const
{
    const int n = int(m_keys.size());
    const int end = std::min(n, start + WindowSize);
    const int fields = int(m_names.size());
    m_winStamp = -1; // no half-filled window is ever taken for a whole one
    m_cells.resize(size_t(end - start) * size_t(fields));
    // All rows are marked present in advance, because a walk either delivers the whole window or
    // fails as a whole.
    m_present.assign(size_t(end - start), 1);
    Cell* cell = m_cells.data();
    for (int i = start; i < end; ++i) {
        if (!m_stream.step() || m_stream.int64(m_streamKeyColumn) != m_keys[size_t(i)]) {
            // The source no longer gives the rows of the keys: read by key from here on.
            m_stream.reset();
            m_streamNext = -1;
            return false;
        }
        readRow(m_stream, cell);
        cell += fields;
    }
    m_streamNext = end;
    // The last window ends the walk at once, rather than leaving the statement open until some
    // later read.
    if (end == n) {
        m_stream.reset();
        m_streamNext = -1;
    }
    m_winStart = start;
    m_winRows = end - start;
    m_winStamp = m_db->changeCount();
    return true;
}

// The statement's first columns must be the fields in the order of m_names; a column after them,
// like the rowid in fetchWindow, is not read.
void SqlRecordset::readRow(const Statement& st, Cell* cells) const
{
    const int fields = int(m_names.size());
    sqlite3_stmt* h = st.get();
    for (int f = 0; f < fields; ++f) {
        Cell& cell = cells[f];
        if (sqlite3_column_type(h, f) != SQLITE_TEXT) {
            // Cells are reused from window to window, so the text of an earlier row has to be
            // cleared.
            cell.isText = false;
            cell.text = QString();
            cell.other = st.value(f);
            continue;
        }
        setText(cell, f, reinterpret_cast<const char*>(sqlite3_column_text(h, f)), size_t(sqlite3_column_bytes(h, f)));
    }
}

// With texts that all differ, the first seven are remembered, the eighth starts the rest, the next
// 120 are only converted, and then the count begins again.
void SqlRecordset::setText(Cell& cell, int field, const char* text, std::size_t size) const
{
    // Past this many changes in a row a field is read without remembering for RestRows rows.
    constexpr int MissesBeforeRest = 8;
    constexpr int RestRows = 120;
    // Sized at first use and whenever the number of fields changes. Entries from earlier rows may
    // stay, since a value is shared only when its bytes are equal.
    if (int(m_last.size()) != m_names.size())
        m_last.assign(size_t(m_names.size()), LastText());
    if (!cell.isText) {
        cell.isText = true;
        cell.other = QVariant();
    }
    LastText& last = m_last[size_t(field)];
    if (last.rest > 0) {
        --last.rest;
        cell.text = QString::fromUtf8(text, qsizetype(size));
    } else if (last.known && last.bytes.size() == size && std::memcmp(last.bytes.data(), text, size) == 0) {
        // Equal UTF-8 bytes need no conversion: the QString is shared by reference count, and the
        // run of changes ends.
        last.misses = 0;
        cell.text = last.value;
    } else if (++last.misses >= MissesBeforeRest) {
        last.misses = 0;
        last.rest = RestRows;
        last.known = false;
        cell.text = QString::fromUtf8(text, qsizetype(size));
    } else {
        last.bytes.assign(text, size);
        last.value = QString::fromUtf8(text, qsizetype(size));
        last.known = true;
        cell.text = last.value;
    }
}

namespace {

// Tags of the values kept in a capture.
enum CaptureTag : char { CapturedNull, CapturedInteger, CapturedReal, CapturedText, CapturedBlob };

// Copies the raw bytes of v, so T must be trivially copyable.
template <typename T> void appendPlain(std::string& out, const T& v)
{
    out.append(reinterpret_cast<const char*>(&v), sizeof v);
}

// Must be called with the type that was appended. memcpy is needed because a value after a
// one-byte tag is not aligned for a direct read through a cast pointer.
template <typename T> T readPlain(const char*& p)
{
    T v;
    std::memcpy(&v, p, sizeof v);
    p += sizeof v;
    return v;
}

} // namespace

// Fills m_keys in full whether or not the rows are kept; the capture is only an extra.
void SqlRecordset::loadCapturing(qint64 highest, const std::function<void()>& tooMany)
{
    dropCapture();
    Statement st(m_db->handle(), m_streamSql);
    sqlite3_stmt* h = st.get();
    const int fields = int(m_names.size());
    bool keep = true;
    while (st.step()) {
        if (qint64(m_keys.size()) >= m_db->recordLimit())
            tooMany();
        m_keys.push_back(st.int64(m_streamKeyColumn));
        if (!keep)
            continue;
        // Rows are kept only while they are a small part of the table; a large result is walked
        // by running it again.
        if (qint64(m_keys.size()) * 4 >= highest) {
            // With highest at 1000, 249 rows are kept and the 250th drops them. loadKeys applies
            // the same test to m_streamWorth, so a result too large to keep may be walked instead.
            keep = false;
            dropCapture();
            continue;
        }
        if (m_captureStart.size() == 64) {
            // Room for as many rows as may be kept, judged by the first ones: growing a large
            // buffer step by step copies it over and over into fresh memory.
            const qint64 room = qint64(m_capture.size()) / 64 * (highest / 4) / 4 * 5;
            // If 64 rows took 6400 bytes and highest is 100000, room is 100 × 25000 plus a
            // quarter, 3125000 bytes. The reservation stops at 256 MiB.
            m_capture.reserve(size_t(std::min<qint64>(room, qint64(1) << 28)));
        }
        m_captureStart.push_back(m_capture.size());
        for (int f = 0; f < fields; ++f) {
            switch (sqlite3_column_type(h, f)) {
            case SQLITE_INTEGER:
                m_capture.push_back(CapturedInteger);
                appendPlain(m_capture, qint64(sqlite3_column_int64(h, f)));
                break;
            case SQLITE_FLOAT:
                m_capture.push_back(CapturedReal);
                appendPlain(m_capture, sqlite3_column_double(h, f));
                break;
            case SQLITE_TEXT:
            case SQLITE_BLOB: {
                const bool text = sqlite3_column_type(h, f) == SQLITE_TEXT;
                const char* bytes = text ? reinterpret_cast<const char*>(sqlite3_column_text(h, f))
                                         : static_cast<const char*>(sqlite3_column_blob(h, f));
                const quint32 size = quint32(sqlite3_column_bytes(h, f));
                m_capture.push_back(text ? CapturedText : CapturedBlob);
                appendPlain(m_capture, size);
                // SQLite gives a null pointer for an empty blob, so an empty string stands in and
                // no bytes are added.
                m_capture.append(bytes ? bytes : "", size);
                break;
            }
            default: m_capture.push_back(CapturedNull); break;
            }
        }
    }
    if (keep && !m_captureStart.empty()) {
        // The closing entry makes one more start than there are keys, 4 for 3 rows, which
        // captureValid relies on.
        m_captureStart.push_back(m_capture.size());
        m_captureStamp = m_db->changeCount();
    } else {
        dropCapture();
    }
}

// Rows are found by position alone, so a key added to or removed from m_keys must make the capture
// unusable; the count shows that.
bool SqlRecordset::captureValid() const
{
    return !m_captureStart.empty() && m_captureStart.size() == m_keys.size() + 1
           && m_captureStamp == m_db->changeCount();
}

// Call only while captureValid holds. The stamp of the window is left to cachedRow.
void SqlRecordset::fillFromCapture(int start) const
{
    const int n = int(m_keys.size());
    const int end = std::min(n, start + WindowSize);
    const int fields = int(m_names.size());
    m_cells.resize(size_t(end - start) * size_t(fields));
    m_present.assign(size_t(end - start), 1);
    Cell* cell = m_cells.data();
    for (int row = start; row < end; ++row) {
        // Only the start of a row is looked up; p then runs through its values, each read moving
        // it to the next tag.
        const char* p = m_capture.data() + m_captureStart[size_t(row)];
        for (int f = 0; f < fields; ++f, ++cell) {
            const char tag = *p++;
            if (tag == CapturedText) {
                const auto size = readPlain<quint32>(p);
                setText(*cell, f, p, size);
                p += size;
                continue;
            }
            cell->isText = false;
            cell->text = QString();
            switch (tag) {
            case CapturedInteger: cell->other = QVariant(qlonglong(readPlain<qint64>(p))); break;
            case CapturedReal: cell->other = QVariant(readPlain<double>(p)); break;
            case CapturedBlob: {
                const auto size = readPlain<quint32>(p);
                // This constructor copies the bytes, so the value stays good after the capture is
                // dropped.
                cell->other = QVariant(QByteArray(p, qsizetype(size)));
                p += size;
                break;
            }
            default: cell->other = QVariant(); break;
            }
        }
    }
    m_winStart = start;
    m_winRows = end - start;
}

void SqlRecordset::dropCapture()
{
    m_capture.clear();
    // clear alone would keep the memory, which can be large.
    m_capture.shrink_to_fit();
    m_captureStart.clear();
    m_captureStart.shrink_to_fit();
    m_captureStamp = -1;
}

// Works for any order of the source, because a row is placed by its key and not by when it
// arrives. Leaves the stamp at -1 for the caller to set.
void SqlRecordset::fetchWindow(int start) const
{
    const int n = int(m_keys.size());
    const int end = std::min(n, start + WindowSize);
    const int fields = int(m_names.size());
    m_winStamp = -1;
    if (!m_fetch) {
        QStringList cols;
        for (const QString& c : m_columns)
            cols << quoteName(c);
        QStringList marks;
        for (int i = 0; i < WindowSize; ++i)
            marks << QStringLiteral("?");
        // Prepared once and kept until releaseStatements. The rowid follows the fields, so its
        // index equals the number of fields, and m_columns must be as long as m_names.
        m_fetch = Statement(m_db->handle(), QStringLiteral("SELECT %1, rowid FROM %2 WHERE rowid IN (%3)")
                                                .arg(cols.join(QStringLiteral(", ")), quoteName(m_baseTable),
                                                     marks.join(QLatin1Char(','))));
    }
    // Rows come back in key order; each goes to the slot of its key.
    std::vector<std::pair<qint64, int>> places;
    places.reserve(size_t(end - start));
    m_fetch.reset();
    for (int i = 0; i < WindowSize; ++i) {
        if (start + i < end) {
            sqlite3_bind_int64(m_fetch.get(), i + 1, m_keys[size_t(start + i)]);
            places.emplace_back(m_keys[size_t(start + i)], i);
        } else {
            // NULL matches no rowid. SQLite keeps bindings when a statement is reset, so without
            // this a short last window would also fetch rows of the window before.
            sqlite3_bind_null(m_fetch.get(), i + 1);
        }
    }
    std::sort(places.begin(), places.end());
    // Fresh cells, not a resize: the slot of a row that is gone is never written and would keep
    // old values.
    m_cells.assign(size_t(end - start) * size_t(fields), Cell());
    m_present.assign(size_t(end - start), 0);
    while (m_fetch.step()) {
        const qint64 key = m_fetch.int64(fields);
        // Slot -1 sorts before every real one, so the search lands on the first entry of the key;
        // the loop then fills each position that holds it.
        auto it = std::lower_bound(places.begin(), places.end(), std::make_pair(key, -1));
        for (; it != places.end() && it->first == key; ++it) {
            readRow(m_fetch, &m_cells[size_t(it->second) * size_t(fields)]);
            m_present[size_t(it->second)] = 1;
        }
    }
    m_fetch.reset();
    m_winStart = start;
    m_winRows = end - start;
}

} // namespace rs
