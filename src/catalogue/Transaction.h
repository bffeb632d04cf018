#pragma once

#include "Database.h"

namespace rs {

// One transaction on a catalogue file: begun at once (taking the write lock, so a change never
// fails half-way for want of it), committed by commit(), rolled back when left without.
class Transaction {
public:
    explicit Transaction(Database& db) : m_db(db) { m_db.exec(QStringLiteral("BEGIN IMMEDIATE")); }
    ~Transaction()
    {
        if (!m_done) {
            try {
                m_db.exec(QStringLiteral("ROLLBACK"));
            } catch (const EngineError&) {
                // Nothing more to undo: the engine already ended the transaction.
            }
        }
    }
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;

    void commit()
    {
        m_db.exec(QStringLiteral("COMMIT"));
        m_done = true;
    }

private:
    Database& m_db;
    bool m_done = false;
};

} // namespace rs
