#pragma once

#include "import/CollectionReader.h"
#include "import/CsvReader.h"
#include "import/ImportRecord.h"

#include <QVector>
#include <memory>
#include <string>

namespace rs {

// One title on its way into the catalogue, as UTF-8: each value trimmed and cut to its field's
// limit as cutToFieldLimits() does (an empty value is stored as NULL).
struct ImportRow {
    std::array<std::string, kImportFieldCount> values;
    int cut = 0; // how many values were cut
};

// Titles read from a file, one at a time, with how far through the file the reading is.
class ImportSource {
public:
    virtual ~ImportSource() = default;
    virtual bool next(ImportRecord& record) = 0;
    // The next title ready to be written: next() and cutToFieldLimits(), unless a source does the
    // same faster.
    virtual bool nextRow(ImportRow& row);
    virtual qint64 size() const = 0;
    virtual qint64 bytesRead() const = 0;
};

// A CSV file whose columns are mapped onto the seven fields; the first line may be headings.
class CsvImportSource final : public ImportSource {
public:
    CsvImportSource(const QString& path, const CsvOptions& options, QVector<ImportField> mapping,
                    bool firstLineHeadings);
    bool next(ImportRecord& record) override;
    bool nextRow(ImportRow& row) override;
    qint64 size() const override { return m_reader.size(); }
    qint64 bytesRead() const override { return m_reader.bytesRead(); }

private:
    bool readRecord();
    void decodeRecord(ImportRecord& record) const;
    bool rowFromBytes(ImportRow& row);

    CsvReader m_reader;
    QVector<ImportField> m_mapping;
    bool m_skipHeadings;
    CsvRecord m_fields;
    std::string m_utf8; // a Windows-1252 field as UTF-8
};

class CollectionImportSource final : public ImportSource {
public:
    explicit CollectionImportSource(const QString& path) : m_reader(path) {}
    bool next(ImportRecord& record) override { return m_reader.next(record); }
    qint64 size() const override { return m_reader.size(); }
    qint64 bytesRead() const override { return m_reader.bytesRead(); }
    CollectionFormat format() const { return m_reader.format(); }

private:
    CollectionReader m_reader;
};

// The field a CSV column heading most likely means (Reelshelf's own export headings, the table's
// column names and common spreadsheet words); Skip when none fits.
ImportField guessImportField(const QString& heading);
// One guess per column; a field already taken by an earlier column is not guessed twice.
QVector<ImportField> guessImportMapping(const QStringList& headings);

} // namespace rs
