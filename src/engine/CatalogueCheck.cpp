#include "engine/CatalogueCheck.h"

#include "engine/Database.h"
#include "engine/Engine.h"
#include "engine/JetDialect.h"
#include "engine/Schema.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QtEndian>
#include <sqlite3.h>

#ifdef Q_OS_UNIX
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace rs {

namespace {
bool mayRead(const QString& path)
{
#ifdef Q_OS_UNIX
    return ::access(QFile::encodeName(path).constData(), R_OK) == 0;
#else
    return QFileInfo(path).isReadable();
#endif
}

bool mayWrite(const QString& path)
{
#ifdef Q_OS_UNIX
    return ::access(QFile::encodeName(path).constData(), W_OK) == 0;
#else
    return QFileInfo(path).isWritable();
#endif
}

EngineError unrecognized(const QString& path, const QString& why = QString())
{
    if (why.isEmpty())
        return EngineError(err::NotADatabase, QStringLiteral("Unrecognized database format '%1'.").arg(path));
    return EngineError(err::NotADatabase, QStringLiteral("Unrecognized database format '%1'. %2").arg(path, why));
}

EngineError notAFile(const QString& path)
{
    return EngineError(err::FileNotFound,
                       QStringLiteral("'%1' is a named pipe or a device, not a data file.").arg(path));
}

// The first 100 bytes of a regular file; never waits on a pipe or a device.
QByteArray readHeader(const QString& path)
{
#ifdef Q_OS_UNIX
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        throw EngineError(err::ReadOnly, QStringLiteral("Could not open '%1': %2.")
                                             .arg(path, QString::fromLocal8Bit(std::strerror(errno))));
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        throw notAFile(path);
    }
    QByteArray header(100, '\0');
    qsizetype got = 0;
    while (got < header.size()) {
        const ssize_t n = ::read(fd, header.data() + got, size_t(header.size() - got));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        got += n;
    }
    ::close(fd);
    header.truncate(got);
    return header;
#else
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        throw EngineError(err::ReadOnly, QStringLiteral("Could not open '%1': %2.").arg(path, f.errorString()));
    return f.read(100);
#endif
}

EngineError inUse(const QString& path)
{
    return EngineError(err::FileLocked,
                       QStringLiteral("Could not use '%1'; the file is already in use by another process.").arg(path));
}

// What a saved query reads while it is prepared.
struct ViewReads {
    QStringList allowedTables; // views count too: what they read is reported as well
    QStringList foreignTables;
    bool recursive = false;
};

int noteViewRead(void* data, int action, const char* a, const char*, const char*, const char*)
{
    auto* reads = static_cast<ViewReads*>(data);
    if (action == SQLITE_READ && a) {
        const QString table = QString::fromUtf8(a);
        if (!reads->allowedTables.contains(table, Qt::CaseInsensitive) && !reads->foreignTables.contains(table))
            reads->foreignTables << table;
    } else if (action == SQLITE_RECURSIVE) {
        reads->recursive = true;
    }
    return SQLITE_OK;
}

// Each sort view must be a view that gives the records of Recordings with the eight fields in
// table order, reading nothing but the tables a sort view may read and never recursing: anything
// else could show other rows than the titles, take edits elsewhere, or never end.
void checkSortViews(sqlite3* db, const QString& path)
{
    const QStringList fields = recordingFieldNames();
    QStringList views;
    {
        Statement st(db, QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'view'"));
        while (st.step())
            views << st.value(0).toString();
    }
    for (const QString& view : sortViewNames()) {
        QString type;
        {
            Statement look(db, QStringLiteral("SELECT type FROM sqlite_master WHERE lower(name) = lower(?) "
                                              "AND type IN ('table', 'view')"));
            look.bind(1, view);
            if (look.step())
                type = look.value(0).toString();
        }
        if (type.isEmpty())
            throw unrecognized(path, QStringLiteral("The catalogue's saved query '%1' is missing.").arg(view));
        const EngineError wrongShape =
            unrecognized(path, QStringLiteral("The saved query '%1' is not that of a catalogue: it must give the "
                                              "records of the table 'Recordings' with their eight fields.")
                                   .arg(view));
        if (type != QLatin1String("view"))
            throw wrongShape;

        ViewReads reads;
        reads.allowedTables = sortViewTables() + views;
        sqlite3_set_authorizer(db, &noteViewRead, &reads);
        Statement select;
        try {
            select = Statement(db, QStringLiteral("SELECT * FROM ") + quoteName(view));
        } catch (const EngineError& e) {
            sqlite3_set_authorizer(db, nullptr, nullptr);
            if (e.number() == err::RecordLocked || e.number() == err::NotADatabase)
                throw;
            throw wrongShape;
        }
        sqlite3_set_authorizer(db, nullptr, nullptr);
        if (reads.recursive || !reads.foreignTables.isEmpty())
            throw wrongShape;
        sqlite3_stmt* st = select.get();
        if (sqlite3_column_count(st) != fields.size())
            throw wrongShape;
        for (int i = 0; i < fields.size(); ++i) {
            const char* name = sqlite3_column_name(st, i);
            const char* table = sqlite3_column_table_name(st, i);
            const char* origin = sqlite3_column_origin_name(st, i);
            const char* database = sqlite3_column_database_name(st, i);
            if (!name || !table || !origin || !database || QString::fromUtf8(name) != fields.at(i)
                || QString::fromUtf8(table).compare(QLatin1String("Recordings"), Qt::CaseInsensitive) != 0
                || QString::fromUtf8(origin).compare(fields.at(i), Qt::CaseInsensitive) != 0
                || qstrcmp(database, "main") != 0)
                throw wrongShape;
        }
    }
}

// A trigger runs with every change the program makes: only the program's own may be there.
void checkTriggers(sqlite3* db, const QString& path)
{
    Statement st(db, QStringLiteral("SELECT name, sql FROM sqlite_master WHERE type = 'trigger' ORDER BY name"));
    while (st.step()) {
        const QString name = st.value(0).toString();
        if (!isCatalogueTrigger(name, st.value(1).toString()))
            throw unrecognized(path, QStringLiteral("The file holds a trigger, '%1', that is not part of a catalogue. "
                                                    "Repairing the file removes it.")
                                         .arg(name));
    }
}

// The three tables must be plain tables of the file, not virtual ones run by some module.
void checkPlainTables(sqlite3* db, const QString& path)
{
    Statement st(db, QStringLiteral("SELECT name, sql FROM sqlite_master WHERE type = 'table'"));
    const QStringList tables = catalogueTableNames();
    while (st.step()) {
        const QString name = st.value(0).toString();
        if (tables.contains(name, Qt::CaseInsensitive)
            && st.value(1).toString().simplified().startsWith(QLatin1String("CREATE VIRTUAL"), Qt::CaseInsensitive))
            throw unrecognized(path, QStringLiteral("The catalogue's table '%1' is not a plain table.").arg(name));
    }
}

// The header marks a file in write-ahead-log mode (read and write versions 2).
bool isWalHeader(const QByteArray& header) { return header.size() >= 20 && header.at(18) == 2 && header.at(19) == 2; }
} // namespace

QByteArray checkFileHeader(const QString& path, bool needWrite)
{
    const QFileInfo info(path);
    if (!info.exists())
        throw EngineError(err::FileNotFound, QStringLiteral("Could not find file '%1'.").arg(path));
    if (info.isDir())
        throw EngineError(err::FileNotFound, QStringLiteral("'%1' is a folder, not a data file.").arg(path));
    // A named pipe or a device would block the first read, or never end: only a regular file is
    // ever opened, and that is checked again on the opened file itself.
    if (!info.isFile())
        throw notAFile(path);
    if (!mayRead(path))
        throw EngineError(err::ReadOnly,
                          QStringLiteral("Could not open '%1': you have no permission to read this file.").arg(path));
    if (needWrite && !mayWrite(path))
        throw EngineError(err::ReadOnly,
                          QStringLiteral("Could not open '%1' for changes: the file is read-only or you have no "
                                         "permission to change it.")
                              .arg(path));
    const QByteArray header = readHeader(path);
    static const QByteArray magic("SQLite format 3\0", 16);
    if (header.size() < 100 || !header.startsWith(magic))
        throw unrecognized(path);
    return header;
}

// Only a writing connection can play a journal back; that is done for our own files only.
void recoverInterruptedChange(const QString& path, const QByteArray& header)
{
    const QString journal = path + QStringLiteral("-journal");
    if (QFileInfo(journal).size() <= 0)
        return;
    if (qFromBigEndian<qint32>(header.constData() + 68) != CatalogueApplicationId)
        throw unrecognized(path, QStringLiteral("The file is a database of another program, not a video catalogue."));
    if (!mayWrite(path) || !mayWrite(QFileInfo(path).absolutePath()))
        throw EngineError(err::ReadOnly, QStringLiteral("Could not open '%1': an interrupted change must be undone "
                                                        "first, and the file or its folder is read-only.")
                                             .arg(path));
    sqlite3* db = openConnection(path, false);
    const int rc = sqlite3_exec(db, "SELECT count(*) FROM sqlite_master", nullptr, nullptr, nullptr);
    if (rc == SQLITE_OK) {
        sqlite3_close_v2(db);
        return;
    }
    const EngineError e = sqliteError(db, rc);
    sqlite3_close_v2(db);
    if (e.number() == err::RecordLocked)
        throw inUse(path);
    throw e;
}

sqlite3* checkCatalogue(const QString& path, bool needWrite)
{
    const QByteArray header = checkFileHeader(path, needWrite);
    recoverInterruptedChange(path, header);
    // A file in write-ahead-log mode makes any connection create its two side files beside it,
    // which a read-only one cannot remove again. With no log there, no one else has the file open
    // and there is nothing to read from a log: the check reads the file alone and leaves nothing.
    const bool alone = isWalHeader(header) && !QFileInfo::exists(path + QStringLiteral("-wal"));
    sqlite3* db = openConnection(path, true, alone);
    try {
        auto integer = [&](const char* pragma) {
            Statement st(db, QString::fromLatin1(pragma));
            return st.step() ? st.int64(0) : 0;
        };
        qint64 appId = 0;
        try {
            appId = integer("PRAGMA application_id");
        } catch (const EngineError& e) {
            if (e.number() == err::RecordLocked)
                throw inUse(path);
            throw;
        }
        if (appId != CatalogueApplicationId)
            throw unrecognized(path,
                               QStringLiteral("The file is a database of another program, not a video catalogue."));
        if (integer("PRAGMA user_version") > CatalogueSchemaVersion)
            throw unrecognized(path, QStringLiteral("The catalogue was made by a newer version of the program."));

        QStringList tables;
        {
            Statement st(db, QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table'"));
            while (st.step())
                tables << st.value(0).toString();
        }
        for (const QString& t : catalogueTableNames())
            if (!tables.contains(t))
                throw unrecognized(path, QStringLiteral("The catalogue's table '%1' is missing.").arg(t));
        checkPlainTables(db, path);
        QStringList fields;
        {
            Statement st(db, QStringLiteral("PRAGMA table_info(Recordings)"));
            while (st.step())
                fields << st.value(1).toString();
        }
        if (fields != recordingFieldNames())
            throw unrecognized(path,
                               QStringLiteral("The fields of the table 'Recordings' are not those of a catalogue."));
        checkSortViews(db, path);
        checkTriggers(db, path);
    } catch (const EngineError& e) {
        sqlite3_close_v2(db);
        if (e.number() == err::RecordLocked)
            throw inUse(path);
        throw;
    }
    return db;
}

} // namespace rs
