#pragma once

#include <QString>

namespace rs {

// A working file that will take the place of a catalogue: it lives beside the file it replaces
// (same folder, same filesystem) under a fixed name, so a copy left by a crash is found and
// replaced by the next run, whatever its size. While held, the name is locked against every other
// run that wants the same working file; the lock goes with the process, so a kill frees it.
class WorkingFile {
public:
    // Claims path: locks it, empties a leftover of any size and removes its side files.
    // Throws EngineError when another run holds it or it cannot be made.
    explicit WorkingFile(QString path);
    // Removes the working file unless it was committed or kept.
    ~WorkingFile();
    WorkingFile(const WorkingFile&) = delete;
    WorkingFile& operator=(const WorkingFile&) = delete;

    const QString& path() const { return m_path; }

    // Flushes the working file to disk and renames it over target in one step, then flushes the
    // folder. Throws EngineError when the rename fails; the working file then stays as it is.
    void commitOver(const QString& target, bool keepOnFailure);
    // Leaves the working file behind when this object goes (for a copy the user must place by hand).
    void keep() { m_keep = true; }

    // The compaction's working copy "~tmpdata.mdb" in the folder of the catalogue at path.
    static QString compactionCopyFor(const QString& path);
    // The repair's working file ".<name>.repair" beside the catalogue at path.
    static QString repairCopyFor(const QString& path);
    // Removes working files of earlier versions beside path (".<name>.XXXXXXXX.repair") that no run
    // holds any more.
    static void removeStrayRepairFiles(const QString& path);

private:
    QString m_path;
    int m_fd = -1;
    bool m_done = false;
    bool m_keep = false;
};

// The path of the regular file a catalogue path names, through any symbolic links; the path itself
// when it does not exist.
QString resolvedCataloguePath(const QString& path);

} // namespace rs
