/*
 * Splits a text file into records and fields on raw bytes and decodes a field only when a string
 * is needed. The constructor settles the encoding first and then the separator, peeking at the
 * head so that reading still starts with the first record. next(CsvRecord&) does the scanning,
 * collecting the bytes of a record in m_text and the end of each field in m_ends;
 * next(QStringList&) runs it on m_scratch and decodes the result. fill() overwrites the whole
 * buffer, so whatever is needed from a chunk has to be copied out before the next one is loaded.
 */
#include "import/CsvReader.h"

#include "common/Platform.h"
#include "import/ImportRecord.h"
#include "settings/IniDocument.h"

#include <QFileInfo>
#include <QStringDecoder>

#include <cstring>
#include <stdexcept>

namespace rs {

namespace {

constexpr qint64 kChunk = 256 * 1024;
constexpr qint64 kHead = 64 * 1024;

// If the bytes end in E2 82, the start of a three-byte character, the loop finds E2 at back 2,
// sees that 3 bytes are needed, and leaves both out of the test. A complete last character stays
// in.
bool validUtf8(const QByteArray& bytes)
{
    // A chunk may end inside a character: ignore an incomplete sequence at the very end.
    qsizetype end = bytes.size();
    for (int back = 1; back <= 3 && back <= end; ++back) {
        const auto c = static_cast<unsigned char>(bytes.at(end - back));
        if ((c & 0xC0) == 0xC0) {
            const int need = (c & 0xE0) == 0xC0 ? 2 : (c & 0xF0) == 0xE0 ? 3 : 4;
            if (need > back)
                end -= back;
            break;
        }
        if ((c & 0x80) == 0)
            break;
    }
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = decoder.decode(QByteArrayView(bytes.constData(), end));
    return !decoder.hasError();
}

// Counts c outside quoted fields on the first line.
int countOutsideQuotes(const QString& line, QChar c)
{
    int count = 0;
    // A doubled quote toggles this twice and so leaves it as it was.
    bool quoted = false;
    for (QChar ch : line) {
        if (ch == u'"')
            quoted = !quoted;
        else if (!quoted && ch == c)
            ++count;
    }
    return count;
}

} // namespace

// Plain ASCII counts as UTF-8. An accented letter in Windows-1252 is a single high byte, which
// before an ordinary letter is not valid UTF-8.
TextEncoding CsvReader::detectEncoding(const QByteArray& head)
{
    if (head.startsWith("\xEF\xBB\xBF") || validUtf8(head))
        return TextEncoding::Utf8;
    return TextEncoding::Windows1252;
}

QChar CsvReader::detectSeparator(const QString& head)
{
    // The separator that splits the heading line most; a comma when none does.
    qsizetype end = 0;
    bool quoted = false;
    while (end < head.size()) {
        const QChar c = head.at(end);
        if (c == u'"')
            quoted = !quoted;
        else if (!quoted && (c == u'\n' || c == u'\r'))
            break;
        ++end;
    }
    const QString line = head.left(end);
    QChar best = u',';
    int bestCount = countOutsideQuotes(line, best);
    // Only a higher count replaces the best, so a tie keeps the comma, then the tab. "Title;Stars,
    // main;Notes" has one comma, no tab and two semicolons, so the semicolon wins.
    for (QChar c : {QChar(u'\t'), QChar(u';')}) {
        const int n = countOutsideQuotes(line, c);
        if (n > bestCount) {
            best = c;
            bestCount = n;
        }
    }
    return best;
}

CsvReader::CsvReader(const QString& path, const CsvOptions& options) : m_file(path)
{
    const QFileInfo info(path);
    if (!info.isFile())
        throw ImportError(QStringLiteral("'") + fileNamePart(path) + QStringLiteral("' is not a file."));
    if (!m_file.open(QIODevice::ReadOnly))
        throw ImportError(QStringLiteral("Unable to read '") + fileNamePart(path) + QStringLiteral("'."));
    m_size = m_file.size();
    if (m_size > kImportMaxFileBytes)
        throw ImportError(QStringLiteral("'") + fileNamePart(path)
                          + QStringLiteral("' is too large to be a collection file (over 1 GB)."));
    const QByteArray head = m_file.peek(kHead);
    // Besides binary files this turns away UTF-16, where ASCII characters carry a zero byte.
    if (head.contains('\0'))
        throw ImportError(QStringLiteral("'") + fileNamePart(path) + QStringLiteral("' is not a text file."));
    m_encoding = options.encoding.value_or(detectEncoding(head));
    // The mark is taken off before the first fill() but counted in m_consumed, as it is part of
    // the file's size.
    if (m_encoding == TextEncoding::Utf8 && head.startsWith("\xEF\xBB\xBF")) {
        m_file.read(3);
        m_consumed = 3;
    }
    if (options.separator) {
        m_separator = *options.separator;
    } else {
        const QString text = m_encoding == TextEncoding::Utf8
                                 ? QStringDecoder(QStringDecoder::Utf8).decode(m_file.peek(kHead))
                                 : decodeAnsi(m_file.peek(kHead));
        m_separator = detectSeparator(text);
    }
    // Records are split on bytes, which holds in both encodings for a separator from ASCII.
    if (m_separator.unicode() >= 0x80 || m_separator == u'"' || m_separator == u'\r' || m_separator == u'\n')
        throw std::invalid_argument("CSV separator must be an ASCII character other than a quote or line end");
}

bool CsvReader::fill()
{
    if (m_eof)
        return false;
    m_buffer.resize(kChunk);
    const qint64 n = m_file.read(m_buffer.data(), kChunk);
    if (n <= 0) {
        m_eof = true;
        m_pos = m_end = 0;
        return false;
    }
    // The constructor has seen only the head, so each chunk is tested again.
    if (std::memchr(m_buffer.constData(), 0, size_t(n)))
        throw ImportError(QStringLiteral("'") + fileNamePart(m_file.fileName())
                          + QStringLiteral("' is not a text file."));
    m_consumed += n;
    m_pos = 0;
    m_end = n;
    // A byte-order mark at the start of the text (after the one the file may begin with) is no text.
    if (!m_started && m_encoding == TextEncoding::Utf8 && n >= 3
        && QByteArrayView(m_buffer.constData(), 3) == QByteArrayView("\xEF\xBB\xBF"))
        m_pos = 3;
    m_started = true;
    return true;
}

// Only looks at the byte: the caller moves m_pos on if it accepts it. It may load a new chunk,
// after which earlier positions in the buffer mean nothing.
bool CsvReader::nextByte(char& c)
{
    if (m_pos >= m_end && !fill())
        return false;
    c = m_buffer.at(m_pos);
    return true;
}

QString CsvReader::decode(QByteArrayView field) const
{
    if (m_encoding == TextEncoding::Utf8)
        return QString::fromUtf8(field);
    return decodeAnsi(field.toByteArray());
}

void CsvReader::checkLength(const CsvRecord& record, qsizetype fieldStart) const
{
    // A character takes at least one byte, so only a long run of bytes needs decoding to count.
    const qsizetype bytes = qsizetype(record.m_text.size()) - fieldStart;
    if (bytes <= kImportMaxFieldChars)
        return;
    // In Windows-1252 a byte is a character, so there the byte count alone decides.
    if (m_encoding == TextEncoding::Utf8
        && QString::fromUtf8(QByteArrayView(record.m_text.data() + fieldStart, bytes)).size() <= kImportMaxFieldChars)
        return;
    throw ImportError(QStringLiteral("A value in the file is longer than %1 characters; "
                                     "it is not a collection file that can be imported.")
                          .arg(kImportMaxFieldChars));
}

bool CsvReader::next(QStringList& record)
{
    record.clear();
    if (!next(m_scratch))
        return false;
    for (qsizetype i = 0; i < m_scratch.size(); ++i)
        record << decode(m_scratch.field(i));
    return true;
}

// For a line with a and the quoted field "b,c", m_text becomes ab,c and m_ends holds 1 and 4: the
// quotes and the separator are not stored.
bool CsvReader::next(CsvRecord& record)
{
    record.m_text.clear();
    record.m_ends.clear();
    // The constructor admits only ASCII, so the cast loses nothing. In UTF-8 the bytes of longer
    // characters are all 0x80 or above and cannot be mistaken for a separator, quote or line end.
    const char sep = char(m_separator.unicode());
    qsizetype fieldStart = 0;
    bool quoted = false;
    bool started = false; // the record has content (so a blank line is not a record)
    const auto endField = [&] {
        checkLength(record, fieldStart);
        record.m_ends.push_back(qsizetype(record.m_text.size()));
        fieldStart = qsizetype(record.m_text.size());
    };
    for (;;) {
        // Checking before each refill stops a field that never ends from growing with the file.
        if (m_pos >= m_end) {
            checkLength(record, fieldStart);
            if (!fill()) {
                if (quoted)
                    throw ImportError(QStringLiteral("The file ends inside a quoted field."));
                // Nothing has come since the last line end, so there is no further record.
                // Otherwise the last line simply lacks its line end and still counts.
                if (!started && record.m_ends.isEmpty())
                    return false;
                endField();
                return true;
            }
        }
        const char* const data = m_buffer.constData();
        if (quoted) {
            // Up to the next quote: it ends the field's quoted part unless another follows.
            const void* q = std::memchr(data + m_pos, '"', size_t(m_end - m_pos));
            const qsizetype stop = q ? static_cast<const char*>(q) - data : m_end;
            record.m_text.append(data + m_pos, size_t(stop - m_pos));
            m_pos = stop;
            if (!q)
                continue;
            // Past the quote, the next byte decides: a second quote stands for one quote
            // character, anything else ends the quoted part. nextByte() may refill here, so a pair
            // split between two chunks is still recognised.
            ++m_pos;
            if (m_pos >= m_end)
                checkLength(record, fieldStart);
            char c = 0;
            if (nextByte(c) && c == '"') {
                record.m_text.push_back('"');
                ++m_pos;
            } else {
                quoted = false;
            }
            continue;
        }
        const char first = data[m_pos];
        // A quote opens a quoted part only while the field is empty, so 5" disc keeps its quote.
        // Setting started makes a line with just an empty quoted field a record.
        if (first == '"' && qsizetype(record.m_text.size()) == fieldStart) {
            quoted = true;
            started = true;
            ++m_pos;
            continue;
        }
        // Up to the next separator or line end; quotes inside a field are its own characters.
        qsizetype stop = m_pos;
        while (stop < m_end && data[stop] != sep && data[stop] != '\n' && data[stop] != '\r')
            ++stop;
        if (stop > m_pos) {
            record.m_text.append(data + m_pos, size_t(stop - m_pos));
            started = true;
            m_pos = stop;
        }
        // The chunk ended inside the field; the next pass refills and goes on appending to it.
        if (stop >= m_end)
            continue;
        const char c = data[m_pos++];
        if (c == sep) {
            endField();
            // After a separator another field follows even if it is empty: a line with a single
            // comma gives two empty fields.
            started = true;
            continue;
        }
        // A lone CR ends a record as well. The LF of a CR LF pair is taken along, even when it is
        // the first byte of the next chunk.
        if (c == '\r') {
            if (m_pos >= m_end)
                checkLength(record, fieldStart);
            char lf = 0;
            if (nextByte(lf) && lf == '\n')
                ++m_pos;
        }
        if (!started && record.m_ends.isEmpty())
            continue; // a blank line
        endField();
        return true;
    }
}

} // namespace rs
