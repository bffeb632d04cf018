/*
 * Gives a SQLite connection case-blind text order, Like patterns and binary sort keys. All three
 * rest on one Key per character: a primary weight for the base letter and a secondary weight that
 * keeps the accent. compareText decides by primary weights first and accents after, and
 * appendSortKey writes that same order as bytes, so a change to the weights also changes what
 * existing indexes and stored keys must hold. Like patterns are compiled to tokens, then run
 * against UTF-8 text. registerDialect has to run on a connection before its queries rely on any of
 * this.
 */
#include "engine/JetDialect.h"

#include "engine/Engine.h"

#include <QChar>
#include <QList>
#include <sqlite3.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <vector>

namespace rs::jet {
namespace {

// Characters below this code point have precomputed keys: ASCII, Latin-1 and Latin Extended-A/B.
constexpr char32_t TableEnd = 0x250;
// Letters sort after digits, blanks and punctuation, as in the original order.
constexpr uint32_t LetterBase = 0x10000000;

// For é the primary is LetterBase + 'E' and the secondary 0xC9; plain e has the same primary and
// the secondary 0x45, so the two differ only by accent.
struct Key {
    uint32_t primary;   // base letter: case and accent removed
    uint32_t secondary; // case removed, accent kept
};

struct Tables {
    std::array<Key, TableEnd> keys{};
};

// Expects an upper-case character, as computeKey passes it. The switch covers letters without a
// canonical decomposition, which the loop below could not reduce.
char32_t baseLetter(char32_t c)
{
    switch (c) {
    case 0xC6: return U'A';  // Æ
    case 0x152: return U'O'; // Œ
    case 0xD8: return U'O';  // Ø
    case 0xD0:
    case 0x110: return U'D'; // Ð, Đ
    case 0x141:
    case 0x13F: return U'L'; // Ł, Ŀ
    case 0xDF:
    case 0x1E9E: return U'S'; // ß
    case 0xDE: return U'T';   // Þ
    case 0x126: return U'H';  // Ħ
    case 0x166: return U'T';  // Ŧ
    default: break;
    }
    // Follow canonical decompositions down to the bare letter (Ǖ → Ü → U).
    for (int depth = 0; depth < 4; ++depth) {
        if (QChar::decompositionTag(c) != QChar::Canonical)
            break;
        const QString d = QChar::decomposition(c);
        if (d.isEmpty())
            break;
        c = d.at(0).unicode();
    }
    return c;
}

// '9' stays 0x39 while 'B' becomes 0x10000042, so digits sort before letters. LetterBase lies
// above the highest code point, 0x10FFFF, so the two groups cannot overlap.
uint32_t weightOf(char32_t base)
{
    if (base >= U'A' && base <= U'Z')
        return LetterBase + base;
    if (base >= 0x80 && QChar::isLetter(base))
        return LetterBase + base;
    return base;
}

Key computeKey(char32_t c)
{
    const char32_t upper = QChar::toUpper(c);
    return {weightOf(baseLetter(upper)), static_cast<uint32_t>(upper)};
}

const Tables& tables()
{
    static const Tables t = [] {
        Tables r;
        for (char32_t c = 0; c < TableEnd; ++c)
            r.keys[c] = computeKey(c);
        return r;
    }();
    return t;
}

inline Key keyOf(char32_t c)
{
    if (c < TableEnd)
        return tables().keys[c];
    return computeKey(c);
}

// Decodes one UTF-8 sequence; a malformed byte stands for itself.
inline char32_t decode(const unsigned char*& p, const unsigned char* end)
{
    // Needs p < end. p moves past this one byte at once, so every early return of b resumes at the
    // next byte and a broken sequence neither stalls the loop nor swallows what follows.
    const unsigned char b = *p++;
    if (b < 0x80)
        return b;
    int extra = 0;
    char32_t c = 0;
    if ((b & 0xE0) == 0xC0) {
        extra = 1;
        c = b & 0x1F;
    } else if ((b & 0xF0) == 0xE0) {
        extra = 2;
        c = b & 0x0F;
    } else if ((b & 0xF8) == 0xF0) {
        extra = 3;
        c = b & 0x07;
    } else {
        return b;
    }
    if (end - p < extra)
        return b;
    for (int i = 0; i < extra; ++i) {
        if ((p[i] & 0xC0) != 0x80)
            return b;
        c = (c << 6) | (p[i] & 0x3F);
    }
    p += extra;
    return c;
}

// Trailing blanks do not count: "Abc  " and "Abc" compare equal and share one sort key. Going
// bytewise works because 0x20 never occurs inside a multi-byte UTF-8 sequence.
inline int trimmedLength(const unsigned char* s, int n)
{
    while (n > 0 && s[n - 1] == ' ')
        --n;
    return n;
}

int collate(void*, int na, const void* va, int nb, const void* vb)
{
    return compareText(static_cast<const char*>(va), na, static_cast<const char*>(vb), nb);
}

// ---- Like ----

struct Token {
    enum Kind { Literal, AnyOne, Digit, AnyRun, Set } kind = Literal;
    uint32_t folded = 0;                               // Literal: case-removed character
    bool negated = false;                              // Set: [!...]
    std::vector<uint32_t> singles;                     // Set: case-removed characters
    // The bounds are orderKey values, not code points: [A-Z] takes in É, whose key lies between E
    // and F, but not Ž, which sorts just after plain Z.
    std::vector<std::pair<uint64_t, uint64_t>> ranges; // Set: inclusive ranges in sort order
};

struct Pattern {
    std::vector<Token> tokens;
    bool valid = true;
    // "prefix*": only the first prefixLength characters decide, so only they are read.
    bool prefixOnly = false;
    size_t prefixLength = 0;
};

inline uint64_t orderKey(char32_t c)
{
    const Key k = keyOf(c);
    return (uint64_t(k.primary) << 32) | k.secondary;
}

// Each token except AnyRun stands for exactly one character of the text. A malformed list ends the
// work with valid false and the tokens incomplete, so callers must test valid before matching.
Pattern compile(const std::u32string& p)
{
    Pattern out;
    size_t i = 0;
    while (i < p.size()) {
        const char32_t c = p[i];
        Token t;
        if (c == U'*') {
            t.kind = Token::AnyRun;
            ++i;
            if (!out.tokens.empty() && out.tokens.back().kind == Token::AnyRun)
                continue;
        } else if (c == U'?') {
            t.kind = Token::AnyOne;
            ++i;
        } else if (c == U'#') {
            t.kind = Token::Digit;
            ++i;
        } else if (c == U'[') {
            size_t j = i + 1;
            t.kind = Token::Set;
            if (j < p.size() && p[j] == U'!') {
                t.negated = true;
                ++j;
            }
            const size_t first = j;
            while (j < p.size() && p[j] != U']')
                ++j;
            if (j >= p.size()) {
                out.valid = false; // unclosed list
                return out;
            }
            const size_t last = j; // position of ']'
            if (last == i + 1) {   // "[]" stands for nothing
                i = last + 1;
                continue;
            }
            for (size_t k = first; k < last; ++k) {
                const char32_t a = p[k];
                // A hyphen makes a range only between two members. In "[a-c]" k is 1 and last is
                // 4, so 3 < 4 holds; in "[a-]" last is 3, and both a and - become singles.
                if (k + 2 < last && p[k + 1] == U'-') {
                    const uint64_t lo = orderKey(a), hi = orderKey(p[k + 2]);
                    if (lo > hi) {
                        out.valid = false; // descending range
                        return out;
                    }
                    t.ranges.emplace_back(lo, hi);
                    k += 2;
                } else {
                    t.singles.push_back(keyOf(a).secondary);
                }
            }
            i = last + 1;
        } else {
            t.kind = Token::Literal;
            t.folded = keyOf(c).secondary;
            ++i;
        }
        out.tokens.push_back(std::move(t));
    }
    const auto runs =
        std::count_if(out.tokens.begin(), out.tokens.end(), [](const Token& t) { return t.kind == Token::AnyRun; });
    // "ab*" has three tokens and gives prefixLength 2; "*" alone gives 0 and matches every text.
    // Testing runs first also ensures that tokens is not empty when back() is called.
    if (runs == 1 && out.tokens.back().kind == Token::AnyRun) {
        out.prefixOnly = true;
        out.prefixLength = out.tokens.size() - 1;
    }
    return out;
}

inline bool matchOne(const Token& t, char32_t c);

// Matches a "prefix*" pattern, decoding no more of the text than the prefix needs.
bool matchesPrefix(const Pattern& pat, const unsigned char* s, const unsigned char* end)
{
    for (size_t i = 0; i < pat.prefixLength; ++i) {
        if (s >= end || !matchOne(pat.tokens[i], decode(s, end)))
            return false;
    }
    return true;
}

inline bool matchOne(const Token& t, char32_t c)
{
    switch (t.kind) {
    // Comparing secondary weights makes e match E but not é, although all three share a primary
    // weight.
    case Token::Literal: return keyOf(c).secondary == t.folded;
    case Token::AnyOne: return true;
    case Token::Digit: return c >= U'0' && c <= U'9';
    case Token::Set: {
        const uint32_t f = keyOf(c).secondary;
        bool in = false;
        for (uint32_t s : t.singles)
            if (s == f) {
                in = true;
                break;
            }
        if (!in && !t.ranges.empty()) {
            const uint64_t k = orderKey(c);
            for (const auto& r : t.ranges)
                if (k >= r.first && k <= r.second) {
                    in = true;
                    break;
                }
        }
        return in != t.negated;
    }
    case Token::AnyRun: break;
    }
    return false;
}

// When a token fails, the latest run takes one more character and matching resumes behind it. For
// "*ab" on "aab", b fails against the second a, starT becomes 1, and "ab" then fits from there.
// Earlier runs need no second try, because growing the latest one covers the same texts.
bool matches(const Pattern& pat, const char32_t* text, size_t n)
{
    const auto& tk = pat.tokens;
    const size_t m = tk.size();
    size_t t = 0, p = 0, starP = SIZE_MAX, starT = 0;
    while (t < n) {
        if (p < m && tk[p].kind == Token::AnyRun) {
            starP = p++;
            starT = t;
        } else if (p < m && matchOne(tk[p], text[t])) {
            ++p;
            ++t;
        } else if (starP != SIZE_MAX) {
            p = starP + 1;
            t = ++starT;
        } else {
            return false;
        }
    }
    while (p < m && tk[p].kind == Token::AnyRun)
        ++p;
    return p == m;
}

std::u32string decodeAll(const unsigned char* s, int n)
{
    std::u32string out;
    out.reserve(size_t(n));
    const unsigned char* end = s + n;
    while (s < end)
        out.push_back(decode(s, end));
    return out;
}

// Matches UTF-8 text against a compiled pattern.
bool evaluate(const Pattern& pat, const unsigned char* ts, int tn)
{
    if (pat.prefixOnly)
        return matchesPrefix(pat, ts, ts + tn);
    // Titles are short: decode into a stack buffer when they fit.
    std::array<char32_t, 256> buf;
    // Decoding yields at most one character per byte, so 256 bytes cannot overrun the 256 slots.
    if (tn <= int(buf.size())) {
        const unsigned char* s = ts;
        const unsigned char* end = ts + tn;
        size_t n = 0;
        while (s < end)
            buf[n++] = decode(s, end);
        return matches(pat, buf.data(), n);
    }
    const std::u32string text = decodeAll(ts, tn);
    return matches(pat, text.data(), text.size());
}

// SQLite calls like(Y, X) for X LIKE Y, so argv[0] is the pattern and argv[1] the text. A null on
// either side gives null.
void likeFunction(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL || sqlite3_value_type(argv[1]) == SQLITE_NULL) {
        sqlite3_result_null(ctx);
        return;
    }
    // The compiled pattern is attached to argument 0. SQLite can keep it between calls while that
    // argument is constant, so a scan need not compile it for each row.
    auto* pat = static_cast<Pattern*>(sqlite3_get_auxdata(ctx, 0));
    if (!pat) {
        const auto* ps = sqlite3_value_text(argv[0]);
        const int pn = sqlite3_value_bytes(argv[0]);
        pat = new Pattern(compile(decodeAll(ps, pn)));
        sqlite3_set_auxdata(ctx, 0, pat, [](void* p) { delete static_cast<Pattern*>(p); });
        // SQLite may drop the cached pattern at once; fetch it back to keep using a live pointer.
        pat = static_cast<Pattern*>(sqlite3_get_auxdata(ctx, 0));
        if (!pat) {
            Pattern local = compile(decodeAll(ps, pn));
            if (!local.valid) {
                sqlite3_result_error(ctx, "Invalid pattern string.", -1);
                return;
            }
            sqlite3_result_int(ctx, evaluate(local, sqlite3_value_text(argv[1]), sqlite3_value_bytes(argv[1])) ? 1 : 0);
            return;
        }
    }
    if (!pat->valid) {
        sqlite3_result_error(ctx, "Invalid pattern string.", -1);
        return;
    }
    sqlite3_result_int(ctx, evaluate(*pat, sqlite3_value_text(argv[1]), sqlite3_value_bytes(argv[1])) ? 1 : 0);
}

// ---- sort keys ----
// A key is the primary weights of the text's characters, each in an order-keeping code that no other
// code begins, then (only when some character carries an accent) a 0 byte and the accent weights.
// Text whose accent weights are all plain ASCII is equal to, or sorts before, every other text with
// the same primary weights, so leaving its accent part out keeps the order.

inline void appendPrimary(std::string& out, uint32_t w)
{
    // The lead byte separates the groups: ASCII marks and digits, other marks, A to Z, then other
    // letters. "7" gives 0x38 and "A" gives 0x82. No lead byte is 0, which would read as the
    // separator.
    if (w < 0x80) {
        out.push_back(char(w + 1)); // 0x01..0x80; 0 separates the accent part
    } else if (w < LetterBase) {
        out.push_back(char(0x81)); // other marks and digits, up to 21 bits
        out.push_back(char((w >> 16) & 0xFF));
        out.push_back(char((w >> 8) & 0xFF));
        out.push_back(char(w & 0xFF));
    } else if (w - LetterBase >= U'A' && w - LetterBase <= U'Z') {
        out.push_back(char(0x82 + (w - LetterBase - U'A'))); // 0x82..0x9B
    } else {
        // Letters whose base is not A..Z: every such base lies above 'Z'.
        const uint32_t b = w - LetterBase;
        out.push_back(char(0x9C));
        out.push_back(char((b >> 16) & 0xFF));
        out.push_back(char((b >> 8) & 0xFF));
        out.push_back(char(b & 0xFF));
    }
}

// The code point's bits in the UTF-8 pattern, which keeps the order of the values.
inline void appendSecondary(std::string& out, uint32_t v)
{
    if (v < 0x80) {
        out.push_back(char(v));
    } else if (v < 0x800) {
        out.push_back(char(0xC0 | (v >> 6)));
        out.push_back(char(0x80 | (v & 0x3F)));
    } else if (v < 0x10000) {
        out.push_back(char(0xE0 | (v >> 12)));
        out.push_back(char(0x80 | ((v >> 6) & 0x3F)));
        out.push_back(char(0x80 | (v & 0x3F)));
    } else {
        out.push_back(char(0xF0 | ((v >> 18) & 0x07)));
        out.push_back(char(0x80 | ((v >> 12) & 0x3F)));
        out.push_back(char(0x80 | ((v >> 6) & 0x3F)));
        out.push_back(char(0x80 | (v & 0x3F)));
    }
}

void sortKeyFunction(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    switch (sqlite3_value_type(argv[0])) {
    case SQLITE_NULL: sqlite3_result_null(ctx); return;
    case SQLITE_INTEGER:
    case SQLITE_FLOAT:
        sqlite3_result_value(ctx, argv[0]); // numbers sort before every blob, as before text
        return;
    case SQLITE_BLOB: {
        const auto* b = static_cast<const char*>(sqlite3_value_blob(argv[0]));
        // Raw blob bytes could equal the key of some text, so a lead byte goes in front. An empty
        // blob gives the lead byte alone.
        std::string key(1, char(BlobKeyLead));
        key.append(b ? b : "", size_t(sqlite3_value_bytes(argv[0])));
        sqlite3_result_blob(ctx, key.data(), int(key.size()), SQLITE_TRANSIENT);
        return;
    }
    default: {
        const auto* t = reinterpret_cast<const char*>(sqlite3_value_text(argv[0]));
        // The buffer keeps its capacity from row to row. SQLITE_TRANSIENT is needed because the
        // next call on this thread overwrites these bytes.
        thread_local std::string key;
        key.clear();
        appendSortKey(key, t ? t : "", sqlite3_value_bytes(argv[0]));
        sqlite3_result_blob(ctx, key.data(), int(key.size()), SQLITE_TRANSIENT);
        return;
    }
    }
}

} // namespace

