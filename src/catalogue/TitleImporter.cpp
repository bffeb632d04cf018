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

// The UTF-8 of a value; null for an empty one, which is stored as NULL.
QByteArray storedText(const QString& value) { return value.isEmpty() ? QByteArray() : value.toUtf8(); }

} // namespace

TitleImporter::TitleImporter(Database& db) : m_db(db) {}

QString TitleImporter::titleKey(const QString& title)
{
    qsizetype end = title.size();
    while (end > 0 && title.at(end - 1).isSpace())
        --end;
    return title.left(end).toCaseFolded();
}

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
    m_db.exec(QStringLiteral("BEGIN IMMEDIATE"));
    try {
        qint64 held = 0;
        {
            Statement count(m_db.handle(), QStringLiteral("SELECT count(*) FROM Recordings"));
            if (count.step())
                held = count.int64(0);
        }
        const qint64 coming = source.size() / kBytesPerTitle;
        std::optional<SortKeyLoader> loader;
        if (held == 0 || coming > held / 2)
            loader.emplace(m_db.handle());
        ImportSummary summary = pass(source, existing, progress, loader ? &*loader : nullptr);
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
    Statement insert, addCat, addMedia;
    if (write) {
        insert =
            Statement(m_db.handle(),
                      QStringLiteral("INSERT INTO Recordings ([Video Title], [Star(s)], [Category Type], [Media Type], "
                                     "[Volume #], [Location], [Notes]) VALUES (?, ?, ?, ?, ?, ?, ?)"));
        addCat = Statement(m_db.handle(), QStringLiteral("INSERT INTO Categories (Item) VALUES (?)"));
        addMedia = Statement(m_db.handle(), QStringLiteral("INSERT INTO Media (Item) VALUES (?)"));
    }
    auto addToList = [&](const QString& value, QSet<QString>& known, QSet<QString>& added, QStringList& names,
                         Statement& stmt) {
        if (value.isEmpty())
            return;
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

    ImportRecord record;
    while (source.next(record)) {
        ++s.rowsRead;
        if (progress && s.rowsRead % kProgressEvery == 0) {
            const qint64 size = std::max<qint64>(1, source.size());
            if (!progress(static_cast<int>(std::min<qint64>(100, source.bytesRead() * 100 / size)))) {
                m_cancelled = true;
                return s;
            }
        }
        s.valuesCut += cutToFieldLimits(record);
        const QString& title = record[int(ImportField::Title)];
        if (title.isEmpty()) {
            ++s.skippedNoTitle;
            continue;
        }
        if (existing == ExistingTitles::Skip && m_existingTitles.contains(titleKey(title))) {
            ++s.skippedExisting;
            continue;
        }
        addToList(record[int(ImportField::Category)], m_categories, newCats, s.newCategories, addCat);
        addToList(record[int(ImportField::Media)], m_media, newMedia, s.newMedia, addMedia);
        if (write) {
            std::array<QByteArray, kImportFieldCount> text;
            sqlite3_stmt* st = insert.get();
            sqlite3_reset(st);
            for (int f = 0; f < kImportFieldCount; ++f) {
                text[size_t(f)] = storedText(record[f]);
                if (text[size_t(f)].isNull())
                    sqlite3_bind_null(st, f + 1);
                else
                    sqlite3_bind_text(st, f + 1, text[size_t(f)].constData(), int(text[size_t(f)].size()),
                                      SQLITE_STATIC);
            }
            insert.step();
            if (keys)
                keys->add(sqlite3_last_insert_rowid(m_db.handle()),
                          {text[0], text[1], text[2], text[3], text[4], text[5]});
        }
        ++s.added;
    }
    if (progress && !progress(100))
        m_cancelled = true;
    return s;
}

} // namespace rs
