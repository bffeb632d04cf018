#pragma once

#include <QChar>
#include <QString>
#include <optional>

namespace rs {

// The title editor's checks, apart from its window.

// The required fields that are not complete, as the warning lists them ("· Video Title" and so on,
// each with its line break), and the first of them (a TitleField), or -1 when all are complete.
struct RequiredCheck {
    QString lines;
    int firstMissing = -1;
    bool complete() const { return firstMissing < 0; }
};
RequiredCheck checkRequiredFields(const QString& title, bool categorySelected, bool mediaSelected,
                                  const QString& volume);

// The text fields refuse a few characters that would break query texts and search patterns.
bool isRefusedCharacter(QChar c);
// Text as it may be stored: refused characters taken out (for pasted text).
QString withoutRefusedCharacters(const QString& text);
// The first refused character in text, if any.
std::optional<QChar> firstRefusedCharacter(const QString& text);

// The look-up query for a title: its words (runs between blanks), each percent-encoded, joined by "+".
QString imdbQuery(const QString& title);
// The whole address to open for a title.
QString imdbAddress(const QString& title);

} // namespace rs
