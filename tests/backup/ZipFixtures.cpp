/*
 * Builds archives with libzip and then lets tests damage them byte by byte, run command-line tools
 * on them and compare what ends up on the disk. An archive is first written whole, and patches are
 * then made by reading the file into memory, changing bytes and writing it back. Nothing is kept
 * between calls, and failures come back as return values, so the caller has to check them.
 */
#include "ZipFixtures.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

#include <sys/stat.h>
#include <zip.h>

namespace rs::test {

// An existing file at path is replaced. libzip gathers the members in memory and writes the
// archive in zip_close, so an early failure discards the handle and leaves path untouched.
bool writeZip(const QString& path, const QList<FixtureMember>& members)
{
    int err = 0;
    zip_t* za = zip_open(QFile::encodeName(path).constData(), ZIP_CREATE | ZIP_TRUNCATE, &err);
    if (!za)
        return false;
    for (const FixtureMember& m : members) {
        if (m.directory) {
            if (zip_dir_add(za, m.name.constData(), ZIP_FL_ENC_UTF_8) < 0) {
                zip_discard(za);
                return false;
            }
            continue;
        }
        // libzip frees the copy with the source.
        void* copy = ::malloc(size_t(std::max<qsizetype>(1, m.data.size())));
        ::memcpy(copy, m.data.constData(), size_t(m.data.size()));
        // The last argument hands the copy to the source, which frees it. A copy is needed because
        // the data is not read until zip_close.
        zip_source_t* src = zip_source_buffer(za, copy, zip_uint64_t(m.data.size()), 1);
        const zip_int64_t idx =
            src ? zip_file_add(za, m.name.constData(), src, ZIP_FL_ENC_UTF_8 | ZIP_FL_OVERWRITE) : -1;
        if (idx < 0) {
            // libzip takes over a source only when the add succeeds; after a failed add it is
            // still ours to free.
            zip_source_free(src);
            zip_discard(za);
            return false;
        }
        zip_set_file_compression(za, zip_uint64_t(idx), m.stored ? ZIP_CM_STORE : ZIP_CM_DEFLATE, 6);
        if (m.symlink)
            zip_file_set_external_attributes(za, zip_uint64_t(idx), 0, ZIP_OPSYS_UNIX, (S_IFLNK | 0777u) << 16);
    }
    return zip_close(za) == 0;
}

// The search goes on after the bytes just inserted, so a replacement that itself contains from is
// not matched again.
int patchFile(const QString& path, const QByteArray& from, const QByteArray& to)
{
    QByteArray bytes = readAll(path);
    int count = 0;
    for (qsizetype at = bytes.indexOf(from); at >= 0; at = bytes.indexOf(from, at + to.size())) {
        bytes.replace(at, to.size(), to);
        ++count;
    }
    writeAll(path, bytes);
    return count;
}

// The lowest byte goes first: 0x12345678 is stored as 78 56 34 12. The four bytes must already
// exist in the array.
void putU32(QByteArray& bytes, qsizetype offset, quint32 value)
{
    for (int i = 0; i < 4; ++i)
        bytes[offset + i] = char((value >> (8 * i)) & 0xFF);
}

// Starts at the highest byte and shifts down to the lowest. The cast to quint8 matters where char
// is signed: a byte of 0x80 or more would otherwise turn negative and set all the bits above it.
quint32 getU32(const QByteArray& bytes, qsizetype offset)
{
    quint32 v = 0;
    for (int i = 3; i >= 0; --i)
        v = (v << 8) | quint8(bytes[offset + i]);
    return v;
}

// Gives -1 also when the tool crashes, so a real exit code is not confused with a crash. The tool
// has ten seconds to start but no limit on its run; output stays untouched if it did not start.
int runTool(const QString& program, const QStringList& args, QString* output, const QString& workDir)
{
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    if (!workDir.isEmpty())
        p.setWorkingDirectory(workDir);
    p.start(program, args);
    if (!p.waitForStarted(10000))
        return -1;
    p.waitForFinished(-1);
    if (output)
        *output = QString::fromUtf8(p.readAll());
    return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
}

// Hidden files are included and folders themselves are not. Linked folders are not entered, so
// files behind a link do not appear as if they lay below the folder. Sorting makes up for the
// iterator's unspecified order.
QStringList filesBelow(const QString& folder)
{
    QStringList out;
    const QDir base(folder);
    QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext())
        out << base.relativeFilePath(it.next());
    out.sort();
    return out;
}

// A file that cannot be opened gives the same empty array as an empty file.
QByteArray readAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

bool writeAll(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size();
}

// The same arguments give the same bytes on each call, so tests compare restored files with a
// fresh call instead of keeping the text. The numbers come from unsigned arithmetic that wraps at
// 32 bits.
QByteArray sampleText(int lines, int seed)
{
    QByteArray out;
    quint32 x = quint32(seed) * 2654435761u + 1;
    for (int i = 0; i < lines; ++i) {
        x = x * 1103515245u + 12345u;
        out += "Title " + QByteArray::number(i) + ";Star " + QByteArray::number(x % 997) + ";Vol "
               + QByteArray::number((x >> 8) % 5000) + ";Notes " + QByteArray::number(x, 16) + "\n";
    }
    return out;
}

} // namespace rs::test
