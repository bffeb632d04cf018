/*
 * Reads a zip archive through libzip and, unless only a listing is wanted, writes its members
 * below the restore root. Run::go opens the archive, refuses duplicate targets, adds up the totals
 * and then takes the members one by one. For each file, extractMember opens the folders, settles
 * whether an existing file may be replaced, has writeMember fill a working file, and renames that
 * into place. The first error code is kept as the result, while a failed member does not by itself
 * keep the next ones from being tried.
 */
#include "backup/ZipReader.h"

#include "backup/ArchivePaths.h"
#include "backup/ZipCodes.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>

#include <cerrno>
#include <cmath>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>
#include <vector>
#include <zip.h>

namespace rs {

namespace {

// Deflate cannot expand data more than about 1032 to 1; a larger claim is not a real member.
constexpr quint64 MaxDeflateRatio = 1032;

// Owns one file descriptor and closes it when it goes. It can be moved but not copied, since two
// owners would close the same number twice; -1 means that it holds none.
class Fd {
public:
    explicit Fd(int fd = -1) : m_fd(fd) {}
    ~Fd() { reset(); }
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    Fd(Fd&& o) noexcept : m_fd(o.m_fd) { o.m_fd = -1; }
    Fd& operator=(Fd&& o) noexcept
    {
        // Without this test, moving an object onto itself would close the descriptor it is meant
        // to keep.
        if (this != &o) {
            reset();
            m_fd = o.m_fd;
            o.m_fd = -1;
        }
        return *this;
    }
    int get() const { return m_fd; }
    bool valid() const { return m_fd >= 0; }
    void reset()
    {
        if (m_fd >= 0)
            ::close(m_fd);
        m_fd = -1;
    }

private:
    int m_fd;
};

int percentSaved(quint64 compressed, quint64 original)
{
    // An empty member would otherwise divide by zero.
    if (original == 0)
        return 0;
    // 250 bytes out of 1000 give 75. A member that grew gives a negative figure: 1100 out of 1000
    // is -10.
    return int(std::lround((1.0 - double(compressed) / double(original)) * 100.0));
}

// The state of one run. Options, callbacks and totals are held by reference, so they must outlive
// the object.
class Run {
public:
    Run(const ZipReaderOptions& o, const ZipReaderCallbacks& c, ZipTotals& t) : opt(o), cb(c), totals(t) {}
    int go();

private:
    void print(const QString& text)
    {
        if (cb.print)
            cb.print(text);
    }
    void fail(int code)
    {
        // The first failure decides the result; later ones show only in the printed text.
        if (result == zipcode::Ok)
            result = code;
    }
    int openArchive();
    bool checkNames();
    void listMembers();
    void extractMember(zip_uint64_t index, const zip_stat_t& st, const QString& name);
    Fd openFolders(const QStringList& folders, const QString& shown);
    bool writeMember(zip_uint64_t index, const zip_stat_t& st, int dirfd, const QByteArray& work, const QString& shown,
                     mode_t mode, bool replacing);
    bool ensurePassword(const QString& name);

