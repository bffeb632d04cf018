#pragma once

// The engine's own state, for the parts of Engine defined beside the work they run (the
// maintenance operations live with compaction and repair).

#include "engine/Database.h"
#include "engine/Engine.h"
#include "engine/Upgrade.h"
#include "engine/WorkingFile.h"

#include <map>
#include <memory>
#include <new>

namespace rs {

// Runs f, keeping its engine error as the engine's last errors.
template <typename F> inline auto logged(const ErrorLog& log, F&& f) -> decltype(f())
{
    try {
        return f();
    } catch (const EngineError& e) {
        *log = {e.info()};
        throw;
    } catch (const std::bad_alloc&) {
        const EngineError e = outOfMemory();
        *log = {e.info()};
        throw e;
    }
}

struct Engine::Impl {
    ErrorLog log = std::make_shared<QVector<EngineErrorInfo>>();
    qint64 recordLimit = RecordSourceLimit;
    std::map<QString, std::weak_ptr<Database>> files;
    UpgradeProgress upgradeProgress;

    std::shared_ptr<Database> find(const QString& absolute)
    {
        auto it = files.find(absolute);
        if (it == files.end())
            return nullptr;
        auto db = it->second.lock();
        if (!db || !db->isOpen()) {
            files.erase(it);
            return nullptr;
        }
        return db;
    }

    // True when the file at path, however it is spelled or linked, is open here.
    bool holds(const QString& path)
    {
        const QString wanted = resolvedCataloguePath(path);
        for (auto it = files.begin(); it != files.end();) {
            auto db = it->second.lock();
            if (!db || !db->isOpen()) {
                it = files.erase(it);
                continue;
            }
            if (resolvedCataloguePath(it->first) == wanted)
                return true;
            ++it;
        }
        return false;
    }
};

} // namespace rs
