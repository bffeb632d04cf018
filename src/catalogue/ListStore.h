#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <memory>

namespace rs {

class Database;

// One entry of the list editor's check list.
struct ListEntry {
    QString item;
    bool ticked = true;
};

// The category or media type list of the open catalogue (table Categories or Media, one Item per
// record). Failures are thrown as rs::EngineError.
class ListStore {
public:
    // listWord: "Categories" or "Media".
    ListStore(std::shared_ptr<Database> db, const QString& listWord);

    const QString& listWord() const { return m_word; }
    // The items in table order.
    QStringList load() const;
    // True when a title uses item as its category type (media type).
    bool inUse(const QString& item) const;
    // Stores the ticked entries as the new list in one transaction: an unticked entry that a title
    // uses is ticked again and named in the result (in list order) and stays; a ticked entry not
    // in the table is added; an unticked one in it is deleted. On a failure nothing is stored.
    QStringList save(QList<ListEntry>& entries);

    // Two items are the same item when the engine's text comparison says so: case is ignored.
    static bool sameItem(const QString& a, const QString& b);

private:
    std::shared_ptr<Database> m_db;
    QString m_word;
    QString m_table;
    QString m_field; // the Recordings field that holds the item
};

} // namespace rs
