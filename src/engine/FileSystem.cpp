// Whole-file reads, atomic replacement of a file's content, and text lines.
#include "engine/FileSystem.h"

#include "engine/Errors.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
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

std::vector<uint8_t> TFileSystem::ReadFile(const std::string& path) {
    int fd = -1;
    for (const std::string& real : RealPaths(Resolve(path))) {
        fd = ::open(real.c_str(), O_RDONLY | O_CLOEXEC);
        if (fd >= 0 || errno != ENOENT)
            break;
    }
    if (fd < 0)
        RaiseInOutError(errno);
    std::vector<uint8_t> bytes;
    uint8_t buffer[65536];
    for (;;) {
        ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            int code = errno;
            ::close(fd);
            RaiseInOutError(code);
        }
        if (n == 0)
            break;
        bytes.insert(bytes.end(), buffer, buffer + n);
    }
    ::close(fd);
    return bytes;
}

int TFileSystem::OpenExisting(const std::string& path) {
    // Opening for writing without truncating tells whether the file may be written at all; a
    // file that does not exist yet is fine (it is created by the rename).
    int fd = ::open(path.c_str(), O_WRONLY | O_CLOEXEC);
    if (fd < 0)
        return errno == ENOENT ? 0 : errno;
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

int TFileSystem::Sync(int fd) {
    return ::fsync(fd) == 0 ? 0 : errno;
}

int TFileSystem::RenameOver(const std::string& from, const std::string& to) {
    return ::rename(from.c_str(), to.c_str()) == 0 ? 0 : errno;
}

void TFileSystem::WriteFileAtomic(const std::string& relative, const std::vector<uint8_t>& bytes) {
    const std::string path = RealPaths(Resolve(relative)).front();
    if (int code = OpenExisting(path))
        RaiseInOutError(code);
    std::string folder = ".";
    std::string::size_type slash = path.rfind('/');
    if (slash != std::string::npos)
        folder = slash == 0 ? "/" : path.substr(0, slash);
    std::string temp = path + ".new";
    int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        // The new file cannot be made: with no such folder that is a path, not a file, error.
        if (errno == ENOENT)
            throw EInOutError(ENOENT, "Path not found");
        RaiseInOutError(errno);
    }
    int code = WriteAll(fd, bytes.data(), bytes.size());
    if (code == 0)
        code = Sync(fd);
    struct stat old;
    if (code == 0 && ::stat(path.c_str(), &old) == 0 && ::fchmod(fd, old.st_mode & 07777) != 0)
        code = errno;
    if (::close(fd) != 0 && code == 0)
        code = errno;
    if (code == 0)
        code = RenameOver(temp, path);
    if (code != 0) {
        ::unlink(temp.c_str());
        RaiseInOutError(code);
    }
    // Flush the folder so the rename itself survives a power cut.
    int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
}

static bool Listed(const std::set<std::string>& paths, const std::string& path) {
    return paths.count(path) != 0;
}

int TFaultyFileSystem::OpenExisting(const std::string& path) {
    for (const std::string& p : ReadOnly)
        if (Listed(ReadOnly, path) || Resolve(p) == path)
            return EACCES;
    return TFileSystem::OpenExisting(path);
}

int TFaultyFileSystem::WriteAll(int fd, const uint8_t* data, size_t size) {
    if (DiskFull) {
        // A full disk takes part of the data and then refuses the rest.
        TFileSystem::WriteAll(fd, data, size / 2);
        return ENOSPC;
    }
    return TFileSystem::WriteAll(fd, data, size);
}

int TFaultyFileSystem::RenameOver(const std::string& from, const std::string& to) {
    if (FailRename)
        return EIO;
    return TFileSystem::RenameOver(from, to);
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
