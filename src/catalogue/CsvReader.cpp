/*
 * Turns a delimited text file into records through a sliding window of decoded text. The
 * constructor checks the file, settles encoding and separator from its first 64 KB unless the
 * options give them, and steps over a byte-order mark in UTF-8 text. next() then walks the window
 * character by character and calls fill() when it runs out; fill() drops the characters already
 * parsed and appends the next decoded chunk. Both share m_text and m_pos, so a position must not
 * be kept across a fill().
 */
#include "catalogue/CsvReader.h"

#include "catalogue/ImportRecord.h"
#include "common/Platform.h"
#include "settings/IniDocument.h"

#include <QFileInfo>

namespace rs {

namespace {

constexpr qint64 kChunk = 256 * 1024;
constexpr qint64 kHead = 64 * 1024;

// An incomplete tail is found by stepping back at most three bytes to the lead byte of the last
// character. With E2 82 at the end, the lead byte is at back = 2 and needs 3 bytes, so end moves
// back by 2; with E2 82 AC it is at back = 3 and nothing is cut.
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

// Plain ASCII and an empty head pass as valid UTF-8, so Windows-1252 is left for bytes that have
// no mark and do not decode as UTF-8.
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
    for (QChar c : {QChar(u'\t'), QChar(u';')}) {
        const int n = countOutsideQuotes(line, c);
        // Strictly greater, so a tie keeps the earlier choice: comma, then tab, then semicolon.
        // The heading Title;Year;Notes gives 0, 0 and 2, so the semicolon wins.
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
    if (head.contains('\0'))
        throw ImportError(QStringLiteral("'") + fileNamePart(path) + QStringLiteral("' is not a text file."));
    m_encoding = options.encoding.value_or(detectEncoding(head));
    if (m_encoding == TextEncoding::Utf8 && head.startsWith("\xEF\xBB\xBF")) {
        m_file.read(3);
        m_consumed = 3;
    }
    if (options.separator) {
        m_separator = *options.separator;
    } else {
        // Peeking again after the mark was skipped keeps it out of the heading. The decoder here
        // is a temporary one, so m_utf8 is still untouched when fill() starts.
        const QString text = m_encoding == TextEncoding::Utf8
                                 ? QStringDecoder(QStringDecoder::Utf8).decode(m_file.peek(kHead))
                                 : decodeAnsi(m_file.peek(kHead));
        m_separator = detectSeparator(text);
    }
}

bool CsvReader::fill()
{
    if (m_eof)
        return false;
    const QByteArray bytes = m_file.read(kChunk);
    if (bytes.isEmpty()) {
        m_eof = true;
        return false;
    }
    if (bytes.contains('\0'))
        throw ImportError(QStringLiteral("'") + fileNamePart(m_file.fileName())
                          + QStringLiteral("' is not a text file."));
    // Counts bytes taken from the file, so bytesRead() can run ahead of the records returned by
    // about a chunk.
    m_consumed += bytes.size();
    m_text.remove(0, m_pos);
    m_pos = 0;
    // m_utf8 holds on to the bytes of a character split between two chunks and completes it on the
    // next call.
    m_text += m_encoding == TextEncoding::Utf8 ? m_utf8.decode(bytes) : decodeAnsi(bytes);
    return true;
}

bool CsvReader::next(QStringList& record)
{
    record.clear();
    QString field;
    bool quoted = false;
    bool fieldStarted = false; // the record has content (so a blank line is not a record)
    for (;;) {
        if (m_pos >= m_text.size() && !fill()) {
            if (quoted)
                throw ImportError(QStringLiteral("The file ends inside a quoted field."));
            if (!fieldStarted && record.isEmpty())
                return false;
            record << field;
            return true;
        }
        const QChar c = m_text.at(m_pos++);
        if (quoted) {
            if (c == u'"') {
                // The next character decides whether this quote is doubled or closes the field,
                // and it may lie in the next chunk. Thus "a""b" gives a"b.
                if (m_pos >= m_text.size())
                    fill();
                if (m_pos < m_text.size() && m_text.at(m_pos) == u'"') {
                    field += u'"';
                    ++m_pos;
                } else {
                    quoted = false;
                }
            } else {
                field += c;
            }
        } else if (c == u'"' && field.isEmpty()) {
            // A quote opens quoting while the field is still empty; further on, as in 5"x, it is
            // kept as text.
            quoted = true;
            fieldStarted = true;
        } else if (c == m_separator) {
            record << field;
            field.clear();
            fieldStarted = true;
        } else if (c == u'\r' || c == u'\n') {
            if (c == u'\r') {
                if (m_pos >= m_text.size())
                    fill();
                if (m_pos < m_text.size() && m_text.at(m_pos) == u'\n')
                    ++m_pos;
            }
            // A line holding just "" has set fieldStarted, so it still yields a record with one
            // empty field.
            if (!fieldStarted && field.isEmpty() && record.isEmpty())
                continue; // a blank line
            record << field;
            return true;
        } else {
            field += c;
            fieldStarted = true;
        }
        if (field.size() > kImportMaxFieldChars)
            throw ImportError(QStringLiteral("A value in the file is longer than %1 characters; "
                                             "it is not a collection file that can be imported.")
                                  .arg(kImportMaxFieldChars));
    }
}

} // namespace rs
