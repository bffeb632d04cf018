#pragma once

#include <QString>
#include <cstdint>
#include <optional>

namespace rs {

// Value conversions the settings (and the forms) rely on, matching the old runtime's rules:
// numbers typed by users in the settings file must read the same as they always did.

// Leading-number rule: blanks, tabs and line feeds are ignored anywhere; reading stops at the
// first character that cannot continue a number; "&H"/"&O" prefixes give hexadecimal/octal
// (up to 4 digits a 16-bit value, up to 8 a 32-bit one, so "&HFFFF" is -1). No number gives 0.
// A number beyond the range of a double ("1e400") gives infinity with its sign, which ToInt16 and
// ToInt32 refuse as an overflow.
double Val(const QString& text);

// Rounds to the nearest whole number, an exact half going to the even neighbour (1.5 -> 2, 2.5 -> 2).
double RoundHalfEven(double value);

// Conversions to 16-bit and 32-bit integers with half-to-even rounding; nullopt on overflow
// (or when the value is not a number).
std::optional<std::int16_t> ToInt16(double value);
std::optional<std::int32_t> ToInt32(double value);

// True when the text (outer spaces ignored) is a complete number as the runtime accepts it:
// optional sign, digits with one optional decimal point, optional exponent, or &H/&O forms.
bool IsNumericText(const QString& text);

// Truth value of a text: "True"/"False" in any case, or a number (0 false, any other true).
// Anything else, the empty text included, is not a truth value: nullopt.
std::optional<bool> ToBool(const QString& text);

// Trim, LTrim, RTrim: spaces only; tabs stay.
QString TrimSpaces(const QString& text);

} // namespace rs
