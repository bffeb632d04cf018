#pragma once

#include <QString>

namespace rs {

class Prompt;

// The settings file helpers: the only way any program touches Reelshlf.ini.
// Sections and keys match without regard to case; a value reads back at most 254 characters;
// a missing file, section or key reads as empty text.
QString ReadIniKey(const QString& section, const QString& key, const QString& file);

// value "DeleteKey" removes the key; key "DeleteSection" removes the section; otherwise the value
// is written (file and section created when needed). Everything else in the file survives.
// A failed write shows "DATA NOT SAVED" through prompt and returns false.
bool WriteIniKey(const QString& section, const QString& key, const QString& value, const QString& file, Prompt& prompt);

} // namespace rs
