// Start-up time and memory of the game beside a bare SDL program, on the X display in DISPLAY:
// from starting the process to its window first showing a picture that is not all black (or an
// error box), and the peak resident memory once the start screen stands.
//
//   bench_startup GAME_DIR BARE_PROGRAM [RUNS] [SETTLE_MS]
//
// The game is GAME_DIR/bouncero started from GAME_DIR (window "Bouncero"); the yardstick is
// BARE_PROGRAM (window "BareWindow"): plain, and, to see what the game's choices of renderer
// and sound cost, with --probe-gl, --sound and both. The game runs twice more from copies of
// GAME_DIR whose pictures are hostile: run-length coded files of a kilobyte claiming 4096 x 4096
// pixels each ("picture_bombs"), and files each claiming as many pixels as its item allows
// ("picture_limits"), which the whole set's budget stops; their peak memory is set beside the
// shipped pictures'. Runs alternate between the programs; the medians and the differences are
// printed last, one figure a line.
#include "BenchCommon.h"
#include "harness/PictureBombs.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dlfcn.h>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <type_traits>
#include <unistd.h>
#include <vector>

namespace {

using TClock = std::chrono::steady_clock;

// The few Xlib calls needed, found at run time so that the program links without X.
struct TXlib {
    Display* (*OpenDisplay)(const char*);
    int (*CloseDisplay)(Display*);
    Status (*QueryTree)(Display*, Window, Window*, Window*, Window**, unsigned*);
    Status (*GetWMName)(Display*, Window, XTextProperty*);
    int (*Free)(void*);
    Status (*GetWindowAttributes)(Display*, Window, XWindowAttributes*);
    XImage* (*GetImage)(Display*, Drawable, int, int, unsigned, unsigned, unsigned long, int);
    XErrorHandler (*SetErrorHandler)(XErrorHandler);

    TXlib() {
        void* lib = dlopen("libX11.so.6", RTLD_NOW);
        if (!lib)
            throw std::runtime_error("cannot load libX11.so.6");
        auto find = [lib](auto& fn, const char* name) {
            fn = reinterpret_cast<std::remove_reference_t<decltype(fn)>>(dlsym(lib, name));
            if (!fn)
                throw std::runtime_error(std::string("libX11 lacks ") + name);
        };
        find(OpenDisplay, "XOpenDisplay");
        find(CloseDisplay, "XCloseDisplay");
        find(QueryTree, "XQueryTree");
        find(GetWMName, "XGetWMName");
        find(Free, "XFree");
        find(GetWindowAttributes, "XGetWindowAttributes");
        find(GetImage, "XGetImage");
        find(SetErrorHandler, "XSetErrorHandler");
    }
};

// A window that goes away while we look at it is no reason to stop.
int IgnoreXError(Display*, XErrorEvent*) {
    return 0;
}

// Watches the display for a named window and its first picture that is not all black.
class TScreenWatch {
public:
    TScreenWatch() {
        FDisplay = FX.OpenDisplay(nullptr);
        if (!FDisplay)
            throw std::runtime_error("cannot open the X display (is DISPLAY set?)");
        FX.SetErrorHandler(IgnoreXError);
    }
    ~TScreenWatch() { FX.CloseDisplay(FDisplay); }
    TScreenWatch(const TScreenWatch&) = delete;
    TScreenWatch& operator=(const TScreenWatch&) = delete;

    // The viewable window of that name among the top-level windows and their children.
    std::optional<Window> Find(const std::string& name) {
        return FindBelow(DefaultRootWindow(FDisplay), name, 2);
    }

    // Whether some pixel of a few rows across the window is not black.
    bool ShowsPicture(Window window) {
        XWindowAttributes a{};
        if (!FX.GetWindowAttributes(FDisplay, window, &a) || a.map_state != IsViewable ||
            a.width <= 0 || a.height <= 0)
            return false;
        for (int row : {a.height / 8, a.height / 4, a.height / 2, a.height * 3 / 4}) {
            XImage* image =
                FX.GetImage(FDisplay, window, 0, row, unsigned(a.width), 1, AllPlanes, ZPixmap);
            if (!image)
                return false;
            bool lit = false;
            for (int x = 0; x < a.width && !lit; ++x)
                lit = (XGetPixel(image, x, 0) & 0xFFFFFF) != 0;
            XDestroyImage(image);
            if (lit)
                return true;
        }
        return false;
    }

private:
    TXlib FX;
    Display* FDisplay = nullptr;

