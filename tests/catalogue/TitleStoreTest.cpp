// Writing titles through the engine by RecID, and the browse record set taking in single changes.
#include "EditTestSupport.h"
#include "EngineTestSupport.h"
#include "catalogue/TitleStore.h"
#include "engine/Database.h"

#include <QFile>
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <unistd.h>

using namespace rs;
using namespace rs::test;

namespace {

// Builds a full record in which only title, volume and media vary between tests. The notes hold a
// carriage return and line feed, so that a test can see whether both survive storage.
TitleRecord record(const char* title, const char* volume = "9", const char* media = "DVD")
{
    TitleRecord r;
    r[VideoTitle] = QString::fromUtf8(title);
    r[Stars] = QStringLiteral("Someone");
    r[CategoryType] = QStringLiteral("Drama");
    r[MediaType] = QString::fromUtf8(media);
    r[VolumeNo] = QString::fromUtf8(volume);
    r[Location] = QStringLiteral("Hall");
    r[Notes] = QStringLiteral("Line 1\r\nLine 2");
    return r;
}

// Runs sql on a second, plain connection (what another program would do).
void plainExec(const QString& path, const char* sql)
{
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(QFile::encodeName(path).constData(), &db), SQLITE_OK);
    // SQLite allocates this text on failure and leaves it null on success. It must go back through
    // sqlite3_free, which accepts null.
    char* error = nullptr;
    const int rc = sqlite3_exec(db, sql, nullptr, nullptr, &error);
    // EXPECT and not ASSERT, so that the message is freed and the connection closed even if the
    // statement fails. The null test is needed because a null char pointer must not be streamed.
    EXPECT_EQ(rc, SQLITE_OK) << (error ? error : "");
    sqlite3_free(error);
    sqlite3_close(db);
}

// A snapshot of key, title and volume, compared before and after writes that must change nothing.
const QString kAllRows = QStringLiteral("SELECT RecID, [Video Title], [Volume #] FROM Recordings ORDER BY RecID");

// The store finds titles by RecID alone. The browse set stands elsewhere throughout, and must
// neither steer the writes nor be moved by them.
TEST(TitleStore, AddChangeAndRemoveByRecIdWhereverTheBrowseSetStands)
{
    TempFolder dir;
    OpenCatalogue cat(dir, editRows());
    cat.rs().moveLast(); // the browse set stands on Zardoz (6); the writes name other titles
    TitleStore store(cat.db());

    const qint64 id = store.add(record("Notorious"));
    EXPECT_EQ(id, 7);
    // The line break in the notes is turned into a slash to keep the row on one output line. The
    // replacement matches only the pair 13, 10, so it also proves that both characters were
    // stored.
    EXPECT_EQ(cliRows(cat.path, QStringLiteral("SELECT [Video Title], [Star(s)], [Category Type], [Media Type], "
                                               "[Volume #], [Location], replace(Notes, char(13, 10), '/'), RecID "
                                               "FROM Recordings WHERE RecID = 7")),
              QStringList{QStringLiteral("Notorious|Someone|Drama|DVD|9|Hall|Line 1/Line 2|7")});

    store.change(2, record("Aliens", "12", "VHS"));
    EXPECT_EQ(cliRows(cat.path, QStringLiteral("SELECT [Video Title], [Volume #], [Media Type] FROM Recordings "
                                               "WHERE RecID = 2")),
              QStringList{QStringLiteral("Aliens|12|VHS")});
    store.remove(3);
    EXPECT_EQ(cliRows(cat.path, QStringLiteral("SELECT count(*) FROM Recordings WHERE RecID = 3")),
              QStringList{QStringLiteral("0")});
    // After an add, a change and a removal the browse set still stands on the same title.
    EXPECT_EQ(cat.rs().field(0).toString(), QStringLiteral("Zardoz"));

    // Titles no longer there are error 3021 and nothing is written.
    const QStringList before = cliRows(cat.path, kAllRows);
    // Title 3 was removed above. A change to it must fail and not add a new record in its place.
    EXPECT_EQ(engineErrorOf([&] { store.change(3, record("Ghost")); }).number, 3021);
    EXPECT_EQ(engineErrorOf([&] { store.remove(3); }).number, 3021);
    EXPECT_EQ(cliRows(cat.path, kAllRows), before);
    // A title longer than its field is refused whole.
    EXPECT_EQ(engineErrorOf([&] { store.add(record("123456789012345678901234567890123456789012345678901")); }).number,
              3163);
    EXPECT_EQ(cliRows(cat.path, kAllRows), before);
}

