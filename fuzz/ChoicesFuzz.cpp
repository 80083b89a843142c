// Fuzz target: the reading of the player's choices file, with what it promises: a problem is one
// line naming a line of the file and leaves every choice at its default, and choices read are
// written back to a text that reads as the same choices.
#include "FuzzTarget.h"

#include "shell/Choices.h"

#include <algorithm>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    TChoices choices;
    const std::string problem = ParseChoices(text, choices);
    if (!problem.empty()) {
        Check(choices == TChoices(), "a problem leaves the defaults");
        Check(problem.rfind("line ", 0) == 0, "a problem names its line");
        const long line = std::strtol(problem.c_str() + 5, nullptr, 10);
        const long lines = long(std::count(text.begin(), text.end(), '\n')) + 1;
        Check(line >= 1 && line <= lines, "the line named is one of the file's");
        Check(std::none_of(problem.begin(), problem.end(),
                           [](char c) { return static_cast<unsigned char>(c) < 0x20; }),
              "a problem is one line of text");
        return 0;
    }
    const bool sized = choices.WindowWidth >= 1 && choices.WindowWidth <= MaxWindowSide &&
                       choices.WindowHeight >= 1 && choices.WindowHeight <= MaxWindowSide;
    Check(sized || (choices.WindowWidth == 0 && choices.WindowHeight == 0),
          "a window size within the sides, or none");
    TChoices again;
    Check(ParseChoices(FormatChoices(choices), again).empty(), "the written choices read back");
    Check(again == choices, "the written choices are the same choices");
    return 0;
}