// Appends to out without clearing it. "Café" gives 84 82 87 86, then 00, then 43 41 46 C3 89;
// "Cafe" gives only the first four bytes and sorts before it. As 0 is below every lead byte, "é"
// (86 00 C3 89) still precedes "eb" (86 83).
void appendSortKey(std::string& out, const char* text, int length)
{
    const auto* s = reinterpret_cast<const unsigned char*>(text);
    const unsigned char* end = s + trimmedLength(s, length);
    const auto& keys = tables().keys;
    bool accents = false;
    for (const unsigned char* p = s; p < end;) {
        const Key k = *p < 0x80 ? keys[*p++] : keyOf(decode(p, end));
        appendPrimary(out, k.primary);
        accents = accents || k.secondary >= 0x80;
    }
    if (!accents)
        return;
    out.push_back('\0');
    // The accent weights follow all the primary ones, hence a second pass. Plain characters are
    // written too, so that positions line up between two keys.
    for (const unsigned char* p = s; p < end;) {
        const Key k = *p < 0x80 ? keys[*p++] : keyOf(decode(p, end));
        appendSecondary(out, k.secondary);
    }
}

// Goes through appendSortKey like rs_sortkey, so a key made here can be compared with one made in
// a query.
QByteArray sortKey(const QString& text)
{
    const QByteArray utf8 = text.toUtf8();
    std::string key;
    appendSortKey(key, utf8.constData(), int(utf8.size()));
    return QByteArray(key.data(), qsizetype(key.size()));
}

