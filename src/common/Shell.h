#pragma once

#include <QString>
#include <QStringList>

namespace rs {

// Opening documents and web addresses, and starting other programs.
class Shell {
public:
    virtual ~Shell() = default;
    virtual bool openUrl(const QString& url) = 0;
    virtual bool openFile(const QString& path) = 0;
    virtual bool startProgram(const QString& program, const QStringList& args = {}) = 0;
};

} // namespace rs
