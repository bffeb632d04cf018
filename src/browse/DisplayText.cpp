#include "browse/DisplayText.h"

#include <array>

namespace rs {

namespace {
// Video Title, Star(s), Category Type, Media Type, Volume #, Location; Notes apart; RecID is a number.
constexpr std::array<qsizetype, 6> kFieldLimits{50, 100, 50, 50, 5, 15};
// Any other field (a record source with more columns) still shows a bounded text.
constexpr qsizetype kOtherLimit = 255;

// Never ends the text inside a surrogate pair.
QString cut(const QString& text, qsizetype length)
{
    if (text.size() <= length)
        return text;
    if (length > 0 && text.at(length - 1).isHighSurrogate())
        --length;
    return text.left(length);
}
} // namespace

qsizetype shownLength(int field)
{
    if (field >= 0 && field < int(kFieldLimits.size()))
        return kFieldLimits[size_t(field)];
    return field == kNotesField ? kNotesShown : kOtherLimit;
}

QString notesCutMark(qsizetype length)
{
    return QStringLiteral("\n… (cut here for display: the notes hold %1 characters)").arg(length);
}

QString displayText(int field, const QVariant& value)
{
    const QString text = value.toString();
    const qsizetype limit = shownLength(field);
    if (text.size() <= limit)
        return text;
    if (field == kNotesField)
        return cut(text, limit) + notesCutMark(text.size());
    return cut(text, limit);
}

} // namespace rs
