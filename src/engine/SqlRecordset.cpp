#include "engine/SqlRecordset.h"
#include "engine/Transaction.h"

#include "engine/SortKeys.h"

#include <QRegularExpression>
#include <sqlite3.h>

#include <algorithm>
#include <cstring>
#include <new>

namespace rs {

namespace {
constexpr int WindowSize = 64;

// Leading blanks and a closing ";" are part of how query texts are written; SQLite wants neither
// inside a subquery.
QString normaliseSource(const QString& source)
{
    QString s = source.trimmed();
    while (s.endsWith(QLatin1Char(';')))
        s = s.left(s.size() - 1).trimmed();
    return s;
}

bool isQueryText(const QString& s)
{
    static const QRegularExpression start(QStringLiteral("^(select|with|values)\\b|^\\("),
                                          QRegularExpression::CaseInsensitiveOption);
    return start.match(s).hasMatch();
}

int textLimit(const QString& declaredType)
{
    static const QRegularExpression size(QStringLiteral("\\(\\s*(\\d+)\\s*\\)"));
    const auto m = size.match(declaredType);
    return m.hasMatch() ? m.captured(1).toInt() : 0;
}
} // namespace

SqlRecordset::SqlRecordset(std::shared_ptr<Database> db, const QString& recordSource)
    : m_db(std::move(db)), m_source(recordSource)
{
    guarded([&] {
        if (!m_db || !m_db->isOpen())
            throw EngineError(err::InvalidObject, QStringLiteral("Object invalid or no longer set."));
        analyse(recordSource);
        loadKeys();
    });
    m_db->attach(this);
    m_pos = 0; // the first record, or past the end of an empty set
}

SqlRecordset::~SqlRecordset()
{
    if (m_db)
        m_db->detach(this);
}

void SqlRecordset::setNotifiers(std::function<void()> currentChanged, std::function<void()> reset)
{
    m_onCurrent = std::move(currentChanged);
    m_onReset = std::move(reset);
}

void SqlRecordset::fail(int number, const QString& description) const { throw EngineError(number, description); }

void SqlRecordset::analyse(const QString& recordSource)
{
    sqlite3* h = m_db->handle();
    m_isTable = false;
    m_findInBase = false;
    const QString s = normaliseSource(recordSource);
    QString sortKeys;
    if (s.isEmpty())
        fail(err::UnknownSource, QStringLiteral("The record source is empty."));
    bool isTable = false;
    m_named = !isQueryText(s);
    if (!m_named) {
        m_selectSql = s;
    } else {
        QString name = s;
        if (name.startsWith(QLatin1Char('[')) && name.endsWith(QLatin1Char(']')))
            name = name.mid(1, name.size() - 2);
        Statement look(h, QStringLiteral("SELECT name, type, sql FROM sqlite_master WHERE type IN ('table', 'view') "
                                         "AND lower(name) = lower(?) AND name NOT LIKE 'sqlite[_]*'"));
        look.bind(1, name);
        if (!look.step())
            fail(err::UnknownSource,
                 QStringLiteral("The record source '%1' names no table or saved query of this file.").arg(name));
        const QString real = look.value(0).toString();
        isTable = look.value(1).toString() == QLatin1String("table");
        m_selectSql = QStringLiteral("SELECT * FROM ") + quoteName(real);
        // A saved sort view as this version makes it gives its order from the keys alone.
        if (!isTable && look.value(2).toString() == sortViewSql(real))
            sortKeys = sortViewKeysSql(real);
    }

    Statement st(h, m_selectSql);
    if (!sqlite3_stmt_readonly(st.get()) || sqlite3_column_count(st.get()) == 0)
        fail(err::SyntaxError, QStringLiteral("A record source must be a query that selects records: '%1'.").arg(s));

    const int n = sqlite3_column_count(st.get());
    QString table;
    bool oneTable = true;
    for (int i = 0; i < n; ++i) {
        m_names << QString::fromUtf8(sqlite3_column_name(st.get(), i));
        const char* t = sqlite3_column_table_name(st.get(), i);
        const char* o = sqlite3_column_origin_name(st.get(), i);
        const char* d = sqlite3_column_database_name(st.get(), i);
        if (!t || !o || !d || qstrcmp(d, "main") != 0) {
            oneTable = false;
            m_columns << QString();
            continue;
        }
        const QString tn = QString::fromUtf8(t);
        if (table.isEmpty())
            table = tn;
        else if (table != tn)
            oneTable = false;
        const QString col = QString::fromUtf8(o);
        if (m_columns.contains(col))
            oneTable = false;
        m_columns << col;
    }
    m_limits = QVector<int>(n, 0);
    if (!oneTable || table.isEmpty()) {
        m_materialized = true;
        return;
    }

    // The integer primary key of the table is the row id itself: the record's key.
    QString rowidColumn;
    int pkCount = 0;
    QHash<QString, int> limits;
    {
        Statement info(h, QStringLiteral("PRAGMA table_info(%1)").arg(quoteName(table)));
        while (info.step()) {
            const QString name = info.value(1).toString();
            const QString type = info.value(2).toString();
            limits.insert(name, textLimit(type));
            if (info.value(5).toInt() > 0) {
                ++pkCount;
                if (type.compare(QLatin1String("INTEGER"), Qt::CaseInsensitive) == 0)
                    rowidColumn = name;
            }
        }
    }
    if (pkCount != 1)
        rowidColumn.clear();
    for (int i = 0; i < n; ++i)
        m_limits[i] = limits.value(m_columns.at(i), 0);
    if (!rowidColumn.isEmpty())
        m_keyField = int(m_columns.indexOf(rowidColumn));

    QStringList cols;
    for (const QString& c : std::as_const(m_columns))
        cols << quoteName(c);
    if (isTable) {
        m_isTable = true;
        // A table gives its rows in the order they were added.
        m_keysSql = QStringLiteral("SELECT rowid FROM %1 ORDER BY rowid").arg(quoteName(table));
        m_streamSql = QStringLiteral("SELECT %1, rowid FROM %2 ORDER BY rowid")
                          .arg(cols.join(QStringLiteral(", ")), quoteName(table));
        m_streamKeyColumn = int(n);
    } else if (m_keyField >= 0) {
        m_keysSql = !sortKeys.isEmpty()
                        ? sortKeys
                        : QStringLiteral("SELECT %1 FROM (%2)").arg(quoteName(m_names.at(m_keyField)), m_selectSql);
        m_streamSql = m_selectSql;
        m_streamKeyColumn = m_keyField;
        // The view lists the table's own rows, so a search need not sort them all first.
        m_findInBase = !sortKeys.isEmpty() && !table.isEmpty();
    } else {
        m_materialized = true;
        return;
    }
    m_baseTable = table;
}

std::array<qint64, 5> SqlRecordset::fileStamp() const
{
    sqlite3* h = m_db->handle();
    // data_version changes whenever another connection commits to the file, schema_version with
    // every change of a table, view or trigger, whoever made it.
    const auto pragma = [h](const QString& sql) {
        Statement st(h, sql);
        return st.step() ? st.int64(0) : -1;
    };
    return {m_db->changeCount(), qint64(sqlite3_total_changes64(h)), pragma(QStringLiteral("PRAGMA data_version")),
            pragma(QStringLiteral("PRAGMA schema_version")), m_db->recordLimit()};
}

bool SqlRecordset::rewind(const Database* db, const QString& recordSource)
{
    if (!m_open || !m_named || m_db.get() != db || !m_db->isOpen() || recordSource != m_source)
        return false;
    try {
        if (fileStamp() != m_loadStamp)
            return false;
    } catch (const EngineError&) {
        return false;
    }
    discardEdit();
    m_pos = 0;
    m_gap = false;
    m_noMatch = false;
    return true;
}

void SqlRecordset::loadKeys()
{
    sqlite3* h = m_db->handle();
    m_db->renewSortKeys(); // changes made past the engine's own write paths
    m_loadStamp = fileStamp();
    dropCapture();
    m_keys.clear();
    m_rows.clear();
    m_winStamp = -1;
    m_findStamp = -1;
    const auto tooMany = [&] {
        m_keys.clear();
        m_keys.shrink_to_fit();
        m_rows.clear();
        fail(3035, QStringLiteral("System resource exceeded: the record source '%1' gives more than %2 records.")
                       .arg(normaliseSource(m_source))
                       .arg(m_db->recordLimit()));
    };
    try {
        if (m_materialized) {
            Statement st(h, m_selectSql);
            const int n = int(m_names.size());
            while (st.step()) {
                if (qint64(m_rows.size()) >= m_db->recordLimit())
                    tooMany();
                QVector<QVariant> r(n);
                for (int i = 0; i < n; ++i)
                    r[i] = st.value(i);
                m_keys.push_back(qint64(m_rows.size()));
                m_rows.push_back(std::move(r));
            }
            return;
        }
        // Room for every row the base table could give, so a million keys are not copied over and
        // over while the vector grows; the room is given back when much of it went unused.
        qint64 highest = 0;
        if (!m_baseTable.isEmpty()) {
            Statement last(h, QStringLiteral("SELECT max(rowid) FROM %1").arg(quoteName(m_baseTable)));
            if (last.step())
                highest = last.int64(0);
        }
        m_keys.reserve(size_t(std::clamp<qint64>(highest, 0, m_db->recordLimit())));
        if (!m_named && !m_isTable && m_streamSql == m_selectSql && m_streamKeyColumn >= 0) {
            loadCapturing(highest, tooMany);
        } else {
            Statement st(h, m_keysSql);
            while (st.step()) {
                if (qint64(m_keys.size()) >= m_db->recordLimit())
                    tooMany();
                m_keys.push_back(st.int64(0));
            }
        }
        if (m_keys.size() < m_keys.capacity() / 4 * 3)
            m_keys.shrink_to_fit();
        // A query text that picks out a small part of its table is not run a second time for a walk
        // (it would read the whole table again): its rows are read by key instead.
        m_streamWorth = m_named || qint64(m_keys.size()) * 4 >= highest;
    } catch (...) {
        // A set that could not be loaded holds nothing, rather than part of its records.
        m_keys.clear();
        m_keys.shrink_to_fit();
        m_rows.clear();
        throw;
    }
}

void SqlRecordset::invalidate()
{
    if (!m_open)
        return;
    shutDown();
    if (m_onReset)
        m_onReset();
}

void SqlRecordset::shutDown()
{
    releaseStatements();
    m_open = false;
    m_keys.clear();
    m_keys.shrink_to_fit();
    m_rows.clear();
    discardEdit();
    if (m_db)
        m_db->detach(this);
}

void SqlRecordset::releaseStatements()
{
    dropCapture();
    m_stream = Statement();
    m_streamNext = -1;
    m_fetch = Statement();
    m_cells.clear();
    m_present.clear();
    m_winRows = 0;
    m_winStamp = -1;
}

void SqlRecordset::checkOpen() const
{
    if (!m_open || !m_db || !m_db->isOpen())
        fail(err::InvalidObject,
             QStringLiteral("Object invalid or no longer set: the record set or its file was closed."));
}

void SqlRecordset::checkWritable() const
{
    if (m_baseTable.isEmpty())
        fail(err::ReadOnlyObject,
             QStringLiteral("Cannot update. The record source '%1' is read-only.").arg(normaliseSource(m_source)));
}

bool SqlRecordset::hasCurrent() const { return !m_gap && m_pos >= 0 && m_pos < int(m_keys.size()); }

void SqlRecordset::notifyCurrent()
{
    if (m_onCurrent)
        m_onCurrent();
}

void SqlRecordset::discardEdit()
{
    m_mode = Mode::None;
    m_buffer.clear();
    m_dirty.clear();
}

void SqlRecordset::setPosition(int pos)
{
    discardEdit();
    m_pos = std::clamp(pos, -1, int(m_keys.size()));
    m_gap = false;
    notifyCurrent();
}

int SqlRecordset::recordCount() const { return m_open ? int(m_keys.size()) : 0; }

bool SqlRecordset::eof() const { return !m_open || m_keys.empty() || m_pos >= int(m_keys.size()); }

bool SqlRecordset::bof() const { return !m_open || m_keys.empty() || m_pos < 0; }

void SqlRecordset::moveFirst()
{
    guarded([&] {
        checkOpen();
        setPosition(0);
    });
}

void SqlRecordset::moveLast()
{
    guarded([&] {
        checkOpen();
        setPosition(m_keys.empty() ? 0 : int(m_keys.size()) - 1);
    });
}

void SqlRecordset::moveNext()
{
    guarded([&] {
        checkOpen();
        // After a delete the record that followed already sits at the remembered position.
        setPosition(m_gap ? m_pos : m_pos + 1);
    });
}

void SqlRecordset::movePrevious()
{
    guarded([&] {
        checkOpen();
        setPosition(m_pos - 1);
    });
}

int SqlRecordset::absolutePosition() const { return m_open && hasCurrent() ? m_pos : -1; }

void SqlRecordset::setAbsolutePosition(int pos)
{
    guarded([&] {
        checkOpen();
        if (pos < 0 || pos >= int(m_keys.size()))
            fail(err::InvalidArgument,
                 QStringLiteral("Invalid argument: position %1 is not in the record set.").arg(pos));
        setPosition(pos);
    });
}

// ---- find ----

const std::vector<qint64>& SqlRecordset::matchingKeys(const QString& criteria)
{
    const qint64 stamp = m_db->changeCount();
    if (criteria == m_findCriteria && stamp == m_findStamp)
        return m_findKeys;
    const QString sql = m_findInBase ? QStringLiteral("SELECT %1 FROM %2 WHERE (%3)")
                                           .arg(quoteName(m_columns.at(m_keyField)), quoteName(m_baseTable), criteria)
                        : m_keyField >= 0
                            ? QStringLiteral("SELECT %1 FROM (%2) WHERE (%3)")
                                  .arg(quoteName(m_names.at(m_keyField)), m_selectSql, criteria)
                            : QStringLiteral("SELECT rowid FROM %1 WHERE (%2)").arg(quoteName(m_baseTable), criteria);
    Statement st(m_db->handle(), sql);
    if (!sqlite3_stmt_readonly(st.get()))
        fail(err::SyntaxError, QStringLiteral("Invalid criteria '%1'.").arg(criteria));
    std::vector<qint64> keys;
    while (st.step())
        keys.push_back(st.int64(0));
    std::sort(keys.begin(), keys.end());
    m_findKeys = std::move(keys);
    m_findCriteria = criteria;
    m_findStamp = stamp;
    return m_findKeys;
}

void SqlRecordset::find(const QString& criteria, int from)
{
    checkOpen();
    if (m_materialized)
        fail(err::NotSupported, QStringLiteral("Operation is not supported for this record source."));
    const std::vector<qint64>& hits = matchingKeys(criteria);
    from = std::max(from, 0);
    const int n = int(m_keys.size());
    int found = -1;
    if (hits.size() == 1) {
        const auto it = std::find(m_keys.begin() + std::min(from, n), m_keys.end(), hits.front());
        if (it != m_keys.end())
            found = int(it - m_keys.begin());
    } else if (!hits.empty()) {
        for (int i = from; i < n; ++i)
            if (std::binary_search(hits.begin(), hits.end(), m_keys[size_t(i)])) {
                found = i;
                break;
            }
    }
    discardEdit();
    m_noMatch = found < 0;
    if (found >= 0) {
        m_pos = found;
        m_gap = false;
    } else {
        // A miss leaves no current record; moving on continues after where the search began.
        m_pos = std::clamp(from, 0, n);
        m_gap = m_pos < n;
    }
    notifyCurrent();
}

void SqlRecordset::findFirst(const QString& criteria)
{
    guarded([&] { find(criteria, 0); });
}

void SqlRecordset::findNext(const QString& criteria)
{
    guarded([&] { find(criteria, m_gap ? m_pos : m_pos + 1); });
}

// ---- fields ----

int SqlRecordset::fieldCount() const { return int(m_names.size()); }

QString SqlRecordset::fieldName(int index) const
{
    return guarded([&] {
        if (index < 0 || index >= m_names.size())
            fail(err::ItemNotFound, QStringLiteral("Item not found in this collection: field %1.").arg(index));
        return m_names.at(index);
    });
}

SqlRecordset::RowRef SqlRecordset::cachedRow(int pos) const
{
    if (m_materialized)
        return {nullptr, m_rows[size_t(pos)].constData()};
    const int fields = int(m_names.size());
    const qint64 stamp = m_db->changeCount();
    if (stamp == m_winStamp && pos >= m_winStart && pos < m_winStart + m_winRows) {
        const size_t i = size_t(pos - m_winStart);
        return {m_present[i] ? &m_cells[i * size_t(fields)] : nullptr, nullptr};
    }

    if (captureValid()) {
        // Walking backwards: the window that ends here.
        const int start = stamp == m_winStamp && pos == m_winStart - 1 ? std::max(0, pos - WindowSize + 1) : pos;
        fillFromCapture(start);
        m_winStamp = stamp;
        return {&m_cells[size_t(pos - start) * size_t(fields)], nullptr};
    }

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
        while (m_streamNext < pos && m_stream.step())
            ++m_streamNext;
        if (m_streamNext != pos) {
            m_stream.reset();
            m_streamNext = -1;
        }
    }
    if (m_streamNext == pos && streamWindow(pos))
        return {&m_cells[0], nullptr};

