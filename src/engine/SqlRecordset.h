#pragma once

// The record set over a record source of a catalogue file. It keeps only the row keys (RecID, or
// the row id of a list table) in source order and reads row contents in small windows on demand.
// Sources whose rows have no key (computed columns, joins) are read whole and cannot be changed.

#include "engine/Database.h"
#include "engine/Engine.h"

#include <QStringList>
#include <array>
#include <functional>
#include <memory>
#include <new>
#include <string>
#include <vector>

namespace rs {

class SqlRecordset final : public Recordset {
public:
    SqlRecordset(std::shared_ptr<Database> db, const QString& recordSource);
    ~SqlRecordset() override;

    // Called on every change of the current record, and after requery or invalidation.
    void setNotifiers(std::function<void()> currentChanged, std::function<void()> reset);
    // The file was closed under the record set: everything after this fails with 3420.
    void invalidate();
    // For the same named source (a table or saved query) of the same file asked for again: when
    // nothing has changed the file since the keys were read, by this connection or any other, the
    // set starts over at its first record as a new one would, and true is returned.
    bool rewind(const Database* db, const QString& recordSource);

    // The statement that gives the rows, and the table that takes changes (empty: read-only).
    const QString& selectSql() const { return m_selectSql; }
    const QString& baseTable() const { return m_baseTable; }

    int recordCount() const override;
    bool eof() const override;
    bool bof() const override;
    void moveFirst() override;
    void moveLast() override;
    void moveNext() override;
    void movePrevious() override;
    int absolutePosition() const override;
    void setAbsolutePosition(int pos) override;
    void findFirst(const QString& criteria) override;
    void findNext(const QString& criteria) override;
    bool noMatch() const override { return m_noMatch; }
    int fieldCount() const override;
    QString fieldName(int index) const override;
    QVariant field(int index) const override;
    void setField(int index, const QVariant& value) override;
    QVector<QVariant> row(int pos) const override;
    void addNew() override;
    void edit() override;
    void update() override;
    void cancelUpdate() override;
    void deleteRecord() override;
    void requery() override;
    void close() override;
    bool placeRecord(qint64 key) override;
    void dropRecords(const std::vector<qint64>& keys) override;

private:
    enum class Mode { None, Edit, Add };

    // One value read from the file. Text, nearly every value, is held as a string: handing it out
    // then costs one variant made in place instead of variant copies through the type system.
    struct Cell {
        QString text;
        QVariant other;
        bool isText = false;
        QVariant value() const { return isText ? QVariant(text) : other; }
    };
    // The fields of a row as read: from the window of cells, or from a row read whole.
    struct RowRef {
        const Cell* cells = nullptr;
        const QVariant* values = nullptr;
        explicit operator bool() const { return cells || values; }
        QVariant at(int i) const { return cells ? cells[i].value() : values[i]; }
    };

    void analyse(const QString& recordSource);
    void loadKeys();
    // What tells whether the file has changed since the keys were read.
    std::array<qint64, 5> fileStamp() const;
    void checkOpen() const;
    void checkWritable() const;
    bool hasCurrent() const;
    void setPosition(int pos);
    void discardEdit();
    void find(const QString& criteria, int from);
    const std::vector<qint64>& matchingKeys(const QString& criteria);
    // The fields of the row at pos, or null when the row is gone (deleted elsewhere).
    RowRef cachedRow(int pos) const;
    QVector<QVariant> rowValues(const RowRef& r) const;
    bool streamWindow(int start) const;
    void readRow(const Statement& st, Cell* cells) const;
    void setText(Cell& cell, int field, const char* text, std::size_t size) const;
    // Reads the keys of a query text by running it whole, keeping its rows while they are few.
    void loadCapturing(qint64 highest, const std::function<void()>& tooMany);
    bool captureValid() const;
    void fillFromCapture(int start) const;
    void dropCapture();
    void fetchWindow(int start) const;
    void notifyCurrent();
    void releaseStatements();
    // True when the record with key a comes before the one with key b in the source's order.
    bool sortsBefore(Statement& pair, qint64 a, qint64 b) const;
    // Releases statements, keys and rows and leaves the set closed.
    void shutDown();
    [[noreturn]] void fail(int number, const QString& description) const;
    template <typename F> auto guarded(F&& f) const -> decltype(f());

