// The writing side of a record set: the edit buffer, adding, changing and deleting records.

#include "engine/SqlRecordset.h"

#include "engine/SortKeys.h"
#include "engine/Transaction.h"

#include <sqlite3.h>

namespace rs {

// Changes only the edit buffer; the table is not touched until update().
void SqlRecordset::setField(int index, const QVariant& value)
{
    guarded([&] {
        checkOpen();
        if (m_mode == Mode::None)
            fail(err::UpdateWithoutEdit, QStringLiteral("Update or CancelUpdate without AddNew or Edit."));
        if (index < 0 || index >= m_names.size())
            fail(err::ItemNotFound, QStringLiteral("Item not found in this collection: field %1.").arg(index));
        // Only strings are measured, in UTF-16 units, so a character outside the basic plane
        // counts as two.
        const int limit = m_limits.at(index);
        if (limit > 0 && value.typeId() == QMetaType::QString && value.toString().size() > limit)
            fail(err::TextTooLong, QStringLiteral("The value is too long for field '%1', which holds at most %2 "
                                                  "characters.")
                                       .arg(m_names.at(index))
                                       .arg(limit));
        m_buffer[index] = value;
        // Marked even when the value equals the old one, so update() will write it.
        m_dirty[index] = true;
    });
}

// ---- changes ----

void SqlRecordset::addNew()
{
    guarded([&] {
        checkOpen();
        checkWritable();
        // An edit still pending is dropped here, not saved.
        discardEdit();
        m_buffer = QVector<QVariant>(m_names.size());
        m_dirty = QVector<bool>(m_names.size(), false);
        if (m_keyField >= 0) {
            // The counter is reserved now so callers can read it before Update.
            m_buffer[m_keyField] = QVariant(m_db->reserveKey(m_baseTable));
            // Marking the key puts the reserved number into the INSERT; otherwise SQLite would
            // pick a row id of its own, and the one callers have read could be wrong.
            m_dirty[m_keyField] = true;
        }
        m_mode = Mode::Add;
        notifyCurrent();
    });
}

void SqlRecordset::edit()
{
    guarded([&] {
        checkOpen();
        checkWritable();
        if (!hasCurrent())
            fail(err::NoCurrentRecord, QStringLiteral("No current record."));
        // The key list can still hold a record whose row has since gone from the table.
        const RowRef r = cachedRow(m_pos);
        if (!r)
            fail(err::RecordDeleted, QStringLiteral("Record is deleted."));
        m_buffer = rowValues(r);
        // Starting with nothing marked means the UPDATE names only the fields set afterwards, and
        // other columns keep whatever the table holds by then.
        m_dirty = QVector<bool>(m_names.size(), false);
        m_mode = Mode::Edit;
    });
}

// Builds one INSERT or UPDATE from the marked fields and runs it as a WriteStep. Keys, position
// and edit buffer are changed only after the commit, so a failure before it leaves them untouched
// by this method.
void SqlRecordset::update()
{
    guarded([&] {
        checkOpen();
        if (m_mode == Mode::None)
            fail(err::UpdateWithoutEdit, QStringLiteral("Update or CancelUpdate without AddNew or Edit."));
        sqlite3* h = m_db->handle();
        QStringList cols;
        QVector<QVariant> values;
        for (int i = 0; i < m_names.size(); ++i)
            if (m_dirty.at(i)) {
                // The table's own column name is needed here, as the field name may be an alias.
                cols << quoteName(m_columns.at(i));
                values << m_buffer.at(i);
            }
        // An edit that set nothing writes nothing and sends no notification. An add without fields
        // goes on and inserts a row of defaults.
        if (m_mode == Mode::Edit && cols.isEmpty()) {
            discardEdit();
            return;
        }
        // The row is found by its key from before the edit, since the key field itself may be
        // among the changes.
        const qint64 oldKey = m_mode == Mode::Edit ? m_keys[size_t(m_pos)] : 0;
        QString sql;
        if (m_mode == Mode::Add) {
            QStringList marks;
            for (int i = 0; i < cols.size(); ++i)
                marks << QStringLiteral("?");
            sql = cols.isEmpty() ? QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(quoteName(m_baseTable))
                                 : QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                                       .arg(quoteName(m_baseTable), cols.join(QStringLiteral(", ")),
                                            marks.join(QStringLiteral(", ")));
        } else {
            QStringList sets;
            for (const QString& c : std::as_const(cols))
                sets << c + QStringLiteral(" = ?");
            sql = QStringLiteral("UPDATE %1 SET %2 WHERE rowid = ?")
                      .arg(quoteName(m_baseTable), sets.join(QStringLiteral(", ")));
        }
        qint64 newKey = oldKey;
        {
            // If anything throws before commit(), the destructor undoes the step. Inside an open
            // transaction only this savepoint is rolled back.
            WriteStep step(h, "rs_update");
            Statement st(h, sql);
            for (int i = 0; i < values.size(); ++i)
                st.bind(i + 1, values.at(i));
            // The key takes the parameter after the values: with two changed fields it is number
            // 3.
            if (m_mode == Mode::Edit)
                sqlite3_bind_int64(st.get(), int(values.size()) + 1, oldKey);
            st.step();
            m_db->noteChange();
            // No row matched, so the record was deleted after edit() read it. The count is read
            // before refreshSortKeys can run statements of its own on the connection.
            if (m_mode == Mode::Edit && sqlite3_changes(h) == 0)
                fail(err::RecordDeleted, QStringLiteral("Record is deleted."));
            // Changing the key field moves the row: editing key 7 to 9 makes 9 the key to
            // remember.
            if (m_mode == Mode::Add)
                newKey = sqlite3_last_insert_rowid(h);
            else if (m_keyField >= 0 && m_dirty.at(m_keyField))
                newKey = m_buffer.at(m_keyField).toLongLong();
            refreshSortKeys(h); // the new or changed title takes its place in the sort orders
            step.commit();
        }
        dropCapture();
        // A new record joins the end of the key list, whatever the sort order, and becomes
        // current: with five keys before, its position is 5. An edited one keeps its place.
        if (m_mode == Mode::Add) {
            m_keys.push_back(newKey);
            m_pos = int(m_keys.size()) - 1;
        } else {
            m_keys[size_t(m_pos)] = newKey;
        }
        m_gap = false;
        discardEdit();
        notifyCurrent();
    });
}

void SqlRecordset::cancelUpdate()
{
    guarded([&] {
        checkOpen();
        if (m_mode == Mode::None)
            fail(err::UpdateWithoutEdit, QStringLiteral("Update or CancelUpdate without AddNew or Edit."));
        // addNew() and edit() do not move m_pos themselves, so there is no position to restore.
        discardEdit();
        notifyCurrent();
    });
}

void SqlRecordset::deleteRecord()
{
    guarded([&] {
        checkOpen();
        checkWritable();
        // This comes before the check for a current record, so a pending edit is lost even when
        // the delete is then refused.
        discardEdit();
        if (!hasCurrent())
            fail(err::NoCurrentRecord, QStringLiteral("No current record."));
        sqlite3* h = m_db->handle();
        {
            WriteStep step(h, "rs_delete");
            Statement st(h, QStringLiteral("DELETE FROM %1 WHERE rowid = ?").arg(quoteName(m_baseTable)));
            sqlite3_bind_int64(st.get(), 1, m_keys[size_t(m_pos)]);
            // The number of deleted rows is not checked: a row already gone from the table simply
            // leaves the key list too.
            st.step();
            m_db->noteChange();
            step.commit();
            m_db->renewSortKeys();
        }
        dropCapture();
        // m_pos stays as it is: deleting position 1 of keys 10, 20, 30 leaves it on 30, and
        // deleting the last key leaves it one past the end. m_gap records that the position no
        // longer stands for the deleted record.
        m_keys.erase(m_keys.begin() + m_pos);
        m_gap = true;
        m_winStamp = -1;
        notifyCurrent();
    });
}

} // namespace rs
