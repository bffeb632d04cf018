#include "engine/Transaction.h"

#include <sqlite3.h>

namespace rs {

namespace {

// The transaction a step belonged to ended under it: what the step wrote is gone with it.
[[noreturn]] void throwLost(const QByteArray& name)
{
    throw EngineError(3035, QStringLiteral("System resource exceeded: the changes of '%1' were undone by the "
                                           "database engine.")
                                .arg(QString::fromLatin1(name)));
}

} // namespace

void rollBackAll(sqlite3* db) noexcept
{
    if (!db || sqlite3_get_autocommit(db))
        return;
    // A ROLLBACK ends the transaction even when it cannot write the file back (the pager then
    // restores it from the journal at the next read) and while reads are still stepping.
    sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
}

WriteStep::WriteStep(sqlite3* db, const char* name) : m_db(db), m_name(name)
{
    if (!m_db)
        throw EngineError(err::InvalidObject, QStringLiteral("Object invalid or no longer set."));
    m_outermost = sqlite3_get_autocommit(m_db) != 0;
    execSql(m_db, m_outermost ? QStringLiteral("BEGIN IMMEDIATE")
                              : QStringLiteral("SAVEPOINT ") + QString::fromLatin1(m_name));
}

WriteStep::~WriteStep()
{
    if (!m_done)
        undo();
}

void WriteStep::commit()
{
    if (m_done)
        return;
    // With no transaction open any more, the engine undid it (and this step) on a failure of its own.
    if (sqlite3_get_autocommit(m_db)) {
        m_done = true;
        throwLost(m_name);
    }
    const QByteArray sql = m_outermost ? QByteArrayLiteral("COMMIT") : QByteArrayLiteral("RELEASE ") + m_name;
    const int rc = sqlite3_exec(m_db, sql.constData(), nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) {
        const EngineError e = sqliteError(m_db, rc, QString::fromUtf8(sql));
        undo();
        throw e;
    }
    m_done = true;
}

void WriteStep::undo() noexcept
{
    m_done = true;
    if (m_outermost) {
        rollBackAll(m_db);
        return;
    }
    if (sqlite3_get_autocommit(m_db))
        return; // the whole transaction is gone already; the one who began it finds out at its commit
    const QByteArray back = QByteArrayLiteral("ROLLBACK TO ") + m_name;
    const QByteArray release = QByteArrayLiteral("RELEASE ") + m_name;
    // Releasing a nested savepoint after rolling back to it writes nothing. Should either fail, half
    // a step must not stand with the rest: everything goes, and the one who began it finds out.
    if (sqlite3_exec(m_db, back.constData(), nullptr, nullptr, nullptr) != SQLITE_OK
        || sqlite3_exec(m_db, release.constData(), nullptr, nullptr, nullptr) != SQLITE_OK)
        rollBackAll(m_db);
}

namespace {

sqlite3* outermostHandle(Database& db)
{
    sqlite3* h = db.handle();
    if (!h)
        throw EngineError(err::InvalidObject, QStringLiteral("Object invalid or no longer set."));
    if (!sqlite3_get_autocommit(h))
        throw EngineError(err::SyntaxError, QStringLiteral("cannot start a transaction within a transaction"));
    return h;
}

} // namespace

Transaction::Transaction(Database& db) : m_db(db), m_step(outermostHandle(db), "rs_transaction") {}

void Transaction::commit()
{
    m_step.commit();
    m_db.noteChange();
    m_db.renewSortKeys();
}

} // namespace rs
