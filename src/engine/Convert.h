// Conversion of text to a 32-bit integer, as the settings files, level maps and the options
// dialog read numbers.
#pragma once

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
