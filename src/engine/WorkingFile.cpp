/*
 * Claims a fixed name beside a catalogue, hands it out empty for a new copy to be built in, and
 * then renames that copy over the catalogue. On Unix the claim is a lock on m_fd, held from
 * constructor to destructor, and sameFile() confirms that the path still names the locked file
 * before it is emptied or removed. A successful commitOver() sets m_done, which stops the
 * destructor from deleting the name; after a failed one m_keep decides. Elsewhere no lock is taken
 * and m_fd stays -1.
 */
#include "engine/WorkingFile.h"

#include "engine/Engine.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <cerrno>
#include <cstring>

#ifdef Q_OS_UNIX
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace rs {

namespace {

// SQLite names its side files by adding these to the whole file name; a stale journal or log
// beside a new database could be replayed into it.
const QStringList SideSuffixes = {QStringLiteral("-journal"), QStringLiteral("-wal"), QStringLiteral("-shm")};

QString systemError() { return QString::fromLocal8Bit(std::strerror(errno)); }

void removeSideFiles(const QString& path)
{
    for (const QString& suffix : SideSuffixes)
        QFile::remove(path + suffix);
}

#ifdef Q_OS_UNIX
// lstat() looks at the name itself, so a symbolic link at path does not count as the file it
// points to. A name that is gone gives false too.
bool sameFile(int fd, const QString& path)
{
    struct stat open {};
    struct stat named {};
    if (::fstat(fd, &open) != 0 || ::lstat(QFile::encodeName(path).constData(), &named) != 0)
        return false;
    // Inode numbers are unique only within one filesystem, hence the device as well.
    return open.st_dev == named.st_dev && open.st_ino == named.st_ino;
}

// Makes a rename in folder survive a power cut.
void syncFolder(const QString& folder)
{
    const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}
#endif

} // namespace

WorkingFile::WorkingFile(QString path) : m_path(std::move(path))
{
#ifdef Q_OS_UNIX
    const QByteArray native = QFile::encodeName(m_path);
    // A name another run renamed away between our open and our lock is opened again.
    for (int attempt = 0; attempt < 5; ++attempt) {
        // Never through a link (it could point at anything), never blocking on a pipe.
        const int fd = ::open(native.constData(), O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0600);
        if (fd < 0)
            throw EngineError(errno == EACCES || errno == EROFS ? err::ReadOnly : 3043,
                              QStringLiteral("Could not create the working file '%1': %2.").arg(m_path, systemError()));
        struct stat st {};
        if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
            ::close(fd);
            throw EngineError(3043, QStringLiteral("Could not create the working file '%1': a file of another kind "
                                                   "stands in its place.")
                                        .arg(m_path));
        }
        // Must come before the truncation below, which would otherwise wipe a copy that another
        // run is still writing.
        if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
            ::close(fd);
            throw EngineError(err::FileLocked, QStringLiteral("Could not use the working file '%1'; another "
                                                              "procedure is using it.")
                                                   .arg(m_path));
        }
        // If the other run committed in between, fd now refers to the new catalogue itself, and
        // going on would empty it.
        if (!sameFile(fd, m_path)) {
            ::close(fd);
            continue;
        }
        const int flags = ::fcntl(fd, F_GETFL);
        ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
        if (::ftruncate(fd, 0) != 0) {
            // Taken before close(), which may change errno.
            const QString why = systemError();
            ::close(fd);
            throw EngineError(3043, QStringLiteral("Could not empty the working file '%1': %2.").arg(m_path, why));
        }
        // From here the destructor closes the descriptor. The failures above close it themselves,
        // because an object whose constructor throws is never destroyed.
        m_fd = fd;
        removeSideFiles(m_path);
        return;
    }
    throw EngineError(err::FileLocked,
                      QStringLiteral("Could not use the working file '%1'; another procedure is using it.")
                          .arg(m_path));
#else
    // With no lock to ask, a name that survives its removal is taken as held by another run.
    QFile::remove(m_path);
    removeSideFiles(m_path);
    if (QFileInfo::exists(m_path))
        throw EngineError(err::FileLocked,
                          QStringLiteral("Could not use the working file '%1'; another procedure is using it.")
                              .arg(m_path));
#endif
}

WorkingFile::~WorkingFile()
{
#ifdef Q_OS_UNIX
    // The name is removed while the lock is still held; closing the descriptor afterwards releases
    // it.
    if (!m_done && !m_keep && m_fd >= 0 && sameFile(m_fd, m_path)) {
        ::unlink(QFile::encodeName(m_path).constData());
        removeSideFiles(m_path);
    }
    if (m_fd >= 0)
        ::close(m_fd);
#else
    if (!m_done && !m_keep) {
        QFile::remove(m_path);
        removeSideFiles(m_path);
    }
#endif
}

void WorkingFile::commitOver(const QString& target, bool keepOnFailure)
{
#ifdef Q_OS_UNIX
    // The data has to reach the disk before the name changes, or a power cut could leave the
    // catalogue's name on an incomplete file.
    if (m_fd >= 0)
        ::fsync(m_fd);
    if (::rename(QFile::encodeName(m_path).constData(), QFile::encodeName(target).constData()) != 0) {
        const QString why = systemError();
        m_keep = keepOnFailure;
        throw EngineError(err::ReplaceFailed,
                          QStringLiteral("The working file '%1' could not replace '%2': %3.").arg(m_path, target, why));
    }
    // The working name is no longer ours: another run may create it again at any time.
    m_done = true;
    syncFolder(QFileInfo(target).absolutePath());
#else
    if (!QFile::rename(m_path, target)) {
        m_keep = keepOnFailure;
        throw EngineError(err::ReplaceFailed,
                          QStringLiteral("The working file '%1' could not replace '%2'.").arg(m_path, target));
    }
    m_done = true;
#endif
}

QString WorkingFile::compactionCopyFor(const QString& path)
{
    return QFileInfo(path).absolutePath() + QStringLiteral("/~tmpdata.mdb");
}

QString WorkingFile::repairCopyFor(const QString& path)
{
    const QFileInfo info(path);
    return info.absolutePath() + QStringLiteral("/.") + info.fileName() + QStringLiteral(".repair");
}

void WorkingFile::removeStrayRepairFiles(const QString& path)
{
    const QFileInfo info(path);
    QDir folder(info.absolutePath());
    // For films.mdb this matches ".films.mdb.0a1b2c3d.repair", with or without "-journal", but not
    // the fixed name ".films.mdb.repair", which lacks the eight digits. Escaping keeps the dot in
    // the name from matching any character.
    const QRegularExpression pattern(
        QStringLiteral("^\\.%1\\.[0-9a-f]{8}\\.repair(-journal)?$").arg(QRegularExpression::escape(info.fileName())));
    const QStringList names = folder.entryList(QDir::Files | QDir::Hidden | QDir::System);
    for (const QString& name : names) {
        if (!pattern.match(name).hasMatch())
            continue;
        const QString stray = folder.filePath(name);
#ifdef Q_OS_UNIX
        const int fd = ::open(QFile::encodeName(stray).constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0)
            continue;
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0 && sameFile(fd, stray))
            ::unlink(QFile::encodeName(stray).constData());
        ::close(fd);
#else
        QFile::remove(stray);
#endif
    }
}

QString resolvedCataloguePath(const QString& path)
{
    const QFileInfo info(path);
    // Empty when the file does not exist, so a link whose target is gone yields the link's own
    // absolute path.
    const QString canonical = info.canonicalFilePath();
    return canonical.isEmpty() ? info.absoluteFilePath() : canonical;
}

} // namespace rs