    int start = pos;
    // Walking backwards: read the window that ends here.
    if (stamp == m_winStamp && pos == m_winStart - 1)
        start = std::max(0, pos - WindowSize + 1);
    fetchWindow(start);
    m_winStamp = stamp;
    const size_t i = size_t(pos - start);
    return {m_present[i] ? &m_cells[i * size_t(fields)] : nullptr, nullptr};
}

QVector<QVariant> SqlRecordset::rowValues(const RowRef& r) const
{
    QVector<QVariant> out;
    out.reserve(m_names.size());
    for (int i = 0; i < m_names.size(); ++i)
        out.append(r.at(i));
    return out;
}

bool SqlRecordset::streamWindow(int start) const
{
    const int n = int(m_keys.size());
    const int end = std::min(n, start + WindowSize);
    const int fields = int(m_names.size());
    m_winStamp = -1; // no half-filled window is ever taken for a whole one
    m_cells.resize(size_t(end - start) * size_t(fields));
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
    if (end == n) {
        m_stream.reset();
        m_streamNext = -1;
    }
    m_winStart = start;
    m_winRows = end - start;
    m_winStamp = m_db->changeCount();
    return true;
}

void SqlRecordset::readRow(const Statement& st, Cell* cells) const
{
    const int fields = int(m_names.size());
    sqlite3_stmt* h = st.get();
    for (int f = 0; f < fields; ++f) {
        Cell& cell = cells[f];
        if (sqlite3_column_type(h, f) != SQLITE_TEXT) {
            cell.isText = false;
            cell.text = QString();
            cell.other = st.value(f);
            continue;
        }
        setText(cell, f, reinterpret_cast<const char*>(sqlite3_column_text(h, f)), size_t(sqlite3_column_bytes(h, f)));
    }
}

