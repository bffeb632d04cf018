#include "engine/Upgrade.h"

#include "engine/Database.h"
#include "engine/Engine.h"
#include "engine/Schema.h"
#include "engine/SortKeys.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUuid>
#include <sqlite3.h>

#include <algorithm>
#include <filesystem>

#ifdef Q_OS_UNIX
#include <fcntl.h>
#include <unistd.h>
#endif

namespace rs {

namespace {

// About how many virtual machine instructions each step of an upgrade runs per title.
constexpr qint64 CopyInstructions = 23;
constexpr qint64 KeyInstructions = 88;
constexpr qint64 CheckInstructions = 15;

struct Connections {
    sqlite3* hold = nullptr; // keeps writers out of the original until the swap
    sqlite3* read = nullptr;
    sqlite3* work = nullptr;
    ~Connections()
    {
        sqlite3_close_v2(work);
        sqlite3_close_v2(read);
        if (hold)
            sqlite3_exec(hold, "ROLLBACK", nullptr, nullptr, nullptr);
        sqlite3_close_v2(hold);
    }
};

// Makes what was written to path (a file or a folder) durable.
void syncPath(const QString& path)
{
#ifdef Q_OS_UNIX
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
#else
    Q_UNUSED(path);
#endif
}

// Moves the meter through one step of the upgrade while SQLite works: the step's share of the meter
// is filled as the virtual machine runs through about the number of instructions the step takes.
class Meter {
public:
    Meter(const UpgradeProgress& report, qint64 rows) : m_report(report), m_rows(std::max<qint64>(rows, 1)) {}

    // Work on db from here on fills the meter from its present value up to percent.
    void step(sqlite3* db, int percent, qint64 instructionsPerRow)
    {
        if (!m_report)
            return;
        m_from = m_shown;
        m_to = percent;
        m_done = 0;
        m_expected = std::max<qint64>(1, m_rows * instructionsPerRow / Every);
        sqlite3_progress_handler(db, Every, &Meter::tick, this);
    }
    void stop(sqlite3* db)
    {
        if (db)
            sqlite3_progress_handler(db, 0, nullptr, nullptr);
        show(m_to);
    }
    void show(int percent)
    {
        if (m_report && percent > m_shown) {
            m_shown = percent;
            m_report(percent);
        }
    }

private:
    static constexpr int Every = 100000; // instructions between two looks at the meter

    static int tick(void* self)
    {
        auto* m = static_cast<Meter*>(self);
        ++m->m_done;
        const qint64 share = std::min(m->m_done, m->m_expected);
        m->show(m->m_from + int((m->m_to - m->m_from) * share / m->m_expected));
        return 0;
    }

    const UpgradeProgress& m_report;
    qint64 m_rows;
    int m_shown = -1;
    int m_from = 0;
    int m_to = 0;
    qint64 m_done = 0;
    qint64 m_expected = 1;
};

void removeLeftovers(const QFileInfo& file)
{
    const QString prefix = QLatin1Char('.') + file.fileName() + QLatin1Char('.');
    const QDir dir = file.absoluteDir();
    const QStringList names = dir.entryList(QDir::Files | QDir::Hidden | QDir::System);
    for (const QString& n : names) {
        if (!n.startsWith(prefix))
            continue;
        const QString rest = n.mid(prefix.size());
        // <8 hex digits>.upgrade, or its journal
        const QString tail = rest.mid(8);
        if (tail == QLatin1String(UpgradeSuffix) || tail == QLatin1String(UpgradeSuffix) + QStringLiteral("-journal"))
            QFile::remove(dir.filePath(n));
    }
}

} // namespace

bool upgradeCatalogue(const QString& path, const UpgradeProgress& progress)
{
    const QFileInfo given(path);
    const QString target = given.canonicalFilePath().isEmpty() ? given.absoluteFilePath() : given.canonicalFilePath();
    const QFileInfo info(target);
    Connections c;
    c.hold = openConnection(target, false);
    if (sqlite3_exec(c.hold, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK) {
        const EngineError e = sqliteError(c.hold, sqlite3_errcode(c.hold));
        if (e.number() == err::RecordLocked)
            throw EngineError(err::FileLocked,
                              QStringLiteral("Could not use '%1'; the file is already in use by another process.")
                                  .arg(path));
        throw e;
    }
    if (catalogueSchemaVersion(c.hold) >= CatalogueSchemaVersion)
        return false;
    // Only the process holding the file can be upgrading it: what is left is from an interrupted run.
    removeLeftovers(info);

    const QString work = info.absolutePath() + QStringLiteral("/.") + info.fileName() + QLatin1Char('.')
                         + QUuid::createUuid().toString(QUuid::Id128).left(8) + QLatin1String(UpgradeSuffix);
    qint64 rows = 0; // about how many titles: the highest RecID needs no walk through the file
    {
        Statement highest(c.hold, QStringLiteral("SELECT max(rowid) FROM Recordings"));
        if (highest.step())
            rows = highest.int64(0);
    }
    Meter meter(progress, rows);
    meter.show(0);
    try {
        c.read = openConnection(target, true);
        {
            Statement copy(c.read, QStringLiteral("VACUUM INTO ?"));
            copy.bind(1, work);
            meter.step(c.read, 30, CopyInstructions);
            copy.step();
            meter.stop(c.read);
        }
        sqlite3_close_v2(c.read);
        c.read = nullptr;

        c.work = openConnection(work, false);
        // A working copy cut short is thrown away whole, so it needs no journal.
        execSql(c.work,
                QStringLiteral("PRAGMA journal_mode = OFF; PRAGMA synchronous = OFF; PRAGMA cache_size = -65536;"));
        meter.step(c.work, 80, KeyInstructions);
        installSortKeys(c.work);
        meter.stop(c.work);
        execSql(c.work, QStringLiteral("PRAGMA user_version = %1").arg(CatalogueSchemaVersion));
        {
            Statement check(c.work, QStringLiteral("PRAGMA quick_check"));
            meter.step(c.work, 99, CheckInstructions);
            const bool ok = check.step() && check.value(0).toString() == QLatin1String("ok");
            meter.stop(c.work);
            if (!ok)
                throw EngineError(3043, QStringLiteral("The upgraded copy of '%1' failed its check.").arg(path));
        }
        const int rc = sqlite3_close(c.work);
        c.work = nullptr;
        if (rc != SQLITE_OK)
            throw EngineError(3043, QStringLiteral("The upgraded copy of '%1' could not be finished.").arg(path));
        syncPath(work);
        QFile::setPermissions(work, QFile::permissions(target));
        std::error_code ec;
        std::filesystem::rename(std::filesystem::path(QFile::encodeName(work).constData()),
                                std::filesystem::path(QFile::encodeName(target).constData()), ec);
        if (ec)
            throw EngineError(3043, QStringLiteral("The upgraded file could not replace '%1': %2.")
                                        .arg(path, QString::fromLocal8Bit(ec.message().c_str())));
        syncPath(info.absolutePath());
        meter.show(100);
    } catch (...) {
        sqlite3_close_v2(c.work);
        c.work = nullptr;
        QFile::remove(work);
        QFile::remove(work + QStringLiteral("-journal"));
        throw;
    }
    return true;
}

} // namespace rs
