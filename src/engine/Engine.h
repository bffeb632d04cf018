#pragma once

// The data engine: catalogue files (SQLite with the Jet dialect registered on every connection),
// data sources bound to a record source, and their record sets.
//
// Failures are thrown as rs::EngineError carrying a number and a description; the engine also
// keeps them as the list of errors of the last failing call (Engine::errors()).

#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>
#include <exception>
#include <functional>
#include <memory>
#include <vector>

namespace rs {

struct EngineErrorInfo {
    int number = 0;
    QString description;
};

class EngineError : public std::exception {
public:
    EngineError(int number, QString description);
    int number() const { return m_info.number; }
    const QString& description() const { return m_info.description; }
    const EngineErrorInfo& info() const { return m_info; }
    const char* what() const noexcept override { return m_what.constData(); }

private:
    EngineErrorInfo m_info;
    QByteArray m_what;
};

// Error 3035, for a failure to get memory inside the engine.
EngineError outOfMemory();

// Error numbers the callers test or show.
namespace err {
inline constexpr int NoCurrentRecord = 3021;   // "No current record."
inline constexpr int DuplicateValue = 3022;    // duplicate value in a unique field
inline constexpr int FileNotFound = 3024;      // "Couldn't find file '...'."
inline constexpr int SyntaxError = 3075;       // bad query text
inline constexpr int NotADatabase = 3343;      // "Unrecognized database format '...'."
inline constexpr int FileLocked = 3045;        // in use by another process
inline constexpr int ReadOnly = 3051;          // cannot open for writing / permission
inline constexpr int UnknownSource = 3078;     // record source names no table or query
inline constexpr int UpdateWithoutEdit = 3020; // Update or CancelUpdate without AddNew or Edit
inline constexpr int InvalidArgument = 3001;   // position out of range
inline constexpr int ReadOnlyObject = 3027;    // the file or the record source cannot be changed
inline constexpr int TextTooLong = 3163;       // value longer than the field's size
inline constexpr int RecordDeleted = 3167;     // the current record was deleted elsewhere
inline constexpr int DatabaseExists = 3204;    // compact or create onto an existing file
inline constexpr int NotSupported = 3251;      // operation not available on this record source
inline constexpr int RecordLocked = 3260;      // a change blocked by another process's lock
inline constexpr int ItemNotFound = 3265;      // field index out of range
inline constexpr int InvalidObject = 3420;     // record set or file closed (workspace released)
inline constexpr int ReplaceFailed = 3056;     // a finished working file could not take the original's place
} // namespace err

// Far beyond any real catalogue: a record source giving more records fails with error 3035
// instead of filling the memory (a saved query that never ends, for one).
inline constexpr qint64 RecordSourceLimit = 50'000'000;

class Database;

// What a repair found: the title records the repaired file holds, and what it could not bring back.
struct RepairReport {
    qint64 titles = 0;
    int damagedPages = 0;     // pages of the file that could not be read
    int damagedRecords = 0;   // records on readable pages that could not be read
    QStringList notRecovered; // one sentence for each thing that could not be recovered
};

// The record set of a data source. Positions are 0-based. It keeps only the row keys of its
// record source and reads row contents on demand, so it stays small with a million titles.
class Recordset {
public:
    virtual ~Recordset() = default;

    virtual int recordCount() const = 0;
    virtual bool eof() const = 0; // past the last record (also: empty set)
    virtual bool bof() const = 0; // before the first record
    virtual void moveFirst() = 0;
    virtual void moveLast() = 0;
    virtual void moveNext() = 0;
    virtual void movePrevious() = 0;
    virtual int absolutePosition() const = 0;      // -1 when there is no current record
    virtual void setAbsolutePosition(int pos) = 0; // throws 3001-style error when out of range

    // Criteria as in a WHERE clause ("RecID = 12", "[Volume #] = '7'").
    // A miss sets noMatch() and leaves no current record.
    virtual void findFirst(const QString& criteria) = 0;
    virtual void findNext(const QString& criteria) = 0;
    virtual bool noMatch() const = 0;

