/*
 * Keeps a record source as an ordered list of keys with a position, and moves, searches and reads
 * over that list. Opening runs analyse and then loadKeys; requery clears what they filled and runs
 * both again. Moves change only m_pos and m_gap and then notify, while row contents come later
 * through cachedRow, when field or row asks for them. The moving, finding and reading calls run
 * inside guarded, so a failure reaches the database's error log before the caller. The stamps
 * taken while loading and finding decide whether kept results may be used again.
 */
#include "engine/SqlRecordset.h"
#include "engine/SqlRecordsetDetail.h"

#include <sqlite3.h>

#include <algorithm>
#include <new>

namespace rs {

SqlRecordset::SqlRecordset(std::shared_ptr<Database> db, const QString& recordSource)
    : m_db(std::move(db)), m_source(recordSource)
{
    // guarded accepts a null m_db, so a missing database ends as an EngineError like a closed one.
    guarded([&] {
        if (!m_db || !m_db->isOpen())
            throw EngineError(err::InvalidObject, QStringLiteral("Object invalid or no longer set."));
        analyse(recordSource);
        loadKeys();
    });
    // Attached only once loading has succeeded: a constructor that throws runs no destructor, so
    // an earlier attach would have no matching detach.
    m_db->attach(this);
    m_pos = 0; // the first record, or past the end of an empty set
}

// A set closed earlier was already detached by shutDown, so Database::detach has to accept a
// second call for the same object.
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

// The five values are compared as a whole. The record limit is among them because a new limit
// could refuse a set that loaded under the old one, or admit one that was refused.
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

// Saves a full reload. On false nothing has been altered and the caller has to open a new set; a
// failure while stamping also counts as false and does not enter the error log. No notifier is
// called on success.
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
    // Taken after the renewal, which may itself write to the file, and before the keys are read,
    // so that a change arriving during the read makes a later rewind refuse.
    m_loadStamp = fileStamp();
    dropCapture();
    m_keys.clear();
    m_rows.clear();
    m_winStamp = -1;
    m_findStamp = -1;
    // Does not return, since fail throws; the loops that call it need no exit of their own.
    const auto tooMany = [&] {
        m_keys.clear();
        m_keys.shrink_to_fit();
        m_rows.clear();
        fail(3035, QStringLiteral("System resource exceeded: the record source '%1' gives more than %2 records.")
                       .arg(normaliseSource(m_source))
                       .arg(m_db->recordLimit()));
    };
    try {
        // The keys of rows read whole are simply 0, 1, 2 and so on. m_keys and m_rows thus have
        // the same length, and counting and moving work as they do for keyed sources.
        if (m_materialized) {
            Statement st(h, m_selectSql);
            const int n = int(m_names.size());
            while (st.step()) {
                // Tested before the row is added: with a limit of 1000, exactly 1000 rows load and
                // row 1001 raises the error.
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
        // Worked from left to right: a capacity of 1000 gives 750, so 749 keys are shrunk and 750
        // are left as they are.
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

// The set is shut before the callback runs, so a handler finds it closed and empty. A second call
// does nothing.
void SqlRecordset::invalidate()
{
    if (!m_open)
        return;
    shutDown();
    if (m_onReset)
        m_onReset();
}

// Statements are released before detaching because SQLite cannot finish closing a connection while
// prepared statements remain on it. m_db is kept; checkOpen fails on m_open from here on.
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

// m_fetch and m_stream are prepared from the column list and the walk's SQL and are built only
// when empty, so this must run before either text changes. A window stamp of -1 makes cachedRow
// read afresh.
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

// eof and bof do not look at m_gap: after a missed find both can be false although there is no
// current record.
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

// A move drops an unsaved edit without storing it. With 10 records the position stays within -1 to
// 10, so moving next at 10 stays there and moving back from 0 gives -1.
void SqlRecordset::setPosition(int pos)
{
    discardEdit();
    m_pos = std::clamp(pos, -1, int(m_keys.size()));
    m_gap = false;
    notifyCurrent();
}

int SqlRecordset::recordCount() const { return m_open ? int(m_keys.size()) : 0; }

// An empty or closed set is at both ends at once, whatever m_pos holds.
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
        // A gap needs no special case: after deleting position 5, the record before it is still at
        // 4.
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
    // Repeated findNext calls with the same criteria run the query once, as long as the change
    // count stays the same.
    const qint64 stamp = m_db->changeCount();
    if (criteria == m_findCriteria && stamp == m_findStamp)
        return m_findKeys;
    // The key comes from one of three places: the key column of the unsorted base table, the key
    // field of the source wrapped as a subquery, or the rowid when the source shows no key.
    const QString sql = m_findInBase ? QStringLiteral("SELECT %1 FROM %2 WHERE (%3)")
                                           .arg(quoteName(m_columns.at(m_keyField)), quoteName(m_baseTable), criteria)
                        : m_keyField >= 0
                            ? QStringLiteral("SELECT %1 FROM (%2) WHERE (%3)")
                                  .arg(quoteName(m_names.at(m_keyField)), m_selectSql, criteria)
                            : QStringLiteral("SELECT rowid FROM %1 WHERE (%2)").arg(quoteName(m_baseTable), criteria);
    Statement st(m_db->handle(), sql);
    // Tested between preparing and the first step, so a statement that would write is refused
    // before it has run.
    if (!sqlite3_stmt_readonly(st.get()))
        fail(err::SyntaxError, QStringLiteral("Invalid criteria '%1'.").arg(criteria));
    std::vector<qint64> keys;
    while (st.step())
        keys.push_back(st.int64(0));
    // Ordered by key and not by the source's order, because find looks keys up here with a binary
    // search.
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
    // From before the first record findNext passes 0; from past the end it passes n + 1, which the
    // code below treats as nothing left to search.
    from = std::max(from, 0);
    const int n = int(m_keys.size());
    int found = -1;
    if (hits.size() == 1) {
        const auto it = std::find(m_keys.begin() + std::min(from, n), m_keys.end(), hits.front());
        if (it != m_keys.end())
            found = int(it - m_keys.begin());
    } else if (!hits.empty()) {
        // Walking m_keys rather than the hits finds the next match in the source's own order.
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
    // At a gap the record at m_pos has not been current yet, so the search includes it; otherwise
    // it starts one further on, or the current record would be found again.
    guarded([&] { find(criteria, m_gap ? m_pos : m_pos + 1); });
}

// ---- fields ----

int SqlRecordset::fieldCount() const { return int(m_names.size()); }

// Needs no open set: shutDown leaves m_names in place.
QString SqlRecordset::fieldName(int index) const
{
    return guarded([&] {
        if (index < 0 || index >= m_names.size())
            fail(err::ItemNotFound, QStringLiteral("Item not found in this collection: field %1.").arg(index));
        return m_names.at(index);
    });
}

QVariant SqlRecordset::field(int index) const
{
    return guarded([&]() -> QVariant {
        checkOpen();
        if (index < 0 || index >= m_names.size())
            fail(err::ItemNotFound, QStringLiteral("Item not found in this collection: field %1.").arg(index));
        // Comes before the test for a current record, because a record being added has its values
        // in the buffer alone.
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

// Leaves m_pos alone and ignores the edit buffer, so unsaved values do not show here.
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

// If analyse or loadKeys throws, the reset callback is not called. It comes last so that a handler
// sees the new keys and position.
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

// Unlike invalidate, this calls no notifier; closing twice does nothing.
void SqlRecordset::close()
{
    if (m_open)
        shutDown();
}

} // namespace rs
