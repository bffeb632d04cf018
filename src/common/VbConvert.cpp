/*
 * Turns text into numbers and truth values, and doubles into 16-bit and 32-bit integers. One
 * scanner reads radix numbers after an ampersand and is tried first; the other measures the
 * longest decimal number at the start of a text. Val takes whatever such a scan finds,
 * IsNumericText insists that it reaches the end, and ToBool asks IsNumericText before it reads a
 * value. The integer conversions round first and check the range afterwards.
 */
#include "common/VbConvert.h"

#include <cmath>
#include <limits>

namespace rs {

namespace {

bool isDigit(QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); }

int digitValue(QChar c, int radix)
{
    const char16_t u = c.unicode();
    int d = -1;
    if (u >= u'0' && u <= u'9')
        d = u - u'0';
    else if (u >= u'a' && u <= u'f')
        d = u - u'a' + 10;
    else if (u >= u'A' && u <= u'F')
        d = u - u'A' + 10;
    // A digit too large for the radix gives -1 like any other character, so an 8 ends an octal
    // number: "&O18" reads as 1.
    return d >= 0 && d < radix ? d : -1;
}

bool isExponentMark(QChar c)
{
    const char16_t u = c.toUpper().unicode();
    return u == u'E' || u == u'D';
}

// "&H1F" / "&O17" starting at pos (the '&'). Returns the end position or -1 when this is not
// a radix number; value receives the number read as the runtime types it.
qsizetype readRadixNumber(const QString& s, qsizetype pos, double& value)
{
    if (pos + 1 >= s.size() || s.at(pos) != QLatin1Char('&'))
        return -1;
    const QChar mark = s.at(pos + 1).toUpper();
    const int radix = mark == QLatin1Char('H') ? 16 : mark == QLatin1Char('O') ? 8 : 0;
    if (radix == 0)
        return -1;
    qsizetype i = pos + 2;
    quint64 n = 0;
    bool any = false;
    for (; i < s.size(); ++i) {
        const int d = digitValue(s.at(i), radix);
        if (d < 0)
            break;
        any = true;
        // Once n passes a sixteenth of the 64-bit range, further digits are consumed but not
        // added, so n cannot wrap round to a small number. By then it is far above what ToInt32
        // accepts.
        if (n <= std::numeric_limits<quint64>::max() / 16)
            n = n * radix + d;
    }
    // A prefix with no digits still counts as read, with value 0 and an end just after the letter;
    // IsNumericText uses that end position to refuse it.
    if (!any) {
        value = 0;
        return i;
    }
    // Radix literals are 16-bit when they fit, else 32-bit, both two's complement.
    if (n <= 0xFFFF)
        value = n > 0x7FFF ? double(qint64(n) - 0x10000) : double(n);
    else if (n <= 0xFFFFFFFFULL)
        value = n > 0x7FFFFFFF ? double(qint64(n) - 0x100000000LL) : double(n);
    else
        value = double(n);
    return i;
}

// Longest decimal number at the start of s: sign, digits, point, digits, exponent.
// Returns the number of characters used (0 when there is no number).
qsizetype decimalPrefix(const QString& s)
{
    qsizetype i = 0;
    if (i < s.size() && (s.at(i) == QLatin1Char('+') || s.at(i) == QLatin1Char('-')))
        ++i;
    qsizetype digits = 0;
    while (i < s.size() && isDigit(s.at(i))) {
        ++i;
        ++digits;
    }
    if (i < s.size() && s.at(i) == QLatin1Char('.')) {
        ++i;
        while (i < s.size() && isDigit(s.at(i))) {
            ++i;
            ++digits;
        }
    }
    if (digits == 0)
        return 0;
    if (i < s.size() && isExponentMark(s.at(i))) {
        // The exponent is tried with a separate index, so i moves only when a digit follows the
        // mark: "12e+" ends after 12, while "12e+3" takes all five characters.
        qsizetype j = i + 1;
        if (j < s.size() && (s.at(j) == QLatin1Char('+') || s.at(j) == QLatin1Char('-')))
            ++j;
        if (j < s.size() && isDigit(s.at(j))) {
            while (j < s.size() && isDigit(s.at(j)))
                ++j;
            i = j;
        }
    }
    return i;
}

double parseDecimal(QString s)
{
    for (QChar& c : s) {
        if (c == QLatin1Char('d') || c == QLatin1Char('D'))
            c = QLatin1Char('e');
    }
    bool ok = false;
    const double v = s.toDouble(&ok); // QString::toDouble uses the C locale: '.' only
    if (ok)
        return v;
    // Too large for a double: the runtime raised an overflow here, so the value must not pass
    // as a small number. Infinity fails every whole-number conversion; an underflow is 0.
    return std::isinf(v) ? v : 0.0;
}

QString trimBlanks(const QString& text)
{
    qsizetype b = 0;
    qsizetype e = text.size();
    auto blank = [](QChar c) { return c == QLatin1Char(' ') || c == QLatin1Char('\t'); };
    while (b < e && blank(text.at(b)))
        ++b;
    while (e > b && blank(text.at(e - 1)))
        --e;
    return text.mid(b, e - b);
}

} // namespace

