#pragma once

#include "engine/Database.h"

#include <QByteArray>

namespace rs {

// One step of changes on a connection, whole or not at all. With no transaction open it begins one
// (taking the write lock at once, so a change never fails half-way for want of it); inside an open
// one it nests as a savepoint. Every way out ends what it began: commit() makes the step stand or
// throws with the step already undone, and a step left without commit() is undone. After a step
// that began the transaction fails, the connection has no transaction open, whatever SQLite did
// with it (a failed COMMIT keeps it open; a full disk or an I/O error may end it by itself).
class WriteStep {
public:
    WriteStep(sqlite3* db, const char* name); // throws EngineError
    ~WriteStep();
    WriteStep(const WriteStep&) = delete;
    WriteStep& operator=(const WriteStep&) = delete;

    // Throws EngineError when the step could not be made to stand; nothing of it is left then.
    void commit();
    // True when this step began the transaction (so its commit writes to the file).
    bool outermost() const { return m_outermost; }

private:
    void undo() noexcept;

    sqlite3* m_db;
    QByteArray m_name;
    bool m_outermost;
    bool m_done = false;
};

// Undoes whatever transaction is open on db; afterwards none is.
void rollBackAll(sqlite3* db) noexcept;

// Runs work as one WriteStep named name.
template <typename F> void atomically(sqlite3* db, const char* name, F&& work)
{
    WriteStep step(db, name);
    work();
    step.commit();
}

// One transaction on a catalogue file, as a WriteStep that must begin it: a change made while
// another transaction is open would stand or fall with that one, not with this.
class Transaction {
public:
    explicit Transaction(Database& db);
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;

    // Once it stands, titles it changed take their places in the sort orders.
    void commit();

private:
    Database& m_db;
    WriteStep m_step;
};

} // namespace rs
