/*
 * Moves salvaged titles from a reader thread into SQLite through a small bounded queue.
 * SalvageBatch::add copies each title and its sort keys into one byte string per batch, and the
 * values refer to it by offset. SalvageWriter binds those bytes straight into prepared statements,
 * so a batch must stay unchanged until the statement has stepped. runSalvage joins the two sides:
 * one mutex guards the queue and its flags, batches are consumed in the order sent, and a failure
 * on either side is thrown again after the reader has been joined.
 */
#include "maintenance/TitleSalvage.h"

#include "engine/JetDialect.h"
#include "engine/Schema.h"

#include <QString>
#include <QStringList>
#include <sqlite3.h>

#include <condition_variable>
#include <deque>
#include <exception>
#include <mutex>
#include <stdexcept>
#include <thread>

namespace rs {

namespace {

// Titles per multi-row statement: 8 × 32 parameters stays far below SQLite's limit, and the
// counter of Recordings is updated once per statement instead of once per title.
constexpr int RowsPerStatement = 32;
// Batches in flight between the threads: the reader stays a little ahead, memory stays small.
constexpr std::size_t QueueDepth = 4;

// The seven fields and RecID, in the order of Recordings.
QString titleColumns()
{
    QStringList names;
    for (const QString& f : recordingFieldNames())
        names << quoteName(f);
    return names.join(QStringLiteral(", "));
}

const QString KeyColumns = QStringLiteral("RecID, Stale, TitleKey, StarKey, CategoryKey, MediaKey, VolumeKey, "
                                          "LocationKey");

// Builds the VALUES list of a multi-row statement: "(?, ?)" with a count of 3 gives "(?, ?), (?,
// ?), (?, ?)".
QString repeated(const QString& row, int count)
{
    QStringList rows;
    for (int i = 0; i < count; ++i)
        rows << row;
    return rows.join(QStringLiteral(", "));
}

// The address of text and blobs is worked out only here, once the batch is complete: a pointer
// taken earlier would dangle as soon as the byte string grew and moved.
void bindValue(sqlite3_stmt* st, int index, const SalvageBatch::Value& v, const std::string& bytes)
{
    switch (v.kind) {
    case StoredValue::Null: sqlite3_bind_null(st, index); break;
    case StoredValue::Integer: sqlite3_bind_int64(st, index, v.integer); break;
    case StoredValue::Real: sqlite3_bind_double(st, index, v.real); break;
    // The batch outlives the statement's step, so SQLite need not copy the bytes.
    case StoredValue::Text: sqlite3_bind_text(st, index, bytes.data() + v.offset, v.size, SQLITE_STATIC); break;
    case StoredValue::Blob: sqlite3_bind_blob(st, index, bytes.data() + v.offset, v.size, SQLITE_STATIC); break;
    }
}

// Takes eight parameters starting at first: the seven fields, then RecID, the same order as
// titleColumns().
void bindTitle(sqlite3_stmt* st, int first, const SalvageBatch::Title& t, const std::string& bytes)
{
    for (int i = 0; i < 7; ++i)
        bindValue(st, first + i, t.fields[std::size_t(i)], bytes);
    sqlite3_bind_int64(st, first + 7, t.rowid);
}

// Takes seven parameters for eight columns, because Stale is a literal 0 in the row template.
// RecID comes first here, not last as in bindTitle().
void bindKeys(sqlite3_stmt* st, int first, const SalvageBatch::Title& t, const std::string& bytes)
{
    sqlite3_bind_int64(st, first, t.rowid);
    for (int i = 0; i < 6; ++i)
        bindValue(st, first + 1 + i, t.keys[std::size_t(i)], bytes);
}

void runOnce(sqlite3* db, sqlite3_stmt* st)
{
    const int rc = sqlite3_step(st);
    // The reset comes before the check, so the statement can be bound again even after a failed
    // step.
    sqlite3_reset(st);
    if (rc != SQLITE_DONE)
        throwSqlite(db, rc);
}

} // namespace

void SalvageBatch::add(qint64 rowid, bool fresh, const std::array<const StoredValue*, 7>& fields,
                       const PageSalvage& pages)
{
    Title t;
    t.rowid = rowid;
    t.fresh = fresh;
    for (std::size_t i = 0; i < fields.size(); ++i) {
        const StoredValue* v = fields[i];
        Value& out = t.fields[i];
        // A field the source lacks keeps the defaults of Value, so it is stored as Null and its
        // key becomes Null too.
        if (!v)
            continue;
        out.kind = v->kind;
        out.integer = v->integer;
        out.real = v->real;
        if (v->kind != StoredValue::Text && v->kind != StoredValue::Blob)
            continue;
        // Offset and size are measured around the append: with 10 bytes already held, a text of 4
        // bytes gets offset 10 and size 4. Text from a UTF-16 file is converted first, so the size
        // counts UTF-8 bytes.
        out.offset = bytes.size();
        if (v->kind == StoredValue::Text && pages.utf16()) {
            const QByteArray utf8 = pages.utf8(*v);
            bytes.append(utf8.constData(), std::size_t(utf8.size()));
        } else {
            bytes.append(v->bytes, std::size_t(v->size));
        }
        out.size = int(bytes.size() - out.offset);
    }
    // Keys as rs_sortkey() makes them from the value stored: numbers are their own key, a blob
    // follows every text, text gets the collation's key.
    for (std::size_t i = 0; i < t.keys.size(); ++i) {
        // Keys follow in a second pass because they are made from the bytes the first pass stored.
        // The seventh field has no key.
        const Value& f = t.fields[i];
        Value& k = t.keys[i];
        k.kind = f.kind;
        k.integer = f.integer;
        k.real = f.real;
        if (f.kind != StoredValue::Text && f.kind != StoredValue::Blob)
            continue;
        // The key of a text is a blob as well: SQLite compares blobs byte by byte, so sorting on
        // it needs no collation.
        k.kind = StoredValue::Blob;
        k.offset = bytes.size();
        // The value's bytes may move while the key grows: work from a copy of them.
        const std::string value = bytes.substr(f.offset, std::size_t(f.size));
        if (f.kind == StoredValue::Blob) {
            bytes.push_back(char(jet::BlobKeyLead));
            bytes.append(value);
        } else {
            jet::appendSortKey(bytes, value.data(), int(value.size()));
        }
        k.size = int(bytes.size() - k.offset);
    }
    titles.push_back(t);
}

SalvageWriter::SalvageWriter(sqlite3* db) : m_db(db)
{
    const QString oneTitle = QStringLiteral("(?, ?, ?, ?, ?, ?, ?, ?)");
    const QString oneKey = QStringLiteral("(?, 0, ?, ?, ?, ?, ?, ?)");
    const QString TitleColumns = titleColumns();
    m_titles = Statement(db, QStringLiteral("INSERT INTO Recordings (%1) VALUES %2")
                                 .arg(TitleColumns, repeated(oneTitle, RowsPerStatement)));
    m_keys = Statement(db, QStringLiteral("INSERT OR REPLACE INTO rs_SortKeys (%1) VALUES %2")
                               .arg(KeyColumns, repeated(oneKey, RowsPerStatement)));
    // OR IGNORE turns a RecID already taken into a statement that succeeds with no row changed,
    // which writeOne() recognises by the change count.
    m_title =
        Statement(db, QStringLiteral("INSERT OR IGNORE INTO Recordings (%1) VALUES %2").arg(TitleColumns, oneTitle));
    m_titleKey =
        Statement(db, QStringLiteral("INSERT OR REPLACE INTO rs_SortKeys (%1) VALUES %2").arg(KeyColumns, oneKey));
}

// Only full runs of fresh titles use the multi-row statements, whose row count is fixed. 70 fresh
// titles go in as 32, 32 and then 6 single ones; a title that is not fresh ends the run, and the
// titles before it are written one by one.
void SalvageWriter::write(const SalvageBatch& batch)
{
    const std::size_t n = batch.titles.size();
    std::size_t i = 0;
    while (i < n) {
        std::size_t run = 0;
        while (i + run < n && run < std::size_t(RowsPerStatement) && batch.titles[i + run].fresh)
            ++run;
        if (run == std::size_t(RowsPerStatement)) {
            writeFresh(batch, i, run);
            i += run;
            continue;
        }
        writeOne(batch, batch.titles[i]);
        ++i;
    }
}

// The count must equal RowsPerStatement, since every row of both statements has to be bound anew.
// Row 1 uses parameters 9 to 16 for the title and 8 to 14 for its keys.
void SalvageWriter::writeFresh(const SalvageBatch& batch, std::size_t from, std::size_t count)
{
    for (std::size_t r = 0; r < count; ++r)
        bindTitle(m_titles.get(), int(r) * 8 + 1, batch.titles[from + r], batch.bytes);
    runOnce(m_db, m_titles.get());
    for (std::size_t r = 0; r < count; ++r)
        bindKeys(m_keys.get(), int(r) * 7 + 1, batch.titles[from + r], batch.bytes);
    runOnce(m_db, m_keys.get());
}

bool SalvageWriter::writeOne(const SalvageBatch& batch, const SalvageBatch::Title& t)
{
    bindTitle(m_title.get(), 1, t, batch.bytes);
    // An extended result code holds the primary code in its low byte: SQLITE_CONSTRAINT_CHECK is
    // 275, and 275 & 0xff is 19, SQLITE_CONSTRAINT.
    const int rc = sqlite3_step(m_title.get());
    sqlite3_reset(m_title.get());
    // A value a column refuses loses only that title.
    if (rc != SQLITE_DONE && (rc & 0xff) != SQLITE_CONSTRAINT)
        throwSqlite(m_db, rc);
    if (rc != SQLITE_DONE || sqlite3_changes(m_db) != 1)
        return false; // a RecID already taken: the title stored first keeps it
    // Keys are written only once the title is in; otherwise OR REPLACE would overwrite the keys of
    // the title that holds this RecID.
    bindKeys(m_titleKey.get(), 1, t, batch.bytes);
    runOnce(m_db, m_titleKey.get());
    return true;
}

void runSalvage(const std::function<void(const SendBatch&)>& produce,
                const std::function<void(const SalvageBatch&)>& consume)
{
    std::mutex lock;
    std::condition_variable changed;
    std::deque<SalvageBatch> queue;
    // The reader sets done and the calling thread sets stop, both under the lock, and the one
    // condition variable wakes either side.
    bool done = false;
    bool stop = false;
    std::exception_ptr readerFailure;

    std::thread reader([&] {
        try {
            produce([&](SalvageBatch&& batch) {
                std::unique_lock<std::mutex> hold(lock);
                // Waiting for stop as well lets the reader leave a full queue that nobody empties
                // any more; without it the join below would never return.
                changed.wait(hold, [&] { return queue.size() < QueueDepth || stop; });
                // The exception unwinds produce from inside its callback. It is not kept as a
                // reader failure, because stop is already set.
                if (stop)
                    throw std::runtime_error("stopped");
                queue.push_back(std::move(batch));
                changed.notify_all();
            });
        } catch (...) {
            std::lock_guard<std::mutex> hold(lock);
            if (!stop)
                readerFailure = std::current_exception();
        }
        // Reached after success and failure alike, so the consuming loop can end.
        std::lock_guard<std::mutex> hold(lock);
        done = true;
        changed.notify_all();
    });

    std::exception_ptr writerFailure;
    try {
        for (;;) {
            SalvageBatch batch;
            {
                std::unique_lock<std::mutex> hold(lock);
                // Batches still queued are handed out even when done is set; the loop ends only
                // when the queue is empty too.
                changed.wait(hold, [&] { return !queue.empty() || done; });
                if (queue.empty())
                    break;
                batch = std::move(queue.front());
                queue.pop_front();
                changed.notify_all();
            }
            // Runs without the lock, so the reader can fill the queue during the database work.
            consume(batch);
        }
    } catch (...) {
        writerFailure = std::current_exception();
        std::lock_guard<std::mutex> hold(lock);
        stop = true;
        changed.notify_all();
    }
    // The join must precede any rethrow: the reader uses the locals above, and destroying a
    // joinable std::thread ends the program. If both sides failed, the writer's exception is the
    // one thrown.
    reader.join();
    if (writerFailure)
        std::rethrow_exception(writerFailure);
    if (readerFailure)
        std::rethrow_exception(readerFailure);
}

} // namespace rs