    std::optional<Window> FindBelow(Window parent, const std::string& name, int depth) {
        Window root, up, *children = nullptr;
        unsigned count = 0;
        if (!FX.QueryTree(FDisplay, parent, &root, &up, &children, &count))
            return std::nullopt;
        std::vector<Window> list(children, children + count);
        if (children)
            FX.Free(children);
        for (Window w : list) {
            // The name in whatever encoding it was set (the error box's is UTF-8): the bytes
            // of an ASCII name are the same in each.
            XTextProperty title{};
            bool match = FX.GetWMName(FDisplay, w, &title) && title.value &&
                         name == std::string(reinterpret_cast<const char*>(title.value),
                                             size_t(title.nitems));
            if (title.value)
                FX.Free(title.value);
            XWindowAttributes a{};
            if (match && FX.GetWindowAttributes(FDisplay, w, &a) && a.map_state == IsViewable)
                return w;
            if (depth > 1)
                if (auto found = FindBelow(w, name, depth - 1))
                    return found;
        }
        return std::nullopt;
    }
};

// Peak and current resident memory of a process, in MiB.
double StatusMiB(pid_t pid, const char* field) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    const size_t n = std::strlen(field);
    while (std::getline(in, line))
        if (line.compare(0, n, field) == 0 && line.size() > n && line[n] == ':')
            return std::atof(line.c_str() + n + 1) / 1024.0;
    return -1;
}

struct TMeasure {
    double FirstFrameMs = -1;
    double PeakMiB = -1;
    bool ErrorBox = false;
};

// The caption of the game's error box.
const char* const ErrorBoxCaption = "Bouncero";

