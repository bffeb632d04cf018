/*
 * Wraps SQLite connections and statements so that failures arrive as EngineError. openConnection
 * prepares a raw handle, Statement runs one prepared query on it, and Database holds a handle
 * together with the record sets attached to it and the keys it has reserved. Result codes pass
 * through sqliteError, which reads the connection's last error, so it must run before another call
 * on that connection replaces it. Closing a Database detaches its record sets before the handle
 * goes.
 */
#include "engine/Database.h"

#include "engine/JetDialect.h"
#include "engine/SortKeys.h"
#include "engine/SqlRecordset.h"

#include <QFile>
#include <QFileInfo>
#ifdef Q_OS_UNIX
#include <unistd.h>
#endif
#include <sqlite3.h>

namespace rs {

namespace {
// How long a statement waits for another process's lock before giving up.
constexpr int BusyTimeoutMs = 300;

QString fileOf(sqlite3* db)
{
    const char* name = db ? sqlite3_db_filename(db, "main") : nullptr;
    return name ? QFile::decodeName(name) : QString();
}
} // namespace

// Turns a result code into the engine's error number and text. The low byte picks the family and
// the extended code refines it: 2067 (unique constraint) masks to 19, SQLITE_CONSTRAINT, and then
// counts as a duplicate value. Codes outside the listed families become syntax errors, with the
// context quoted when there is one. Without a connection the text comes from the code alone.
EngineError sqliteError(sqlite3* db, int rc, const QString& context)
{
    const QString message = QString::fromUtf8(db ? sqlite3_errmsg(db) : sqlite3_errstr(rc));
    const int extended = db ? sqlite3_extended_errcode(db) : rc;
    switch (rc & 0xff) {
    case SQLITE_CONSTRAINT:
        if (extended == SQLITE_CONSTRAINT_PRIMARYKEY || extended == SQLITE_CONSTRAINT_UNIQUE
            || extended == SQLITE_CONSTRAINT_ROWID)
            return EngineError(err::DuplicateValue,
                               QStringLiteral("The changes were not saved because they would create a duplicate "
                                              "value in a field that must be unique (%1).")
                                   .arg(message));
        return EngineError(3317, QStringLiteral("The changes were not saved: %1.").arg(message));
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        return EngineError(err::RecordLocked,
                           QStringLiteral("The data could not be read or changed: '%1' is locked by another process.")
                               .arg(fileOf(db)));
    case SQLITE_READONLY:
        return EngineError(err::ReadOnlyObject, QStringLiteral("Cannot update: '%1' is read-only.").arg(fileOf(db)));
    case SQLITE_CORRUPT:
    case SQLITE_NOTADB:
        return EngineError(err::NotADatabase, QStringLiteral("Unrecognized database format '%1'.").arg(fileOf(db)));
    case SQLITE_FULL:
    case SQLITE_NOMEM: return EngineError(3035, QStringLiteral("System resource exceeded: %1.").arg(message));
    case SQLITE_IOERR:
    case SQLITE_CANTOPEN:
    case SQLITE_PERM: return EngineError(3043, QStringLiteral("Disk or network error: %1.").arg(message));
    default: break;
    }
    if (context.isEmpty())
        return EngineError(err::SyntaxError, message);
    // The message goes on into a sentence of its own: a full stop of its own would end it early.
    QString reason = message;
    while (reason.endsWith(QLatin1Char('.')))
        reason.chop(1);
    return EngineError(err::SyntaxError, QStringLiteral("%1 in query expression '%2'.").arg(reason, context));
}

void throwSqlite(sqlite3* db, int rc, const QString& context) { throw sqliteError(db, rc, context); }

// Works on a bare handle: unlike Database::exec, it neither counts a change nor renews sort keys.
void execSql(sqlite3* db, const QString& sql)
{
    const int rc = sqlite3_exec(db, sql.toUtf8().constData(), nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK)
        throwSqlite(db, rc, sql);
}

// Names cannot be bound as parameters, so they are quoted into the text, with inner quotes
// doubled: a"b becomes "a""b".
QString quoteName(const QString& name)
{
    QString q = name;
    q.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + q + QLatin1Char('"');
}

// ---- Statement ----

Statement::Statement(sqlite3* db, const QString& sql)
{
    const QByteArray utf8 = sql.toUtf8();
    const char* tail = nullptr;
    // The length includes the closing zero byte, which spares SQLite a copy. tail points into
    // utf8, so that array must outlive the check below.
    const int rc = sqlite3_prepare_v2(db, utf8.constData(), int(utf8.size()) + 1, &m_stmt, &tail);
    if (rc != SQLITE_OK) {
        const EngineError e = sqliteError(db, rc, sql);
        sqlite3_finalize(m_stmt);
        m_stmt = nullptr;
        throw e;
    }
    // Text holding only blanks or comments compiles without an error but yields no statement.
    if (!m_stmt)
        throw EngineError(err::SyntaxError, QStringLiteral("The query text is empty."));
    // One statement per object: "SELECT 1; " passes, while "SELECT 1; SELECT 2" leaves a tail and
    // is refused. The destructor does not run when a constructor throws, so the statement is
    // finalized here.
    if (tail && !QByteArray(tail).trimmed().isEmpty()) {
        sqlite3_finalize(m_stmt);
        m_stmt = nullptr;
        throw EngineError(3142, QStringLiteral("Characters found after end of SQL statement."));
    }
}

Statement::~Statement() { sqlite3_finalize(m_stmt); }

// The source is left null, so the statement is finalized once; finalizing null does nothing.
Statement::Statement(Statement&& other) noexcept : m_stmt(other.m_stmt) { other.m_stmt = nullptr; }

Statement& Statement::operator=(Statement&& other) noexcept
{
    if (this != &other) {
        sqlite3_finalize(m_stmt);
        m_stmt = other.m_stmt;
        other.m_stmt = nullptr;
    }
    return *this;
}

// True means a row is ready for value() and int64(), false that the statement has finished. On
// failure the error is built before the reset, and the reset ends the failed run so that it does
// not keep its locks.
bool Statement::step()
{
    const int rc = sqlite3_step(m_stmt);
    if (rc == SQLITE_ROW)
        return true;
    if (rc == SQLITE_DONE)
        return false;
    sqlite3* db = sqlite3_db_handle(m_stmt);
    const EngineError e = sqliteError(db, rc, QString::fromUtf8(sqlite3_sql(m_stmt)));
    sqlite3_reset(m_stmt);
    throw e;
}

// Resetting alone would keep the old parameters; clearing them makes a parameter that is not bound
// again NULL.
void Statement::reset()
{
    sqlite3_reset(m_stmt);
    sqlite3_clear_bindings(m_stmt);
}

// Parameters count from 1, whereas the columns of value() count from 0. Types not listed are
// stored as text.
void Statement::bind(int index, const QVariant& value)
{
    if (!value.isValid() || value.isNull()) {
        sqlite3_bind_null(m_stmt, index);
        return;
    }
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Bool: sqlite3_bind_int64(m_stmt, index, value.toLongLong()); return;
    case QMetaType::Double:
    case QMetaType::Float: sqlite3_bind_double(m_stmt, index, value.toDouble()); return;
    case QMetaType::QByteArray: {
        const QByteArray b = value.toByteArray();
        // SQLITE_TRANSIENT makes SQLite take its own copy, needed because b ends with this block.
        sqlite3_bind_blob(m_stmt, index, b.constData(), int(b.size()), SQLITE_TRANSIENT);
        return;
    }
    default: {
        const QByteArray t = value.toString().toUtf8();
        sqlite3_bind_text(m_stmt, index, t.constData(), int(t.size()), SQLITE_TRANSIENT);
        return;
    }
    }
}

