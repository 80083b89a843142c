// The headless game driver.
#include "harness/HeadlessGame.h"

#include "shell/GameFolders.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <unistd.h>

THeadlessGame::THeadlessGame(const std::string& exeDir, const std::string& cwd) {
    std::string dir = exeDir;
    if (!dir.empty() && dir.back() != '/')
        dir += '/';
    Platform.ExePath = dir + "bouncero";
    Platform.FileSystem.CurrentDirectory = cwd;
    Program = std::make_unique<TProgram>(Platform);
    Program->App.ModalBlocking = false;
}

THeadlessGame::~THeadlessGame() {
    Program.reset();
}

void THeadlessGame::Start() {
    if (FStarted)
        return;
    FStarted = true;
    Program->ShowMainWindow();
}

void THeadlessGame::AfterEvent() {
    if (Program->App.Terminated() && !FShutDown) {
        FShutDown = true;
        Program->Shutdown();
    }
}

void THeadlessGame::Key(int vk) {
    if (!FStarted || FShutDown || !Program->App.Active() || Program->App.Modal())
        return;
    TEvent event;
    event.Kind = TEvent::KeyDown;
    event.Key = vk;
    event.Shift = Platform.HeldKeys.count(VK::Shift) != 0;
    Program->App.Dispatch(event);
    AfterEvent();
}

bool THeadlessGame::Tick(int lag) {
    return RunTick(lag, true);
}

bool THeadlessGame::TickUndrawn(int lag) {
    return RunTick(lag, false);
}

bool THeadlessGame::RunTick(int lag, bool draw) {
    Platform.Advance(uint64_t(lag > 0 ? lag : 1));
    if (!FStarted || FShutDown || !Game().DXDraw.CanDraw())
        return false;
    if (!Game().DXTimer.MayTick(Program->App.Active()))
        return false;
    Program->App.Guard([&] { Game().FrameTick(lag < 1 ? 1 : lag, draw); });
    AfterEvent();
    return true;
}

void THeadlessGame::Ticks(int n, int lag) {
    for (int i = 0; i < n; ++i)
        Tick(lag);
}

void THeadlessGame::Press(int state) {
    Platform.HeldStates |= uint64_t(1) << state;
}

void THeadlessGame::Release(int state) {
    Platform.HeldStates &= ~(uint64_t(1) << state);
}

void THeadlessGame::SetActive(bool active) {
    TEvent event;
    event.Kind = active ? TEvent::FocusGained : TEvent::FocusLost;
    Program->App.Dispatch(event);
}

std::vector<std::string> THeadlessGame::TakeBoxes() {
    std::vector<std::string> boxes(Platform.Boxes.begin() + long(FBoxesRead), Platform.Boxes.end());
    FBoxesRead = Platform.Boxes.size();
    return boxes;
}

std::vector<std::string> THeadlessGame::TakeSounds() {
    // Counted from the first sound of the run: the oldest may have left the platform's log.
    const uint64_t first = std::max(FSoundsRead, Platform.SoundsDropped);
    std::vector<std::string> sounds(Platform.Sounds.begin() + long(first - Platform.SoundsDropped),
                                    Platform.Sounds.end());
    FSoundsRead = Platform.SoundsDropped + Platform.Sounds.size();
    return sounds;
}

std::string BuiltGameDir() {
    if (const char* dir = std::getenv("BOUNCERO_GAME_DIR"))
        return dir;
    char buffer[4096];
    ssize_t n = ::readlink("/proc/self/exe", buffer, sizeof buffer - 1);
    if (n <= 0)
        return ".";
    // Test programs sit in the build folder, with the game folder beside them.
    const std::string program = std::string(buffer, size_t(n));
    const std::string folder = program.substr(0, program.rfind('/'));
    if (std::filesystem::exists(folder + "/bouncero/Pictures"))
        return folder + "/bouncero";
    // An installed tool uses the installed game's data, found as the installed game finds it.
    TFileSystem files;
    const TGameFolders installed =
        FindGameFolders(files, program, BOUNCERO_DATA_FROM_PROGRAM, nullptr, nullptr);
    if (installed.Installed)
        return installed.DataDir.substr(0, installed.DataDir.size() - 1);
    return folder;
}

TTempDir::TTempDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "bouncero-XXXXXX").string();
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    // Without its folder every file would land beside whatever runs: that is refused.
    if (!::mkdtemp(name.data()))
        throw std::runtime_error("cannot make a temporary folder in " +
                                 std::filesystem::temp_directory_path().string() + ": " +
                                 std::strerror(errno));
    FPath = name.data();
}

TTempDir::~TTempDir() {
    std::error_code ignored;
    if (!FPath.empty())
        std::filesystem::remove_all(FPath, ignored);
}

void TTempDir::Write(const std::string& relative, const std::string& content) const {
    std::filesystem::path path = std::filesystem::path(FPath) / relative;
    std::filesystem::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary);
    out << content;
}

std::string TTempDir::Read(const std::string& relative) const {
    std::ifstream in(std::filesystem::path(FPath) / relative, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

void TTempDir::WriteSettings(const std::string& speed, const std::string& levels,
                             const std::string& record) const {
    Write("System/BallSpeed/Speed.txt", speed);
    Write("System/Levels/Levels.txt", levels);
    Write("System/Result/MaxResult.txt", record);
}

void TTempDir::WriteMap(int level, const std::string& content) const {
    Write("System/Maps/Level" + std::to_string(level) + ".txt", content);
}
