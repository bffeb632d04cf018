#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

namespace rs::test {

// One member of an archive built by the tests.
struct FixtureMember {
    QByteArray name;
    QByteArray data;
    bool stored = false;
    bool symlink = false; // a Unix symbolic link whose target is data
    bool directory = false;
};

// Writes an archive of the members with libzip; returns false on failure.
bool writeZip(const QString& path, const QList<FixtureMember>& members);

// Replaces every occurrence of from by to (same length) in the file; gives the number replaced.
int patchFile(const QString& path, const QByteArray& from, const QByteArray& to);

// Little-endian 32-bit field at offset.
void putU32(QByteArray& bytes, qsizetype offset, quint32 value);
quint32 getU32(const QByteArray& bytes, qsizetype offset);

// Runs a tool; gives its exit code (-1 when it cannot start) and fills output with stdout+stderr.
int runTool(const QString& program, const QStringList& args, QString* output = nullptr,
            const QString& workDir = QString());

// Every file below folder, as paths relative to it, sorted.
QStringList filesBelow(const QString& folder);

QByteArray readAll(const QString& path);
bool writeAll(const QString& path, const QByteArray& bytes);

// Text that deflates well but is not trivial: numbered catalogue-like lines.
QByteArray sampleText(int lines, int seed = 1);

} // namespace rs::test
