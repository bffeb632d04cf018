#pragma once

#include "common/Services.h"

#include <QString>
#include <functional>

namespace rs {

// The catalogue program's command that starts the backup utility from the program folder and,
// once it runs, closes the catalogue program.
class BackupLauncher {
public:
    BackupLauncher(const Services& services, QString programFolder)
        : m_services(services), m_programFolder(std::move(programFolder))
    {
    }

    // closeCatalogue ends the catalogue program the ordinary way; it is called only when the
    // utility has started. Gives true when it did.
    bool run(const std::function<void()>& closeCatalogue);

    QString programPath() const;

private:
    Services m_services;
    QString m_programFolder;
};

} // namespace rs
