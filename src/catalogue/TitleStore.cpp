/*
 * Carries title records to the Recordings table. add(), change() and remove() work through a
 * record set holding at most one title, chosen by RecID, while removeVolume() runs its own SQL
 * inside a Transaction. Each calls checkWritable() before it touches the table, and failures leave
 * as exceptions rather than return values.
 */
#include "TitleStore.h"

#include "engine/Database.h"
#include "engine/SqlRecordset.h"
#include "engine/Transaction.h"

#include <sqlite3.h>

namespace rs {

namespace {

// The one title with this RecID, as a record set that can change it.
QString sourceFor(qint64 recId) { return QStringLiteral("Select * From Recordings Where [RecID] = %1").arg(recId); }

void writeValues(Recordset& rs, const TitleRecord& record)
{
    // The loop covers the seven editable values; RecID is not among them, so a change cannot
    // renumber a title.
    for (int i = VideoTitle; i <= Notes; ++i)
        rs.setField(i, record[size_t(i)]);
}

} // namespace

TitleStore::TitleStore(std::shared_ptr<Database> db) : m_db(std::move(db)) {}

qint64 TitleStore::add(const TitleRecord& record)
{
    m_db->checkWritable();
    // RecIDs start at 1: the set starts empty and takes the new record.
    SqlRecordset rs(m_db, sourceFor(0));
    rs.addNew();
    // addNew() has already given the record its RecID, so it can be read before update() stores
    // the row.
    const qint64 recId = rs.field(RecID).toLongLong();
    writeValues(rs, record);
    rs.update();
    return recId;
}

void TitleStore::change(qint64 recId, const TitleRecord& record)
{
    m_db->checkWritable();
    SqlRecordset rs(m_db, sourceFor(recId));
    rs.edit(); // 3021 when the title is gone
    writeValues(rs, record);
    rs.update();
}

void TitleStore::remove(qint64 recId)
{
    m_db->checkWritable();
    SqlRecordset rs(m_db, sourceFor(recId));
    rs.deleteRecord(); // 3021 when the title is gone
}

TitleStore::VolumeDeletion TitleStore::removeVolume(const QString& volume)
{
    VolumeDeletion done;
    if (volume.trimmed().isEmpty())
        return done;
    m_db->checkWritable();
    Transaction transaction(*m_db);
    {
        Statement titles(m_db->handle(), QStringLiteral("SELECT [RecID], [Video Title] FROM Recordings "
                                                        "WHERE [Volume #] = ? ORDER BY [Video Title], [RecID]"));
        titles.bind(1, volume);
        while (titles.step()) {
            done.keys.push_back(titles.int64(0));
            done.titles << titles.value(1).toString();
        }
    }
    // Returning here leaves the transaction uncommitted, so its destructor rolls back and gives up
    // the write lock.
    if (done.keys.empty())
        return {};
    Statement erase(m_db->handle(), QStringLiteral("DELETE FROM Recordings WHERE [Volume #] = ?"));
    erase.bind(1, volume);
    erase.step();
    m_db->noteChange();
    // The DELETE must hit as many rows as were listed: after three keys, a count other than 3
    // throws, and unwinding rolls the deletion back.
    if (sqlite3_changes(m_db->handle()) != int(done.keys.size()))
        throw EngineError(err::RecordLocked, QStringLiteral("The titles of Volume %1 changed while they were "
                                                            "being deleted.")
                                                 .arg(volume));
    transaction.commit();
    return done;
}

} // namespace rs
