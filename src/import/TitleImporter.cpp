#include "import/TitleImporter.h"

#include "engine/Database.h"
#include "engine/SortKeyLoader.h"
#include "engine/Transaction.h"
#include "import/ImportRequest.h"

#include <sqlite3.h>

#include <array>
#include <limits>
#include <optional>
#include <vector>

namespace rs {

namespace {

// Progress is reported about this often, in rows, so a million rows cost little.
constexpr qint64 kProgressEvery = 2048;

QString listKey(const QString& item) { return TitleImporter::titleKey(item); }

// An import into an empty catalogue, or of more than half as many titles as it holds, builds the
// sort key indexes afresh instead of changing them title by title.
// Bytes of a source file per title, for guessing how many titles it holds before reading it.
constexpr qint64 kBytesPerTitle = 100;

// Titles go into Recordings this many to a statement: one statement per row costs more than the row.
constexpr int kBatchRows = 32;

QString insertSql(int rows, bool withRecId)
{
    QString sql = QStringLiteral("INSERT INTO Recordings ([Video Title], [Star(s)], [Category Type], [Media Type], "
                                 "[Volume #], [Location], [Notes]%1) VALUES ")
                      .arg(withRecId ? QStringLiteral(", RecID") : QString());
    const QString one =
        withRecId ? QStringLiteral("(?, ?, ?, ?, ?, ?, ?, ?)") : QStringLiteral("(?, ?, ?, ?, ?, ?, ?)");
    for (int r = 0; r < rows; ++r)
        sql += r ? QStringLiteral(", ") + one : one;
    return sql;
}

// Writes rows into Recordings, and their sort keys when a loader takes them. The first title gets
// its RecID from the table; the next ones are given the numbers that follow, which no title can
// hold yet (the import's transaction keeps other writers out), so the keys can go in beside them.
class RowWriter {
public:
    RowWriter(sqlite3* db, SortKeyLoader* keys)
        : m_db(db), m_keys(keys), m_one(db, insertSql(1, false)), m_many(db, insertSql(kBatchRows, true))
    {
    }

    // The row texts must stay as they are until the statement has run, so SQLite need not copy them.
    void write(const std::vector<ImportRow>& rows, size_t count)
    {
        size_t at = 0;
        while (at < count) {
            if (m_lastId > 0 && count - at >= size_t(kBatchRows)
                && m_lastId <= std::numeric_limits<qint64>::max() - kBatchRows) {
                sqlite3_stmt* st = m_many.get();
                sqlite3_reset(st);
                for (int r = 0; r < kBatchRows; ++r) {
                    bindRow(st, r * 8, rows[at + size_t(r)]);
                    sqlite3_bind_int64(st, r * 8 + 8, m_lastId + 1 + r);
                }
                m_many.step();
                for (int r = 0; r < kBatchRows; ++r)
                    addKeys(m_lastId + 1 + r, rows[at + size_t(r)]);
                m_lastId += kBatchRows;
                at += size_t(kBatchRows);
            } else {
                sqlite3_stmt* st = m_one.get();
                sqlite3_reset(st);
                bindRow(st, 0, rows[at]);
                m_one.step();
                m_lastId = sqlite3_last_insert_rowid(m_db);
                addKeys(m_lastId, rows[at]);
                ++at;
            }
        }
    }

private:
    static void bindRow(sqlite3_stmt* st, int first, const ImportRow& row)
    {
        for (int f = 0; f < kImportFieldCount; ++f) {
            const std::string& v = row.values[size_t(f)];
            if (v.empty())
                sqlite3_bind_null(st, first + f + 1);
            else
                sqlite3_bind_text(st, first + f + 1, v.data(), int(v.size()), SQLITE_STATIC);
        }
    }

    void addKeys(qint64 recId, const ImportRow& row)
    {
        if (!m_keys)
            return;
        std::array<QByteArray, 6> values;
        for (size_t f = 0; f < values.size(); ++f) {
            const std::string& v = row.values[f];
            if (!v.empty())
                values[f] = QByteArray::fromRawData(v.data(), qsizetype(v.size()));
        }
        m_keys->add(recId, values);
    }

    sqlite3* m_db;
    SortKeyLoader* m_keys;
    Statement m_one;
    Statement m_many;
    qint64 m_lastId = 0; // RecID of the title written last; 0 before the first
};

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
    Transaction transaction(m_db);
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
    if (m_cancelled)
        return ImportSummary{}; // the transaction undoes what was written
    if (loader)
        loader->finish();
    loader.reset();
    transaction.commit();
    return summary;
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
    Statement addCat, addMedia;
    std::optional<RowWriter> writer;
    if (write) {
        writer.emplace(m_db.handle(), keys);
        addCat = Statement(m_db.handle(), QStringLiteral("INSERT INTO Categories (Item) VALUES (?)"));
        addMedia = Statement(m_db.handle(), QStringLiteral("INSERT INTO Media (Item) VALUES (?)"));
    }
    auto addToList = [&](const std::string& utf8, QSet<QByteArray>& done, QSet<QString>& known, QSet<QString>& added,
                         QStringList& names, Statement& stmt) {
        if (utf8.empty() || done.contains(QByteArray::fromRawData(utf8.data(), qsizetype(utf8.size()))))
            return;
        done.insert(QByteArray(utf8.data(), qsizetype(utf8.size())));
        const QString value = QString::fromUtf8(utf8);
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

    const bool checkExisting = existing == ExistingTitles::Skip && !m_existingTitles.isEmpty();
    // Rows to add are read into the writer's batch and written when it is full.
    std::vector<ImportRow> batch(kBatchRows);
    size_t held = 0;
    while (source.nextRow(batch[held])) {
        const ImportRow& row = batch[held];
        ++s.rowsRead;
        if (progress && s.rowsRead % kProgressEvery == 0) {
            const qint64 size = std::max<qint64>(1, source.size());
            if (!progress(static_cast<int>(std::min<qint64>(100, source.bytesRead() * 100 / size)))) {
                m_cancelled = true;
                return s;
            }
        }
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
        addToList(row.values[size_t(ImportField::Category)], doneCats, m_categories, newCats, s.newCategories, addCat);
        addToList(row.values[size_t(ImportField::Media)], doneMedia, m_media, newMedia, s.newMedia, addMedia);
        ++s.added;
        if (writer && ++held == batch.size()) {
            writer->write(batch, held);
            held = 0;
        }
    }
    if (writer)
        writer->write(batch, held);
    if (progress && !progress(100))
        m_cancelled = true;
    return s;
}

} // namespace rs
