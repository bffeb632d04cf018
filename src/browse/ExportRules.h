#pragma once

#include <QString>
#include <QStringList>

namespace rs {

// One line of the grid export: each value in double quotes (a quote inside doubled), separated by
// commas, ended by CR LF.
QByteArray csvLine(const QStringList& values);
// The heading line: "Title","Star(s)","Category Type","Media Type","Vol#","Location".
QStringList exportHeadings();

// The save dialog's starting name: the data file's path with what follows its last "." replaced
// by "txt", or "*.txt" when it has none.
QString defaultExportName(const QString& dataFile);
// The name as written: cut at a NUL; ".txt" added when it holds no "."; "txt" added when its
// first "." is its last character.
QString completedExportName(const QString& chosen);
// True when the name ends in ".TXT" in any case.
bool hasTxtExtension(const QString& name);

} // namespace rs
