#pragma once

#include <QString>
#include <QStringList>
#include <functional>

namespace rs {

// Writes one ZIP archive from a list of files: each stored deflated at level 6 under its full path
// without the drive (forward slashes, UTF-8 names), in the order added. The archive is written
// under a working name beside the target and put in its place only when complete, so an old
// archive of that name survives any failure. Files stream through; none is held in memory.
class ZipWriter {
public:
    // A file path; a separator (one character of code 0) or an empty text is accepted and ignored.
    void addEntry(const QString& text);
    // Files added so far (separators and empty entries not counted).
    int entryCount() const { return int(m_files.size()); }
    QStringList files() const { return m_files; }

    void setArchivePath(const QString& path) { m_archivePath = path; }
    // After a successful run, the archive's full path.
    QString archivePath() const { return m_archivePath; }

    // The fixed options: deflate at level 6, no password, no comment.
    void setOptions();
    int level() const { return m_level; }

    // Writes the archive; 0 on success, else a code of zipcode.
    int run();
    static QString errorText(int code);
    // What failed in the last run (a file name and the system's reason), for the caller's own use.
    QString failureDetail() const { return m_detail; }

    void reset();

    // Raised with the file's path: when it starts being read, and when it has been stored.
    std::function<void(const QString&)> onMessage;
    std::function<void(const QString&)> onFileComplete;

    // Working-file name suffix; files "<archive><suffix>*" are leftovers of an interrupted run.
    static QString workingSuffix() { return QStringLiteral(".rs-part"); }

private:
    int write(const QString& part);

    QStringList m_files;
    QString m_archivePath;
    QString m_detail;
    int m_level = 6;
};

} // namespace rs
