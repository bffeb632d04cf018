/*
 * Turns a list of file paths into one deflated ZIP archive through libzip. run() clears leftovers,
 * checks that each input opens as a regular file, lets write() build the archive under a working
 * name, then syncs it and renames it over the target. write() only registers a FileSource per
 * file; the bytes are read later, inside zip_close(), when libzip drives fileSourceCallback(),
 * which also raises the owner's start and completion events. Failures come back as zipcode values,
 * with m_detail holding the file and reason where one is known.
 */
#include "backup/ZipWriter.h"

#include "backup/ArchivePaths.h"
#include "backup/DataFileSnapshot.h"
#include "backup/ZipCodes.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>
#include <zip.h>

namespace rs {

namespace {

// A libzip source over one file on disk that reports when the file starts and ends being read.
struct FileSource {
    // Used by the callback whenever libzip reads, so the writer must outlive the zip_close() call
    // that consumes this source.
    ZipWriter* owner = nullptr;
    QByteArray path; // what is read (the file, or a consistent snapshot of it)
    QString shown;   // what the events name
    int fd = -1;
    zip_int64_t size = 0;
    time_t mtime = 0;
    zip_int64_t pos = 0;
    // libzip may open and close a source more than once; this flag and completed keep each event
    // to one per file.
    bool started = false;
    bool completed = false;
    zip_error_t error;
};

// Serves libzip's commands for one file. A failing command stores its cause in s->error and
// returns -1; libzip then fetches that cause with ZIP_SOURCE_ERROR.
zip_int64_t fileSourceCallback(void* userdata, void* data, zip_uint64_t len, zip_source_cmd_t cmd)
{
    auto* s = static_cast<FileSource*>(userdata);
    switch (cmd) {
    case ZIP_SOURCE_OPEN:
        s->fd = ::open(s->path.constData(), O_RDONLY | O_CLOEXEC);
        if (s->fd < 0) {
            zip_error_set(&s->error, ZIP_ER_OPEN, errno);
            return -1;
        }
        s->pos = 0;
        if (!s->started && s->owner->onMessage)
            s->owner->onMessage(s->shown);
        s->started = true;
        return 0;
    case ZIP_SOURCE_READ: {
        auto* out = static_cast<char*>(data);
        zip_uint64_t done = 0;
        // A single read() may deliver less than asked, so the loop goes on until the buffer is
        // full or the file ends. At the end of the file done stays 0, which libzip takes as end of
        // data.
        while (done < len) {
            const ssize_t n = ::read(s->fd, out + done, len - done);
            if (n < 0) {
                if (errno == EINTR)
                    continue;
                zip_error_set(&s->error, ZIP_ER_READ, errno);
                return -1;
            }
            if (n == 0)
                break;
            done += zip_uint64_t(n);
        }
        s->pos += zip_int64_t(done);
        return zip_int64_t(done);
    }
    case ZIP_SOURCE_CLOSE:
        if (s->fd >= 0)
            ::close(s->fd);
        s->fd = -1;
        // Completion means the position reached the size recorded in write(), so closing after a
        // partial read raises nothing. An empty file qualifies at its first close, since 0 >= 0.
        if (!s->completed && s->pos >= s->size) {
            s->completed = true;
            if (s->owner->onFileComplete)
                s->owner->onFileComplete(s->shown);
        }
        return 0;
    case ZIP_SOURCE_STAT: {
        auto* st = static_cast<zip_stat_t*>(data);
        zip_stat_init(st);
        st->size = zip_uint64_t(s->size);
        st->mtime = s->mtime;
        st->valid |= ZIP_STAT_SIZE | ZIP_STAT_MTIME;
        return sizeof(zip_stat_t);
    }
    case ZIP_SOURCE_SEEK: {
        // Turns libzip's offset and origin into an absolute position and rejects one outside the
        // file: at position 100 of 1000 bytes, -20 from the current position gives 80.
        const zip_int64_t to =
            zip_source_seek_compute_offset(zip_uint64_t(s->pos), zip_uint64_t(s->size), data, len, &s->error);
        if (to < 0)
            return -1;
        if (::lseek(s->fd, off_t(to), SEEK_SET) < 0) {
            zip_error_set(&s->error, ZIP_ER_SEEK, errno);
            return -1;
        }
        s->pos = to;
        return 0;
    }
    case ZIP_SOURCE_TELL: return s->pos;
    case ZIP_SOURCE_ERROR: return zip_error_to_data(&s->error, data, len);
    // Last command a source receives; the FileSource is deleted here and nowhere else once libzip
    // has taken it over.
    case ZIP_SOURCE_FREE:
        if (s->fd >= 0)
            ::close(s->fd);
        zip_error_fini(&s->error);
        delete s;
        return 0;
    case ZIP_SOURCE_SUPPORTS:
        return zip_source_make_command_bitmap(ZIP_SOURCE_OPEN, ZIP_SOURCE_READ, ZIP_SOURCE_CLOSE, ZIP_SOURCE_STAT,
                                              ZIP_SOURCE_ERROR, ZIP_SOURCE_FREE, ZIP_SOURCE_SEEK, ZIP_SOURCE_TELL,
                                              ZIP_SOURCE_SUPPORTS, -1);
    default: zip_error_set(&s->error, ZIP_ER_OPNOTSUPP, 0); return -1;
    }
}

// Groups libzip's errors by side: trouble with the inputs becomes ReadError, trouble creating or
// renaming the output CreateError, and whatever is not listed WriteError.
int codeForLibzip(int ze)
{
    switch (ze) {
    case ZIP_ER_MEMORY: return zipcode::NoMemory;
    case ZIP_ER_OPEN:
    case ZIP_ER_READ:
    case ZIP_ER_SEEK:
    case ZIP_ER_CHANGED: return zipcode::ReadError;
    case ZIP_ER_TMPOPEN:
    case ZIP_ER_RENAME:
    case ZIP_ER_EXISTS: return zipcode::CreateError;
    default: return zipcode::WriteError;
    }
}

QString systemText(int err) { return QString::fromLocal8Bit(std::strerror(err)); }

// Flushes a file, or a folder's entries, to disk. A read-only descriptor is enough for fsync(),
// and a folder cannot be opened for writing anyway.
bool syncPath(const QByteArray& path, bool folder)
{
    const int fd = ::open(path.constData(), (folder ? O_RDONLY | O_DIRECTORY : O_RDONLY) | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool ok = ::fsync(fd) == 0;
    ::close(fd);
    return ok;
}

} // namespace

void ZipWriter::addEntry(const QString& text)
{
    if (text.isEmpty() || text == QString(QChar(0)))
        return;
    m_files << text;
}

void ZipWriter::setOptions() { m_level = 6; }

QString ZipWriter::errorText(int code) { return zipErrorText(code); }

// Clears the list, path and detail for a new archive; the level and the two event handlers stay
// set.
void ZipWriter::reset()
{
    m_files.clear();
    m_archivePath.clear();
    m_detail.clear();
}

int ZipWriter::run()
{
    m_detail.clear();
    if (m_files.isEmpty())
        return zipcode::NothingToDo;
    const QFileInfo target(m_archivePath);
    const QString archive = target.absoluteFilePath();
    const QDir folder = target.absoluteDir();
    if (!folder.exists()) {
        m_detail = folder.path();
        return zipcode::CreateError;
    }
    // Working files of an interrupted earlier run to this archive.
    const QString part = archive + workingSuffix();
    // Matching by prefix also catches the temporary files libzip creates by adding its own ending
    // to the working name.
    const QString partPrefix = target.fileName() + workingSuffix();
    for (const QString& name : folder.entryList(QDir::Files | QDir::Hidden | QDir::System))
        if (name.startsWith(partPrefix))
            QFile::remove(folder.filePath(name));

    // Checks all inputs before any archive data is written, so one missing file ends the run
    // early.
    for (const QString& file : m_files) {
        const int fd = ::open(QFile::encodeName(file).constData(), O_RDONLY | O_CLOEXEC);
        struct stat st {};
        if (fd < 0 || ::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
            m_detail = file + QStringLiteral(": ") + systemText(fd < 0 ? errno : EISDIR);
            if (fd >= 0)
                ::close(fd);
            return zipcode::InputMissing;
        }
        ::close(fd);
    }

    const int code = write(part);
    if (code != zipcode::Ok) {
        QFile::remove(part);
        return code;
    }
    const QByteArray partName = QFile::encodeName(part);
    // The contents must reach the disk before the rename; otherwise a crash could leave the target
    // name on an incomplete archive.
    if (!syncPath(partName, false) || ::rename(partName.constData(), QFile::encodeName(archive).constData()) != 0) {
        m_detail = archive + QStringLiteral(": ") + systemText(errno);
        QFile::remove(part);
        return zipcode::CreateError;
    }
    // Makes the rename itself durable. The archive is already in place, so the result does not
    // affect the outcome.
    syncPath(QFile::encodeName(folder.absolutePath()), true);
    m_archivePath = archive;
    return zipcode::Ok;
}

int ZipWriter::write(const QString& part)
{
    int openError = 0;
    zip_t* za = zip_open(QFile::encodeName(part).constData(), ZIP_CREATE | ZIP_TRUNCATE, &openError);
    if (!za) {
        m_detail = part;
        return zipcode::CreateError;
    }
    // Must live until zip_close() has returned, because the snapshots in this folder are read only
    // then. It is created for the first file that needs it.
    std::unique_ptr<QTemporaryDir> snapshots;
    auto abandon = [&](int code) {
        zip_discard(za);
        return code;
    };
    for (qsizetype i = 0; i < m_files.size(); ++i) {
        const QString& file = m_files.at(i);
        QString readFrom = file;
        if (hasPendingJournal(file)) {
            // The file alone is not consistent: store a snapshot of it under the same name.
            if (!snapshots) {
                snapshots = std::make_unique<QTemporaryDir>();
                if (!snapshots->isValid()) {
                    m_detail = snapshots->errorString();
                    return abandon(zipcode::TempFile);
                }
            }
            // Named by list position, so files of the same name from different folders cannot
            // collide: the third file's snapshot is "2".
            readFrom = snapshots->filePath(QString::number(i));
            const QString failure = snapshotDataFile(file, readFrom);
            if (!failure.isEmpty()) {
                m_detail = file + QStringLiteral(": ") + failure;
                return abandon(zipcode::InputMissing);
            }
        }
        // The size must describe the bytes actually read, possibly a snapshot's, while the stored
        // time stays that of the user's file.
        struct stat original {};
        struct stat read {};
        if (::stat(QFile::encodeName(file).constData(), &original) != 0
            || ::stat(QFile::encodeName(readFrom).constData(), &read) != 0) {
            m_detail = file + QStringLiteral(": ") + systemText(errno);
            return abandon(zipcode::InputMissing);
        }
        auto* s = new FileSource;
        s->owner = this;
        s->path = QFile::encodeName(readFrom);
        s->shown = file;
        s->size = read.st_size;
        s->mtime = original.st_mtime;
        zip_error_init(&s->error);
        zip_error_t err;
        zip_error_init(&err);
        zip_source_t* src = zip_source_function_create(fileSourceCallback, s, &err);
        zip_error_fini(&err);
        // Without a source libzip never took ownership of s, so it is freed by hand here.
        if (!src) {
            zip_error_fini(&s->error);
            delete s;
            return abandon(zipcode::NoMemory);
        }
        const QByteArray name = entryNameFor(file).toUtf8();
        const zip_int64_t index = zip_file_add(za, name.constData(), src, ZIP_FL_ENC_UTF_8);
        if (index < 0) {
            // A failed add leaves the source with the caller; freeing it runs ZIP_SOURCE_FREE,
            // which deletes s too.
            zip_source_free(src);
            m_detail = file + QStringLiteral(": ") + QString::fromUtf8(zip_strerror(za));
            // No overwrite flag is passed, so two files that map to the same entry name fail with
            // ZIP_ER_EXISTS.
            return abandon(zip_get_error(za)->zip_err == ZIP_ER_EXISTS ? zipcode::BadParameters : zipcode::WriteError);
        }
        zip_set_file_compression(za, zip_uint64_t(index), ZIP_CM_DEFLATE, zip_uint32_t(m_level));
    }
    if (zip_close(za) != 0) {
        const zip_error_t* e = zip_get_error(za);
        m_detail = QString::fromUtf8(zip_error_strerror(const_cast<zip_error_t*>(e)));
        // Taken before zip_discard(), since e points into za. A failed zip_close() leaves za
        // allocated, so it still has to be discarded.
        const int code = codeForLibzip(e->zip_err);
        zip_discard(za);
        return code;
    }
    return zipcode::Ok;
}

} // namespace rs
