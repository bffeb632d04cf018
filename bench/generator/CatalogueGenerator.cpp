/*
 * Fills a new catalogue file with made-up titles drawn from one seeded random sequence.
 * generateCatalogue passes a single Random through title, stars and notes, and a draw moves its
 * state on, so adding or removing a draw changes what the same seed gives from there on. The load
 * keeps a fixed order: schema made, indexes noted and dropped, rows inserted, sort keys rebuilt,
 * indexes made again, commit. SQLite errors become EngineError through check, and a failure during
 * the load deletes the file. The helpers after it choose the folder and sizes for a benchmark, and
 * two SQL texts hold an older catalogue layout.
 */
#include "CatalogueGenerator.h"

#include "engine/Engine.h"
#include "engine/JetDialect.h"
#include "engine/Schema.h"
#include "engine/SortKeys.h"

#include <QDir>
#include <QFile>
#include <QStringList>
#include <sqlite3.h>

#include <array>

namespace rs::bench {

namespace {

// splitmix64: the same numbers on every platform and compiler.
class Random {
public:
    explicit Random(quint64 seed) : m_state(seed) {}
    quint64 next()
    {
        // Only this addition changes the state; the steps below scramble a copy. The constant is
        // odd, so the state runs through all 2^64 values before it repeats, whatever the seed.
        quint64 z = (m_state += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    // Gives 0 to n - 1 and uses up one draw. n must be above zero; the unsigned remainder keeps
    // the result from going negative.
    int below(int n) { return int(next() % quint64(n)); }
    // True for the draws 0 to p - 1: percent(4) holds for 0, 1, 2 and 3 out of 0 to 99.
    bool percent(int p) { return below(100) < p; }
    // N comes from the array's type, so a list that grows is covered at once, but the same seed
    // then picks other words.
    template <typename T, size_t N> const T& pick(const std::array<T, N>& a) { return a[size_t(below(int(N)))]; }

private:
    quint64 m_state;
};

// The stated size must match the number of words here and in the lists below: std::array fills
// missing entries with null pointers, which pick would hand out like the others.
constexpr std::array<const char*, 40> Adjectives = {"Last",     "Dark",      "Silent",  "Golden",  "Broken",
                                                    "Hidden",   "Lost",      "Wild",    "Secret",  "Final",
                                                    "Red",      "Long",      "Cold",    "Little",  "Great",
                                                    "Midnight", "Crimson",   "Frozen",  "Burning", "Endless",
                                                    "Northern", "Distant",   "Quiet",   "Savage",  "Lonely",
                                                    "Electric", "Summer",    "Winter",  "Royal",   "Strange",
                                                    "Blue",     "Iron",      "Paper",   "Velvet",  "Stolen",
                                                    "Brave",    "Forgotten", "Shining", "Sweet",   "Restless"};
constexpr std::array<const char*, 40> Nouns = {"Harbor",   "Express",  "Kingdom",   "Road",     "River",   "Garden",
                                               "Empire",   "Night",    "Storm",     "Horizon",  "City",    "Island",
                                               "Mountain", "Frontier", "Valley",    "Journey",  "Dream",   "Shadow",
                                               "Mirror",   "Station",  "Castle",    "Forest",   "Desert",  "Ocean",
                                               "Highway",  "Circus",   "Detective", "Stranger", "Hunter",  "Outlaw",
                                               "Symphony", "Promise",  "Heart",     "Planet",   "Witness", "Legacy",
                                               "Voyage",   "Affair",   "Parade",    "Return"};
// Initial words with accents, ligatures and digits, so every title-letter entry has titles.
constexpr std::array<const char*, 24> Unusual = {"Éclair", "Ángel",  "Über", "Ñandú", "Østre",  "Šárka",
                                                 "Île",    "Ödipus", "Çava", "Ýmir",  "Æon",    "Åsa",
                                                 "Àlbum",  "Èra",    "Ìo",   "Òpera", "Ùltimo", "Ÿvonne",
                                                 "2001",   "7",      "12",   "1984",  "42nd",   "101"};
constexpr std::array<const char*, 30> FirstNames = {"James",   "Mary",  "John",     "Patricia",  "Robert", "Jennifer",
                                                    "Michael", "Linda", "William",  "Elizabeth", "David",  "Barbara",
                                                    "Richard", "Susan", "Joseph",   "Jessica",   "Thomas", "Sarah",
                                                    "Charles", "Karen", "Zoë",      "Renée",     "José",   "Søren",
                                                    "Agnès",   "Björn", "François", "Hélène",    "Jürgen", "Inés"};
constexpr std::array<const char*, 30> LastNames = {"Smith",     "Johnson", "Williams", "Brown",     "Jones",
                                                   "Garcia",    "Miller",  "Davis",    "Rodriguez", "Martinez",
                                                   "Hernandez", "Lopez",   "Wilson",   "Anderson",  "Thomas",
                                                   "Taylor",    "Moore",   "Jackson",  "Martin",    "Lee",
                                                   "O'Connor",  "Dubois",  "Müller",   "Nørgaard",  "Ibáñez",
                                                   "Kowalski",  "Rossi",   "Novák",    "Łukasik",   "Faure"};
constexpr std::array<const char*, 20> Categories = {"Action",  "Adventure",   "Animation", "Children's",
                                                    "Comedy",  "Documentary", "Drama",     "Family",
                                                    "Fantasy", "Home Video",  "Horror",    "Music",
                                                    "Musical", "Mystery",     "Romance",   "Science Fiction",
                                                    "Sports",  "Thriller",    "TV Series", "Western"};
constexpr std::array<const char*, 10> Media = {"DVD", "Blu-ray", "VHS",      "S-VHS",     "Video 8",
                                               "Hi8", "MiniDV",  "Video CD", "LaserDisc", "Digital File"};
constexpr std::array<const char*, 6> Places = {"Shelf", "Box", "Cabinet", "Drawer", "Rack", "Attic"};
constexpr std::array<const char*, 12> NoteWords = {"recorded", "from", "television", "widescreen",
                                                   "edition",  "with", "extras",     "copy",
                                                   "of",       "the",  "original",   "broadcast"};

// Four titles in a hundred start with a word from Unusual; the others are adjective and noun, with
// "The " in front of some and " of the " and a second noun after some. The longest these lists can
// give, such as "The Forgotten Detective of the Detective 2", has 42 characters, so the cut at 50
// matters only once longer words are added.
QString title(Random& r)
{
    QString t;
    if (r.percent(4)) {
        t = QString::fromUtf8(r.pick(Unusual)) + QLatin1Char(' ') + QString::fromUtf8(r.pick(Nouns));
    } else {
        if (r.percent(30))
            t = QStringLiteral("The ");
        t += QString::fromUtf8(r.pick(Adjectives)) + QLatin1Char(' ') + QString::fromUtf8(r.pick(Nouns));
        if (r.percent(15))
            t += QStringLiteral(" of the ") + QString::fromUtf8(r.pick(Nouns));
    }
    // below(5) gives 0 to 4, so the sequel number runs from 2 to 6.
    if (r.percent(10))
        t += QLatin1Char(' ') + QString::number(2 + r.below(5));
    return t.left(50);
}

// Joins one to three names drawn independently, so a name can occur twice in one record. Three of
// the longest names come to 61 characters, within the cut at 100.
QString stars(Random& r)
{
    QStringList names;
    const int n = 1 + r.below(3);
    for (int i = 0; i < n; ++i)
        names << QString::fromUtf8(r.pick(FirstNames)) + QLatin1Char(' ') + QString::fromUtf8(r.pick(LastNames));
    return names.join(QStringLiteral(", ")).left(100);
}

// About two records in three get an empty string here, which bind stores as empty text and not as
// NULL.
QString notes(Random& r)
{
    if (!r.percent(33))
        return QString();
    QStringList words;
    // 3 to 32 words. The lower bound also keeps s from being empty where its first character is
    // raised to upper case.
    const int n = 3 + r.below(30);
    for (int i = 0; i < n; ++i)
        words << QString::fromUtf8(r.pick(NoteWords));
    QString s = words.join(QLatin1Char(' '));
    s[0] = s[0].toUpper();
    return s + QLatin1Char('.');
}

// Accepts the success codes of prepare and exec (OK) and of step (ROW, DONE). The message is the
// connection's latest one, so call this before other work on db replaces it.
void check(sqlite3* db, int rc)
{
    if (rc != SQLITE_OK && rc != SQLITE_DONE && rc != SQLITE_ROW)
        throw EngineError(3043, QStringLiteral("Generating the catalogue failed: %1")
                                    .arg(QString::fromUtf8(sqlite3_errmsg(db))));
}

void exec(sqlite3* db, const QByteArray& sql)
{
    check(db, sqlite3_exec(db, sql.constData(), nullptr, nullptr, nullptr));
}

// i counts from 1, as SQLite numbers parameters. SQLITE_TRANSIENT makes SQLite copy the bytes,
// which is needed because u is gone when this returns, before the statement is stepped.
void bind(sqlite3_stmt* st, int i, const QString& v)
{
    const QByteArray u = v.toUtf8();
    sqlite3_bind_text(st, i, u.constData(), int(u.size()), SQLITE_TRANSIENT);
}

} // namespace

void generateCatalogue(const QString& path, int titles, quint32 seed)
{
    createCatalogueFile(path);
    sqlite3* db = nullptr;
    // Opened without the create flag, so a missing file is an error and not a new empty database.
    // SQLite can hand back a handle even when opening fails, hence the close before the throw.
    if (sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
        sqlite3_close(db);
        throw EngineError(3044, QStringLiteral("Cannot open %1").arg(path));
    }
    try {
        jet::registerDialect(db);
        // These must come before BEGIN, since SQLite does not switch the journal mode inside a
        // transaction. Journal and syncing can be given up because a spoilt file is simply
        // generated again. A negative cache size counts KiB: 65536 KiB is 64 MiB.
        exec(db, "PRAGMA journal_mode = OFF; PRAGMA synchronous = OFF; PRAGMA cache_size = -65536;");
        // Build the indexes once after loading: much faster than keeping them up to date per row.
        QList<QByteArray> indexSql;
        {
            sqlite3_stmt* st = nullptr;
            // Indexes that SQLite makes itself for constraints have no sql text and cannot be
            // dropped, so they are left out. The texts are collected and the query finished before
            // the first DROP, which removes these very rows.
            sqlite3_prepare_v2(db, "SELECT sql FROM sqlite_master WHERE type = 'index' AND sql IS NOT NULL", -1, &st,
                               nullptr);
            while (sqlite3_step(st) == SQLITE_ROW)
                indexSql << QByteArray(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
            sqlite3_finalize(st);
        }
        // One transaction spans drops, inserts and index building, which spares a commit for each
        // row.
        exec(db, "BEGIN");
        for (const QByteArray& sql : std::as_const(indexSql)) {
            const int on = sql.indexOf(" ON ");
            // With "CREATE INDEX RecordingsTitle ON Recordings", on is 28 and mid(13, 15) gives
            // "RecordingsTitle"; trimmed takes off extra spaces before ON. The offset of 13 fits
            // plain indexes only, as UNIQUE would move the name.
            const QByteArray name = sql.mid(13, on - 13).trimmed(); // after "CREATE INDEX "
            exec(db, "DROP INDEX " + name);
        }
        sqlite3_stmt* ins = nullptr;
        check(db, sqlite3_prepare_v2(db,
                                     "INSERT INTO Recordings ([Video Title], [Star(s)], [Category Type], [Media Type], "
                                     "[Volume #], [Location], [Notes], [RecID]) VALUES (?,?,?,?,?,?,?,?)",
                                     -1, &ins, nullptr));
        Random r(seed);
        int volume = 0;
        int leftInVolume = 0;
        QString location, media;
        for (int i = 1; i <= titles; ++i) {
            // Starts at zero, so the first title opens volume 1. If below(6) gives 2, titles 1 to
            // 3 share that volume, its medium and its location, and title 4 opens volume 2. The
            // category is drawn for each title instead.
            if (leftInVolume == 0) {
                ++volume;
                leftInVolume = 1 + r.below(6);
                media = QString::fromUtf8(r.pick(Media));
                location = QString::fromUtf8(r.pick(Places)) + QLatin1Char(' ') + QString::number(1 + r.below(40));
            }
            --leftInVolume;
            bind(ins, 1, title(r));
            bind(ins, 2, stars(r));
            bind(ins, 3, QString::fromUtf8(r.pick(Categories)));
            bind(ins, 4, media);
            // Keeps the number within five digits: volume 100000 is written as "0".
            bind(ins, 5, QString::number(volume % 100000));
            bind(ins, 6, location);
            bind(ins, 7, notes(r));
            // RecIDs without gaps are relied on by the FindFirst benchmark, which works out its
            // RecIDs from the title count and expects to find them.
            sqlite3_bind_int64(ins, 8, i);
            // The result is kept until after the reset, because SQLite refuses new bindings on a
            // statement that has been stepped and not reset.
            const int rc = sqlite3_step(ins);
            sqlite3_reset(ins);
            check(db, rc);
        }
        sqlite3_finalize(ins);
        // Every title's sort keys at once; this also makes the key indexes again.
        rebuildSortKeys(db);
        // IF NOT EXISTS passes over the indexes that rebuildSortKeys has already made, where a
        // plain CREATE INDEX would fail.
        for (const QByteArray& sql : std::as_const(indexSql))
            exec(db, "CREATE INDEX IF NOT EXISTS " + sql.mid(13));
        exec(db, "COMMIT");
    } catch (...) {
        // With the journal off nothing can be rolled back, so the file is removed; rs_bench_engine
        // takes a file that exists as complete and would time a partial one.
        sqlite3_close(db);
        QFile::remove(path);
        throw;
    }
    sqlite3_close(db);
}

// An empty RS_BENCH_DIR counts as unset. mkpath makes missing parent folders too and accepts a
// folder that is already there.
QString benchFolder()
{
    QString dir = qEnvironmentVariable("RS_BENCH_DIR");
    if (dir.isEmpty())
        dir = QDir::tempPath() + QStringLiteral("/reelshelf-bench");
    QDir().mkpath(dir);
    return dir;
}

// An argument that is not a number becomes 0 and stays in the list, so the defaults apply only
// when no argument is given.
QList<int> benchSizes(int argc, char** argv, const QList<int>& defaults)
{
    QList<int> sizes;
    for (int i = 1; i < argc; ++i)
        sizes << QString::fromLocal8Bit(argv[i]).toInt();
    return sizes.isEmpty() ? defaults : sizes;
}

// The views end their order on RecID, so records with equal text keep a fixed order. NOCASE folds
// ASCII letters only, so "Š" and "š" count as different here.
const char* const PreviousRevisionSchema = R"(
PRAGMA application_id = 1381188422;
PRAGMA user_version = 1;
CREATE TABLE Recordings (
    [Video Title]   VARCHAR(50)  COLLATE NOCASE,
    [Star(s)]       VARCHAR(100) COLLATE NOCASE,
    [Category Type] VARCHAR(50)  COLLATE NOCASE,
    [Media Type]    VARCHAR(50)  COLLATE NOCASE,
    [Volume #]      VARCHAR(5)   COLLATE NOCASE,
    [Location]      VARCHAR(15)  COLLATE NOCASE,
    [Notes]         TEXT         COLLATE NOCASE,
    [RecID]         INTEGER PRIMARY KEY AUTOINCREMENT
);
CREATE TABLE Categories ([Item] VARCHAR(50) COLLATE NOCASE);
CREATE TABLE Media ([Item] VARCHAR(50) COLLATE NOCASE);
CREATE VIEW TitleSort    AS SELECT * FROM Recordings ORDER BY [Video Title], [RecID];
CREATE VIEW StarSort     AS SELECT * FROM Recordings ORDER BY [Star(s)], [RecID];
CREATE VIEW CategorySort AS SELECT * FROM Recordings ORDER BY [Category Type], [RecID];
CREATE VIEW MediaSort    AS SELECT * FROM Recordings ORDER BY [Media Type], [RecID];
CREATE VIEW VolumeSort   AS SELECT * FROM Recordings ORDER BY [Volume #], [RecID];
CREATE VIEW LocationSort AS SELECT * FROM Recordings ORDER BY [Location], [RecID];
)";

// Run this after PreviousRevisionSchema, since its statements need the Recordings table.
const char* const PreviousRevisionIndexes = R"(
CREATE INDEX RecordingsTitle    ON Recordings ([Video Title]);
CREATE INDEX RecordingsStar     ON Recordings ([Star(s)]);
CREATE INDEX RecordingsCategory ON Recordings ([Category Type]);
CREATE INDEX RecordingsMedia    ON Recordings ([Media Type]);
CREATE INDEX RecordingsVolume   ON Recordings ([Volume #]);
CREATE INDEX RecordingsLocation ON Recordings ([Location]);
)";

} // namespace rs::bench
