// The up-down spinner.
#include "options/UpDown.h"

#include "engine/Convert.h"

void TUpDown::Click(bool up) {
    if (std::optional<int32_t> typed = TryStrToInt(Associate.Text());
        typed && *typed >= Min && *typed <= Max)
        FPosition = *typed;
    if (up && FPosition < Max)
        ++FPosition;
    else if (!up && FPosition > Min)
        --FPosition;
    Associate.SetText(IntToStr(FPosition));
}