    virtual int fieldCount() const = 0;
    virtual QString fieldName(int index) const = 0;
    // Value of a field of the current record; throws 3021 without one. Null is an invalid QVariant.
    virtual QVariant field(int index) const = 0;
    // Writes into the edit buffer; only between addNew()/edit() and update().
    virtual void setField(int index, const QVariant& value) = 0;

    // Reads a whole row by position without moving the current record (for grids and reports).
    virtual QVector<QVariant> row(int pos) const = 0;

    virtual void addNew() = 0; // the counter field (RecID) is readable at once
    virtual void edit() = 0;
    virtual void update() = 0; // one transaction; the new or changed record stays current
    virtual void cancelUpdate() = 0;
    virtual void deleteRecord() = 0; // no current record afterwards
    virtual void requery() = 0;
    virtual void close() = 0;

    // Brings the set up to date with one record added or changed (here or through another record
    // set): the record with this key moves to its place in the record source's order, or leaves
    // the set when the source no longer gives it. Only that record is looked at, so this stays
    // cheap on a large set where a requery reads every key again. True when the record is in the
    // set; it is then the current record, otherwise there is none.
    virtual bool placeRecord(qint64 key);
    // Takes records deleted elsewhere out of the set without running the record source again.
    virtual void dropRecords(const std::vector<qint64>& keys);
};

// A bound data source: a data file path and a record source (table, saved query or query text).
class Engine;

// emits currentChanged() whenever its record set's current record changes (any move, find,
// AddNew/Update, Delete) and recordsetReset() after refresh, requery and release (after a reset
// the first record is current, without a separate currentChanged()).
// Moves never fail on an empty set or at either end: they stop at BOF or EOF.
class DataSource : public QObject {
    Q_OBJECT
public:
    explicit DataSource(Engine& engine, QObject* parent = nullptr);
    ~DataSource() override;

    void setDatabaseName(const QString& path);
    QString databaseName() const { return m_path; }
    void setRecordSource(const QString& source);
    QString recordSource() const { return m_source; }

    // Opens the file if needed, runs the record source and makes the first record current.
    void refresh();
    // Closes the record set, then clears record source and path.
    void release();

    // Null until refresh() succeeded. After Engine::closeDefaultWorkspace() it stays set but every
    // operation on it fails with error 3420 (and recordsetReset() was emitted).
    Recordset* recordset() const { return m_recordset.get(); }
    std::shared_ptr<Database> database() const { return m_db; }

signals:
    void currentChanged();
    void recordsetReset();

private:
    Engine& m_engine;
    QString m_path;
    QString m_source;
    std::shared_ptr<Database> m_db;
    std::unique_ptr<Recordset> m_recordset;
};

// The workspace: the open files and the engine-level operations. One per process, owned by
// whoever owns the data sources and handed to them. Everything runs on the thread that made it.
class Engine {
public:
    Engine();
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    // Opens (or reuses) the catalogue file at path. Throws for a missing file, a file that is not
    // SQLite, one without the catalogue tables, one without read or write permission, or one held
    // locked by another process. Nothing is ever written to a file that was refused.
    std::shared_ptr<Database> open(const QString& path);
    // Releases every open file.
    void closeDefaultWorkspace();
    // Writes a compacted copy of source to destination (which must not exist).
    void compactDatabase(const QString& source, const QString& destination);
    // Repairs a damaged file in place, keeping what can be read.
    RepairReport repairDatabase(const QString& path);
    // Compacts the catalogue at path through a working copy at workingCopy (beside it, replacing a
    // leftover of any size), then puts the copy in its place in one rename. Other writers are held off
    // meanwhile. Throws EngineError; number err::ReplaceFailed when only the last step failed, with the
    // working copy left for the user.
    void compactInPlace(const QString& path, const QString& workingCopy);
    // The errors of the last failing call.
    QVector<EngineErrorInfo> errors() const;
    // The most records one record source may give (RecordSourceLimit unless lowered).
    void setRecordSourceLimit(qint64 limit);
    // Told how far it has come, 0 to 100, while open() brings a file of an earlier schema revision
    // up to date, which takes a while for a large catalogue.
    void setUpgradeProgress(std::function<void(int percent)> progress);

private:
    struct Impl;
    std::unique_ptr<Impl> m_impl;
};

} // namespace rs
