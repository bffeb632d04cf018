#pragma once

#include <QString>
#include <QTemporaryDir>

namespace rs::test {

// A temporary program folder for one test: holds the settings file and data files.
class TempFolder {
public:
    TempFolder();
    QString path() const { return m_dir.path(); }
    QString file(const QString& name) const { return m_dir.filePath(name); }
    // Writes text as the file's bytes (making its folders) (Latin-1 for 8-bit settings files) and returns its path.
    QString write(const QString& name, const QByteArray& bytes) const;
    QByteArray read(const QString& name) const;

private:
    QTemporaryDir m_dir;
};

// The whole file's bytes; empty when it cannot be read.
QByteArray readFileBytes(const QString& path);

// Source tree and program folder of the build, from the test environment.
QString sourceDir();
QString programDir();
// Copies the build's help pages into a program folder's help folder.
void copyHelpPages(const QString& programFolder);

} // namespace rs::test