double Val(const QString& text)
{
    QString s;
    s.reserve(text.size());
    for (QChar c : text) {
        if (c != QLatin1Char(' ') && c != QLatin1Char('\t') && c != QLatin1Char('\n'))
            s.append(c);
    }
    double value = 0;
    if (readRadixNumber(s, 0, value) >= 0)
        return value;
    const qsizetype n = decimalPrefix(s);
    return n == 0 ? 0.0 : parseDecimal(s.left(n));
}

double RoundHalfEven(double value)
{
    if (!std::isfinite(value))
        return value;
    // floor goes down for negative values too, so diff is measured upwards for either sign: -2.5
    // gives down -3 and diff 0.5, and as -3 is odd the result is -2.
    const double down = std::floor(value);
    const double diff = value - down;
    if (diff < 0.5)
        return down;
    if (diff > 0.5)
        return down + 1;
    return std::fmod(down, 2.0) == 0.0 ? down : down + 1;
}

std::optional<std::int16_t> ToInt16(double value)
{
    // The limits apply to the rounded value: 32767.5 becomes 32768 and is refused, while -32768.5
    // becomes -32768 and passes.
    const double r = RoundHalfEven(value);
    if (!std::isfinite(r) || r < -32768.0 || r > 32767.0)
        return std::nullopt;
    return static_cast<std::int16_t>(r);
}

std::optional<std::int32_t> ToInt32(double value)
{
    const double r = RoundHalfEven(value);
    if (!std::isfinite(r) || r < -2147483648.0 || r > 2147483647.0)
        return std::nullopt;
    return static_cast<std::int32_t>(r);
}

bool IsNumericText(const QString& text)
{
    const QString t = trimBlanks(text);
    if (t.isEmpty())
        return false;
    qsizetype start = 0;
    if (t.at(0) == QLatin1Char('+') || t.at(0) == QLatin1Char('-'))
        start = 1;
    double ignored = 0;
    const qsizetype radixEnd = readRadixNumber(t, start, ignored);
    if (radixEnd >= 0)
        return radixEnd == t.size() && radixEnd > start + 2;
    // Only outer blanks were removed, so "1 2" fails here although Val would read 12.
    return decimalPrefix(t) == t.size();
}

std::optional<bool> ToBool(const QString& text)
{
    const QString t = trimBlanks(text);
    if (t.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0)
        return true;
    if (t.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0)
        return false;
    if (!IsNumericText(t))
        return std::nullopt;
    double v = 0;
    const bool negative = t.startsWith(QLatin1Char('-'));
    // The sign is cut off because readRadixNumber expects the ampersand first and Val would find
    // no number in "-&H10". Whether a value is zero does not depend on its sign.
    const QString body = negative || t.startsWith(QLatin1Char('+')) ? t.mid(1) : t;
    if (readRadixNumber(body, 0, v) < 0)
        v = Val(body);
    return v != 0.0;
}

QString TrimSpaces(const QString& text)
{
    qsizetype b = 0;
    qsizetype e = text.size();
    while (b < e && text.at(b) == QLatin1Char(' '))
        ++b;
    while (e > b && text.at(e - 1) == QLatin1Char(' '))
        --e;
    return text.mid(b, e - b);
}

} // namespace rs
