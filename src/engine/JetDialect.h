#pragma once

// The query dialect of catalogue files, registered on every connection:
//  - NOCASE is replaced by an order that ignores case for every letter (accented ones too),
//    keeps accents apart (É = é, é ≠ e), puts accented letters beside their base letter and
//    ignores trailing blanks, as text comparison did in the original data files;
//  - like(pattern, text) follows Jet patterns: * ? # [list] [!list] ranges, case-insensitive;
//    % and _ are ordinary characters;
//  - rs_sortkey(value) gives the value's sort key: a blob whose plain binary order is the order
//    above, so an index on keys stays sound for every SQLite tool (see SortKeys.h).

#include <QString>
#include <QStringView>

#include <string>

struct sqlite3;

namespace rs::jet {

// Installs the collation and the Like function. Throws EngineError when SQLite refuses.
void registerDialect(sqlite3* db);

// The collation on UTF-8 text: negative, zero or positive like memcmp.
int compareText(const char* a, int lengthA, const char* b, int lengthB);
int compareText(const QString& a, const QString& b);

// Appends the sort key of UTF-8 text: memcmp on two keys gives the sign of compareText on the texts.
void appendSortKey(std::string& out, const char* text, int length);
// A blob's sort key is this byte and then the blob: after every text key. (Numbers are their own key.)
constexpr unsigned char BlobKeyLead = 0xFF;
QByteArray sortKey(const QString& text);

// Jet Like on decoded text; false for a malformed pattern (an unclosed "[").
bool like(const QString& pattern, const QString& text);

// Text as a literal inside a Like pattern: the pattern characters * ? # and [ are bracketed
// ([*] [?] [#] [[]) so they match themselves; "]" is ordinary outside brackets and stays. Quotes
// are not touched.
QString likeLiteral(const QString& text);

} // namespace rs::jet
