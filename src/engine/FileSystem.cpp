// Whole-file reads that never wait, atomic replacement of a file's content, and text lines.
#include "engine/FileSystem.h"

#include "engine/Errors.h"

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

std::string TFileSystem::Resolve(const std::string& path) const {
    if (CurrentDirectory.empty() || (!path.empty() && path[0] == '/'))
        return path;
    if (CurrentDirectory.back() == '/')
        return CurrentDirectory + path;
    return CurrentDirectory + "/" + path;
}

std::vector<std::string> TFileSystem::RealPaths(const std::string& resolved) const {
    for (const TMount& mount : Mounts) {
        if (mount.Sources.empty() || resolved.compare(0, mount.Folder.size(), mount.Folder) != 0)
            continue;
        const std::string rest = resolved.substr(mount.Folder.size());
        std::vector<std::string> paths;
        for (const std::string& source : mount.Sources)
            paths.push_back(source + rest);
        return paths;
    }
    return {resolved};
}

size_t TFileSystem::ReadLimit(const std::string& path) const {
    const std::string::size_type dot = path.rfind('.');
    if (dot != std::string::npos && path.size() - dot == 4) {
        std::string extension = path.substr(dot + 1);
        for (char& c : extension)
            c = char(std::tolower(static_cast<unsigned char>(c)));
        if (extension == "txt")
            return TextLimit;
    }
    return FileLimit;
}

int TFileSystem::Attempt(TStep step, const std::function<int()>& call) {
    (void)step;
    return call();
}

int TFileSystem::Run(TStep step, const std::function<int()>& call) {
    for (;;) {
        const int code = Attempt(step, call);
        // A close that a signal interrupted has released its descriptor all the same (Linux):
        // trying again could close a descriptor opened since.
        if (code == EINTR && step == TStep::Close)
            return 0;
        if (code != EINTR)
            return code;
    }
}

namespace {

// What a file the game reads or replaces must be: a regular file. A folder gives EISDIR (the
// text a folder always gave), a pipe, a device or a socket EACCES: reading one could wait for
// ever or never end.
int RegularFileCode(const struct stat& st) {
    if (S_ISREG(st.st_mode))
        return 0;
    return S_ISDIR(st.st_mode) ? EISDIR : EACCES;
}

// The folder a path's file is in, without its last slash.
std::string FolderOfPath(const std::string& path) {
    const std::string::size_type slash = path.rfind('/');
    return slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
}

// A temporary's name: the file's, this mark, and that many of these digits.
const char* const TemporaryMark = ".new-";
const char* const NameDigits = "0123456789abcdefghijklmnopqrstuv";
constexpr size_t TemporaryDigits = 10;

// The text of a refused file: the same as for any file the game may not use.
[[noreturn]] void RaiseRefused(int code) {
    throw EInOutError(code, IOErrorText(EACCES));
}

} // namespace

std::vector<uint8_t> TFileSystem::ReadFile(const std::string& path) {
    if (Recorded)
        Recorded->Take(TFileOutcomes::TOperation::Read, Resolve(path));
    const size_t limit = ReadLimit(path);
    int fd = -1;
    int code = ENOENT;
    for (const std::string& real : RealPaths(Resolve(path))) {
        // Looked at before it is opened: opening a pipe or a device could itself wait.
        code = Run(TStep::Open, [&] {
            struct stat st;
            if (::stat(real.c_str(), &st) != 0)
                return errno;
            if (int kind = RegularFileCode(st))
                return kind;
            fd = ::open(real.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
            if (fd < 0)
                return errno;
            // The same check on what was opened, in case the path changed in between; a file
            // longer than any the game can use is refused before it is read.
            int refused = ::fstat(fd, &st) != 0 ? errno : RegularFileCode(st);
            if (refused == 0 && uint64_t(st.st_size) > uint64_t(limit))
                refused = EFBIG;
            if (refused != 0) {
                ::close(fd);
                fd = -1;
            }
            return refused;
        });
        if (code != ENOENT)
            break;
    }
    if (code == EFBIG)
        RaiseRefused(code);
    if (code != 0)
        RaiseInOutError(code);
    // At most one byte past the limit is read: a file that grows, or one whose size the
    // system does not know, still cannot make the read go on for ever.
    std::vector<uint8_t> bytes;
    uint8_t buffer[65536];
    for (;;) {
        const size_t want = std::min(sizeof buffer, limit + 1 - bytes.size());
        ssize_t n = 0;
        code = Run(TStep::Read, [&] {
            n = ::read(fd, buffer, want);
            return n < 0 ? errno : 0;
        });
        if (code != 0) {
            ::close(fd);
            RaiseInOutError(code);
        }
        if (n == 0)
            break;
        bytes.insert(bytes.end(), buffer, buffer + n);
        if (bytes.size() > limit) {
            ::close(fd);
            RaiseRefused(EFBIG);
        }
    }
    ::close(fd);
    return bytes;
}

int TFileSystem::OpenExisting(const std::string& path) {
    // Opening for writing without truncating tells whether the file may be written at all; a
    // file that does not exist yet is fine (it is created by the rename). Only a regular file
    // is opened, and without waiting, so a pipe with no reader cannot hold the game.
    struct stat st;
    if (::stat(path.c_str(), &st) != 0)
        return errno == ENOENT ? 0 : errno;
    if (int kind = RegularFileCode(st))
        return kind;
    int fd = ::open(path.c_str(), O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return errno == ENOENT ? 0 : errno == ENXIO ? EACCES : errno;
    ::close(fd);
    return 0;
}

int TFileSystem::WriteAll(int fd, const uint8_t* data, size_t size) {
    while (size > 0) {
        ssize_t n = ::write(fd, data, size);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return errno;
        }
        data += n;
        size -= size_t(n);
    }
    return 0;
}

int TFileSystem::RenameOver(const std::string& from, const std::string& to, bool& swapped) {
    // Swapping the two names is quicker than replacing a file, whose old content the rename
    // must free at once, and it can be undone. A file system that cannot swap, or a file not
    // there yet, takes the rename.
    swapped = SwapFiles &&
              ::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_EXCHANGE) == 0;
    if (swapped)
        return 0;
    if (SwapFiles && errno != EINVAL && errno != ENOSYS && errno != ENOENT && errno != EOPNOTSUPP)
        return errno;
    return ::rename(from.c_str(), to.c_str()) == 0 ? 0 : errno;
}