// Starts a program, waits for its first picture, lets it settle, reads its peak resident
// memory and ends it.
TMeasure Measure(TScreenWatch& watch, const std::string& folder, std::vector<std::string> args,
                 const std::string& window, int settleMs) {
    std::vector<char*> argv;
    for (std::string& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    const TClock::time_point start = TClock::now();
    pid_t pid = fork();
    if (pid < 0)
        throw std::runtime_error("fork failed");
    // The program leads a process group of its own, so that what it starts (SDL shows an error
    // box from a child process) ends with it.
    if (pid == 0) {
        setpgid(0, 0);
        int quiet = open("/dev/null", O_WRONLY);
        dup2(quiet, 1);
        dup2(quiet, 2);
        if (chdir(folder.c_str()) == 0)
            execv(argv[0], argv.data());
        _exit(127);
    }
    setpgid(pid, pid);
    const pid_t group = pid;
    TMeasure m;
    const TClock::time_point deadline = start + std::chrono::seconds(30);
    while (TClock::now() < deadline) {
        int status;
        if (waitpid(pid, &status, WNOHANG) == pid) {
            pid = -1;
            break;
        }
        // Looked up every time: choosing a renderer can make SDL build the window anew. A
        // start-up that fails ends with the error box.
        std::optional<Window> found = watch.Find(window);
        m.ErrorBox = watch.Find(ErrorBoxCaption).has_value();
        if (m.ErrorBox || (found && watch.ShowsPicture(*found))) {
            m.FirstFrameMs =
                std::chrono::duration<double, std::milli>(TClock::now() - start).count();
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    if (pid < 0) {
        kill(-group, SIGKILL);
        return m;
    }
    if (m.FirstFrameMs >= 0) {
        std::this_thread::sleep_for(std::chrono::milliseconds(settleMs));
        m.PeakMiB = StatusMiB(pid, "VmHWM");
    }
    // SDL turns SIGTERM into a quit request; a program that does not go is stopped hard, and
    // so is one whose error box holds it.
    kill(-group, m.ErrorBox ? SIGKILL : SIGTERM);
    for (int i = 0; i < 300; ++i) {
        int status;
        if (waitpid(pid, &status, WNOHANG) == pid) {
            kill(-group, SIGKILL);
            return m;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    kill(-group, SIGKILL);
    waitpid(pid, nullptr, 0);
    return m;
}

// A copy of the game's folder beside it, its pictures replaced by bombs of that size (0: each
// as large as its item allows). Empty, with the problem told, when it cannot be made.
std::string HostileCopy(const std::string& gameDir, const char* suffix, int side,
                        std::string& problem) {
    namespace fs = std::filesystem;
    std::string folder = gameDir;
    while (folder.size() > 1 && folder.back() == '/')
        folder.pop_back();
    folder += suffix;
    std::error_code error;
    fs::remove_all(folder, error);
    fs::copy(gameDir, folder, fs::copy_options::recursive, error);
    if (!error)
        fs::remove_all(folder + "/Pictures", error);
    if (error || !WritePictureBombs(folder + "/", side, side))
        problem = "cannot make " + folder + (error ? ": " + error.message() : std::string());
    return folder;
}

double Median(std::vector<double> v) {
    v.erase(std::remove_if(v.begin(), v.end(), [](double x) { return x < 0; }), v.end());
    if (v.empty())
        return -1;
    std::sort(v.begin(), v.end());
    size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s GAME_DIR BARE_PROGRAM [RUNS] [SETTLE_MS]\n", argv[0]);
        return 2;
    }
    const std::string gameDir = argv[1];
    std::string bare = argv[2];
    if (bare.find('/') == std::string::npos)
        bare = "./" + bare;
    if (bare[0] != '/') {
        char cwd[4096];
        if (getcwd(cwd, sizeof cwd))
            bare = std::string(cwd) + "/" + bare;
    }
    const int runs = argc > 3 ? std::max(1, std::atoi(argv[3])) : 5;
    const int settleMs = argc > 4 ? std::max(0, std::atoi(argv[4])) : 1000;
    const std::string bareDir = bare.substr(0, bare.rfind('/'));

    struct TSubject {
        const char* Name;
        std::string Folder;
        std::vector<std::string> Args;
        const char* Window;
        std::vector<double> Ms, MiB;
    };
    // The copies of the game with hostile pictures.
    std::string problem;
    const std::string bombsDir = HostileCopy(gameDir, "-picture-bombs", 4096, problem);
    const std::string limitsDir = HostileCopy(gameDir, "-picture-limits", 0, problem);
    if (!problem.empty()) {
        std::fprintf(stderr, "bench_startup: %s\n", problem.c_str());
        return 1;
    }
    std::vector<TSubject> subjects = {
        {"game", gameDir, {gameDir + "/bouncero"}, "Bouncero", {}, {}},
        {"picture_bombs", bombsDir, {bombsDir + "/bouncero"}, "Bouncero", {}, {}},
        {"picture_limits", limitsDir, {limitsDir + "/bouncero"}, "Bouncero", {}, {}},
        {"bare", bareDir, {bare, "60000"}, "BareWindow", {}, {}},
        {"bare_probe_gl", bareDir, {bare, "--probe-gl", "60000"}, "BareWindow", {}, {}},
        {"bare_sound", bareDir, {bare, "--sound", "60000"}, "BareWindow", {}, {}},
        {"bare_like_game", bareDir, {bare, "--like-game", "60000"}, "BareWindow", {}, {}},
    };
    try {
        TScreenWatch watch;
        for (int r = 0; r < runs; ++r) {
            for (TSubject& s : subjects) {
                TMeasure m = Measure(watch, s.Folder, s.Args, s.Window, settleMs);
                std::printf("run %d %s: first frame %.1f ms, peak resident %.1f MiB%s\n", r + 1,
                            s.Name, m.FirstFrameMs, m.PeakMiB, m.ErrorBox ? ", error box" : "");
                std::fflush(stdout);
                s.Ms.push_back(m.FirstFrameMs);
                s.MiB.push_back(m.PeakMiB);
            }
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "bench_startup: %s\n", e.what());
        return 1;
    }
    std::error_code error;
    std::filesystem::remove_all(bombsDir, error);
    std::filesystem::remove_all(limitsDir, error);
    std::map<std::string, std::pair<double, double>> medians;
    for (TSubject& s : subjects) {
        medians[s.Name] = {Median(s.Ms), Median(s.MiB)};
        std::printf("time %s first_frame_ms: %.1f\n", s.Name, medians[s.Name].first);
        std::printf("memory %s resident_mb: %.1f\n", s.Name, medians[s.Name].second);
    }
    const auto& game = medians["game"];
    const auto& plain = medians["bare"];
    const auto& like = medians["bare_like_game"];
    if (game.first < 0 || plain.first < 0) {
        std::printf("error startup: a program showed no picture\n");
        return 1;
    }
    std::printf("delta first_frame_ms: %.1f\n", game.first - plain.first);
    std::printf("delta resident_mb: %.1f\n", game.second - plain.second);
    PrintRatioOf("picture_bombs_rss/shipped_rss", medians["picture_bombs"].second, game.second);
    PrintRatioOf("picture_limits_rss/shipped_rss", medians["picture_limits"].second, game.second);
    if (like.first >= 0) {
        std::printf("delta_like_game first_frame_ms: %.1f\n", game.first - like.first);
        std::printf("delta_like_game resident_mb: %.1f\n", game.second - like.second);
    }
    return 0;
}