TEST(TitleStore, VolumeDeletionIsAllOrNothing)
{
    TempFolder dir;
    OpenCatalogue cat(dir, editRows());
    TitleStore store(cat.db());

    const auto done = store.removeVolume(QStringLiteral("12"));
    // Titles and keys are returned in the same order: Alien is 2 and Brazil is 3.
    EXPECT_EQ(done.titles, (QStringList{QStringLiteral("Alien"), QStringLiteral("Brazil")}));
    EXPECT_EQ(done.keys, (std::vector<qint64>{2, 3}));
    EXPECT_EQ(cliRows(cat.path, QStringLiteral("SELECT RecID FROM Recordings ORDER BY RecID")),
              (QStringList{QStringLiteral("1"), QStringLiteral("4"), QStringLiteral("5"), QStringLiteral("6")}));

    // An apostrophe in the volume number is a value like any other.
    EXPECT_EQ(store.removeVolume(QStringLiteral("O'B1")).titles, QStringList{QStringLiteral("Zardoz")});

    // An empty volume never stands for the titles without one.
    for (const char* empty : {"", "   "})
        EXPECT_TRUE(store.removeVolume(QString::fromUtf8(empty)).keys.empty());
    // An unknown volume gives an empty result, unlike remove, which raises 3021 for an unknown
    // RecID.
    EXPECT_TRUE(store.removeVolume(QStringLiteral("99")).keys.empty());
    EXPECT_EQ(cliRows(cat.path, QStringLiteral("SELECT [Video Title] FROM Recordings ORDER BY RecID")),
              (QStringList{QStringLiteral("Vertigo"), QStringLiteral("Casablanca"), QStringLiteral("Home movies")}));

    // A deletion the engine refuses half-way leaves every title of the volume in place.
    plainExec(cat.path, "CREATE TRIGGER keep_casablanca BEFORE DELETE ON Recordings WHEN old.RecID = 4 "
                        "BEGIN SELECT RAISE(ABORT, 'refused'); END");
    // Volume 7 holds titles 1 and 4, and the trigger refuses only 4. In SQLite, ABORT undoes the
    // failing statement but not earlier ones in the same transaction, so title 1 is sure to be
    // kept only if the whole deletion is undone.
    const auto e = engineErrorOf([&] { store.removeVolume(QStringLiteral("7")); });
    EXPECT_NE(e.number, 0);
    EXPECT_EQ(cliRows(cat.path, QStringLiteral("SELECT RecID FROM Recordings WHERE [Volume #] = '7' ORDER BY RecID")),
              (QStringList{QStringLiteral("1"), QStringLiteral("4")}));
    EXPECT_EQ(cliRows(cat.path, QStringLiteral("PRAGMA integrity_check")), QStringList{QStringLiteral("ok")});
}

TEST(TitleStore, FileDeletedUnderTheProgramIsNotWrittenAsIfSaved)
{
    TempFolder dir;
    OpenCatalogue cat(dir, editRows());
    TitleStore store(cat.db());
    // On Unix an open file can still be written after its name is gone, so a write could seem to
    // succeed and be lost. Each write must report 3024 instead.
    ASSERT_TRUE(QFile::remove(cat.path));
    for (const auto& write :
         std::initializer_list<std::function<void()>>{[&] { store.add(record("Lost")); },
                                                      [&] { store.change(1, record("Lost")); },
                                                      [&] { store.remove(1); },
                                                      [&] { store.removeVolume(QStringLiteral("7")); }}) {
        const auto e = engineErrorOf(write);
        EXPECT_EQ(e.number, 3024);
        EXPECT_EQ(e.description, QStringLiteral("Could not find file '%1'.").arg(cat.path));
    }
    // None of the four attempts may create a new file under the old name.
    EXPECT_FALSE(QFile::exists(cat.path));
}