QVariant Statement::value(int column) const
{
    switch (sqlite3_column_type(m_stmt, column)) {
    case SQLITE_INTEGER: return QVariant(qlonglong(sqlite3_column_int64(m_stmt, column)));
    case SQLITE_FLOAT: return QVariant(sqlite3_column_double(m_stmt, column));
    case SQLITE_TEXT: {
        const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(m_stmt, column));
        // The length is asked for after the text was fetched, so it is the size in UTF-8 bytes,
        // and text with zero bytes inside comes through whole.
        return QVariant(QString::fromUtf8(p, sqlite3_column_bytes(m_stmt, column)));
    }
    case SQLITE_BLOB: {
        const auto* p = static_cast<const char*>(sqlite3_column_blob(m_stmt, column));
        return QVariant(QByteArray(p, sqlite3_column_bytes(m_stmt, column)));
    }
    default: return QVariant();
    }
}

// NULL reads as 0, which reserveKey relies on for an empty table.
qint64 Statement::int64(int column) const { return sqlite3_column_int64(m_stmt, column); }

// ---- Database ----

Database::Database(const QString& path, sqlite3* db, ErrorLog log) : m_path(path), m_db(db), m_log(std::move(log)) {}

Database::~Database() { close(); }

void Database::close()
{
    // Copy first: invalidating a record set detaches it.
    const std::set<SqlRecordset*> sets = m_recordsets;
    for (SqlRecordset* rs : sets)
        rs->invalidate();
    m_recordsets.clear();
    if (m_db) {
        // The v2 close accepts statements that are still open: the connection lives on until the
        // last one is finalized. Setting m_db to null makes a second close, such as the
        // destructor's, harmless.
        sqlite3_close_v2(m_db);
        m_db = nullptr;
    }
    m_reserved.clear();
}

