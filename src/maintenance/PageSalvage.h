#pragma once

#include <QByteArray>
#include <QFile>
#include <QList>
#include <QString>

#include <cstdint>
#include <functional>
#include <vector>

namespace rs {

// One value of a stored row, as the file holds it. Text and blob bytes stay valid only during the
// call that hands the value out.
struct StoredValue {
    enum Kind { Null, Integer, Real, Text, Blob };
    Kind kind = Null;
    qint64 integer = 0;
    double real = 0;
    const char* bytes = nullptr;
    int size = 0;
};

// Reads the rows of a SQLite file page by page, without SQLite: every table b-tree page that can
// still be parsed gives its rows, whatever happened to the pages around it. Used to salvage a
// damaged catalogue. Pages that cannot be parsed are counted and skipped.
class PageSalvage {
public:
    // Throws EngineError when the file cannot be read or its header names no page size.
    explicit PageSalvage(const QString& path);

    struct SchemaEntry {
        QString type, name, table, sql;
        quint32 root = 0;
    };

    // row id, values in column order (stored text in the file's encoding, see utf16()).
    using RowFn = std::function<void(qint64 rowid, const std::vector<StoredValue>& values)>;

    // The entries of the schema table that can still be read.
    QList<SchemaEntry> schema();
    // Every readable row of the table b-tree at root, in row id order.
    void walkTable(quint32 root, const RowFn& row);
    // Rows on table leaf pages that no walk reached and that are not free pages.
    void walkUnreached(const RowFn& row);

    bool utf16() const { return m_encoding != 1; }
    bool bigEndianText() const { return m_encoding == 3; }
    // A stored text value as UTF-8, whatever the file's encoding.
    QByteArray utf8(const StoredValue& text) const;
    int damagedPages() const { return m_damagedPages; }
    int damagedRows() const { return m_damagedRows; }
    quint32 pageCount() const { return m_pageCount; }

private:
    const uchar* page(quint32 number) const;
    void walk(quint32 number, int depth, const RowFn& row);
    bool leafRows(quint32 number, const RowFn& row, bool countDamage);
    bool payload(const uchar* cell, const uchar* pageEnd, qint64 size, int local, QByteArray& buffer,
                 const uchar*& data);
    bool decodeRecord(const uchar* data, qint64 size, std::vector<StoredValue>& values);
    void markFreePages();

    QFile m_file;
    const uchar* m_map = nullptr;
    qint64 m_fileSize = 0;
    quint32 m_pageSize = 0;
    quint32 m_usable = 0;
    quint32 m_pageCount = 0;
    int m_encoding = 1;
    std::vector<bool> m_seen;
    int m_damagedPages = 0;
    int m_damagedRows = 0;
    QByteArray m_overflow;
    std::vector<StoredValue> m_values;
};

} // namespace rs
