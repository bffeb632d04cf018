/*
 * Serves rows held in memory through the Recordset interface, for code that only walks and reads
 * them. The cursor is a plain index that starts on the first row and is moved without range
 * checks, so callers test eof() and bof() before reading. Searches find nothing and the editing
 * calls leave the rows unchanged.
 */
#pragma once

#include "engine/Engine.h"

#include <QVariant>
#include <QVector>

namespace rs::test {

// Rows of (title, star, category, media, volume, location, notes) walked like a record source.
class VectorRecordset final : public Recordset {
public:
    explicit VectorRecordset(QVector<QVector<QVariant>> rows) : m_rows(std::move(rows)) {}
    int recordCount() const override { return int(m_rows.size()); }
    bool eof() const override { return m_pos >= int(m_rows.size()); }
    // A fresh empty set is at both ends at once: position 0 is already past its 0 rows.
    bool bof() const override { return m_pos < 0 || m_rows.isEmpty(); }
    void moveFirst() override { m_pos = 0; }
    void moveLast() override { m_pos = int(m_rows.size()) - 1; }
    void moveNext() override { ++m_pos; }
    void movePrevious() override { --m_pos; }
    // With 3 rows, positions 0 to 2 come back as they are; 3 or -1 gives -1.
    int absolutePosition() const override { return eof() || m_pos < 0 ? -1 : m_pos; }
    void setAbsolutePosition(int pos) override { m_pos = pos; }
    void findFirst(const QString&) override {}
    void findNext(const QString&) override {}
    bool noMatch() const override { return true; }
    int fieldCount() const override { return 7; }
    QString fieldName(int i) const override { return QString::number(i); }
    // Needs a current row, but a column beyond the row's end just gives an invalid QVariant.
    QVariant field(int index) const override { return m_rows.at(m_pos).value(index); }
    void setField(int, const QVariant&) override {}
    QVector<QVariant> row(int pos) const override { return m_rows.at(pos); }
    void addNew() override {}
    void edit() override {}
    void update() override {}
    void cancelUpdate() override {}
    void deleteRecord() override {}
    void requery() override {}
    void close() override {}

private:
    QVector<QVector<QVariant>> m_rows;
    int m_pos = 0;
};

} // namespace rs::test
