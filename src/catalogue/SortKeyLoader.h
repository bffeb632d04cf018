#pragma once

// Adding many titles at once inside the caller's transaction: the key indexes and the trigger that
// marks added titles stale are set aside while the titles go in, each new title's keys are written
// beside it straight away, and the indexes are then built in one sort each. Rolling the
// transaction back brings everything back as it was.

#include "catalogue/Database.h"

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
    // (empty for a null field).
    void add(qint64 recId, const std::array<QByteArray, 6>& values);

    // Builds the indexes and puts the trigger back. Throws EngineError.
    void finish();

private:
    sqlite3* m_db;
    Statement m_insert;
    QStringList m_restore;
    std::string m_key;
};

} // namespace rs