    const ZipReaderOptions& opt;
    const ZipReaderCallbacks& cb;
    ZipTotals& totals;
    zip_t* za = nullptr;
    int result = zipcode::Ok;
    // Set when the user refuses all replacing, and then kept for the rest of the run.
    bool replaceNone = false;
    bool havePassword = false;
    // Set when a member could not be decrypted, so that the next encrypted member asks anew
    // instead of using the same password again.
    bool passwordWrong = false;
    QByteArray password;
    std::vector<char> buffer;
};

int Run::openArchive()
{
    const QFileInfo info(opt.archive);
    // A folder or a file of no length is reported here as a missing archive and does not reach
    // libzip.
    if (!info.isFile() || info.size() == 0) {
        print(opt.archive + QStringLiteral(": cannot find or open the archive, or it is empty\n"));
        return zipcode::MissingArchive;
    }
    int err = 0;
    za = zip_open(QFile::encodeName(opt.archive).constData(), ZIP_RDONLY, &err);
    if (za)
        return zipcode::Ok;
    // zip_open gave no archive to ask for the error text, so the text is made from the bare code.
    zip_error_t ze;
    zip_error_init_with_code(&ze, err);
    print(opt.archive + QStringLiteral(": ") + QString::fromUtf8(zip_error_strerror(&ze)) + QLatin1Char('\n'));
    zip_error_fini(&ze);
    switch (err) {
    case ZIP_ER_NOENT: return zipcode::MissingArchive;
    case ZIP_ER_OPEN:
    case ZIP_ER_READ:
    case ZIP_ER_SEEK: return zipcode::ReadError;
    case ZIP_ER_MEMORY: return zipcode::NoMemory;
    case ZIP_ER_NOZIP: {
        // An archive cut short has lost its central directory but still starts like one.
        QFile f(opt.archive);
        if (f.open(QIODevice::ReadOnly) && f.read(4) == QByteArray("PK\x03\x04", 4))
            return zipcode::UnexpectedEnd;
        return zipcode::FormatError;
    }
    default: return zipcode::FormatError;
    }
}

bool Run::checkNames()
{
    // Names are compared in the reduced form that extractMember also uses, so two different stored
    // names leading to one target are caught. The check comes before any writing, so a refused
    // archive changes nothing on disk. Folders may repeat, as opening one twice does no harm.
    QSet<QString> seen;
    const zip_int64_t n = zip_get_num_entries(za, 0);
    for (zip_int64_t i = 0; i < n; ++i) {
        const char* raw = zip_get_name(za, zip_uint64_t(i), ZIP_FL_ENC_GUESS);
        if (!raw)
            continue;
        const MemberPath p = safeMemberPath(QString::fromUtf8(raw));
        const QString key = p.parts.join(QLatin1Char('/'));
        if (p.directory || key.isEmpty())
            continue;
        if (seen.contains(key)) {
            print(QString::fromUtf8(raw) + QStringLiteral(": stored more than once in the archive\n"));
            return false;
        }
        seen.insert(key);
    }
    return true;
}

void Run::listMembers()
{
    const zip_int64_t n = zip_get_num_entries(za, 0);
    for (zip_int64_t i = 0; i < n; ++i) {
        zip_stat_t st;
        // An entry without readable data is left out of the totals; on an extract run, go()
        // records it as a format error.
        if (zip_stat_index(za, zip_uint64_t(i), ZIP_FL_ENC_GUESS, &st) != 0)
            continue;
        // The sums are taken before the callback is looked at, so they are complete even when
        // nobody wants the member lines.
        totals.compressed += st.comp_size;
        totals.original += st.size;
        ++totals.members;
        if (!cb.member)
            continue;
        ZipMember m;
        m.size = st.size;
        m.compressed = st.comp_size;
        m.factor = percentSaved(st.comp_size, st.size);
        struct tm tmv {};
        const time_t t = st.mtime;
        localtime_r(&t, &tmv);
        // The C library counts months from 0 and years from 1900: March 2024 arrives as 2 and 124.
        m.month = tmv.tm_mon + 1;
        m.day = tmv.tm_mday;
        m.year = tmv.tm_year + 1900;
        m.hour = tmv.tm_hour;
        m.minute = tmv.tm_min;
        QByteArray name(st.name ? st.name : "");
        // The limit counts bytes of the stored name, before it is decoded to characters.
        if (name.size() > 256)
            name.truncate(256);
        m.name = QString::fromUtf8(name);
        cb.member(m);
    }
    // Worked out from the sums, not as a mean of the members. 100 bytes packed to 50 and 900
    // packed to 90 give 140 of 1000, so 86, where the mean would be 70.
    totals.factor = percentSaved(totals.compressed, totals.original);
}

Fd Run::openFolders(const QStringList& folders, const QString& shown)
{
    // The restore root must exist already, and it may itself be a symbolic link. Below it, each
    // folder is opened relative to the one before and links are refused, so the walk does not
    // depend on a path that could change meanwhile.
    Fd dir(::open(QFile::encodeName(opt.extractRoot).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!dir.valid()) {
        print(shown + QStringLiteral(": cannot open the restore folder: ")
              + QString::fromLocal8Bit(std::strerror(errno)) + QLatin1Char('\n'));
        return Fd();
    }
    for (const QString& folder : folders) {
        const QByteArray part = QFile::encodeName(folder);
        int next = ::openat(dir.get(), part.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        if (next < 0 && errno == ENOENT) {
            // EEXIST is no failure: something else may have made the folder since the first try.
            // The second open below still checks that it is a real folder.
            if (::mkdirat(dir.get(), part.constData(), 0777) != 0 && errno != EEXIST) {
                print(shown + QStringLiteral(": cannot create folder ") + folder + QStringLiteral(": ")
                      + QString::fromLocal8Bit(std::strerror(errno)) + QLatin1Char('\n'));
                return Fd();
            }
            next = ::openat(dir.get(), part.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        }
        if (next < 0) {
            print(shown + QStringLiteral(": not restored, ") + folder
                  + QStringLiteral(" on its path is a symbolic link or not a folder\n"));
            return Fd();
        }
        // The move closes the parent folder, so only one descriptor stays open however deep the
        // path goes.
        dir = Fd(next);
    }
    return dir;
}

bool Run::ensurePassword(const QString& name)
{
    // One password serves all encrypted members until writeMember marks it as wrong.
    if (havePassword && !passwordWrong)
        return true;
    if (!cb.password)
        return false;
    constexpr int Size = 256;
    QByteArray buf(Size, '\0');
    if (cb.password(buf, Size, name) != 0)
        return false;
    // The password ends at the first zero byte. If the callback filled the whole buffer, the first
    // 255 bytes are taken.
    const qsizetype end = buf.indexOf('\0');
    password = end < 0 ? buf.left(Size - 1) : buf.left(end);
    havePassword = true;
    passwordWrong = false;
    return true;
}

bool Run::writeMember(zip_uint64_t index, const zip_stat_t& st, int dirfd, const QByteArray& work, const QString& shown,
                      mode_t mode, bool replacing)
{
    // The method field means something only when its bit in valid is set.
    const bool encrypted = (st.valid & ZIP_STAT_ENCRYPTION_METHOD) && st.encryption_method != ZIP_EM_NONE;
    zip_file_t* zf =
        encrypted ? zip_fopen_index_encrypted(za, index, 0, password.constData()) : zip_fopen_index(za, index, 0);
    if (!zf) {
        const int ze = zip_get_error(za)->zip_err;
        if (ze == ZIP_ER_WRONGPASSWD) {
            passwordWrong = true;
            print(shown + QStringLiteral(": incorrect password, not restored\n"));
            fail(zipcode::SevereFormat);
        } else {
            print(shown + QStringLiteral(": ") + QString::fromUtf8(zip_strerror(za)) + QLatin1Char('\n'));
            fail(ze == ZIP_ER_COMPNOTSUPP || ze == ZIP_ER_ENCRNOTSUPP ? zipcode::FormatError : zipcode::SevereFormat);
        }
        return false;
    }
    // O_EXCL makes this fail if the name exists, so no existing file or link is written through.
    // That is why extractMember removes a leftover working file first.
    Fd out(::openat(dirfd, work.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666));
    if (!out.valid()) {
        zip_fclose(zf);
        print(shown + QStringLiteral(": cannot create: ") + QString::fromLocal8Bit(std::strerror(errno))
              + QLatin1Char('\n'));
        fail(zipcode::CreateError);
        return false;
    }
    if (buffer.empty())
        buffer.resize(256 * 1024);
    quint64 total = 0;
    bool ok = true;
    for (;;) {
        const zip_int64_t n = zip_fread(zf, buffer.data(), buffer.size());
        if (n == 0)
            break;
        if (n < 0) {
            const int ze = zip_file_get_error(zf)->zip_err;
            // With a wrong password the data decrypts to garbage: a bad stream or a bad CRC.
            const bool badPassword =
                ze == ZIP_ER_WRONGPASSWD || (encrypted && (ze == ZIP_ER_COMPRESSED_DATA || ze == ZIP_ER_CRC));
            if (ze == ZIP_ER_CRC && !badPassword)
                print(shown + QStringLiteral(": bad CRC, not restored\n"));
            else if (badPassword)
                print(shown + QStringLiteral(": incorrect password, not restored\n"));
            else
                print(shown + QStringLiteral(": ") + QString::fromUtf8(zip_file_strerror(zf))
                      + QStringLiteral(", not restored\n"));
            // Wider than the test for the message: any error but a read error on an encrypted
            // member causes a new password question for the next one.
            if (encrypted && ze != ZIP_ER_READ)
                passwordWrong = true;
            fail(ze == ZIP_ER_READ || ze == ZIP_ER_SEEK ? zipcode::ReadError
                 : ze == ZIP_ER_EOF                     ? zipcode::UnexpectedEnd
                                                        : zipcode::SevereFormat);
            ok = false;
            break;
        }
        total += quint64(n);
        // Checked before the block is written, so a member cannot put more on the disk than the
        // size that the free space was compared with.
        if (total > st.size) {
            print(shown + QStringLiteral(": holds more data than its stored size, not restored\n"));
            fail(zipcode::SevereFormat);
            ok = false;
            break;
        }
        const char* p = buffer.data();
        zip_int64_t left = n;
        // write may take less than it was given: if 1000 of 4096 bytes go out, the loop goes on
        // with the other 3096. An interrupted call is simply repeated.
        while (left > 0) {
            const ssize_t w = ::write(out.get(), p, size_t(left));
            if (w < 0 && errno == EINTR)
                continue;
            if (w <= 0) {
                print(shown + QStringLiteral(": cannot write: ") + QString::fromLocal8Bit(std::strerror(errno))
                      + QLatin1Char('\n'));
                fail(zipcode::WriteError);
                ok = false;
                break;
            }
            p += w;
            left -= w;
        }
        if (!ok)
            break;
    }
    zip_fclose(zf);
    // Reading can end without an error and still be short, so the byte count has the last word.
    if (ok && total != st.size) {
        print(shown + QStringLiteral(": data ends before its stored size, not restored\n"));
        fail(zipcode::UnexpectedEnd);
        ok = false;
    }
    if (ok) {
        ::fchmod(out.get(), mode);
        // The access time is left alone and the modification time is the archive's. Setting both
        // mode and time here means the file has them before it gets its final name.
        const struct timespec times[2] = {{0, UTIME_OMIT}, {st.mtime, 0}};
        ::futimens(out.get(), times);
        // Data on disk before the rename over an old file, so not even a power cut can leave a
        // target that is neither; a new file has no old content to lose.
        if (replacing && ::fsync(out.get()) != 0) {
            print(shown + QStringLiteral(": cannot write: ") + QString::fromLocal8Bit(std::strerror(errno))
                  + QLatin1Char('\n'));
            fail(zipcode::WriteError);
            ok = false;
        }
    }
    out.reset();
    // After a failure the working file goes, and an existing target has not been touched.
    if (!ok)
        ::unlinkat(dirfd, work.constData(), 0);
    return ok;
}

void Run::extractMember(zip_uint64_t index, const zip_stat_t& st, const QString& name)
{
    const MemberPath path = safeMemberPath(name);
    if (path.strippedAbsolute)
        print(QStringLiteral("warning:  stripped absolute path spec from ") + name + QLatin1Char('\n'));
    if (path.droppedParent)
        print(QStringLiteral("warning:  skipped \"../\" path component(s) in ") + name + QLatin1Char('\n'));
    // Nothing is left of the name to restore, so the member is passed over without an error code.
    if (path.parts.isEmpty())
        return;
    const QString shown = QDir::cleanPath(QDir(opt.extractRoot).filePath(path.parts.join(QLatin1Char('/'))));

    zip_uint8_t opsys = 0;
    zip_uint32_t attributes = 0;
    // For entries made on Unix, the upper 16 bits hold the file mode: 0xA1FF0000 shifted gives
    // 0xA1FF, whose type bits 0xA000 mean a symbolic link.
    if (zip_file_get_external_attributes(za, index, 0, &opsys, &attributes) == 0 && opsys == ZIP_OPSYS_UNIX
        && ((attributes >> 16) & S_IFMT) == S_IFLNK) {
        print(name + QStringLiteral(": symbolic link, not restored\n"));
        fail(zipcode::FormatError);
        return;
    }

    QStringList folders = path.parts;
    // For a folder member all parts are folders, and opening them creates those that are missing;
    // for a file the last part is its name.
    const QString leaf = path.directory ? QString() : folders.takeLast();
    const Fd dir = openFolders(folders, shown);
    if (!dir.valid()) {
        fail(zipcode::CreateError);
        return;
    }
    if (path.directory)
        return;

    const bool deflated = st.comp_method == ZIP_CM_DEFLATE;
    const bool encrypted = (st.valid & ZIP_STAT_ENCRYPTION_METHOD) && st.encryption_method != ZIP_EM_NONE;
    // 100 compressed bytes allow at most 100 * 1032 + 1024 = 104224 bytes. A stored member must
    // have equal sizes, except when encrypted, because encryption adds bytes of its own.
    if ((deflated && st.size > st.comp_size * MaxDeflateRatio + 1024)
        || (st.comp_method == ZIP_CM_STORE && !encrypted && st.size != st.comp_size)) {
        print(name + QStringLiteral(": stored size ") + QString::number(st.size)
              + QStringLiteral(" does not fit its compressed size ") + QString::number(st.comp_size)
              + QStringLiteral(", not restored\n"));
        fail(zipcode::FormatError);
        return;
    }

    const QByteArray leafName = QFile::encodeName(leaf);
    struct stat existing {};
    mode_t mode = 0;
    bool replacing = false;
    // Links are not followed here, so a link in the target's place is seen as a link and refused,
    // not taken for the file it points to.
    if (::fstatat(dir.get(), leafName.constData(), &existing, AT_SYMLINK_NOFOLLOW) == 0) {
        if (!S_ISREG(existing.st_mode)) {
            print(shown + QStringLiteral(": not restored, a symbolic link or folder of that name is in the way\n"));
            fail(zipcode::CreateError);
            return;
        }
        bool replaceIt = opt.overwriteAll;
        if (!replaceIt && opt.promptToOverwrite && !replaceNone) {
            // Without a callback an existing file is kept.
            const int answer = cb.replace ? cb.replace(shown) : replace::No;
            if (answer == replace::Yes)
                replaceIt = true;
            else if (answer == replace::None)
                replaceNone = true;
        }
        if (!replaceIt) {
            // Keeping a file is the user's choice and sets no error code. restoretext::printed
            // relies on this exact wording and line feed to join the two lines.
            print(QStringLiteral("Target file exists.\nSkipping ") + shown + QLatin1Char('\n'));
            return;
        }
        // The restored file takes over the permissions of the one it replaces.
        mode = existing.st_mode & 07777;
        replacing = true;
    } else {
        // umask can be read only by setting it, so the second call puts the old value back. A mask
        // of 022 gives a new file the mode 0644.
        const mode_t mask = ::umask(0);
        ::umask(mask);
        mode = 0666 & ~mask;
    }

    if (cb.service && cb.service(name, st.size) != 0) {
        fail(zipcode::UserAborted);
        return;
    }
    struct statvfs fs {};
    // 1000 free blocks of 4096 bytes make 4096000. The old file's space is not counted in, as it
    // stays on disk until the rename. If the file system gives no figures, the write is tried
    // anyway.
    if (::fstatvfs(dir.get(), &fs) == 0 && quint64(fs.f_bavail) * quint64(fs.f_frsize) < st.size) {
        print(shown + QStringLiteral(": not enough free disk space, not restored\n"));
        fail(zipcode::WriteError);
        return;
    }
    // Asked only after the checks above, so no password is requested for a member that would be
    // skipped anyway. Going without one prints a line but sets no error code.
    if (encrypted && !ensurePassword(name)) {
        print(shown + QStringLiteral(": no password given, not restored\n"));
        return;
    }

    // The working file lies in the target's own folder, since a rename replaces a file in one step
    // only within a file system.
    const QByteArray work = leafName + QFile::encodeName(ZipReader::workingSuffix());
    ::unlinkat(dir.get(), work.constData(), 0); // a leftover of an interrupted run
    if (!writeMember(index, st, dir.get(), work, shown, mode, replacing))
        return;
    if (::renameat(dir.get(), work.constData(), dir.get(), leafName.constData()) != 0) {
        print(shown + QStringLiteral(": cannot replace: ") + QString::fromLocal8Bit(std::strerror(errno))
              + QLatin1Char('\n'));
        ::unlinkat(dir.get(), work.constData(), 0);
        fail(zipcode::CreateError);
        return;
    }
    if (replacing && leaf.endsWith(QLatin1String(".mdb"), Qt::CaseInsensitive)) {
        // A journal beside the replaced data file belongs to the old content; played back onto the
        // restored file at its next open, it would damage it.
        for (const char* suffix : {"-journal", "-wal", "-shm"}) {
            const QByteArray side = leafName + suffix;
            struct stat st2 {};
            if (::fstatat(dir.get(), side.constData(), &st2, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(st2.st_mode)
                && ::unlinkat(dir.get(), side.constData(), 0) == 0)
                print(shown + QString::fromLatin1(suffix) + QStringLiteral(": journal of the replaced file removed\n"));
        }
    }
    // Syncing the folder makes the rename itself lasting; the content was synced in writeMember.
    if (replacing)
        ::fsync(dir.get());
    // Counted only once the file has its final name, so the number shown to the user leaves out
    // skipped and failed members.
    ++totals.written;
    print((deflated ? QStringLiteral("  inflating: ") : QStringLiteral(" extracting: ")) + shown + QLatin1Char('\n'));
}

int Run::go()
{
    // Figures from an earlier run in the caller's object are dropped, even when the archive then
    // fails to open.
    totals = ZipTotals{};
    const int code = openArchive();
    if (code != zipcode::Ok)
        return code;
    if (!checkNames()) {
        // The archive was opened for reading only, so it is released without writing; each return
        // after a successful open has to do this.
        zip_discard(za);
        return zipcode::FormatError;
    }
    listMembers();
    if (!opt.list) {
        const zip_int64_t n = zip_get_num_entries(za, 0);
        for (zip_int64_t i = 0; i < n && result != zipcode::UserAborted; ++i) {
            zip_stat_t st;
            if (zip_stat_index(za, zip_uint64_t(i), ZIP_FL_ENC_GUESS, &st) != 0 || !st.name) {
                // One unreadable entry is recorded, and the members after it still get their turn.
                fail(zipcode::FormatError);
                continue;
            }
            extractMember(zip_uint64_t(i), st, QString::fromUtf8(st.name));
        }
    }
    zip_discard(za);
    return result;
}

} // namespace

int ZipReader::run(const ZipReaderOptions& options, const ZipReaderCallbacks& callbacks, ZipTotals& totals)
{
    // A fresh object for each call, so password and replace answers do not carry over into the
    // next run.
    Run r(options, callbacks, totals);
    return r.go();
}

} // namespace rs
