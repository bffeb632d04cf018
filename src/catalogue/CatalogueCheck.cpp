/*
 * Decides whether a file is a usable catalogue and, if so, hands back an open SQLite connection to
 * it. checkCatalogue() runs the stages in a fixed order: file access and header bytes, then
 * undoing an interrupted change, then identity, version, tables and fields through a connection.
 * The early stages work on raw bytes so that a foreign file is refused before SQLite could alter
 * it. Failures are reported as EngineError, and a lock held by another process is turned into a
 * file-locked error.
 */
#include "CatalogueCheck.h"

#include "Database.h"
#include "Engine.h"
#include "Schema.h"

#include <QFile>
#include <QFileInfo>
#include <QtEndian>
#include <sqlite3.h>

#ifdef Q_OS_UNIX
#include <unistd.h>
#endif

namespace rs {

namespace {
// access() asks the system itself, so ownership and group rights count; encodeName turns the path
// into the bytes the file system uses.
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

// Builds the error but does not throw it, so each caller writes the throw. Path and reason are
// filled in by one arg call, so a "%2" inside the path is not taken for a placeholder.
EngineError unrecognized(const QString& path, const QString& why = QString())
{
    if (why.isEmpty())
        return EngineError(err::NotADatabase, QStringLiteral("Unrecognized database format '%1'.").arg(path));
    return EngineError(err::NotADatabase, QStringLiteral("Unrecognized database format '%1'. %2").arg(path, why));
}
} // namespace

// Tests run from the general to the particular, so the user gets the most fitting message:
// missing, folder, unreadable, unwritable, then not a database. Returns the first 100 bytes, the
// size of an SQLite header, which recoverInterruptedChange needs.
QByteArray checkFileHeader(const QString& path, bool needWrite)
{
    const QFileInfo info(path);
    if (!info.exists())
        throw EngineError(err::FileNotFound, QStringLiteral("Could not find file '%1'.").arg(path));
    if (info.isDir())
        throw EngineError(err::FileNotFound, QStringLiteral("'%1' is a folder, not a data file.").arg(path));
    if (!mayRead(path))
        throw EngineError(err::ReadOnly,
                          QStringLiteral("Could not open '%1': you have no permission to read this file.").arg(path));
    if (needWrite && !mayWrite(path))
        throw EngineError(err::ReadOnly,
                          QStringLiteral("Could not open '%1' for changes: the file is read-only or you have no "
                                         "permission to change it.")
                              .arg(path));
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        throw EngineError(err::ReadOnly, QStringLiteral("Could not open '%1': %2.").arg(path, f.errorString()));
    const QByteArray header = f.read(100);
    // The length 16 is given because the signature includes its closing zero byte; without it the
    // array would stop at 15.
    static const QByteArray magic("SQLite format 3\0", 16);
    // An empty file is refused here, although SQLite would take it for a new, empty database.
    if (header.size() < 100 || !header.startsWith(magic))
        throw unrecognized(path);
    return header;
}

// Only a writing connection can play a journal back; that is done for our own files only.
void recoverInterruptedChange(const QString& path, const QByteArray& header)
{
    const QString journal = path + QStringLiteral("-journal");
    // A missing journal has size 0 too, so both cases mean there is nothing to undo.
    if (QFileInfo(journal).size() <= 0)
        return;
    // Bytes 68 to 71 of the header hold the application id, high byte first. It is read from the
    // bytes because opening the file for writing would already play the journal back.
    if (qFromBigEndian<qint32>(header.constData() + 68) != CatalogueApplicationId)
        throw unrecognized(path, QStringLiteral("The file is a database of another program, not a video catalogue."));
    // The folder must be writable as well, since SQLite removes the journal from it after the
    // playback.
    if (!mayWrite(path) || !mayWrite(QFileInfo(path).absolutePath()))
        throw EngineError(err::ReadOnly, QStringLiteral("Could not open '%1': an interrupted change must be undone "
                                                        "first, and the file or its folder is read-only.")
                                             .arg(path));
    sqlite3* db = openConnection(path, false);
    // Opening alone does not touch the file; this first read makes SQLite look at the journal. By
    // the locks it also tells a leftover journal from one that another process is still using.
    const int rc = sqlite3_exec(db, "SELECT count(*) FROM sqlite_master", nullptr, nullptr, nullptr);
    if (rc == SQLITE_OK) {
        sqlite3_close_v2(db);
        return;
    }
    // The error is taken from the connection before it is closed.
    const EngineError e = sqliteError(db, rc);
    sqlite3_close_v2(db);
    if (e.number() == err::RecordLocked)
        throw EngineError(err::FileLocked,
                          QStringLiteral("Could not use '%1'; the file is already in use by another process.").arg(path));
    throw e;
}

// The caller owns the returned connection and must close it. needWrite only affects the permission
// test; the connection is opened the same way in both cases.
sqlite3* checkCatalogue(const QString& path, bool needWrite)
{
    const QByteArray header = checkFileHeader(path, needWrite);
    // Must come before the connection below, so that the checks see the file with the interrupted
    // change undone.
    recoverInterruptedChange(path, header);
    sqlite3* db = openConnection(path, true);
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
                throw EngineError(err::FileLocked,
                                  QStringLiteral("Could not use '%1'; the file is already in use by another process.")
                                      .arg(path));
            throw;
        }
        // Needed even after the header test above, which runs only when a journal was present.
        if (appId != CatalogueApplicationId)
            throw unrecognized(path, QStringLiteral("The file is a database of another program, not a video catalogue."));
        // An equal or older version passes; only a newer one is refused.
        if (integer("PRAGMA user_version") > CatalogueSchemaVersion)
            throw unrecognized(path, QStringLiteral("The catalogue was made by a newer version of the program."));

        QStringList tables;
        {
            Statement st(db, QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table'"));
            while (st.step())
                tables << st.value(0).toString();
        }
        // Additional tables are tolerated; only a missing one is an error.
        for (const QString& t : catalogueTableNames())
            if (!tables.contains(t))
                throw unrecognized(path, QStringLiteral("The catalogue's table '%1' is missing.").arg(t));
        QStringList fields;
        {
            Statement st(db, QStringLiteral("PRAGMA table_info(Recordings)"));
            while (st.step())
                fields << st.value(1).toString();
        }
        // The whole lists are compared, so a different order, spelling or letter case, or one
        // extra field, is refused as well.
        if (fields != recordingFieldNames())
            throw unrecognized(path, QStringLiteral("The fields of the table 'Recordings' are not those of a catalogue."));
    } catch (const EngineError& e) {
        sqlite3_close_v2(db);
        if (e.number() == err::RecordLocked)
            throw EngineError(err::FileLocked,
                              QStringLiteral("Could not use '%1'; the file is already in use by another process.")
                                  .arg(path));
        throw;
    }
    return db;
}

} // namespace rs
