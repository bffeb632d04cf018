#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <functional>
#include <optional>

namespace rs {

// Text of settings files written by older versions: bytes decode as Windows-1252, with the five
// bytes that code page leaves undefined (0x81, 0x8D, 0x8F, 0x90, 0x9D) kept as the control
// characters of the same number, so every byte sequence decodes.
QString decodeAnsi(const QByteArray& bytes);

// One settings file in memory, every line kept as it was read (bytes and line ending), so that a
// change touches only the lines it must. The file is UTF-8, so any path round-trips; a line whose
// bytes are not valid UTF-8 was written by an older version and reads as Windows-1252. Lines
// written anew are UTF-8; untouched lines keep their bytes. Lookups follow the platform's INI
// reader: section and key names without regard to case, blanks around names ignored, the first
// section and the first key of a name win, ';' lines are comments, lines before the first section
// belong to no section.
class IniDocument {
public:
    static IniDocument fromBytes(const QByteArray& bytes);
    QByteArray toBytes() const;

    // The value with its outer spaces/tabs and one matching pair of outer quotes removed;
    // nullopt when the section or key is missing.
    std::optional<QString> value(const QString& section, const QString& key) const;

    // Rewrites an existing key in place, adds a new key after the section's last key, or appends
    // a new section at the end. Line breaks inside names or value become blanks, so a value can
    // never add lines of its own to the file.
    void setValue(const QString& section, const QString& key, const QString& value);
    // Both return false when there was nothing to remove.
    bool removeKey(const QString& section, const QString& key);
    bool removeSection(const QString& section);

private:
    struct Line {
        QString text;   // without its line ending
        QString eol;    // "\r\n", "\n" or "" (last line without one)
        QByteArray raw; // the bytes read for text; null for a line written anew
    };

    qsizetype findSection(const QString& name) const;
    // One past the section's last line (the next header or the end).
    qsizetype sectionEnd(qsizetype header) const;
    qsizetype findKey(qsizetype header, const QString& key) const;
    void ensureLastLineEnds();

    QList<Line> m_lines;
    bool m_byteOrderMark = false;
};

// Writes bytes to path through a working file beside it ("<name>.<process id>.tmp") that is
// flushed and renamed over the old file, so an interrupted write leaves the old file whole. Working
// files that killed processes left behind are removed on the way. An existing read-only file, a
// missing or read-only folder, or a folder at path make it fail. beforeCommit runs after the bytes
// are written and before the rename.
bool writeFileAtomically(const QString& path, const QByteArray& bytes, const std::function<void()>& beforeCommit = {});

} // namespace rs
