/*
 * Reads, edits and writes an INI file while leaving untouched lines as they were. fromBytes cuts
 * the bytes into lines that hold decoded text, line ending and raw bytes; lookups and edits work
 * on the text, and toBytes joins the lines again. Nothing is indexed: each lookup scans the lines
 * for the header and then for the key, so an edit leaves no table to update. writeFileAtomically
 * is separate from the document and replaces a file on disk by way of a working file in the same
 * folder.
 */
#include "settings/IniDocument.h"

#include "common/VbConvert.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QStringDecoder>

#include <filesystem>
#include <system_error>

#ifdef Q_OS_UNIX
#include <cerrno>
#include <signal.h>
#include <unistd.h>
#endif

namespace rs {

namespace {

// Windows-1252 for bytes 0x80..0x9F; zero marks the undefined bytes, which map to themselves.
constexpr char16_t kCp1252High[32] = {0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                      0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,
                                      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                      0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

const QString kCrLf = QStringLiteral("\r\n");

bool isBlank(QChar c) { return c == QLatin1Char(' ') || c == QLatin1Char('\t'); }

QString trimBlanks(QStringView text)
{
    qsizetype b = 0;
    qsizetype e = text.size();
    while (b < e && isBlank(text.at(b)))
        ++b;
    while (e > b && isBlank(text.at(e - 1)))
        --e;
    return text.mid(b, e - b).toString();
}

// Names given by a caller lose outer spaces (not tabs), as the platform's writer does.
QString trimArgument(const QString& text) { return TrimSpaces(text); }

// Keeps one entry on one line: a line break inside a name or value would be read back as a further
// line. "a\r\nb" becomes "a", two spaces, "b".
QString singleLine(QString text)
{
    text.replace(QLatin1Char('\r'), QLatin1Char(' '));
    text.replace(QLatin1Char('\n'), QLatin1Char(' '));
    return text;
}

bool sameName(const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) == 0; }

// Section name of a header line, or nullopt when the line is not a header.
std::optional<QString> headerName(const QString& line)
{
    const QString t = trimBlanks(line);
    if (!t.startsWith(QLatin1Char('[')))
        return std::nullopt;
    // In "[Sorts]" the bracket is at 6, so 5 characters are taken from position 1. Without a
    // closing bracket the length is -1, which takes the rest of the line.
    const qsizetype close = t.indexOf(QLatin1Char(']'));
    // Text after ']' is ignored.
    return trimBlanks(QStringView(t).mid(1, close < 0 ? -1 : close - 1));
}

// Key name of an entry line, or nullopt for blank and comment lines.
std::optional<QString> keyName(const QString& line)
{
    const QString t = trimBlanks(line);
    if (t.isEmpty() || t.startsWith(QLatin1Char(';')))
        return std::nullopt;
    // A line without '=' is a key as a whole. Header lines are not ruled out here, so callers pass
    // only lines between a header and sectionEnd.
    const qsizetype eq = t.indexOf(QLatin1Char('='));
    return eq < 0 ? t : trimBlanks(QStringView(t).left(eq));
}

} // namespace

QString decodeAnsi(const QByteArray& bytes)
{
    QString out(bytes.size(), Qt::Uninitialized);
    QChar* dst = out.data();
    for (const char ch : bytes) {
        // char may be signed, and a byte such as 0x85 would then be negative and miss the range
        // test below.
        const auto b = static_cast<unsigned char>(ch);
        char16_t u = b;
        if (b >= 0x80 && b < 0xA0 && kCp1252High[b - 0x80] != 0)
            u = kCp1252High[b - 0x80];
        *dst++ = QChar(u);
    }
    return out;
}

namespace {

const QByteArray kByteOrderMark("\xEF\xBB\xBF");

// A line as UTF-8 when its bytes are valid UTF-8, else as an older version's Windows-1252.
QString decodeLine(const QByteArray& bytes)
{
    // Stateless makes a sequence cut off at the end of the line count as an error instead of being
    // held for a next call.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = utf8.decode(bytes);
    // hasError is valid only once decode has been turned into a QString, as the line above does.
    // The choice is made per line, so one file may mix both encodings.
    return utf8.hasError() ? decodeAnsi(bytes) : text;
}

} // namespace

IniDocument IniDocument::fromBytes(const QByteArray& bytes)
{
    IniDocument doc;
    qsizetype start = 0;
    if (bytes.startsWith(kByteOrderMark)) {
        doc.m_byteOrderMark = true;
        start = kByteOrderMark.size();
    }
    while (start < bytes.size()) {
        const qsizetype nl = bytes.indexOf('\n', start);
        // The last line has no line break; its empty ending records that, so toBytes adds none.
        if (nl < 0) {
            const QByteArray raw = bytes.mid(start);
            doc.m_lines.append(Line{decodeLine(raw), QString(), raw});
            break;
        }
        // nl > start keeps the look back inside the current line; for an empty line at the start
        // of the file it would otherwise read position -1.
        const bool cr = nl > start && bytes.at(nl - 1) == '\r';
        const QByteArray raw = bytes.mid(start, nl - start - (cr ? 1 : 0));
        doc.m_lines.append(Line{decodeLine(raw), cr ? kCrLf : QStringLiteral("\n"), raw});
        start = nl + 1;
    }
    return doc;
}

QByteArray IniDocument::toBytes() const
{
    QByteArray out;
    if (m_byteOrderMark)
        out += kByteOrderMark;
    for (const Line& line : m_lines) {
        // Lines made by setValue have null raw bytes and are encoded as UTF-8. Other lines go out
        // byte for byte, so an old Windows-1252 line survives edits made elsewhere.
        out += line.raw.isNull() ? line.text.toUtf8() : line.raw;
        out += line.eol.toLatin1();
    }
    return out;
}

// Finds the first section of that name, ignoring case. value, setValue and removeKey therefore
// work on that one when the name occurs twice.
qsizetype IniDocument::findSection(const QString& name) const
{
    for (qsizetype i = 0; i < m_lines.size(); ++i) {
        const auto header = headerName(m_lines.at(i).text);
        if (header && sameName(*header, name))
            return i;
    }
    return -1;
}

// Returns the index of the next header, or the line count for the last section, so the range is
// header + 1 up to but not including the result.
qsizetype IniDocument::sectionEnd(qsizetype header) const
{
    qsizetype i = header + 1;
    while (i < m_lines.size() && !headerName(m_lines.at(i).text))
        ++i;
    return i;
}

qsizetype IniDocument::findKey(qsizetype header, const QString& key) const
{
    const qsizetype end = sectionEnd(header);
    for (qsizetype i = header + 1; i < end; ++i) {
        const auto name = keyName(m_lines.at(i).text);
        if (name && sameName(*name, key))
            return i;
    }
    return -1;
}

// nullopt means that the section or key is absent. A key line without '=' is present and gives an
// empty string.
std::optional<QString> IniDocument::value(const QString& section, const QString& key) const
{
    const qsizetype header = findSection(trimArgument(section));
    if (header < 0)
        return std::nullopt;
    const qsizetype at = findKey(header, trimArgument(key));
    if (at < 0)
        return std::nullopt;
    const QString& line = m_lines.at(at).text;
    const qsizetype eq = line.indexOf(QLatin1Char('='));
    if (eq < 0)
        return QString();
    QString v = trimBlanks(QStringView(line).mid(eq + 1));
    // Takes off one matching pair of quotes, after the outer blanks are cut, so blanks inside the
    // quotes are kept. The size test stops a lone quote from matching itself.
    if (v.size() >= 2 && v.front() == v.back() && (v.front() == QLatin1Char('"') || v.front() == QLatin1Char('\'')))
        v = v.mid(1, v.size() - 2);
    return v;
}

// Without this, a section appended to a file with no final line break would run on from its last
// line, as in "b=2[New]".
void IniDocument::ensureLastLineEnds()
{
    if (!m_lines.isEmpty() && m_lines.last().eol.isEmpty())
        m_lines.last().eol = kCrLf;
}

void IniDocument::setValue(const QString& section, const QString& key, const QString& value)
{
    // Names are trimmed before the search, so the name looked up is the one that would be written.
    const QString sec = singleLine(trimArgument(section));
    const QString k = singleLine(trimArgument(key));
    const QString v = singleLine(value);

    const qsizetype header = findSection(sec);
    if (header < 0) {
        ensureLastLineEnds();
        m_lines.append(Line{QLatin1Char('[') + sec + QLatin1Char(']'), kCrLf, {}});
        m_lines.append(Line{k + QLatin1Char('=') + v, kCrLf, {}});
        return;
    }
    const qsizetype at = findKey(header, k);
    // With duplicate keys the first is changed, which is also the one value() reads. The new line
    // carries no raw bytes, so toBytes writes its text.
    if (at >= 0) {
        // The key keeps its spelling in the file; only its value changes.
        m_lines[at] = Line{*keyName(m_lines.at(at).text) + QLatin1Char('=') + v, kCrLf, {}};
        return;
    }
    // After the last entry, so trailing comments and blank lines stay below the section's keys.
    qsizetype insertAt = header + 1;
    // With the header at 4, keys at 5 and 6, a blank line at 7 and the next header at 8, the new
    // key goes in at 7. A section without keys gets it directly below its header.
    const qsizetype end = sectionEnd(header);
    for (qsizetype i = header + 1; i < end; ++i) {
        if (keyName(m_lines.at(i).text))
            insertAt = i + 1;
    }
    // The line above may be the last in the file and lack a line break, and the new key would then
    // join it.
    if (m_lines.at(insertAt - 1).eol.isEmpty())
        m_lines[insertAt - 1].eol = kCrLf;
    m_lines.insert(insertAt, Line{k + QLatin1Char('=') + v, kCrLf, {}});
}

bool IniDocument::removeKey(const QString& section, const QString& key)
{
    const qsizetype header = findSection(trimArgument(section));
    if (header < 0)
        return false;
    const QString k = trimArgument(key);
    bool removed = false;
    // Every copy of the key in the section goes, so a later duplicate cannot surface.
    for (qsizetype at = findKey(header, k); at >= 0; at = findKey(header, k)) {
        m_lines.removeAt(at);
        removed = true;
    }
    return removed;
}

bool IniDocument::removeSection(const QString& section)
{
    const QString sec = trimArgument(section);
    bool removed = false;
    // Unlike removeKey, which stays within the first section of the name, this removes every
    // section so named, each with its comments and blank lines.
    for (qsizetype header = findSection(sec); header >= 0; header = findSection(sec)) {
        m_lines.remove(header, sectionEnd(header) - header);
        removed = true;
    }
    return removed;
}

namespace {

// Working files of this name pattern belong to the settings writer of the process whose id they
// carry.
QString workingFileName(const QString& fileName, qint64 pid)
{
    // "a.ini" written by process 812 gives "a.ini.812.tmp". removeLeftovers matches this form, so
    // the two must change together.
    return fileName + QLatin1Char('.') + QString::number(pid) + QStringLiteral(".tmp");
}

bool processIsGone(qint64 pid)
{
#ifdef Q_OS_UNIX
    // Signal 0 delivers nothing and only tests for the process. A process of another user fails
    // with EPERM, not ESRCH, and so counts as running.
    return ::kill(pid_t(pid), 0) != 0 && errno == ESRCH;
#else
    Q_UNUSED(pid);
    return false;
#endif
}

// Removes the working files of writers that were killed before they could rename them.
void removeLeftovers(const QFileInfo& target)
{
    // The file name is escaped because its dot would otherwise match any character. The wildcard
    // below is wider: it also lists "a.ini.old.tmp", which this pattern rejects for want of
    // digits.
    const QRegularExpression pattern(QLatin1Char('^') + QRegularExpression::escape(target.fileName())
                                     + QStringLiteral("\\.(\\d+)\\.tmp$"));
    const QDir folder = target.absoluteDir();
    const QStringList names =
        folder.entryList({target.fileName() + QStringLiteral(".*.tmp")}, QDir::Files | QDir::Hidden | QDir::System);
    for (const QString& name : names) {
        const auto m = pattern.match(name);
        if (!m.hasMatch())
            continue;
        const qint64 pid = m.captured(1).toLongLong();
        // This process's own working file is left alone here; a later write opens the same name
        // and truncates it.
        if (pid != QCoreApplication::applicationPid() && processIsGone(pid))
            QFile::remove(folder.filePath(name));
    }
}

} // namespace

// Returns false on failure with the target's old content still in place, since the target changes
// only in the rename at the end. An exception from beforeCommit passes through to the caller.
bool writeFileAtomically(const QString& path, const QByteArray& bytes, const std::function<void()>& beforeCommit)
{
    QFileInfo target(path);
    // A rename onto the link would replace the link itself with a plain file, so the file it
    // points to becomes the target.
    if (target.isSymLink())
        target = QFileInfo(target.symLinkTarget());
    // On Unix a rename needs write access to the folder, not to the file, so a read-only target
    // has to be refused here. A target that does not exist yet is accepted.
    if (target.isDir() || (target.exists() && (!target.isFile() || !target.isWritable())))
        return false;
    removeLeftovers(target);

    // Placed in the target's folder so that both names are on one file system, which the rename
    // needs.
    const QString working =
        target.absoluteDir().filePath(workingFileName(target.fileName(), QCoreApplication::applicationPid()));
    bool committed = false;
    // Any way out but the rename (a failure, an exception) takes the working file away again.
    const auto cleanUp = qScopeGuard([&] {
        if (!committed)
            QFile::remove(working);
    });
    {
        // The inner block closes the file before beforeCommit and the rename. On an early return
        // it is also closed before cleanUp removes it.
        QFile out(working);
        if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return false;
        // The rename puts a new file in place of the old one, so the old permissions must be
        // copied to it.
        if (target.exists())
            out.setPermissions(target.permissions());
        // flush hands Qt's buffer to the system, and fsync then has the system write it to the
        // device. Both come before the rename, so a crash should not leave the target's name on
        // incomplete data.
        if (out.write(bytes) != bytes.size() || !out.flush())
            return false;
#ifdef Q_OS_UNIX
        if (::fsync(out.handle()) != 0)
            return false;
#endif
    }
    if (beforeCommit)
        beforeCommit();
    // With an error_code, rename reports failure through ec instead of throwing.
    std::error_code ec;
    std::filesystem::rename(std::filesystem::path(QFile::encodeName(working).constData()),
                            std::filesystem::path(QFile::encodeName(target.absoluteFilePath()).constData()), ec);
    if (ec)
        return false;
    committed = true;
    return true;
}

} // namespace rs
