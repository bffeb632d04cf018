// The category and media type lists in the file.
#include "EditTestSupport.h"
#include "EngineTestSupport.h"
#include "catalogue/ListStore.h"

#include <QFile>
#include <gtest/gtest.h>
#include <sqlite3.h>

using namespace rs;
using namespace rs::test;

namespace {

const QString kMedia = QStringLiteral("SELECT Item FROM Media ORDER BY rowid");

TEST(ListStore, SaveKeepsTickedDropsUntickedAndKeepsWhatTitlesUse)
{
    TempFolder dir;
    OpenCatalogue cat(dir, editRows());
    ListStore media(cat.db(), QStringLiteral("Media"));
    // load() returns the items in row order, the same order as the direct query on the file.
    const QStringList start = media.load();
    EXPECT_EQ(start, cliRows(cat.path, kMedia));
    EXPECT_TRUE(media.inUse(QStringLiteral("vhs"))); // as the engine compares: case is ignored
    EXPECT_FALSE(media.inUse(QStringLiteral("Hi8")));

    // Three items are unticked. Titles use VHS and MiniDV, so Hi8 is the one that may really go.
    QList<ListEntry> entries;
    for (const QString& item : start)
        entries.append(
            {item, !(item == QLatin1String("VHS") || item == QLatin1String("Hi8") || item == QLatin1String("MiniDV"))});
    entries.append({QStringLiteral("Kids' tapes"), true});
    entries.append({QStringLiteral("Betamax"), false}); // added and unticked again: never stored
    // Returns the unticked items it had to keep and ticks them again in the list passed in, which
    // the loop below checks.
    const QStringList kept = media.save(entries);

    EXPECT_EQ(kept, (QStringList{QStringLiteral("VHS"), QStringLiteral("MiniDV")}));
    // The expected order is the old one without Hi8 and with the new item last; kept items do not
    // move.
    QStringList expected = start;
    expected.removeAll(QStringLiteral("Hi8"));
    expected << QStringLiteral("Kids' tapes");
    EXPECT_EQ(cliRows(cat.path, kMedia), expected);
    for (const ListEntry& e : entries) {
        if (e.item == QLatin1String("VHS") || e.item == QLatin1String("MiniDV")) {
            EXPECT_TRUE(e.ticked) << e.item.toStdString();
        }
    }
    EXPECT_TRUE(ListStore::sameItem(QStringLiteral("Kids' Tapes"), QStringLiteral("kids' tapes")));
    EXPECT_FALSE(ListStore::sameItem(QStringLiteral("Drama"), QStringLiteral("Dramas")));
}

TEST(ListStore, EveryUnusedItemMayGoAndAFailedSaveStoresNothing)
{
    TempFolder dir;
    // No titles at all, so no category is in use and the whole list may be emptied. The failing
    // saves below then start from an empty table, where a single leftover row would show.
    OpenCatalogue cat(dir, {});
    ListStore categories(cat.db(), QStringLiteral("Categories"));
    QList<ListEntry> entries;
    for (const QString& item : categories.load())
        entries.append({item, false});
    EXPECT_TRUE(categories.save(entries).isEmpty());
    EXPECT_TRUE(cliRows(cat.path, QStringLiteral("SELECT Item FROM Categories")).isEmpty());

    // One refused row undoes the whole save.
    sqlite3* plain = nullptr;
    // A second connection adds a trigger that refuses one particular item, which makes the save
    // fail partway.
    sqlite3_open(QFile::encodeName(cat.path).constData(), &plain);
    sqlite3_exec(plain,
                 "CREATE TRIGGER no_boom BEFORE INSERT ON Categories WHEN new.Item = 'Boom' "
                 "BEGIN SELECT RAISE(ABORT, 'refused'); END",
                 nullptr, nullptr, nullptr);
    sqlite3_close(plain);
    // Action comes before Boom, so it would be left in the table if the save were not undone as a
    // whole.
    QList<ListEntry> two{{QStringLiteral("Action"), true}, {QStringLiteral("Boom"), true}};
    EXPECT_NE(engineErrorOf([&] { categories.save(two); }).number, 0);
    EXPECT_TRUE(cliRows(cat.path, QStringLiteral("SELECT Item FROM Categories")).isEmpty());
    // Longer than the field: refused, nothing stored.
    QList<ListEntry> longOne{{QStringLiteral("Action"), true}, {QString(51, QLatin1Char('x')), true}};
    EXPECT_EQ(engineErrorOf([&] { categories.save(longOne); }).number, 3163);
    EXPECT_TRUE(cliRows(cat.path, QStringLiteral("SELECT Item FROM Categories")).isEmpty());
}

} // namespace
