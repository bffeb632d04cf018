#pragma once

// Adding many titles at once inside the caller's transaction: the key indexes and the trigger that
// marks added titles stale are set aside while the titles go in, each new title's keys are written
// beside it straight away, and the indexes are then built in one sort each. Rolling the
// transaction back brings everything back as it was.

#include "engine/Database.h"

#include <QString>
#include <QStringList>
#include <array>
#include <string>

struct sqlite3;

namespace rs {

class SortKeyLoader {
public:
    // Sets the key indexes and the insert trigger aside. Throws EngineError.
    explicit SortKeyLoader(sqlite3* db);
    ~SortKeyLoader();
    SortKeyLoader(const SortKeyLoader&) = delete;
    SortKeyLoader& operator=(const SortKeyLoader&) = delete;

    // The keys of the title with this RecID; values are the six sorted fields in table order
    // (null for a null field). Keys are written a number at a time: all of them by finish().
    void add(qint64 recId, const std::array<QByteArray, 6>& values);

    // Writes the keys still held, builds the indexes and puts the trigger back. Throws EngineError.
    void finish();

private:
    static constexpr int RowsPerStatement = 32;
    void flush();

    sqlite3* m_db;
    Statement m_insert; // one title's keys
    Statement m_many;   // RowsPerStatement titles' keys
    QStringList m_restore;
    int m_held = 0;
    std::array<qint64, RowsPerStatement> m_recIds{};
    std::array<std::array<std::string, 6>, RowsPerStatement> m_keys;
    std::array<std::array<bool, 6>, RowsPerStatement> m_null{};
};

} // namespace rs
