#pragma once

#include <QString>
#include <QStringList>

namespace rs {

struct PrinterId {
    QString device;
    QString driver;
    QString port;
};

// The installed printers as the platform reports them. The page engine and the
// preferences ask this, never the platform directly, so tests can supply a list.
class Printers {
public:
    virtual ~Printers() = default;
    virtual QStringList devices() const = 0;
    // Empty when there is no printer at all.
    virtual QString defaultDevice() const = 0;
    virtual PrinterId describe(const QString& device) const = 0;
    // Paper size codes (1..68, 256) the device accepts.
    virtual bool supportsPaperSize(const QString& device, int code) const = 0;
};

} // namespace rs
