#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QtGlobal>

namespace rs {

// The texts and small rules of the compact and repair dialog, apart from the window.
namespace dbutil {

inline const QString Compact = QStringLiteral("COMPACT");
inline const QString Repair = QStringLiteral("REPAIR");
inline const QString Cancelled = QStringLiteral("CANCEL");

struct ActionTexts {
    QString caption;
    QString header;
    QString startTag;   // "|Begin the '...' procedure"
    QString verb;       // "compact" / "repair"
    QString participle; // "compacted" / "repaired"
};

// The texts of an action word; nullopt-like empty caption for any other word.
ActionTexts textsFor(const QString& action);
// The explanation shown in txtExplain: numbered paragraphs, each followed by two line breaks.
QString explanationFor(const QString& action);
// The chooser's explanation in the database utilities program.
QString chooserExplanation();

// A length in bytes as whole kilobytes (a half to the even neighbour) in "###,###,##0".
QString kilobytes(qint64 bytes);

// True when both paths name the same file: through links and other spellings where the file
// exists, else by their absolute spelling.
bool sameFile(const QString& a, const QString& b);

// One line of the folder list: the folders from the root down to the current one, then the current
// folder's own subfolders.
struct FolderEntry {
    QString path;
    QString label;
    int depth = 0;
    bool current = false;
};
QList<FolderEntry> folderEntries(const QString& folder);
// The data files ("*.mdb", any letter case) of a folder, by name.
QStringList dataFilesIn(const QString& folder);
// The mounted volumes, by their root folders: what stands in a drive list here.
QStringList volumeRoots();
// The root of the volume holding folder.
QString volumeOf(const QString& folder);

} // namespace dbutil
} // namespace rs
