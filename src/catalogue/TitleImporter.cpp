/*
 * Imports titles from a source into the catalogue, or counts beforehand what an import would do.
 * plan() and run() both go through pass(), which skips, counts and, for run(), writes the rows, so
 * the two follow the same rules. run() wraps the pass in one transaction and may set the sort key
 * indexes aside meanwhile. The sets of known titles and list items are loaded once and shared by
 * both, and m_cancelled tells run() to roll back.
 */
#include "catalogue/TitleImporter.h"

#include "catalogue/Database.h"
#include "catalogue/ImportRequest.h"
#include "catalogue/SortKeyLoader.h"

#include <sqlite3.h>

#include <array>
#include <optional>

namespace rs {

namespace {

// Progress is reported about this often, in rows, so a million rows cost little.
constexpr qint64 kProgressEvery = 2048;

QString listKey(const QString& item) { return TitleImporter::titleKey(item); }

// An import into an empty catalogue, or of more than half as many titles as it holds, builds the
// sort key indexes afresh instead of changing them title by title.
// Bytes of a source file per title, for guessing how many titles it holds before reading it.
constexpr qint64 kBytesPerTitle = 100;

} // namespace

TitleImporter::TitleImporter(Database& db) : m_db(db) {}

// Case and trailing space are ignored, leading space is not: "Alien " and "ALIEN" share a key, "
// Alien" has its own.
QString TitleImporter::titleKey(const QString& title)
{
    qsizetype end = title.size();
    while (end > 0 && title.at(end - 1).isSpace())
        --end;
    return title.left(end).toCaseFolded();
}

// The sets stay as first loaded and pass() does not extend them, so two equal titles within one
// source are both added.
void TitleImporter::loadExisting()
{
    if (m_loaded)
        return;
    Statement titles(m_db.handle(), QStringLiteral("SELECT [Video Title] FROM Recordings"));
    while (titles.step())
        m_existingTitles.insert(titleKey(titles.value(0).toString()));
    Statement cats(m_db.handle(), QStringLiteral("SELECT Item FROM Categories"));
    while (cats.step())
        m_categories.insert(listKey(cats.value(0).toString()));
    Statement media(m_db.handle(), QStringLiteral("SELECT Item FROM Media"));
    while (media.step())
        m_media.insert(listKey(media.value(0).toString()));
    m_loaded = true;
}

ImportSummary TitleImporter::plan(ImportSource& source, ExistingTitles existing, const ImportProgress& progress)
{
    return pass(source, existing, progress, nullptr, false);
}

ImportSummary TitleImporter::run(ImportSource& source, ExistingTitles existing, const ImportProgress& progress)
{
    // Takes the write lock at once, before any row is read. It stands outside the try block
    // because a failed BEGIN leaves nothing to roll back.
    m_db.exec(QStringLiteral("BEGIN IMMEDIATE"));
    try {
        qint64 held = 0;
        {
            // The inner block finalises this query before the loader drops indexes; SQLite refuses
            // a DROP while a read is still open.
            Statement count(m_db.handle(), QStringLiteral("SELECT count(*) FROM Recordings"));
            if (count.step())
                held = count.int64(0);
        }
        // A file of 1,000,000 bytes counts as 10,000 titles: with 15,000 held that is over half
        // (7,500) and the loader is used, with 25,000 held it is not.
        const qint64 coming = source.size() / kBytesPerTitle;
        std::optional<SortKeyLoader> loader;
        // The test for 0 is needed on its own, as a file under 100 bytes is estimated at 0 titles.
        if (held == 0 || coming > held / 2)
            loader.emplace(m_db.handle());
        ImportSummary summary = pass(source, existing, progress, loader ? &*loader : nullptr);
        // Runs before COMMIT, so the indexes and the trigger return in the same transaction as the
        // titles. After a cancel the rollback restores them instead.
        if (loader && !m_cancelled)
            loader->finish();
        if (m_cancelled) {
            m_db.exec(QStringLiteral("ROLLBACK"));
            return ImportSummary{};
        }
        m_db.exec(QStringLiteral("COMMIT"));
        m_db.noteChange();
        return summary;
    } catch (...) {
        // The plain SQLite call ignores a failed rollback, so the first error is the one passed
        // on. The loader and the statements of the pass are already destroyed here.
        sqlite3_exec(m_db.handle(), "ROLLBACK", nullptr, nullptr, nullptr);
        throw;
    }
}

ImportSummary TitleImporter::pass(ImportSource& source, ExistingTitles existing, const ImportProgress& progress,
                                  SortKeyLoader* keys, bool write)
{
    loadExisting();
    m_cancelled = false;
    ImportSummary s;
    // New list items seen in this pass, so each is counted and added once.
    QSet<QString> newCats, newMedia;
    // Values already settled in this pass, byte for byte: most rows repeat a few list items.
    QSet<QByteArray> doneCats, doneMedia;
    // These stay empty when planning; each use below is guarded by write.
    Statement insert, addCat, addMedia;
    if (write) {
        insert =
            Statement(m_db.handle(),
                      QStringLiteral("INSERT INTO Recordings ([Video Title], [Star(s)], [Category Type], [Media Type], "
                                     "[Volume #], [Location], [Notes]) VALUES (?, ?, ?, ?, ?, ?, ?)"));
        addCat = Statement(m_db.handle(), QStringLiteral("INSERT INTO Categories (Item) VALUES (?)"));
        addMedia = Statement(m_db.handle(), QStringLiteral("INSERT INTO Media (Item) VALUES (?)"));
    }
    auto addToList = [&](const std::string& utf8, QSet<QByteArray>& done, QSet<QString>& known, QSet<QString>& added,
                         QStringList& names, Statement& stmt) {
        // The lookup borrows the row's bytes without copying; the insert below must copy them,
        // because the set outlives the row.
        if (utf8.empty() || done.contains(QByteArray::fromRawData(utf8.data(), qsizetype(utf8.size()))))
            return;
        done.insert(QByteArray(utf8.data(), qsizetype(utf8.size())));
        const QString value = QString::fromUtf8(utf8);
        // After "DVD", the value "dvd" passes the byte check but has the same key, so the first
        // spelling is the one added.
        const QString key = listKey(value);
        if (known.contains(key) || added.contains(key))
            return;
        added.insert(key);
        names << value;
        if (write) {
            stmt.reset();
            stmt.bind(1, value);
            stmt.step();
        }
    };

    // Without titles in the catalogue the key of each row need not be worked out.
    const bool checkExisting = existing == ExistingTitles::Skip && !m_existingTitles.isEmpty();
    ImportRow row;
    while (source.nextRow(row)) {
        ++s.rowsRead;
        if (progress && s.rowsRead % kProgressEvery == 0) {
            // At least 1, so an empty source cannot cause a division by zero. 300 of 1,200 bytes
            // read reports 25.
            const qint64 size = std::max<qint64>(1, source.size());
            if (!progress(static_cast<int>(std::min<qint64>(100, source.bytesRead() * 100 / size)))) {
                m_cancelled = true;
                return s;
            }
        }
        // Counted before the skip checks, so cuts in skipped rows are included.
        s.valuesCut += row.cut;
        const std::string& title = row.values[size_t(ImportField::Title)];
        if (title.empty()) {
            ++s.skippedNoTitle;
            continue;
        }
        if (checkExisting && m_existingTitles.contains(titleKey(QString::fromUtf8(title)))) {
            ++s.skippedExisting;
            continue;
        }
        // Reached by kept rows alone, so a skipped row brings no new list item.
        addToList(row.values[size_t(ImportField::Category)], doneCats, m_categories, newCats, s.newCategories, addCat);
        addToList(row.values[size_t(ImportField::Media)], doneMedia, m_media, newMedia, s.newMedia, addMedia);
        if (write) {
            // The row's text outlives the step, so SQLite need not copy it.
            sqlite3_stmt* st = insert.get();
            sqlite3_reset(st);
            std::array<QByteArray, 6> keyed;
            // The ImportField order must match the column list of the INSERT, since field f is
            // bound to parameter f + 1. Each parameter is bound again for every row, so no pointer
            // into an earlier row is used.
            for (int f = 0; f < kImportFieldCount; ++f) {
                const std::string& v = row.values[size_t(f)];
                // An empty value is stored as NULL, and its entry in keyed stays null, which gives
                // a NULL sort key as well.
                if (v.empty()) {
                    sqlite3_bind_null(st, f + 1);
                    continue;
                }
                sqlite3_bind_text(st, f + 1, v.data(), int(v.size()), SQLITE_STATIC);
                // Notes, the seventh field, has no sort key.
                if (f < 6)
                    keyed[size_t(f)] = QByteArray::fromRawData(v.data(), qsizetype(v.size()));
            }
            insert.step();
            // The new row id is read before add() runs an insert of its own, which could change
            // it.
            if (keys)
                keys->add(sqlite3_last_insert_rowid(m_db.handle()), keyed);
        }
        // When planning, this counts the titles that would be added.
        ++s.added;
    }
    // The last report can still cancel: run() then rolls back although the whole source was read.
    if (progress && !progress(100))
        m_cancelled = true;
    return s;
}

} // namespace rs
