#pragma once

#include <QChar>
#include <QString>
#include <QStringList>
#include <array>

namespace rs {

using RecentFileList = std::array<QString, 4>;

// How a recent-files entry is shown in the File menu. A path of fewer than 26 characters shows
// whole; a longer one shows as its drive, "\..." and the longest tail that starts at a separator
// and is at most 25 characters long. When even the file name is longer, the path shows whole.
//
// On Windows the drive is the path's first two characters ("C:"). On POSIX a drive is the root
// "/", which is also the path's first separator, so the text put before the root is empty and
// "/home/me/videos/My Collection.mdb" shows as "/.../videos/My Collection.mdb".
QString ShortenRecentPath(const QString& path);

// The rule with an explicit separator and drive length, for both path styles.
QString ShortenRecentPath(const QString& path, QChar separator, int driveLength);
QString ShortenRecentPathWindows(const QString& path);
QString ShortenRecentPathPosix(const QString& path);

// Makes file (trimmed) entry 1, moving the others down and dropping the last; a file already in
// the list moves up to entry 1 instead of showing twice. False (list untouched) when file is
// blank or already entry 1.
bool PushRecentFile(RecentFileList& list, const QString& file);

// Menu captions of entries 1..4: "&1 " followed by the shown path, its "&" doubled so that the
// menu shows them; an empty entry gives an empty caption (its menu entry hides).
QStringList RecentFileCaptions(const RecentFileList& list);

} // namespace rs
