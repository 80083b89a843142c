// The program's entry: start the game on the real platform and run it until Esc.
#include "engine/sdl/SdlPlatform.h"
#include "shell/Program.h"

int main() {
    std::unique_ptr<TPlatform> platform = CreateSdlPlatform();
    TProgram program(*platform);
    program.Run();
    return 0;
}
