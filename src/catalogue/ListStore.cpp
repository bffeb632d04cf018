/*
 * Reads and edits one of the catalogue's two list tables. The constructor turns the list word into
 * a table and the Recordings field that refers to it, and the queries are built from that pair.
 * save() settles which entries must stay before it starts the transaction that adds and deletes
 * rows.
 */
#include "ListStore.h"

#include "engine/Database.h"
#include "engine/Transaction.h"

namespace rs {

ListStore::ListStore(std::shared_ptr<Database> db, const QString& listWord) : m_db(std::move(db)), m_word(listWord)
{
    // Any word other than exactly "Categories" selects Media.
    const bool categories = listWord == QLatin1String("Categories");
    m_table = categories ? QStringLiteral("Categories") : QStringLiteral("Media");
    m_field = categories ? QStringLiteral("[Category Type]") : QStringLiteral("[Media Type]");
}

QStringList ListStore::load() const
{
    QStringList items;
    Statement st(m_db->handle(), QStringLiteral("SELECT Item FROM %1 ORDER BY rowid").arg(m_table));
    while (st.step())
        items << st.value(0).toString();
    return items;
}

bool ListStore::inUse(const QString& item) const
{
    Statement st(m_db->handle(), QStringLiteral("SELECT 1 FROM Recordings WHERE %1 = ? LIMIT 1").arg(m_field));
    st.bind(1, item);
    return st.step();
}

QStringList ListStore::save(QList<ListEntry>& entries)
{
    QStringList kept;
    // Ticking the entries in use first keeps the loop below from deleting them; one missing from
    // the table is even added.
    for (ListEntry& e : entries) {
        if (!e.ticked && inUse(e.item)) {
            e.ticked = true;
            kept << e.item;
        }
    }
    m_db->checkWritable();
    Transaction transaction(*m_db);
    Statement find(m_db->handle(), QStringLiteral("SELECT rowid FROM %1 WHERE Item = ? LIMIT 1").arg(m_table));
    Statement add(m_db->handle(), QStringLiteral("INSERT INTO %1 (Item) VALUES (?)").arg(m_table));
    Statement drop(m_db->handle(), QStringLiteral("DELETE FROM %1 WHERE rowid = ?").arg(m_table));
    for (const ListEntry& e : std::as_const(entries)) {
        // Searched afresh for each entry, so a repeated item finds the row just added.
        find.reset();
        find.bind(1, e.item);
        const bool found = find.step();
        const qint64 row = found ? find.int64(0) : 0;
        // The row id is already copied; the reset ends the read before the table is changed.
        find.reset();
        if (!found && e.ticked) {
            // Checked for new items alone, so a longer item already in the table can stay.
            if (e.item.size() > 50)
                throw EngineError(err::TextTooLong, QStringLiteral("The value is too long for field 'Item', which "
                                                                   "holds at most 50 characters."));
            add.reset();
            add.bind(1, e.item);
            add.step();
        } else if (found && !e.ticked) {
            drop.reset();
            drop.bind(1, row);
            drop.step();
        }
    }
    m_db->noteChange();
    transaction.commit();
    return kept;
}

bool ListStore::sameItem(const QString& a, const QString& b)
{
    return a.trimmed().compare(b.trimmed(), Qt::CaseInsensitive) == 0;
}

} // namespace rs
