#pragma once

// One open catalogue file: a SQLite connection with the Jet dialect, shared by the data sources
// that name the same file. Closing it invalidates every record set made on it.

#include "engine/Engine.h"

#include <QString>
#include <QVariant>
#include <functional>
#include <map>
#include <memory>
#include <set>

struct sqlite3;
struct sqlite3_stmt;

namespace rs {

// The errors of the last failing call, shared by the engine and everything it made.
using ErrorLog = std::shared_ptr<QVector<EngineErrorInfo>>;

// Owns a prepared statement.
class Statement {
public:
    Statement() = default;
    Statement(sqlite3* db, const QString& sql); // throws EngineError (3075 on bad SQL)
    ~Statement();
    Statement(Statement&& other) noexcept;
    Statement& operator=(Statement&& other) noexcept;
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    sqlite3_stmt* get() const { return m_stmt; }
    explicit operator bool() const { return m_stmt != nullptr; }
    // Steps once: true for a row, false when done; throws EngineError on failure.
    bool step();
    void reset();
    void bind(int index, const QVariant& value);
    QVariant value(int column) const;
    qint64 int64(int column) const;

private:
    sqlite3_stmt* m_stmt = nullptr;
};

class SqlRecordset;

class Database {
public:
    Database(const QString& path, sqlite3* db, ErrorLog log);
    ~Database();
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    const QString& path() const { return m_path; }
    sqlite3* handle() const { return m_db; }
    bool isOpen() const { return m_db != nullptr; }
    const ErrorLog& errorLog() const { return m_log; }

    // Closes the connection; record sets made on it become unusable.
    void close();
    // Runs statements without results; titles they add or change take their place in the sort orders.
    void exec(const QString& sql);
    // Throws before a change when the file can no longer take it: 3024 when the file was deleted
    // or moved away under the open connection (whatever were written would be lost with it),
    // 3027 when it was made read-only since it was opened.
    void checkWritable() const;
    // Renews the sort keys that changes made stale, without failing: what stays stale is renewed later.
    void renewSortKeys() noexcept;
    // Grows with every change made through this connection; record sets compare it to drop stale rows.
    qint64 changeCount() const { return m_changes; }
    // Record sets call this after each change they make.
    void noteChange() { ++m_changes; }

    // The most records a record source of this file may give; beyond it loading fails.
    qint64 recordLimit() const { return m_recordLimit; }
    void setRecordLimit(qint64 limit) { m_recordLimit = limit; }

    // A counter value for a new row of table that no other pending AddNew holds.
    qint64 reserveKey(const QString& table);

    void attach(SqlRecordset* rs) { m_recordsets.insert(rs); }
    void detach(SqlRecordset* rs) { m_recordsets.erase(rs); }

private:
    QString m_path;
    sqlite3* m_db;
    ErrorLog m_log;
    std::set<SqlRecordset*> m_recordsets;
    std::map<QString, qint64> m_reserved;
    qint64 m_changes = 0;
    qint64 m_recordLimit = RecordSourceLimit;
};

// Opens a connection with the dialect and the engine's settings. readOnly connections never write;
// immutable ones also take no locks and make no side files (for a file no one else has open).
// No connection can load an extension, and what a file defines (views, triggers) may call only
// functions that are harmless wherever they run.
sqlite3* openConnection(const QString& path, bool readOnly, bool immutable = false); // throws EngineError

// Turns a SQLite failure into a numbered engine error.
[[noreturn]] void throwSqlite(sqlite3* db, int rc, const QString& context = QString());

// Runs statements on a bare connection; throws EngineError naming them when SQLite refuses.
void execSql(sqlite3* db, const QString& sql);
EngineError sqliteError(sqlite3* db, int rc, const QString& context = QString());

// Quotes a name for SQL ("Video Title" → "Video Title" with inner quotes doubled).
QString quoteName(const QString& name);

} // namespace rs
