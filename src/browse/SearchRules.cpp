/*
 * Holds the rules of a search: which characters are refused, and how a cell is compared with the
 * text. The comparison comes in two forms, searchCellMatches for a value in hand and
 * searchFindCriteria for the engine's find, and a change to one has to be matched in the other.
 */
#include "browse/SearchRules.h"

#include "browse/FilterStatement.h"

namespace rs {

std::optional<SearchCriterion> searchCriterionNamed(const QString& entry)
{
    static const char* const names[] = {"Contains",     "Equals",    "Equal/greater than", "Equal/less than",
                                        "Greater than", "Less than", "Starts with"};
    // The index becomes the enum value, so the names must stay in the order of SearchCriterion.
    for (int i = 0; i < 7; ++i)
        if (entry == QLatin1String(names[i]))
            return static_cast<SearchCriterion>(i);
    return std::nullopt;
}

QChar refusedSearchCharacter(const QString& text)
{
    for (const QChar c : text)
        if (QStringView(u"'\"*?#[]!").contains(c))
            return c;
    return {};
}

bool searchCellMatches(const QString& cell, SearchCriterion criterion, const QString& text)
{
    switch (criterion) {
    case SearchCriterion::Contains: return cell.contains(text);
    case SearchCriterion::StartsWith: return cell.startsWith(text);
    case SearchCriterion::Equals: return cell == text;
    case SearchCriterion::EqualOrGreater: return cell >= text;
    case SearchCriterion::EqualOrLess: return cell <= text;
    case SearchCriterion::Greater: return cell > text;
    case SearchCriterion::Less: return cell < text;
    }
    return false;
}

QString searchFindCriteria(const QString& fieldName, SearchCriterion criterion, const QString& text)
{
    // Wildcards are added after the escaping, or they would be bracketed too. Starts with and TOY
    // on Video Title give IFNULL([Video Title], '') Like 'TOY*'.
    QString pattern = quoteDoubled(likeLiteral(text));
    switch (criterion) {
    case SearchCriterion::Contains: pattern = QLatin1Char('*') + pattern + QLatin1Char('*'); break;
    case SearchCriterion::StartsWith: pattern += QLatin1Char('*'); break;
    // A pattern without wildcards has to match the whole cell.
    case SearchCriterion::Equals: break;
    default: return {};
    }
    // An empty cell reads as empty text, as in the grid.
    return QStringLiteral("IFNULL([") + fieldName + QStringLiteral("], '') Like '") + pattern + QLatin1Char('\'');
}

} // namespace rs