TEST(TitleStore, ReadOnlyCatalogueIsNotChanged)
{
    if (geteuid() == 0)
        GTEST_SKIP() << "root ignores permission bits; the unprivileged run covers this case";
    TempFolder dir;
    OpenCatalogue cat(dir, editRows());
    TitleStore store(cat.db());
    // Done after the catalogue and store are open, so each write has to notice the change by
    // itself.
    ASSERT_TRUE(QFile::setPermissions(cat.path, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));
    const QStringList before = cliRows(cat.path, QStringLiteral("SELECT * FROM Recordings"));
    for (const auto& write :
         std::initializer_list<std::function<void()>>{[&] { store.add(record("Lost")); },
                                                      [&] { store.change(1, record("Lost")); },
                                                      [&] { store.remove(1); },
                                                      [&] { store.removeVolume(QStringLiteral("7")); }}) {
        const auto e = engineErrorOf(write);
        EXPECT_EQ(e.number, 3027);
        EXPECT_EQ(e.description, QStringLiteral("Cannot update: '%1' is read-only.").arg(cat.path));
    }
    EXPECT_EQ(cliRows(cat.path, QStringLiteral("SELECT * FROM Recordings")), before);
    QFile::setPermissions(cat.path, QFile::ReadOwner | QFile::WriteOwner);
}

// After each change the record set placed by key matches the same source run afresh.
TEST(PlaceRecord, SetMatchesAFreshRunAfterEachChange)
{
    // The same steps run against each source. The last one is a filter on titles from A to C, so a
    // change can also bring a title into the set or take it out.
    const QStringList sources{QStringLiteral("TitleSort"), QStringLiteral("VolumeSort"), QStringLiteral("MediaSort"),
                              QStringLiteral("Recordings"),
                              QStringLiteral("Select * From Recordings Where [Video Title] Like '[A-C]*' ORDER BY "
                                             "[Video Title];")};
    for (const QString& source : sources) {
        SCOPED_TRACE(source.toStdString());
        TempFolder dir;
        OpenCatalogue cat(dir, editRows(), source);
        TitleStore store(cat.db());
        // Opens the source a second time on the same file and returns its keys, which serve as the
        // expected order. The browse set itself is not run again.
        auto fresh = [&] {
            auto other = openSource(cat.engine, cat.path, source);
            return keysOf(*other->recordset());
        };
        // A step makes one change in the file and returns the RecID it touched.
        struct Step {
            std::function<qint64()> change;
        };
        // The steps build on each other. In the A to C view, title 4 goes from Casablanca at
        // position 3 to Amadeus at position 1, behind Alien. Later title 1 turns from Vertigo into
        // Bambi and enters between Annie Hall and Brazil.
        const std::vector<Step> steps{
            {[&] { return store.add(record("Annie Hall", "3", "Blu-ray")); }},
            {[&] { return store.add(record("zulu", "30")); }},
            {[&] {
                store.change(4, record("Amadeus", "1", "VHS"));
                return qint64(4);
            }}, // moves up, stays in A-C
            {[&] {
                store.change(2, record("Xanadu", "12", "VHS"));
                return qint64(2);
            }}, // leaves the A-C view
            {[&] {
                store.change(1, record("Bambi", "7"));
                return qint64(1);
            }}, // enters the A-C view
            {[&] {
                store.change(1, record("Bambi", "7"));
                return qint64(1);
            }}, // unchanged order
        };
        for (const Step& s : steps) {
            // The change must be in the file before placeRecord is called with its key, and the
            // browse set still shows the old state until then.
            const qint64 key = s.change();
            const QList<qint64> expected = fresh();
            // Returns whether the title belongs to the source. For zulu in the A to C view that is
            // false, and the set must be left without it.
            const bool in = cat.rs().placeRecord(key);
            EXPECT_EQ(keysOf(cat.rs()), expected);
            EXPECT_EQ(in, expected.contains(key));
            if (in) {
                // A placed title also becomes the current record. Field 7 is its RecID, and the
                // position counts from zero like indexOf.
                EXPECT_EQ(cat.rs().field(7).toLongLong(), key);
                EXPECT_EQ(cat.rs().absolutePosition(), expected.indexOf(key));
            }
        }
        // Deleted elsewhere: dropped without running the source again.
        const auto gone = store.removeVolume(QStringLiteral("7"));
        cat.rs().moveLast();
        cat.rs().dropRecords(gone.keys);
        EXPECT_EQ(keysOf(cat.rs()), fresh());
        EXPECT_EQ(cat.rs().recordCount(), fresh().size());
        cat.rs().moveFirst();
        // Reading a field needs a current record, and first needs a list that is not empty.
        if (cat.rs().recordCount() > 0) {
            EXPECT_EQ(cat.rs().field(7).toLongLong(), fresh().first());
        }
    }
}

} // namespace
