// Fuzz target: the settings files' reading, their line rules and the text-to-number conversion,
// with what they promise: a number read back from its own text is itself, the error text names
// the line, and lines written and read again are the same lines.
#include "FuzzTarget.h"

#include "engine/Convert.h"
#include "engine/Errors.h"
#include "engine/FileSystem.h"

#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    TTextReader reader(std::vector<uint8_t>(data, data + size));
    std::vector<std::string> lines;
    size_t read = 0;
    // Every line of the input, and one past its end (an empty line, as a missing one reads).
    while (read <= size) {
        std::string line = reader.ReadLine();
        Check(line.find('\n') == std::string::npos, "a line holds no line end");
        read += line.size() + 1;
        lines.push_back(line);
        if (read > size)
            break;
    }
    Check(reader.ReadLine().empty(), "past the end, empty lines");
    for (const std::string& line : lines) {
        const std::optional<int32_t> value = TryStrToInt(line);
        try {
            const int32_t converted = StrToInt(line);
            Check(value.has_value() && *value == converted, "both conversions agree");
            Check(TryStrToInt(IntToStr(converted)) == converted, "a number's own text reads back");
        } catch (const EConvertError& e) {
            Check(!value.has_value(), "an error only for what does not convert");
            Check(e.what() == ReadableText(InvalidIntegerText(line)), "the error names the line");
        }
    }
    TTextReader again(CrLfLines(lines));
    for (const std::string& line : lines)
        Check(again.ReadLine() == line, "lines written with CR LF read back the same");
    return 0;
}
