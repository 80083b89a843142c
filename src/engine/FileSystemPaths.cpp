// The program's own files beside the game's: looks at paths, folders made and taken away, new
// files that never replace one, and files written as logs are.
#include "engine/FileSystem.h"

#include "engine/Errors.h"

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

namespace {

int64_t Nanoseconds(const timespec& t) {
    return int64_t(t.tv_sec) * 1000000000 + t.tv_nsec;
}

// The folder a path names, without the slashes at its end (but "/" stays).
std::string WithoutEndSlash(std::string path) {
    while (path.size() > 1 && path.back() == '/')
        path.pop_back();
    return path;
}

bool FolderThere(const std::string& path) {
    struct stat st;
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

} // namespace

void TFileSystem::RunOrRaise(TStep step, const std::function<int()>& call) {
    if (int code = Run(step, call))
        RaiseInOutError(code);
}

TFileSystem::TFileInfo TFileSystem::Look(const std::string& path) {
    const std::string real = Resolve(path);
    struct stat st;
    TFileInfo info;
    if (Run(TStep::Look, [&] { return ::stat(real.c_str(), &st) == 0 ? 0 : errno; }) != 0)
        return info;
    info.Exists = true;
    info.File = S_ISREG(st.st_mode);
    info.Folder = S_ISDIR(st.st_mode);
    info.Inode = uint64_t(st.st_ino);
    info.Size = int64_t(st.st_size);
    info.Modified = Nanoseconds(st.st_mtim);
    info.Changed = Nanoseconds(st.st_ctim);
    return info;
}

std::string TFileSystem::LinkTarget(const std::string& path) {
    const std::string real = Resolve(path);
    // A link's text has no length limit of its own: the room doubles until it fits.
    std::string target(256, '\0');
    for (;;) {
        ssize_t n = 0;
        if (Run(TStep::Look, [&] {
                n = ::readlink(real.c_str(), target.data(), target.size());
                return n < 0 ? errno : 0;
            }) != 0)
            return std::string();
        if (size_t(n) < target.size()) {
            target.resize(size_t(n));
            return target;
        }
        target.resize(target.size() * 2);
    }
}

std::string TFileSystem::CanonicalPath(const std::string& path) {
    const std::string real = Resolve(path);
    std::string canonical;
    Run(TStep::Look, [&] {
        char* full = ::realpath(real.c_str(), nullptr);
        if (!full)
            return errno;
        canonical = full;
        std::free(full);
        return 0;
    });
    return canonical;
}

void TFileSystem::MakeFolders(const std::string& path) {
    const std::string folder = WithoutEndSlash(Resolve(path));
    if (folder.empty() || FolderThere(folder))
        return;
    const std::string::size_type slash = folder.rfind('/');
    if (slash != std::string::npos && slash > 0)
        MakeFolders(folder.substr(0, slash));
    RunOrRaise(TStep::MakeFolder, [&] {
        if (::mkdir(folder.c_str(), 0777) == 0)
            return 0;
        // Made meanwhile by another program: as good as made here.
        const int code = errno;
        return code == EEXIST && FolderThere(folder) ? 0 : code;
    });
}

bool TFileSystem::WriteNewFile(const std::string& path, const std::vector<uint8_t>& bytes) {
    const std::string real = Resolve(path);
    const TStaged staged = Stage(real, bytes);
    // A link fails where the name is taken, so a file that came meanwhile is never replaced.
    const int code = Run(
        TStep::Link, [&] { return ::link(staged.Temp.c_str(), real.c_str()) == 0 ? 0 : errno; });
    ::unlink(staged.Temp.c_str());
    if (code == EEXIST)
        return false;
    if (code != 0)
        RaiseInOutError(code);
    FlushFolder(staged.Folder);
    return true;
}

void TFileSystem::RemoveFile(const std::string& path) {
    const std::string real = Resolve(path);
    RunOrRaise(TStep::Remove, [&] { return ::unlink(real.c_str()) == 0 ? 0 : errno; });
}

void TFileSystem::RemoveTree(const std::string& path) {
    const std::string real = Resolve(path);
    RunOrRaise(TStep::Remove, [&] {
        std::error_code error;
        std::filesystem::remove_all(real, error);
        return error.value();
    });
}

std::string TFileSystem::MakeScratchFolder(const std::string& prefix) {
    const char* tmp = std::getenv("TMPDIR");
    const std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/" + prefix + ".XXXXXX";
    std::string path;
    RunOrRaise(TStep::MakeFolder, [&] {
        path = pattern;
        return ::mkdtemp(path.data()) ? 0 : errno;
    });
    return path;
}

std::unique_ptr<TFileWriter> TFileSystem::OpenWriter(const std::string& path) {
    const std::string real = Resolve(path);
    // Opened without waiting: a pipe with no reader gives ENXIO at once instead of blocking
    // until one comes. Made new when it is not there, so that the writer can take it away.
    constexpr int Flags = O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC;
    bool made = true;
    int fd = -1;
    RunOrRaise(TStep::Open, [&] {
        made = true;
        fd = ::open(real.c_str(), Flags | O_CREAT | O_EXCL, 0666);
        if (fd < 0 && errno == EEXIST) {
            made = false;
            fd = ::open(real.c_str(), Flags);
        }
        return fd < 0 ? errno : 0;
    });
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags >= 0)
        ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
    return std::unique_ptr<TFileWriter>(new TFileWriter(*this, fd, real, made));
}

TFileWriter::TFileWriter(TFileSystem& files, int fd, std::string path, bool made)
    : FFiles(files), FFd(fd), FPath(std::move(path)), FMade(made) {}

TFileWriter::~TFileWriter() {
    ::close(FFd);
}

void TFileWriter::Empty() {
    struct stat st;
    FFiles.RunOrRaise(TFileSystem::TStep::Look, [&] { return ::fstat(FFd, &st) == 0 ? 0 : errno; });
    if (!S_ISREG(st.st_mode))
        return;
    FFiles.RunOrRaise(TFileSystem::TStep::Write,
                      [&] { return ::ftruncate(FFd, 0) == 0 ? 0 : errno; });
}

size_t TFileWriter::WriteSome(const char* data, size_t size) {
    ssize_t n = 0;
    FFiles.RunOrRaise(TFileSystem::TStep::Write, [&] {
        n = ::write(FFd, data, size);
        return n < 0 ? errno : 0;
    });
    return size_t(n);
}

void TFileWriter::Remove() {
    if (FMade)
        FFiles.RemoveFile(FPath);
    FMade = false;
}

TScratchFolder::~TScratchFolder() {
    try {
        FFiles.RemoveTree(FPath);
    } catch (const EInOutError&) {
        // What cannot be taken away stays in the temporary folder, which the system clears.
    }
}