void SqlRecordset::setText(Cell& cell, int field, const char* text, std::size_t size) const
{
    // Past this many changes in a row a field is read without remembering for RestRows rows.
    constexpr int MissesBeforeRest = 8;
    constexpr int RestRows = 120;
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

template <typename T> void appendPlain(std::string& out, const T& v)
{
    out.append(reinterpret_cast<const char*>(&v), sizeof v);
}

template <typename T> T readPlain(const char*& p)
{
    T v;
    std::memcpy(&v, p, sizeof v);
    p += sizeof v;
    return v;
}

} // namespace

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
            keep = false;
            dropCapture();
            continue;
        }
        if (m_captureStart.size() == 64) {
            // Room for as many rows as may be kept, judged by the first ones: growing a large
            // buffer step by step copies it over and over into fresh memory.
            const qint64 room = qint64(m_capture.size()) / 64 * (highest / 4) / 4 * 5;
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
                m_capture.append(bytes ? bytes : "", size);
                break;
            }
            default: m_capture.push_back(CapturedNull); break;
            }
        }
    }
    if (keep && !m_captureStart.empty()) {
        m_captureStart.push_back(m_capture.size());
        m_captureStamp = m_db->changeCount();
    } else {
        dropCapture();
    }
}

bool SqlRecordset::captureValid() const
{
    return !m_captureStart.empty() && m_captureStart.size() == m_keys.size() + 1
           && m_captureStamp == m_db->changeCount();
}

