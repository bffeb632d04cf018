/*
 * Checks the conversions from text to numbers and truth values and from doubles to whole numbers.
 * Val is lenient: it reads as much of a number as it can and gives 0 when there is none. ToBool
 * and IsNumericText are strict and judge the whole text. The whole-number conversions return an
 * empty optional when a value does not fit, so a number too large for a double is carried through
 * as infinity and refused there.
 */
#include "common/VbConvert.h"

#include <gtest/gtest.h>
#include <limits>

using namespace rs;

namespace {
QString S(const char* s) { return QString::fromUtf8(s); }
}

TEST(Val, TakesTheLeadingNumber)
{
    struct Case {
        const char* text;
        double expected;
    };
    // Blanks, tabs and line breaks are skipped even between digits, so " 2 45 7" is 2457, while a
    // letter or comma ends the number. An exponent without digits is dropped: "1e" gives 1. Hex
    // values that fit 16 bits are read as signed 16-bit numbers, so &HFFFF is -1 but &H10000 is
    // 65536.
    const Case cases[] = {
        {"", 0},
        {"12", 12},
        {" 2 45 7", 2457},
        {"    1615 198th Street N.E.", 1615198},
        {"24 and 57", 24},
        {"\t12\n3", 123},
        {"1.5", 1.5},
        {".5", 0.5},
        {"-3.25abc", -3.25},
        {"+7", 7},
        {"1e3", 1000},
        {"2.5E-1", 0.25},
        {"1d2", 100},
        {"1e", 1},
        {"1.2.3", 1.2},
        {"50%", 50},
        {"1,000", 1},
        {"$5", 0},
        {"abc", 0},
        {"-", 0},
        {"&HFFFF", -1},
        {"&H10", 16},
        {"&h1f", 31},
        {"&H10000", 65536},
        {"&HFFFFFFFF", -1},
        {"&O17", 15},
        {"&HZ", 0},
    };
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(Val(S(c.text)), c.expected) << c.text;
}

TEST(Val, NumberBeyondADoubleOverflowsEveryWholeNumberConversion)
{
    EXPECT_EQ(Val(S("1e400")), std::numeric_limits<double>::infinity());
    EXPECT_EQ(Val(S("-1e400 pages")), -std::numeric_limits<double>::infinity());
    EXPECT_EQ(Val(S("1e-400")), 0.0); // too small is nothing
    EXPECT_EQ(ToInt16(Val(S("1e400"))), std::nullopt);
    EXPECT_EQ(ToInt16(Val(S("-1e400"))), std::nullopt);
    EXPECT_EQ(ToInt32(Val(S("1e400"))), std::nullopt);
}

TEST(RoundHalfEven, HalvesGoToTheEvenNeighbour)
{
    struct Case {
        double value;
        double expected;
    };
    const Case cases[] = {{0.5, 0},  {1.5, 2},   {2.5, 2},   {3.5, 4},   {2.4, 2}, {2.6, 3},
                          {-0.5, 0}, {-1.5, -2}, {-2.5, -2}, {-2.6, -3}, {7, 7},   {1.4999, 1}};
    // Minus zero equals zero in this comparison, so -0.5 passes with either sign.
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(RoundHalfEven(c.value), c.expected) << c.value;
}

TEST(ToInt16, RoundsAndRefusesOverflow)
{
    // Rounding comes before the range check: 32767.4 still fits, 32767.5 becomes 32768 and does
    // not, and -32768.5 goes to the even -32768 and fits.
    EXPECT_EQ(ToInt16(32767.4), std::optional<std::int16_t>(32767));
    EXPECT_EQ(ToInt16(32767.5), std::nullopt); // rounds to 32768
    EXPECT_EQ(ToInt16(-32768.5), std::optional<std::int16_t>(-32768));
    EXPECT_EQ(ToInt16(-32769), std::nullopt);
    EXPECT_EQ(ToInt16(99999), std::nullopt);
    EXPECT_EQ(ToInt16(2.5), std::optional<std::int16_t>(2));
    EXPECT_EQ(ToInt32(2147483647.0), std::optional<std::int32_t>(2147483647));
    EXPECT_EQ(ToInt32(2147483648.0), std::nullopt);
    // Written as a subtraction because 2147483648 does not fit an int, so the minus sign would
    // apply to a wider type.
    EXPECT_EQ(ToInt32(-2147483648.0), std::optional<std::int32_t>(-2147483647 - 1));
    EXPECT_EQ(ToInt32(99999), std::optional<std::int32_t>(99999));
}

TEST(ToBool, AcceptsTruthWordsAndNumbersOnly)
{
    struct Case {
        const char* text;
        std::optional<bool> expected;
    };
    // Any number other than zero is true, but the whole text must be one: "1abc" and "1 2" give no
    // value, although Val would read 1 and 12.
    const Case cases[] = {
        {"True", true},        {"true", true},        {"TRUE", true},         {" True ", true},
        {"False", false},      {"false", false},      {"-1", true},           {"1", true},
        {"0", false},          {"2.5", true},         {"0.0", false},         {"&H0", false},
        {"&H1", true},         {"-0", false},         {" 0 ", false},         {"", std::nullopt},
        {"yes", std::nullopt}, {"ONE", std::nullopt}, {"1abc", std::nullopt}, {"Truex", std::nullopt},
        {"1 2", std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ToBool(S(c.text)), c.expected) << c.text;
}

TEST(IsNumericText, WholeTextMustBeANumber)
{
    struct Case {
        const char* text;
        bool expected;
    };
    // Spaces are allowed around the number and not inside it, and a sign, point, prefix or
    // exponent without digits is refused.
    const Case cases[] = {{"12", true},   {" 12 ", true}, {"-1.5e3", true}, {".5", true}, {"&H1F", true},
                          {"12x", false}, {"", false},    {"-", false},     {".", false}, {"&H", false},
                          {"1e", false},  {"abc", false}, {"1 000", false}};
    for (const Case& c : cases)
        EXPECT_EQ(IsNumericText(S(c.text)), c.expected) << c.text;
}

TEST(TrimSpaces, RemovesSpacesOnly)
{
    EXPECT_EQ(TrimSpaces(S("  Star(s)  ")), S("Star(s)"));
    EXPECT_EQ(TrimSpaces(S("\tx\t")), S("\tx\t"));
    // A null string and an empty one compare equal in Qt, so either result passes.
    EXPECT_EQ(TrimSpaces(S("   ")), QString());
}
