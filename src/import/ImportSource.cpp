/*
 * Turns the records of a file into titles, either as QString records or as UTF-8 rows that are
 * trimmed, cut and ready to be written. For CSV, a row is first built straight from the file's
 * bytes; if a value needs QString's handling, the same record is decoded again the slower way.
 * Both ways have to trim, join and cut alike, so a change to one belongs in the other too. The
 * rest guesses which field a column heading means and picks the reader that fits the kind of file.
 */
#include "import/ImportSource.h"

#include "import/ImportRequest.h"
#include "settings/IniDocument.h"

#include <cstring>

namespace rs {

namespace {

// UTF-8 the fast path takes as it is: well formed, and no character QString would turn into
// something else (surrogates, non-characters). Anything else goes the way of QString.
bool plainUtf8(QByteArrayView text)
{
    const auto* p = reinterpret_cast<const unsigned char*>(text.data());
    const auto* const end = p + text.size();
    while (p < end) {
        const unsigned char b = *p;
        if (b < 0x80) {
            ++p;
            continue;
        }
        int len = 0;
        char32_t cp = 0;
        // 0x80 to 0xBF cannot start a character, and 0xC0 and 0xC1 could only start overlong
        // forms, so all of them fall through to the refusal below.
        if (b >= 0xC2 && b <= 0xDF) {
            len = 2;
            cp = b & 0x1F;
        } else if (b >= 0xE0 && b <= 0xEF) {
            len = 3;
            cp = b & 0x0F;
        } else if (b >= 0xF0 && b <= 0xF4) {
            len = 4;
            cp = b & 0x07;
        } else {
            return false;
        }
        // The field ends in the middle of a character; testing this first keeps the loop below
        // inside the field.
        if (end - p < len)
            return false;
        for (int i = 1; i < len; ++i) {
            if ((p[i] & 0xC0) != 0x80)
                return false;
            cp = (cp << 6) | (p[i] & 0x3F);
        }
        // The smallest value that needs this many bytes: E0 80 80 decodes to 0, which is below
        // 0x800, and is refused as overlong.
        const char32_t least = len == 2 ? 0x80 : len == 3 ? 0x800 : 0x10000;
        if (cp < least || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF) || (cp >= 0xFDD0 && cp <= 0xFDEF)
            || (cp & 0xFFFE) == 0xFFFE)
            return false;
        p += len;
    }
    return true;
}

// Length of the UTF-8 character that starts with b (the text is plain UTF-8).
int charLength(unsigned char b) { return b < 0x80 ? 1 : b < 0xE0 ? 2 : b < 0xF0 ? 3 : 4; }

char32_t codePoint(const unsigned char* p, int len)
{
    if (len == 1)
        return *p;
    // The mask keeps the payload bits of the lead byte: 0x1F for two bytes, 0x0F for three, 0x07
    // for four. C3 A9 gives 3, then 3 * 64 + 0x29 = 0xE9.
    char32_t cp = *p & (0xFF >> (len + 1));
    for (int i = 1; i < len; ++i)
        cp = (cp << 6) | (p[i] & 0x3F);
    return cp;
}

// What QString::trimmed() takes for a blank; characters beyond 16 bits never are.
bool blank(char32_t cp) { return cp < 0x10000 && QChar::isSpace(cp); }

// Plain UTF-8 with the blanks at both ends dropped, as QString::trimmed() does.
QByteArrayView trimmedUtf8(QByteArrayView text)
{
    // The result is a view into the caller's bytes, so it lasts only as long as they stay
    // unchanged.
    const auto* begin = reinterpret_cast<const unsigned char*>(text.data());
    const auto* end = begin + text.size();
    while (begin < end) {
        const int len = charLength(*begin);
        if (!blank(codePoint(begin, len)))
            break;
        begin += len;
    }
    while (end > begin) {
        const unsigned char* last = end - 1;
        // Steps back over continuation bytes to the lead byte of the last character. It needs no
        // lower bound because plain UTF-8 has a lead byte at or after begin.
        while ((*last & 0xC0) == 0x80)
            --last;
        if (!blank(codePoint(last, int(end - last))))
            break;
        end = last;
    }
    return QByteArrayView(reinterpret_cast<const char*>(begin), end - begin);
}

enum class Cut { None, Done, Unsure };

// Cuts trimmed plain UTF-8 to limit UTF-16 units and trims the cut end, as cutToFieldLimits() does;
// Unsure where the cut would split a character that takes two units.
Cut cutUtf8(std::string& value, int limit)
{
    if (qsizetype(value.size()) <= limit)
        return Cut::None; // never more units than bytes
    const auto* p = reinterpret_cast<const unsigned char*>(value.data());
    const size_t size = value.size();
    size_t at = 0;
    int units = 0;
    while (at < size) {
        const int len = charLength(p[at]);
        // A four-byte character lies beyond 16 bits and takes a surrogate pair in a QString, hence
        // two units of the limit.
        const int need = len == 4 ? 2 : 1;
        if (units + need > limit) {
            // One unit is left but the character needs two: with limit 5, four letters and an
            // emoji stop here at 4 units, where QString would keep half of the pair.
            if (units < limit)
                return Cut::Unsure;
            break;
        }
        units += need;
        at += size_t(len);
    }
    // More bytes than the limit, yet not more units: five two-byte letters are 10 bytes but fit a
    // limit of 5.
    if (at >= size)
        return Cut::None;
    // Only the end can shrink, as the value comes in trimmed and so starts with a non-blank; that
    // is why resizing is enough.
    const QByteArrayView kept = trimmedUtf8(QByteArrayView(value.data(), qsizetype(at)));
    value.resize(size_t(kept.size()));
    return Cut::Done;
}

// Windows-1252 as UTF-8, one byte after the other, the same way decodeAnsi() reads it.
const std::array<std::string, 256>& cp1252Utf8()
{
    // Built once, on the first call, and shared from then on.
    static const std::array<std::string, 256> table = [] {
        std::array<std::string, 256> t;
        for (int b = 0; b < 256; ++b) {
            const QByteArray utf8 = decodeAnsi(QByteArray(1, char(b))).toUtf8();
            t[size_t(b)].assign(utf8.constData(), size_t(utf8.size()));
        }
        return t;
    }();
    return table;
}

} // namespace