std::string NewTemporaryPath(const std::string& path, int attempt) {
    // Unique to this process and this write: the process number, a count of the names made,
    // and random bits, so that two games writing the same file never share a temporary.
    static std::atomic<uint64_t> made{0};
    uint64_t bits = 0;
    if (::getrandom(&bits, sizeof bits, GRND_NONBLOCK) != ssize_t(sizeof bits))
        bits = uint64_t(std::chrono::steady_clock::now().time_since_epoch().count());
    bits ^= (uint64_t(::getpid()) << 32) ^ (made.fetch_add(1) * 0x9E3779B97F4A7C15ull) ^
            uint64_t(attempt);
    std::string suffix;
    for (size_t i = 0; i < TemporaryDigits; ++i, bits >>= 5)
        suffix += NameDigits[bits & 31];
    return path + TemporaryMark + suffix;
}

bool IsTemporaryOf(const std::string& name, const std::string& of) {
    const std::string start = of + TemporaryMark;
    if (of.empty() || name.size() != start.size() + TemporaryDigits ||
        name.compare(0, start.size(), start) != 0)
        return false;
    return name.find_first_not_of(NameDigits, start.size()) == std::string::npos;
}

int RemoveLeftovers(const std::string& folder, const std::string& of) {
    // Every name is looked at and removed relative to the folder opened once, so that nothing
    // done to the folder's path meanwhile can point the removal elsewhere; a link is never
    // followed, and removing a name never reaches through one.
    DIR* listing = ::opendir(folder.c_str());
    if (!listing)
        return 0;
    const int dir = ::dirfd(listing);
    timespec now{};
    ::clock_gettime(CLOCK_REALTIME, &now);
    int removed = 0;
    while (const dirent* entry = ::readdir(listing)) {
        if (!IsTemporaryOf(entry->d_name, of))
            continue;
        struct stat st;
        if (::fstatat(dir, entry->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(st.st_mode) ||
            now.tv_sec - st.st_mtim.tv_sec < LeftoverSeconds)
            continue;
        if (::unlinkat(dir, entry->d_name, 0) == 0)
            ++removed;
    }
    ::closedir(listing);
    return removed;
}

std::string TFileSystem::TemporaryName(const std::string& path, int attempt) {
    return NewTemporaryPath(path, attempt);
}

void TFileSystem::CheckWritable(const std::string& relative) {
    if (Recorded && Recorded->Take(TFileOutcomes::TOperation::Check, Resolve(relative)))
        return;
    const std::string path = RealPaths(Resolve(relative)).front();
    if (int code = Run(TStep::Open, [&] { return OpenExisting(path); }))
        RaiseInOutError(code);
    const std::string folder = FolderOfPath(path);
    const int code =
        Run(TStep::Look, [&] { return ::access(folder.c_str(), W_OK | X_OK) == 0 ? 0 : errno; });
    if (code == ENOENT)
        throw EInOutError(ENOENT, "Path not found");
    if (code != 0)
        RaiseInOutError(code);
}

TFileSystem::TStaged TFileSystem::Stage(const std::string& path,
                                        const std::vector<uint8_t>& bytes) {
    // Made exclusively: a name that exists, even as a link, is never opened.
    TStaged staged{path, std::string(), FolderOfPath(path)};
    int fd = -1;
    int code = EEXIST;
    for (int attempt = 0; attempt < 100 && code == EEXIST; ++attempt) {
        staged.Temp = TemporaryName(path, attempt);
        code = Run(TStep::Create, [&] {
            fd = ::open(staged.Temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                        0644);
            return fd < 0 ? errno : 0;
        });
    }
    if (code != 0) {
        // The new file cannot be made: with no such folder that is a path, not a file, error.
        if (code == ENOENT)
            throw EInOutError(ENOENT, "Path not found");
        RaiseInOutError(code);
    }
    code = Run(TStep::Write, [&] { return WriteAll(fd, bytes.data(), bytes.size()); });
    if (code == 0)
        code = Run(TStep::Sync, [&] { return ::fsync(fd) == 0 ? 0 : errno; });
    struct stat old;
    if (code == 0 && ::stat(path.c_str(), &old) == 0)
        code =
            Run(TStep::Chmod, [&] { return ::fchmod(fd, old.st_mode & 07777) == 0 ? 0 : errno; });
    const int closed = Run(TStep::Close, [&] { return ::close(fd) == 0 ? 0 : errno; });
    if (code == 0)
        code = closed;
    if (code != 0) {
        ::unlink(staged.Temp.c_str());
        RaiseInOutError(code);
    }
    return staged;
}

void TFileSystem::FlushFolder(const std::string& folder) {
    // So that a rename survives a power cut. A file system that cannot flush a folder at all
    // says EINVAL: there is nothing more to do then.
    int dir = -1;
    const int code = Run(TStep::FolderSync, [&] {
        dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (dir < 0)
            return errno;
        const int synced = ::fsync(dir) == 0 ? 0 : errno;
        ::close(dir);
        return synced == EINVAL ? 0 : synced;
    });
    if (code != 0)
        RaiseInOutError(code);
}

void TFileSystem::WriteFileAtomic(const std::string& path, const std::vector<uint8_t>& bytes) {
    ReplaceFiles({{path, bytes}});
}

void TFileSystem::ReplaceFiles(const std::vector<TReplacement>& files) {
    // Every file that could not be replaced at all is found before anything is written.
    for (const TReplacement& file : files)
        CheckWritable(file.Path);
    // A replay meets the failure the recorded game met; a recorded success is still written,
    // since the replay's game must hold what the recorded one did.
    if (Recorded)
        for (const TReplacement& file : files)
            Recorded->Take(TFileOutcomes::TOperation::Write, Resolve(file.Path));
    std::vector<TStaged> staged;
    staged.reserve(files.size());
    auto discard = [&] {
        for (const TStaged& file : staged)
            ::unlink(file.Temp.c_str());
    };
    try {
        for (const TReplacement& file : files)
            staged.push_back(Stage(RealPaths(Resolve(file.Path)).front(), file.Bytes));
    } catch (...) {
        discard();
        throw;
    }
    // Every new content is on the disk: the files change now, one straight after the other.
    // A rename that fails undoes the swaps before it, where it can.
    for (size_t i = 0; i < staged.size(); ++i) {
        bool& swapped = staged[i].Swapped;
        if (int code = Run(TStep::Rename,
                           [&] { return RenameOver(staged[i].Temp, staged[i].Path, swapped); })) {
            for (size_t j = 0; j < i; ++j)
                if (staged[j].Swapped)
                    ::renameat2(AT_FDCWD, staged[j].Temp.c_str(), AT_FDCWD, staged[j].Path.c_str(),
                                RENAME_EXCHANGE);
            discard();
            RaiseInOutError(code);
        }
    }
    // The old contents that were swapped out go.
    discard();
    std::vector<std::string> flushed;
    for (const TStaged& file : staged)
        if (std::find(flushed.begin(), flushed.end(), file.Folder) == flushed.end()) {
            FlushFolder(file.Folder);
            flushed.push_back(file.Folder);
        }
}

std::string TTextReader::ReadLine() {
    std::string line;
    while (FPos < FBytes.size()) {
        char c = char(FBytes[FPos++]);
        if (c == '\n')
            break;
        line += c;
    }
    if (!line.empty() && line.back() == '\r')
        line.pop_back();
    return line;
}

std::vector<uint8_t> CrLfLines(const std::vector<std::string>& lines) {
    std::vector<uint8_t> bytes;
    for (const std::string& line : lines) {
        bytes.insert(bytes.end(), line.begin(), line.end());
        bytes.push_back('\r');
        bytes.push_back('\n');
    }
    return bytes;
}
