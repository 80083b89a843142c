// Text to number and back.
#include "engine/Convert.h"

#include "engine/Errors.h"

std::optional<int32_t> TryStrToInt(const std::string& text) {
    size_t i = 0;
    while (i < text.size() && text[i] == ' ')
        ++i;
    bool negative = false;
    bool hex = false;
    if (i < text.size() && (text[i] == '$' || text[i] == 'x' || text[i] == 'X')) {
        hex = true;
        ++i;
    } else if (i + 1 < text.size() && text[i] == '0' &&
               (text[i + 1] == 'x' || text[i + 1] == 'X')) {
        hex = true;
        i += 2;
    } else if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    if (i >= text.size())
        return std::nullopt;
    uint64_t value = 0;
    for (; i < text.size(); ++i) {
        char c = text[i];
        int digit;
        if (c >= '0' && c <= '9')
            digit = c - '0';
        else if (hex && c >= 'a' && c <= 'f')
            digit = c - 'a' + 10;
        else if (hex && c >= 'A' && c <= 'F')
            digit = c - 'A' + 10;
        else
            return std::nullopt;
        value = value * (hex ? 16 : 10) + uint64_t(digit);
        if (value > 0xFFFFFFFFull)
            return std::nullopt;
    }
    if (hex) // hexadecimal text gives the 32-bit pattern, as "$FFFFFFFF" gives -1
        return int32_t(uint32_t(value));
    if (negative) {
        if (value > 2147483648ull)
            return std::nullopt;
        return int32_t(-int64_t(value));
    }
    if (value > 2147483647ull)
        return std::nullopt;
    return int32_t(value);
}

int32_t StrToInt(const std::string& text) {
    std::optional<int32_t> value = TryStrToInt(text);
    if (!value)
        throw EConvertError(InvalidIntegerText(text));
    return *value;
}

std::string IntToStr(int64_t value) {
    return std::to_string(value);
}