    std::shared_ptr<Database> m_db;
    bool m_open = true;
    QString m_source;
    QString m_selectSql;
    QString m_keysSql;
    QString m_baseTable;         // empty: the rows cannot be changed
    QStringList m_names;         // field names of the record source
    QStringList m_columns;       // matching columns of the base table
    QVector<int> m_limits;       // greatest text length of each field; 0 = none
    int m_keyField = -1;         // field that holds the key; -1: the row id, not shown
    bool m_materialized = false; // rows read whole (no key)
    bool m_isTable = false;      // the source is a table: rows in key order
    bool m_findInBase = false;   // a sort view: find searches its base table, unsorted
    bool m_named = false;        // the source is a table or saved query, not a query text
    std::array<qint64, 5> m_loadStamp{};

    std::vector<qint64> m_keys;
    std::vector<QVector<QVariant>> m_rows; // materialized sources only
    int m_pos = -1;                        // -1 before the first record, size() past the last
    bool m_gap = false;                    // no current record at m_pos (deleted, or find missed)
    bool m_noMatch = false;

    Mode m_mode = Mode::None;
    QVector<QVariant> m_buffer;
    QVector<bool> m_dirty;

    // A window of rows read together; stamped with the connection's change count.
    mutable Statement m_fetch;
    mutable int m_winStart = 0;
    mutable int m_winRows = 0;
    mutable std::vector<Cell> m_cells;   // m_winRows × field count
    mutable std::vector<char> m_present; // per row: found when read
    // The last text read in a field and its value: a repeated text (the same volume, media type or
    // location on consecutive rows) shares one string instead of being converted again. A field
    // whose texts keep changing (titles, notes) is not remembered for a while: that would only cost
    // a copy per row.
    struct LastText {
        std::string bytes;
        QString value;
        bool known = false;
        int misses = 0; // changes in a row
        int rest = 0;   // rows still to read without remembering
    };
    mutable std::vector<LastText> m_last;
    mutable qint64 m_winStamp = -1;
    // The rows of a query text that picks out a small part of its table, kept as read with its keys
    // (one tagged value after another): a walk then needs neither a second run nor a lookup per row.
    // Dropped with the first change.
    std::string m_capture;
    std::vector<std::size_t> m_captureStart; // where each row starts, and the end
    qint64 m_captureStamp = -1;

    // A walk from the start runs the record source itself, as a plain SELECT would; rows are
    // matched against the keys as they come. Any other access reads by key.
    QString m_streamSql;
    int m_streamKeyColumn = -1;
    mutable Statement m_stream;
    mutable int m_streamNext = -1; // position of the stream's next row; -1 when not running
    mutable qint64 m_streamStamp = -1;
    bool m_streamWorth = false; // the record source is cheap enough to run again for a walk

    QString m_findCriteria;
    qint64 m_findStamp = -1;
    std::vector<qint64> m_findKeys; // sorted

    std::function<void()> m_onCurrent;
    std::function<void()> m_onReset;
};

// Every failure of a record set call is also the engine's list of errors of the last failing call.
template <typename F> auto SqlRecordset::guarded(F&& f) const -> decltype(f())
{
    try {
        return f();
    } catch (const EngineError& e) {
        if (m_db && m_db->errorLog())
            *m_db->errorLog() = {e.info()};
        throw;
    } catch (const std::bad_alloc&) {
        // Out of memory is an engine error like any other: it never ends the program.
        const EngineError e = outOfMemory();
        if (m_db && m_db->errorLog())
            *m_db->errorLog() = {e.info()};
        throw e;
    }
}

} // namespace rs
