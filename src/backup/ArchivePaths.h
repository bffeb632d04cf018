#pragma once

#include <QString>
#include <QStringList>

namespace rs {

// The entry name a file is stored under: its full path without the drive, with forward slashes
// and no leading "/" ("/home/ann/Data/Films.mdb" -> "home/ann/Data/Films.mdb").
QString entryNameFor(const QString& path);

// A member name made safe to extract below a root: backslashes count as separators (archives made
// on Windows), a drive and leading separators are stripped, "." and ".." parts are dropped.
struct MemberPath {
    QStringList parts;      // folders then the file name; empty when nothing is left
    bool directory = false; // the name ends with a separator
    bool strippedAbsolute = false;
    bool droppedParent = false;
};
MemberPath safeMemberPath(const QString& name);

} // namespace rs
