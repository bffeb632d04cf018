/*
 * Turns the rows of a CSV file into import records and prepares an import: it tells collection
 * files from CSV files, guesses a field for each column heading and opens the source that fits. A
 * mapping with one ImportField per column, in column order, links the guess to CsvImportSource,
 * which files each value by it. Cutting values to the field limits is a separate step that next()
 * does not take.
 */
#include "catalogue/ImportSource.h"

#include "catalogue/ImportRequest.h"

namespace rs {

const std::array<QString, kImportFieldCount>& importFieldNames()
{
    static const std::array<QString, kImportFieldCount> names{QStringLiteral("Video Title"),
                                                              QStringLiteral("Star(s)"),
                                                              QStringLiteral("Category Type"),
                                                              QStringLiteral("Media Type"),
                                                              QStringLiteral("Volume #"),
                                                              QStringLiteral("Location"),
                                                              QStringLiteral("Notes")};
    return names;
}

CsvImportSource::CsvImportSource(const QString& path, const CsvOptions& options, QVector<ImportField> mapping,
                                 bool firstLineHeadings)
    : m_reader(path, options), m_mapping(std::move(mapping)), m_skipHeadings(firstLineHeadings)
{
}

bool CsvImportSource::next(ImportRecord& record)
{
    if (m_skipHeadings) {
        // Cleared before the read, so at most one row is dropped; a file with headings alone then
        // ends at the read below.
        m_skipHeadings = false;
        if (!m_reader.next(m_fields))
            return false;
    }
    if (!m_reader.next(m_fields))
        return false;
    // The caller may pass the same record again; old values left in it would be joined with this
    // row's.
    record.fill(QString());
    // Short rows leave their missing fields empty, and columns beyond the mapping are ignored.
    const qsizetype columns = std::min(m_fields.size(), m_mapping.size());
    for (qsizetype c = 0; c < columns; ++c) {
        const ImportField f = m_mapping.at(c);
        if (f == ImportField::Skip)
            continue;
        QString& target = record[static_cast<int>(f)];
        // Columns "Ann" and " Bob " mapped to Stars give "Ann, Bob"; a blank value adds no
        // separator.
        const QString value = m_fields.at(c).trimmed();
        // Two columns mapped to one field are joined, as several cast columns would be.
        if (!value.isEmpty())
            target = target.isEmpty() ? value : target + QStringLiteral(", ") + value;
    }
    return true;
}

ImportField guessImportField(const QString& heading)
{
    const QString h = heading.trimmed().toLower();
    struct Rule {
        ImportField field;
        std::initializer_list<const char*> words;
    };
    static const Rule rules[] = {
        {ImportField::Title, {"video title", "title", "name", "film", "movie"}},
        {ImportField::Stars, {"star(s)", "stars", "star", "cast", "actors", "actor", "starring"}},
        {ImportField::Category, {"category type", "category", "genre", "genres"}},
        {ImportField::Media, {"media type", "media", "medium", "format"}},
        {ImportField::Volume, {"volume #", "vol#", "volume", "vol", "number", "no."}},
        {ImportField::Location, {"location", "place", "shelf"}},
        {ImportField::Notes, {"notes", "note", "comments", "comment", "plot", "synopsis", "description"}},
    };
    // The whole heading must match: " GENRE " gives Category, while "Movie Title" matches no word
    // and gives Skip.
    for (const Rule& rule : rules) {
        for (const char* word : rule.words) {
            if (h == QLatin1String(word))
                return rule.field;
        }
    }
    return ImportField::Skip;
}

QVector<ImportField> guessImportMapping(const QStringList& headings)
{
    QVector<ImportField> mapping;
    std::array<bool, kImportFieldCount> taken{};
    for (const QString& heading : headings) {
        // The first column to claim a field keeps it: Title, Name, Genre become Title, Skip,
        // Category.
        ImportField f = guessImportField(heading);
        if (f != ImportField::Skip && taken[static_cast<int>(f)])
            f = ImportField::Skip;
        if (f != ImportField::Skip)
            taken[static_cast<int>(f)] = true;
        // Skip is stored too, so that entry c still belongs to column c.
        mapping << f;
    }
    return mapping;
}

std::unique_ptr<ImportSource> ImportRequest::openSource() const
{
    if (kind == ImportFileKind::Collection)
        return std::make_unique<CollectionImportSource>(path);
    return std::make_unique<CsvImportSource>(path, csv, mapping, firstLineHeadings);
}

ImportFileKind detectImportKind(const QString& path)
{
    return CollectionReader::looksLikeCollection(path) ? ImportFileKind::Collection : ImportFileKind::Csv;
}

int cutToFieldLimits(ImportRecord& record)
{
    int cut = 0;
    for (int f = 0; f < kImportFieldCount; ++f) {
        QString& v = record[f];
        v = v.trimmed();
        if (v.size() > kImportFieldLimits[f]) {
            v.truncate(kImportFieldLimits[f]);
            // The cut can leave a space at the end: with a limit of 5, "abcd efg" becomes "abcd "
            // and then "abcd". Trimming alone is not counted as a cut.
            v = v.trimmed();
            ++cut;
        }
    }
    return cut;
}

} // namespace rs