bool ImportSource::nextRow(ImportRow& row)
{
    ImportRecord record;
    if (!next(record))
        return false;
    row.cut = cutToFieldLimits(record);
    for (int f = 0; f < kImportFieldCount; ++f) {
        const QByteArray utf8 = record[size_t(f)].toUtf8();
        row.values[size_t(f)].assign(utf8.constData(), size_t(utf8.size()));
    }
    return true;
}

const std::array<QString, kImportFieldCount>& importFieldNames()
{
    // The same names stand in lower case among the words of guessImportField(); a name changed
    // here needs its word there, or a column with that heading is no longer recognised.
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

bool CsvImportSource::readRecord()
{
    // The heading record is read only when the first title is asked for, then overwritten by the
    // next read. A file with nothing but headings therefore ends at once.
    if (m_skipHeadings) {
        m_skipHeadings = false;
        if (!m_reader.next(m_fields))
            return false;
    }
    return m_reader.next(m_fields);
}

void CsvImportSource::decodeRecord(ImportRecord& record) const
{
    // Must come first: the joining below takes a non-empty target to mean that an earlier column
    // of this record filled it.
    record.fill(QString());
    // A record shorter than the mapping leaves its missing fields empty; columns beyond the
    // mapping are ignored.
    const qsizetype columns = std::min(m_fields.size(), m_mapping.size());
    for (qsizetype c = 0; c < columns; ++c) {
        const ImportField f = m_mapping.at(c);
        // Skip is -1 and must never reach the array index below.
        if (f == ImportField::Skip)
            continue;
        QString& target = record[static_cast<int>(f)];
        const QString value = m_reader.decode(m_fields.field(c)).trimmed();
        // Two columns mapped to one field are joined, as several cast columns would be.
        if (!value.isEmpty())
            target = target.isEmpty() ? value : target + QStringLiteral(", ") + value;
    }
}

bool CsvImportSource::next(ImportRecord& record)
{
    if (!readRecord())
        return false;
    decodeRecord(record);
    return true;
}

bool CsvImportSource::nextRow(ImportRow& row)
{
    if (!readRecord())
        return false;
    // A refusal may leave the row half filled, so the fallback assigns every value and the cut
    // count anew. It reads nothing from the file, as m_fields still holds the record.
    if (!rowFromBytes(row)) {
        ImportRecord record;
        decodeRecord(record);
        row.cut = cutToFieldLimits(record);
        for (int f = 0; f < kImportFieldCount; ++f) {
            const QByteArray utf8 = record[size_t(f)].toUtf8();
            row.values[size_t(f)].assign(utf8.constData(), size_t(utf8.size()));
        }
    }
    return true;
}

// The record straight from its bytes to UTF-8, without QString; false for a value whose bytes need
// QString's own handling (see plainUtf8 and cutUtf8).
bool CsvImportSource::rowFromBytes(ImportRow& row)
{
    // Callers reuse their rows, and values are appended below, so leftovers of an earlier title
    // would run into this one.
    for (std::string& v : row.values)
        v.clear();
    row.cut = 0;
    const bool ansi = m_reader.encoding() == TextEncoding::Windows1252;
    const qsizetype columns = std::min(m_fields.size(), m_mapping.size());
    for (qsizetype c = 0; c < columns; ++c) {
        const ImportField f = m_mapping.at(c);
        if (f == ImportField::Skip)
            continue;
        QByteArrayView bytes = m_fields.field(c);
        if (ansi) {
            const auto& table = cp1252Utf8();
            m_utf8.clear();
            for (const char b : bytes)
                m_utf8 += table[static_cast<unsigned char>(b)];
            // From here bytes points into m_utf8, which the next column overwrites; the value is
            // copied to its target before that.
            bytes = QByteArrayView(m_utf8.data(), qsizetype(m_utf8.size()));
        } else if (!plainUtf8(bytes)) {
            return false;
        }
        const QByteArrayView value = trimmedUtf8(bytes);
        if (value.isEmpty())
            continue;
        std::string& target = row.values[size_t(f)];
        if (!target.empty())
            target += ", ";
        target.append(value.data(), size_t(value.size()));
    }
    // Cutting waits until all columns are joined, because the limit holds for the joined value:
    // "12" and "345" in Volume become "12, 345", are cut to "12, 3" and count as one cut.
    for (int f = 0; f < kImportFieldCount; ++f) {
        switch (cutUtf8(row.values[size_t(f)], kImportFieldLimits[size_t(f)])) {
        case Cut::None: break;
        case Cut::Done: ++row.cut; break;
        case Cut::Unsure: return false;
        }
    }
    return true;
}

ImportField guessImportField(const QString& heading)
{
    // The whole heading must equal a word, apart from case and outer blanks: " Genre " gives
    // Category, while "Movie Title" gives Skip. The words in the rules must therefore be in lower
    // case.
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
    // Holds one entry per heading, Skip included, since the position is the column number.
    // "Title", "Name", "Genre" give Title, Skip, Category: the first column to claim a field keeps
    // it.
    QVector<ImportField> mapping;
    std::array<bool, kImportFieldCount> taken{};
    for (const QString& heading : headings) {
        ImportField f = guessImportField(heading);
        if (f != ImportField::Skip && taken[static_cast<int>(f)])
            f = ImportField::Skip;
        if (f != ImportField::Skip)
            taken[static_cast<int>(f)] = true;
        mapping << f;
    }
    return mapping;
}

std::unique_ptr<ImportSource> ImportRequest::openSource() const
{
    // Each call opens its own reader, so one request can serve several passes over the file.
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
        // Trimming before measuring keeps outer blanks from counting as a cut. The limits are in
        // UTF-16 units, which cutUtf8() has to match.
        v = v.trimmed();
        if (v.size() > kImportFieldLimits[f]) {
            v.truncate(kImportFieldLimits[f]);
            // The cut may end on a blank: "1234 567" in Volume is truncated to "1234 " and stored
            // as "1234".
            v = v.trimmed();
            ++cut;
        }
    }
    return cut;
}

} // namespace rs