void Database::exec(const QString& sql)
{
    if (!m_db)
        throw EngineError(err::InvalidObject, QStringLiteral("Object invalid or no longer set."));
    char* message = nullptr;
    const int rc = sqlite3_exec(m_db, sql.toUtf8().constData(), nullptr, nullptr, &message);
    sqlite3_free(message);
    // Counted even on failure, since a script of several statements may have changed rows before
    // the one that failed.
    ++m_changes;
    if (rc != SQLITE_OK)
        throwSqlite(m_db, rc, sql);
    // Also after a COMMIT of rows a prepared statement wrote: finding nothing stale costs one look-up.
    renewSortKeys();
}

void Database::renewSortKeys() noexcept
{
    // The change itself stands; keys left stale by a failure here are renewed at the next read or open.
    try {
        refreshSortKeys(m_db);
    } catch (...) {
    }
}

void Database::checkWritable() const
{
    if (!m_db)
        throw EngineError(err::InvalidObject, QStringLiteral("Object invalid or no longer set."));
    // The handle still works after its file was renamed or deleted, so SQLite is asked about that
    // first; otherwise the access test below would report a missing file as read-only. If the
    // question is not supported, this step is skipped.
    int moved = 0;
    if (sqlite3_file_control(m_db, "main", SQLITE_FCNTL_HAS_MOVED, &moved) == SQLITE_OK && moved)
        throw EngineError(err::FileNotFound, QStringLiteral("Could not find file '%1'.").arg(m_path));
#ifdef Q_OS_UNIX
    if (::access(QFile::encodeName(m_path).constData(), W_OK) != 0)
#else
    if (!QFileInfo(m_path).isWritable())
#endif
        throw EngineError(err::ReadOnlyObject, QStringLiteral("Cannot update: '%1' is read-only.").arg(m_path));
}

// Gives a key above the highest row, the table's counter and the last key reserved here. With
// highest row 7, counter 9 and reserved key 10, next goes 8, 10, 11. An empty table without
// counter or reservation gives 1.
qint64 Database::reserveKey(const QString& table)
{
    if (!m_db)
        throw EngineError(err::InvalidObject, QStringLiteral("Object invalid or no longer set."));
    qint64 next = 1;
    {
        Statement max(m_db, QStringLiteral("SELECT max(rowid) FROM %1").arg(quoteName(table)));
        if (max.step())
            next = max.int64(0) + 1;
    }
    // A counter never hands out a value again, even after the highest row was deleted.
    if (sqlite3_table_column_metadata(m_db, "main", "sqlite_sequence", "seq", nullptr, nullptr, nullptr, nullptr,
                                      nullptr)
        == SQLITE_OK) {
        // Reached only when sqlite_sequence exists, because preparing a query on a missing table
        // would throw. A table without a row there leaves next as it is.
        Statement seq(m_db, QStringLiteral("SELECT seq FROM sqlite_sequence WHERE name = ?"));
        seq.bind(1, table);
        if (seq.step())
            next = std::max(next, seq.int64(0) + 1);
    }
    auto it = m_reserved.find(table);
    if (it != m_reserved.end())
        next = std::max(next, it->second + 1);
    // Remembered at once, so a second call before the first row is saved gets a different key.
    m_reserved[table] = next;
    return next;
}

sqlite3* openConnection(const QString& path, bool readOnly, bool immutable)
{
    sqlite3* db = nullptr;
    // Every connection lives on the one thread of its program: no per-call locking needed.
    int flags = (readOnly ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE) | SQLITE_OPEN_NOMUTEX;
    QByteArray name = QFile::encodeName(path);
    if (immutable) {
        flags |= SQLITE_OPEN_URI;
        // Escaping keeps characters of the path from being read as URI syntax: "/a b?.x" becomes
        // "file:/a%20b%3F.x?immutable=1". Immutable makes SQLite skip locking and change
        // detection, so it suits only a file that nobody changes meanwhile.
        name = QByteArrayLiteral("file:") + name.toPercentEncoding("/") + QByteArrayLiteral("?immutable=1");
    }
    const int rc = sqlite3_open_v2(name.constData(), &db, flags, nullptr);
    if (rc != SQLITE_OK) {
        // A failed open usually still returns a handle: it supplies the message and must then be
        // closed.
        const EngineError e = sqliteError(db, rc);
        sqlite3_close_v2(db);
        throw e;
    }
    sqlite3_db_config(db, SQLITE_DBCONFIG_ENABLE_LOAD_EXTENSION, 0, nullptr);
    sqlite3_db_config(db, SQLITE_DBCONFIG_ENABLE_FTS3_TOKENIZER, 0, nullptr);
    // With this off, views and triggers stored in the file cannot call application functions
    // unless these are registered as innocuous.
    sqlite3_db_config(db, SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0, nullptr);
    // From here on result codes carry the extended part, which is why sqliteError masks them.
    sqlite3_extended_result_codes(db, 1);
    sqlite3_busy_timeout(db, BusyTimeoutMs);
    try {
        jet::registerDialect(db);
    } catch (...) {
        sqlite3_close_v2(db);
        throw;
    }
    return db;
}

} // namespace rs
