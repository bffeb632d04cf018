#pragma once

// Salvaged title records on their way into a new catalogue. The page walk and the sort keys are
// work of their own, apart from SQLite: a reader thread walks the damaged file and prepares each
// title with its keys in batches, while the connection's thread only writes them.

#include "engine/Database.h"
#include "maintenance/PageSalvage.h"

#include <array>
#include <functional>
#include <string>
#include <vector>

struct sqlite3;

namespace rs {

// Titles copied out of the pages they were read from, so they outlive the walk's call.
struct SalvageBatch {
    struct Value {
        StoredValue::Kind kind = StoredValue::Null;
        qint64 integer = 0;
        double real = 0;
        std::size_t offset = 0; // text and blobs: where their bytes start in bytes
        int size = 0;
    };
    struct Title {
        qint64 rowid = 0;
        bool fresh = false;          // no title before it can have had its RecID
        std::array<Value, 7> fields; // the seven fields of Recordings, text as UTF-8
        std::array<Value, 6> keys;   // the sort keys of the first six, as rs_sortkey() makes them
    };
    std::vector<Title> titles;
    std::string bytes;

    // Copies a title; a null pointer stands for a field the source lacks.
    void add(qint64 rowid, bool fresh, const std::array<const StoredValue*, 7>& fields, const PageSalvage& pages);
};

// Writes batches into Recordings and rs_SortKeys. The key indexes and the insert trigger must be
// set aside (SortKeyLoader). Fresh titles go in many to a statement; any other title only when its
// RecID is still free, the first stored keeping it.
class SalvageWriter {
public:
    explicit SalvageWriter(sqlite3* db);
    void write(const SalvageBatch& batch); // throws EngineError

private:
    void writeFresh(const SalvageBatch& batch, std::size_t from, std::size_t count);
    bool writeOne(const SalvageBatch& batch, const SalvageBatch::Title& t);

    sqlite3* m_db;
    Statement m_titles;   // many fresh titles
    Statement m_keys;     // their keys
    Statement m_title;    // one title, if its RecID is free
    Statement m_titleKey; // its keys
};

// Runs produce on a thread of its own; every batch it sends is handed to consume on the calling
// thread, in order. A failure on either side stops both and is thrown here.
using SendBatch = std::function<void(SalvageBatch&&)>;
void runSalvage(const std::function<void(const SendBatch&)>& produce,
                const std::function<void(const SalvageBatch&)>& consume);

} // namespace rs
