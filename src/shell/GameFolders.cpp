// The game's folders.
#include "shell/GameFolders.h"

#include "engine/Errors.h"
#include "engine/FileSystem.h"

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

// True when every settings and record file beside the program can be replaced the way the
// game writes them: a new file made in its folder and renamed over the old one.
bool SettingsWritable(TFileSystem& files, const std::string& folder) {
    try {
        for (const char* name : PlayerFiles)
            files.CheckWritable(folder + name);
    } catch (const EInOutError&) {
        return false;
    }
    return true;
}

// Copies a shipped file to a player's, never over one that is there (nor one that comes
// meanwhile), and never in part. Nothing is copied when nothing is shipped.
std::string CopyIfMissing(TFileSystem& files, const std::string& from, const std::string& to) {
    if (files.Look(to).Exists || !files.Look(from).Exists)
        return std::string();
    try {
        // The player may change their settings, whatever the shipped file's mode: the copy
        // is a new file of the player's own.
        files.WriteNewFile(to, files.ReadFile(from));
    } catch (const EInOutError& e) {
        return "cannot copy " + from + " to " + to + ": " + e.what();
    }
    return std::string();
}

} // namespace

std::string XdgGameFolder(const char* xdgHome, const char* home, const std::string& fromHome) {
    if (xdgHome && xdgHome[0] == '/')
        return WithSlash(xdgHome) + "bouncero/";
    if (home && home[0] == '/')
        return WithSlash(home) + fromHome + "/bouncero/";
    return std::string();
}

std::string ProgramPath(TFileSystem& files) {
    return files.LinkTarget("/proc/self/exe");
}

std::string FolderOf(const std::string& path) {
    std::string::size_type slash = path.rfind('/');
    return slash == std::string::npos ? std::string("./") : path.substr(0, slash + 1);
}

TGameFolders FindGameFolders(TFileSystem& files, const std::string& exePath,
                             const std::string& dataFromProgram, const char* xdgDataHome,
                             const char* home) {
    TGameFolders folders;
    folders.ExeDir = FolderOf(exePath);
    folders.DataDir = folders.ExeDir;
    const std::string installed = WithSlash(folders.ExeDir + dataFromProgram);
    if (!files.IsFolder(folders.ExeDir + "System") && !dataFromProgram.empty() &&
        files.IsFolder(installed + "System/Maps")) {
        const std::string canonical = files.CanonicalPath(installed);
        folders.DataDir = canonical.empty() ? installed : WithSlash(canonical);
        folders.Installed = true;
    }
    if (folders.Installed || !SettingsWritable(files, folders.ExeDir))
        folders.PlayerDir = XdgGameFolder(xdgDataHome, home, ".local/share");
    return folders;
}

std::string PreparePlayerFolder(TFileSystem& files, const TGameFolders& folders) {
    if (folders.PlayerDir.empty())
        return std::string();
    for (const char* name : PlayerFiles) {
        const std::string to = folders.PlayerDir + name;
        try {
            files.MakeFolders(FolderOf(to));
        } catch (const EInOutError& e) {
            return "cannot make the folder " + FolderOf(to) + ": " + e.what();
        }
        std::string problem = CopyIfMissing(files, folders.DataDir + name, to);
        if (!problem.empty())
            return problem;
    }
    // The editor makes the maps folder again when it saves a map, and says so if it cannot.
    try {
        files.MakeFolders(folders.PlayerDir + "System/Maps");
    } catch (const EInOutError&) {
    }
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
