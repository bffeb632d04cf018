#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <functional>
#include <optional>

namespace rs {

// The settings file's 8-bit text. Bytes decode as Windows-1252, with the five bytes that code
// page leaves undefined (0x81, 0x8D, 0x8F, 0x90, 0x9D) kept as the control characters of the same
// number, so every byte sequence decodes and encodes back to itself. A character that has no byte
// (outside that code page) is written as '?', as the old platform's ANSI conversion did.
QString decodeAnsi(const QByteArray& bytes);
QByteArray encodeAnsi(const QString& text);

// One settings file in memory, every line kept as it was read (text and line ending), so that a
// change touches only the lines it must. Lookups follow the platform's INI reader: section and key
// names without regard to case, blanks around names ignored, the first section and the first key
// of a name win, ';' lines are comments, lines before the first section belong to no section.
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
        QString text; // without its line ending
        QString eol;  // "\r\n", "\n" or "" (last line without one)
    };

    qsizetype findSection(const QString& name) const;
    // One past the section's last line (the next header or the end).
    qsizetype sectionEnd(qsizetype header) const;
    qsizetype findKey(qsizetype header, const QString& key) const;
    void ensureLastLineEnds();

    QList<Line> m_lines;
};

// Writes bytes to path through a temporary file beside it that is flushed and renamed over the
// old file, so an interrupted write leaves the old file whole. An existing read-only file, a
// missing or read-only folder, or a folder at path make it fail. beforeCommit runs after the
// bytes are written and before the rename.
bool writeFileAtomically(const QString& path, const QByteArray& bytes,
                         const std::function<void()>& beforeCommit = {});

} // namespace rs
