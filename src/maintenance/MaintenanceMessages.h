#pragma once

#include "common/Prompt.h"

#include <QStringList>

namespace rs {

struct RepairReport;

// The fixed texts of the compact and repair procedures and of the database utilities program.
namespace dbmsg {

Message noFileSelected();
Message fileMustBeClosed(const QString& path);
Message abortingProcedure(const QString& path, int number, const QString& description);
Message compactComplete(const QString& path, const QString& oldKb, const QString& newKb, bool reopen,
                        const QString& title = QStringLiteral("COMPACT complete!"));
Message repairComplete(const QString& path, bool reopen, const QString& title = QStringLiteral("REPAIR complete!"));
// program: the database utilities program's wording of the second line.
Message repairCompactFailed(const QString& path, bool program);
Message errorDuringOpen(int number, const QString& description);
Message compactFailed(int number, const QString& description);
Message processIncomplete(const QString& path, const QString& workingCopy);
Message repairFailed(const QString& path, int number, const QString& description);
// The question after a repair, with what the repair brought back and what it could not.
Message fileRepaired(const RepairReport& report);
Message utilitiesAlreadyRunning();
Message noHelp(const QString& caption);

// Please-wait texts.
QString compacting(const QString& path);
QString repairing(const QString& path);
QString compactingRepaired(const QString& path);

} // namespace dbmsg
} // namespace rs