void SqlRecordset::fillFromCapture(int start) const
{
    const int n = int(m_keys.size());
    const int end = std::min(n, start + WindowSize);
    const int fields = int(m_names.size());
    m_cells.resize(size_t(end - start) * size_t(fields));
    m_present.assign(size_t(end - start), 1);
    Cell* cell = m_cells.data();
    for (int row = start; row < end; ++row) {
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
    m_capture.shrink_to_fit();
    m_captureStart.clear();
    m_captureStart.shrink_to_fit();
    m_captureStamp = -1;
}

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
            sqlite3_bind_null(m_fetch.get(), i + 1);
        }
    }
    std::sort(places.begin(), places.end());
    m_cells.assign(size_t(end - start) * size_t(fields), Cell());
    m_present.assign(size_t(end - start), 0);
    while (m_fetch.step()) {
        const qint64 key = m_fetch.int64(fields);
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

QVariant SqlRecordset::field(int index) const
{
    return guarded([&]() -> QVariant {
        checkOpen();
        if (index < 0 || index >= m_names.size())
            fail(err::ItemNotFound, QStringLiteral("Item not found in this collection: field %1.").arg(index));
        if (m_mode != Mode::None)
            return m_buffer.at(index);
        if (!hasCurrent())
            fail(err::NoCurrentRecord, QStringLiteral("No current record."));
        const RowRef r = cachedRow(m_pos);
        if (!r)
            fail(err::RecordDeleted, QStringLiteral("Record is deleted."));
        return r.at(index);
    });
}

QVector<QVariant> SqlRecordset::row(int pos) const
{
    return guarded([&] {
        checkOpen();
        if (pos < 0 || pos >= int(m_keys.size()))
            fail(err::InvalidArgument,
                 QStringLiteral("Invalid argument: position %1 is not in the record set.").arg(pos));
        const RowRef r = cachedRow(pos);
        if (!r) // deleted meanwhile: shown empty
            return QVector<QVariant>(m_names.size());
        return rowValues(r);
    });
}

void SqlRecordset::setField(int index, const QVariant& value)
{
    guarded([&] {
        checkOpen();
        if (m_mode == Mode::None)
            fail(err::UpdateWithoutEdit, QStringLiteral("Update or CancelUpdate without AddNew or Edit."));
        if (index < 0 || index >= m_names.size())
            fail(err::ItemNotFound, QStringLiteral("Item not found in this collection: field %1.").arg(index));
        const int limit = m_limits.at(index);
        if (limit > 0 && value.typeId() == QMetaType::QString && value.toString().size() > limit)
            fail(err::TextTooLong, QStringLiteral("The value is too long for field '%1', which holds at most %2 "
                                                  "characters.")
                                       .arg(m_names.at(index))
                                       .arg(limit));
        m_buffer[index] = value;
        m_dirty[index] = true;
    });
}

// ---- changes ----

void SqlRecordset::addNew()
{
    guarded([&] {
        checkOpen();
        checkWritable();
        discardEdit();
        m_buffer = QVector<QVariant>(m_names.size());
        m_dirty = QVector<bool>(m_names.size(), false);
        if (m_keyField >= 0) {
            // The counter is reserved now so callers can read it before Update.
            m_buffer[m_keyField] = QVariant(m_db->reserveKey(m_baseTable));
            m_dirty[m_keyField] = true;
        }
        m_mode = Mode::Add;
        notifyCurrent();
    });
}

void SqlRecordset::edit()
{
    guarded([&] {
        checkOpen();
        checkWritable();
        if (!hasCurrent())
            fail(err::NoCurrentRecord, QStringLiteral("No current record."));
        const RowRef r = cachedRow(m_pos);
        if (!r)
            fail(err::RecordDeleted, QStringLiteral("Record is deleted."));
        m_buffer = rowValues(r);
        m_dirty = QVector<bool>(m_names.size(), false);
        m_mode = Mode::Edit;
    });
}

void SqlRecordset::update()
{
    guarded([&] {
        checkOpen();
        if (m_mode == Mode::None)
            fail(err::UpdateWithoutEdit, QStringLiteral("Update or CancelUpdate without AddNew or Edit."));
        sqlite3* h = m_db->handle();
        QStringList cols;
        QVector<QVariant> values;
        for (int i = 0; i < m_names.size(); ++i)
            if (m_dirty.at(i)) {
                cols << quoteName(m_columns.at(i));
                values << m_buffer.at(i);
            }
        if (m_mode == Mode::Edit && cols.isEmpty()) {
            discardEdit();
            return;
        }
        const qint64 oldKey = m_mode == Mode::Edit ? m_keys[size_t(m_pos)] : 0;
        QString sql;
        if (m_mode == Mode::Add) {
            QStringList marks;
            for (int i = 0; i < cols.size(); ++i)
                marks << QStringLiteral("?");
            sql = cols.isEmpty() ? QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(quoteName(m_baseTable))
                                 : QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                                       .arg(quoteName(m_baseTable), cols.join(QStringLiteral(", ")),
                                            marks.join(QStringLiteral(", ")));
        } else {
            QStringList sets;
            for (const QString& c : std::as_const(cols))
                sets << c + QStringLiteral(" = ?");
            sql = QStringLiteral("UPDATE %1 SET %2 WHERE rowid = ?")
                      .arg(quoteName(m_baseTable), sets.join(QStringLiteral(", ")));
        }
        qint64 newKey = oldKey;
        {
            WriteStep step(h, "rs_update");
            Statement st(h, sql);
            for (int i = 0; i < values.size(); ++i)
                st.bind(i + 1, values.at(i));
            if (m_mode == Mode::Edit)
                sqlite3_bind_int64(st.get(), int(values.size()) + 1, oldKey);
            st.step();
            m_db->noteChange();
            if (m_mode == Mode::Edit && sqlite3_changes(h) == 0)
                fail(err::RecordDeleted, QStringLiteral("Record is deleted."));
            if (m_mode == Mode::Add)
                newKey = sqlite3_last_insert_rowid(h);
            else if (m_keyField >= 0 && m_dirty.at(m_keyField))
                newKey = m_buffer.at(m_keyField).toLongLong();
            refreshSortKeys(h); // the new or changed title takes its place in the sort orders
            st = Statement();
            step.commit();
        }
        dropCapture();
        if (m_mode == Mode::Add) {
            m_keys.push_back(newKey);
            m_pos = int(m_keys.size()) - 1;
        } else {
            m_keys[size_t(m_pos)] = newKey;
        }
        m_gap = false;
        discardEdit();
        notifyCurrent();
    });
}

void SqlRecordset::cancelUpdate()
{
    guarded([&] {
        checkOpen();
        if (m_mode == Mode::None)
            fail(err::UpdateWithoutEdit, QStringLiteral("Update or CancelUpdate without AddNew or Edit."));
        discardEdit();
        notifyCurrent();
    });
}

void SqlRecordset::deleteRecord()
{
    guarded([&] {
        checkOpen();
        checkWritable();
        discardEdit();
        if (!hasCurrent())
            fail(err::NoCurrentRecord, QStringLiteral("No current record."));
        sqlite3* h = m_db->handle();
        {
            WriteStep step(h, "rs_delete");
            Statement st(h, QStringLiteral("DELETE FROM %1 WHERE rowid = ?").arg(quoteName(m_baseTable)));
            sqlite3_bind_int64(st.get(), 1, m_keys[size_t(m_pos)]);
            st.step();
            m_db->noteChange();
            st = Statement();
            step.commit();
            m_db->renewSortKeys();
        }
        dropCapture();
        m_keys.erase(m_keys.begin() + m_pos);
        m_gap = true;
        m_winStamp = -1;
        notifyCurrent();
    });
}

void SqlRecordset::requery()
{
    guarded([&] {
        checkOpen();
        discardEdit();
        releaseStatements();
        m_names.clear();
        m_columns.clear();
        m_limits.clear();
        m_keyField = -1;
        m_materialized = false;
        m_findInBase = false;
        m_baseTable.clear();
        m_streamSql.clear();
        m_streamKeyColumn = -1;
        analyse(m_source);
        loadKeys();
        m_pos = 0;
        m_gap = false;
        m_noMatch = false;
        if (m_onReset)
            m_onReset();
    });
}

void SqlRecordset::close()
{
    if (m_open)
        shutDown();
}

} // namespace rs