// Returns -1, 0 or 1, and has to agree with a bytewise comparison of the two sort keys.
int compareText(const char* va, int na, const char* vb, int nb)
{
    const auto* a = reinterpret_cast<const unsigned char*>(va);
    const auto* b = reinterpret_cast<const unsigned char*>(vb);
    na = trimmedLength(a, na);
    nb = trimmedLength(b, nb);
    const unsigned char* ea = a + na;
    const unsigned char* eb = b + nb;
    const auto& keys = tables().keys;
    int secondary = 0; // first difference of accent, decided only when the base letters tie
    while (a < ea && b < eb) {
        const unsigned char ca = *a, cb = *b;
        // Two ASCII bytes need no decoding. Equal primaries here mean the same character apart
        // from case, so there is no accent difference to record.
        if ((ca | cb) < 0x80) {
            if (ca != cb) {
                const uint32_t wa = keys[ca].primary, wb = keys[cb].primary;
                if (wa != wb)
                    return wa < wb ? -1 : 1;
            }
            ++a;
            ++b;
            continue;
        }
        const Key ka = keyOf(decode(a, ea));
        const Key kb = keyOf(decode(b, eb));
        if (ka.primary != kb.primary)
            return ka.primary < kb.primary ? -1 : 1;
        // Only the first accent difference counts: "coté" sorts before "côte" because O precedes Ô
        // at the second letter, whatever follows.
        if (secondary == 0 && ka.secondary != kb.secondary)
            secondary = ka.secondary < kb.secondary ? -1 : 1;
    }
    // Leftover text outranks any accent difference, so "é" comes before "eb".
    if (a < ea)
        return 1;
    if (b < eb)
        return -1;
    return secondary;
}

