// The game's folders.
#include "shell/GameFolders.h"

#include "engine/FileSystem.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// The files a player changes: settings and the best score.
const char* const PlayerFiles[] = {
    "System/BallSpeed/Speed.txt",
    "System/Levels/Levels.txt",
    "System/Result/MaxResult.txt",
};

std::string WithSlash(std::string folder) {
    if (folder.empty() || folder.back() != '/')
        folder += '/';
    return folder;
}

bool IsFolder(const std::string& path) {
    struct stat info;
    return ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

// True when every settings and record file beside the program can be replaced the way the
// game writes them: a new file made in its folder and renamed over the old one.
bool SettingsWritable(const std::string& folder) {
    for (const char* name : PlayerFiles) {
        const std::string path = folder + name;
        if (::access(FolderOf(path).c_str(), W_OK | X_OK) != 0)
            return false;
        if (::access(path.c_str(), F_OK) == 0 && ::access(path.c_str(), W_OK) != 0)
            return false;
    }
    return true;
}

// Copies a shipped file to a player's, never over one that is there: the copy is made under
// a temporary name and linked into place, which fails when the player's file exists.
std::string CopyIfMissing(const std::string& from, const std::string& to) {
    if (::access(to.c_str(), F_OK) == 0 || ::access(from.c_str(), R_OK) != 0)
        return std::string();
    // Named as the game's writes name their temporaries, so that one a kill leaves behind is
    // cleared at a later start like theirs.
    std::string temp;
    int fd = -1;
    for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
        temp = NewTemporaryPath(to, attempt);
        fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (fd < 0 && errno != EEXIST && errno != EINTR)
            break;
    }
    if (fd < 0)
        return "cannot write in " + FolderOf(to) + ": " + std::strerror(errno);
    std::error_code error;
    std::string problem;
    int in = ::open(from.c_str(), O_RDONLY | O_CLOEXEC);
    if (in < 0) {
        problem = std::strerror(errno);
    } else {
        char buffer[4096];
        for (;;) {
            ssize_t n = ::read(in, buffer, sizeof buffer);
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0) {
                if (n < 0)
                    problem = std::strerror(errno);
                break;
            }
            for (ssize_t done = 0; done < n && problem.empty();) {
                ssize_t w = ::write(fd, buffer + done, size_t(n - done));
                if (w < 0 && errno != EINTR)
                    problem = std::strerror(errno);
                done += w > 0 ? w : 0;
            }
        }
        ::close(in);
    }
    // The player may change their settings, whatever the shipped file's mode.
    if (problem.empty() && (::fchmod(fd, 0644) != 0 || ::fsync(fd) != 0))
        problem = std::strerror(errno);
    if (::close(fd) != 0 && problem.empty())
        problem = std::strerror(errno);
    if (problem.empty() && ::link(temp.c_str(), to.c_str()) != 0 && errno != EEXIST)
        problem = std::strerror(errno);
    ::unlink(temp.c_str());
    return problem.empty() ? problem : "cannot copy " + from + " to " + to + ": " + problem;
}

} // namespace

std::string XdgGameFolder(const char* xdgHome, const char* home, const std::string& fromHome) {
    if (xdgHome && xdgHome[0] == '/')
        return WithSlash(xdgHome) + "bouncero/";
    if (home && home[0] == '/')
        return WithSlash(home) + fromHome + "/bouncero/";
    return std::string();
}

std::string ProgramPath() {
    std::error_code error;
    const fs::path path = fs::read_symlink("/proc/self/exe", error);
    return error ? std::string() : path.string();
}

std::string FolderOf(const std::string& path) {
    std::string::size_type slash = path.rfind('/');
    return slash == std::string::npos ? std::string("./") : path.substr(0, slash + 1);
}

TGameFolders FindGameFolders(const std::string& exePath, const std::string& dataFromProgram,
                             const char* xdgDataHome, const char* home) {
    TGameFolders folders;
    folders.ExeDir = FolderOf(exePath);
    folders.DataDir = folders.ExeDir;
    const std::string installed = WithSlash(folders.ExeDir + dataFromProgram);
    if (!IsFolder(folders.ExeDir + "System") && !dataFromProgram.empty() &&
        IsFolder(installed + "System/Maps")) {
        std::error_code error;
        fs::path canonical = fs::canonical(installed, error);
        folders.DataDir = error ? installed : WithSlash(canonical.string());
        folders.Installed = true;
    }
    if (folders.Installed || !SettingsWritable(folders.ExeDir))
        folders.PlayerDir = XdgGameFolder(xdgDataHome, home, ".local/share");
    return folders;
}

std::string PreparePlayerFolder(const TGameFolders& folders) {
    if (folders.PlayerDir.empty())
        return std::string();
    for (const char* name : PlayerFiles) {
        const std::string to = folders.PlayerDir + name;
        std::error_code error;
        fs::create_directories(FolderOf(to), error);
        if (error)
            return "cannot make the folder " + FolderOf(to) + ": " + error.message();
        std::string problem = CopyIfMissing(folders.DataDir + name, to);
        if (!problem.empty())
            return problem;
    }
    std::error_code error;
    fs::create_directories(folders.PlayerDir + "System/Maps", error);
    return std::string();
}

int RemoveLeftovers(const TGameFolders& folders) {
    int removed = 0;
    for (const std::string& root : {folders.ExeDir, folders.PlayerDir}) {
        if (root.empty())
            continue;
        for (const char* name : PlayerFiles) {
            const std::string path = root + name;
            const std::string folder = FolderOf(path);
            removed += RemoveLeftovers(folder, path.substr(folder.size()));
        }
    }
    return removed;
}

void UseGameFolders(TFileSystem& files, const TGameFolders& folders) {
    files.CurrentDirectory = folders.DataDir;
    files.Mounts.clear();
    std::vector<std::string> sources;
    if (!folders.PlayerDir.empty())
        sources.push_back(folders.PlayerDir + "System/");
    sources.push_back(folders.DataDir + "System/");
    files.Mounts.push_back({folders.ExeDir + "System/", sources});
}
