// Conversion of text to a 32-bit integer, as the settings files, level maps and the options
// dialog read numbers; and 32-bit arithmetic that wraps as the game's integer fields do.
#pragma once

#include <cmath>
#include <cstdint>
#include <optional>
#include <string>

// Blanks before the number and one "+" or "-" are accepted, then decimal digits and nothing
// after the last one. Hexadecimal digits follow "$", "x", "X", "0x" or "0X" (no sign then).
// The value must fit in 32 signed bits. Returns nothing when the text is not such a number.
std::optional<int32_t> TryStrToInt(const std::string& text);
// As TryStrToInt; throws EConvertError "'%s' is not a valid integer value" when invalid.
int32_t StrToInt(const std::string& text);
// Decimal text of a number: a "-" before negative values, no leading zeros, no blanks.
std::string IntToStr(int64_t value);

// The game's 32-bit fields wrap as two's complement: a result that does not fit keeps its low
// 32 bits, as the integer types of the rules behave, and never is undefined behaviour.
constexpr int32_t Wrap32(int64_t value) {
    return int32_t(uint32_t(uint64_t(value)));
}
// -value, wrapped: the most negative value stays itself.
constexpr int32_t Negate32(int32_t value) {
    return int32_t(0u - uint32_t(value));
}
// A real truncated toward zero to 32 bits, wrapping the same way when it lies outside their
// range (a position far off the field still has a box); not a number gives 0.
inline int32_t Trunc32(double value) {
    if (value > -2147483649.0 && value < 2147483648.0)
        return int32_t(value);
    if (!std::isfinite(value))
        return 0;
    double low = std::fmod(std::trunc(value), 4294967296.0); // exact, with the sign of value
    if (low < 0)
        low += 4294967296.0;
    return int32_t(uint32_t(low));
}
