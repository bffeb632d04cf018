#pragma once

#include <QString>
#include <optional>

namespace rs {

// The criterion list's entries, in the list's order.
enum class SearchCriterion { Contains, Equals, EqualOrGreater, EqualOrLess, Greater, Less, StartsWith };

std::optional<SearchCriterion> searchCriterionNamed(const QString& entry);

// The first character of text the search text box refuses (' " * ? # [ ] !); a null QChar
// when there is none. Typed and pasted text pass the same test.
QChar refusedSearchCharacter(const QString& text);

// The test of one cell: both texts upper-cased; patterns match literally, the ordered
// comparisons compare character codes.
bool searchCellMatches(const QString& upperCell, SearchCriterion criterion, const QString& upperText);

// The same test as criteria for the record set's find on the named field, so the file is scanned
// by the engine; empty for the ordered comparisons, which compare codes the dialect does not.
QString searchFindCriteria(const QString& fieldName, SearchCriterion criterion, const QString& upperText);

} // namespace rs
