#pragma once

#include <QByteArray>
#include <QString>
#include <functional>

namespace rs {

// Answers of the replace query.
namespace replace {
constexpr int Yes = 102;  // replace this file
constexpr int No = 100;   // leave this file untouched
constexpr int None = 104; // leave this and every further existing file
} // namespace replace

struct ZipReaderOptions {
    QString archive;
    QString extractRoot;           // members are written below this folder under their stored paths
    bool list = true;              // list instead of extract
    bool promptToOverwrite = true; // ask before replacing an existing file
    bool overwriteAll = false;     // replace without asking
};

struct ZipMember {
    quint64 size = 0;
    quint64 compressed = 0;
    int factor = 0; // percent saved
    int month = 0, day = 0, year = 0, hour = 0, minute = 0;
    QString name; // at most 256 bytes of the stored name
};

struct ZipTotals {
    quint64 compressed = 0;
    quint64 original = 0;
    int factor = 0;
    qint64 members = 0;
    qint64 written = 0; // files actually written by an extract run
};

struct ZipReaderCallbacks {
    std::function<void(const QString&)> print;
    // The full path of an existing target; answers a code of namespace replace.
    std::function<int(const QString&)> replace;
    // Fills buffer (at most size bytes, the last a zero) with the password for member and answers
    // 0, or answers 1 to refuse.
    std::function<int(QByteArray& buffer, int size, const QString& member)> password;
    std::function<void(const ZipMember&)> member;
    // A member about to be extracted; a non-zero answer stops the run.
    std::function<int(const QString& name, quint64 size)> service;
};

// Lists or extracts a ZIP archive. Extraction never writes outside the root: member names lose a
// drive, leading separators and ".." parts; symbolic-link members are refused; no symbolic link on
// the way to a target is followed. Each file is written under a working name beside its target,
// checked against its CRC and size, and only then renamed over the target, so a target is always
// either its old or its new content. Gives 0 or a code of zipcode; the run goes on past a member
// that fails and reports the first failure.
class ZipReader {
public:
    static int run(const ZipReaderOptions& options, const ZipReaderCallbacks& callbacks, ZipTotals& totals);

    // Working-file suffix beside a target; a leftover of an interrupted run is cleared before reuse.
    static QString workingSuffix() { return QStringLiteral(".rs-restore"); }
};

} // namespace rs