int compareText(const QString& a, const QString& b)
{
    const QByteArray ua = a.toUtf8(), ub = b.toUtf8();
    return compareText(ua.constData(), int(ua.size()), ub.constData(), int(ub.size()));
}

// A malformed pattern is simply a miss here, whereas the SQL function reports an error. The
// pattern is compiled anew on each call.
bool like(const QString& pattern, const QString& text)
{
    const QList<uint> p = pattern.toUcs4();
    const Pattern pat = compile(std::u32string(p.begin(), p.end()));
    if (!pat.valid)
        return false;
    const QByteArray utf8 = text.toUtf8();
    return evaluate(pat, reinterpret_cast<const unsigned char*>(utf8.constData()), int(utf8.size()));
}

// Puts each character that compile treats as special into a list of one: "No. #1" becomes "No.
// [#]1" and "[" becomes "[[]". A lone ] stays as it is, since outside a list it is a literal.
QString likeLiteral(const QString& text)
{
    QString out;
    out.reserve(text.size() + 8);
    for (const QChar c : text) {
        if (c == u'*' || c == u'?' || c == u'#' || c == u'[') {
            out += u'[';
            out += c;
            out += u']';
        } else {
            out += c;
        }
    }
    return out;
}

// Replaces NOCASE and the two-argument LIKE on this connection only; LIKE with ESCAPE uses a
// three-argument function and stays built in.
void registerDialect(sqlite3* db)
{
    int rc = sqlite3_create_collation_v2(db, "NOCASE", SQLITE_UTF8, nullptr, &collate, nullptr);
    // The deterministic flag permits use in index expressions; the innocuous flag lets views and
    // triggers call the function even where the connection bars other application functions.
    if (rc == SQLITE_OK)
        rc = sqlite3_create_function_v2(db, "like", 2, SQLITE_UTF8 | SQLITE_DETERMINISTIC | SQLITE_INNOCUOUS, nullptr,
                                        &likeFunction, nullptr, nullptr, nullptr);
    if (rc == SQLITE_OK)
        rc = sqlite3_create_function_v2(db, "rs_sortkey", 1, SQLITE_UTF8 | SQLITE_DETERMINISTIC | SQLITE_INNOCUOUS,
                                        nullptr, &sortKeyFunction, nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK)
        throw EngineError(3035, QStringLiteral("The query dialect could not be installed: %1.")
                                    .arg(QString::fromUtf8(sqlite3_errstr(rc))));
}

} // namespace rs::jet
