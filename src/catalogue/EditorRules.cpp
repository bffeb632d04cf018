/*
 * Checks and filters what the title editor's fields hold and builds the look-up address for a
 * title. Finding and removing refused characters both go through isRefusedCharacter(), so they
 * follow one set. The functions keep no state between calls.
 */
#include "catalogue/EditorRules.h"

#include "common/Prompt.h"
#include "common/WebAddresses.h"

#include <QStringList>
#include <QUrl>

namespace rs {

RequiredCheck checkRequiredFields(const QString& title, bool categorySelected, bool mediaSelected,
                                  const QString& volume)
{
    RequiredCheck check;
    // Adds one line per gap but keeps the first field number. With no media type and a blank
    // volume, lines holds two entries and firstMissing is 3.
    auto missing = [&check](const char* line, int field) {
        check.lines += QString::fromUtf8(line) + crlf;
        if (check.firstMissing < 0)
            check.firstMissing = field;
    };
    if (title.trimmed().isEmpty())
        missing("\u00b7 Video Title", 0);
    if (!categorySelected)
        missing("\u00b7 Category", 2);
    if (!mediaSelected)
        missing("\u00b7 Media Type", 3);
    if (volume.trimmed().isEmpty())
        missing("\u00b7 Volume Number", 4);
    return check;
}

bool isRefusedCharacter(QChar c)
{
    switch (c.unicode()) {
    case '"':
    case '*':
    case '?':
    case '#':
    case '[':
    case ']':
    case '!': return true;
    default: return false;
    }
}

QString withoutRefusedCharacters(const QString& text)
{
    QString kept;
    kept.reserve(text.size());
    for (QChar c : text)
        if (!isRefusedCharacter(c))
            kept += c;
    return kept;
}

std::optional<QChar> firstRefusedCharacter(const QString& text)
{
    for (QChar c : text)
        if (isRefusedCharacter(c))
            return c;
    return std::nullopt;
}

QString imdbQuery(const QString& title)
{
    const QStringList words = title.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    QStringList encoded;
    // Words are encoded before joining, so a plus in the title becomes %2B and cannot be taken for
    // a separator. A blank title gives an empty query.
    for (const QString& w : words)
        encoded << QString::fromLatin1(QUrl::toPercentEncoding(w));
    return encoded.join(QLatin1Char('+'));
}

QString imdbAddress(const QString& title) { return web::imdbSearchPage + imdbQuery(title); }

} // namespace rs
