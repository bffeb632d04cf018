// The Jet pattern matcher against a plain reference: a pattern and a text from the input, the
// engine's answer compared with a table-driven match written apart from it.
#include "engine/JetDialect.h"

#include <QChar>
#include <QList>
#include <QString>
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <vector>

namespace {

// One element of a parsed pattern. Every kind but Run takes exactly one character of the text. c
// has meaning only for Char, and negated, singles and ranges only for Set.
struct Item {
    enum Kind { One, Run, Digit, Char, Set } kind;
    char32_t c = 0;
    bool negated = false;
    std::vector<char32_t> singles;
    std::vector<std::pair<char32_t, char32_t>> ranges;
};

char32_t upper(char32_t c) { return QChar::toUpper(c); }

bool sameLetter(char32_t a, char32_t b) { return upper(a) == upper(b); }

// Ranges follow the engine's own text order, not code points, so this part of the reference is
// borrowed and a mistake in compareText would not show up here.
int order(char32_t a, char32_t b) { return rs::jet::compareText(QString::fromUcs4(&a, 1), QString::fromUcs4(&b, 1)); }

// nullopt for a pattern the engine refuses (an unclosed list, a range running backwards).
std::optional<std::vector<Item>> parse(const std::u32string& p, bool& rangeWithBlank)
{
    std::vector<Item> items;
    for (size_t i = 0; i < p.size(); ++i) {
        switch (p[i]) {
        case U'*': items.push_back({Item::Run}); break;
        case U'?': items.push_back({Item::One}); break;
        case U'#': items.push_back({Item::Digit}); break;
        case U'[': {
            // The first closing bracket after the opening one always ends the list. "[]a]" is
            // therefore an empty list followed by the plain characters a and ].
            const size_t close = p.find(U']', i + 1);
            if (close == std::u32string::npos)
                return std::nullopt;
            if (close == i + 1) { // "[]" matches nothing and takes no character
                i = close;
                break;
            }
            Item set{Item::Set};
            size_t k = i + 1;
            // An exclamation mark negates only in first place; later it is an ordinary member.
            // "[!]" yields a negated set with no members, which fits any one character.
            if (p[k] == U'!') {
                set.negated = true;
                ++k;
            }
            for (; k < close; ++k) {
                // A hyphen forms a range only with a character on each side inside the list.
                // "[a-]" gives the singles a and -, and "[a-c-e]" gives the range a to c, then the
                // singles - and e.
                if (k + 2 < close && p[k + 1] == U'-') {
                    if (order(p[k], p[k + 2]) > 0)
                        return std::nullopt;
                    rangeWithBlank = rangeWithBlank || p[k] <= U' ' || p[k + 2] <= U' ';
                    set.ranges.emplace_back(p[k], p[k + 2]);
                    // Together with the loop's own step this passes all three characters of the
                    // range.
                    k += 2;
                } else {
                    set.singles.push_back(p[k]);
                }
            }
            items.push_back(set);
            i = close;
            break;
        }
        // Everything else stands for itself, including a closing bracket, hyphen or exclamation
        // mark outside a list.
        default: {
            Item one{Item::Char};
            one.c = p[i];
            items.push_back(one);
        }
        }
    }
    return items;
}

bool fits(const Item& item, char32_t c)
{
    switch (item.kind) {
    case Item::One: return true;
    case Item::Digit: return c >= U'0' && c <= U'9';
    case Item::Char: return sameLetter(item.c, c);
    case Item::Set: {
        bool in = false;
        for (char32_t s : item.singles)
            in = in || sameLetter(s, c);
        for (const auto& [lo, hi] : item.ranges)
            in = in || (order(lo, c) <= 0 && order(c, hi) <= 0);
        // The two differ exactly when a plain set holds the character or a negated one does not.
        return in != item.negated;
    }
    // A run can take any number of characters, so reference() handles it before ever calling here.
    case Item::Run: return false;
    }
    return false;
}

// match[i][j]: items from i on match the text from j on.
bool reference(const std::vector<Item>& items, const std::u32string& text)
{
    // The table has one extra row and column for "no items left" and "no text left". Only the
    // corner where both are used up starts as a match.
    const size_t m = items.size(), n = text.size();
    std::vector<std::vector<char>> match(m + 1, std::vector<char>(n + 1, 0));
    match[m][n] = 1;
    for (size_t i = m; i-- > 0;)
        for (size_t j = n + 1; j-- > 0;) {
            // A run either takes nothing and passes to the next item, or takes one character and
            // stays. Both cells must already be filled, which is why i and j count down. For "a*"
            // on "ab", the run's row is all true, so a fitting the first letter makes match[0][0]
            // true.
            if (items[i].kind == Item::Run)
                match[i][j] = match[i + 1][j] || (j < n && match[i][j + 1]);
            else
                match[i][j] = j < n && fits(items[i], text[j]) && match[i + 1][j + 1];
        }
    return match[0][0];
}

std::u32string ucs4(const QString& s)
{
    const QList<uint> u = s.toUcs4();
    return std::u32string(u.begin(), u.end());
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // One byte is needed for the split, and the upper limit keeps the table small.
    if (size < 1 || size > 4000)
        return 0;
    // The first byte gives the pattern's length, capped at what is left. With a first byte of 3
    // and 10 bytes in all, the pattern takes 3 and the text 6.
    const size_t split = std::min<size_t>(data[0], size - 1);
    const QString pattern = QString::fromUtf8(reinterpret_cast<const char*>(data + 1), qsizetype(split));
    const QString text =
        QString::fromUtf8(reinterpret_cast<const char*>(data + 1 + split), qsizetype(size - 1 - split));

    // Called before the inputs that cannot be compared are sorted out, so the matcher still runs
    // on those and a crash there is noticed.
    const bool engine = rs::jet::like(pattern, text);
    bool rangeWithBlank = false;
    const auto items = parse(ucs4(pattern), rangeWithBlank);
    const std::u32string t = ucs4(QString::fromUtf8(text.toUtf8()));
    // The one-character order the reference borrows for ranges trims a blank away: a range
    // meeting a blank or a control character is not compared.
    bool hasRange = false;
    if (items)
        for (const Item& item : *items)
            hasRange = hasRange || !item.ranges.empty();
    const bool textWithBlank = std::any_of(t.begin(), t.end(), [](char32_t c) { return c <= U' '; });
    if (rangeWithBlank || (hasRange && textWithBlank))
        return 0;
    // A pattern that parse() refuses is expected to match nothing, so the engine has to answer
    // false for it.
    const bool expected = items && reference(*items, t);
    // Aborting is how the fuzzer learns of a mismatch and keeps the input that caused it.
    if (engine != expected)
        std::abort();
    return 0;
}
