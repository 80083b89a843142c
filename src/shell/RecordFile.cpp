// Writing a recording's files.
#include "shell/RecordFile.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <stdexcept>
#include <sys/stat.h>
#include <unistd.h>

std::unique_ptr<TRecordFile> TRecordFile::Open(const std::string& path) {
    // Opened without waiting: a pipe with no reader gives ENXIO at once instead of blocking
    // until one comes. Once open, writes wait as writes do (a pipe's reader may be slow). Not
    // made empty here: the other file may yet be refused, and then nothing is lost.
    constexpr int Flags = O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC;
    // Made new when it is not there, so that a refusal can take it away again.
    bool made = true;
    int fd = ::open(path.c_str(), Flags | O_CREAT | O_EXCL, 0666);
    if (fd < 0 && errno == EEXIST) {
        made = false;
        fd = ::open(path.c_str(), Flags);
    }
    if (fd < 0) {
        const int code = errno;
        throw std::runtime_error(code == ENXIO ? "a pipe with nothing reading it"
                                               : std::strerror(code));
    }
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags >= 0)
        ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
    auto file = std::make_unique<TRecordFile>(fd, path);
    file->FMade = made;
    return file;
}

void TRecordFile::Abandon() {
    if (FMade)
        ::unlink(FPath.c_str());
    FMade = false;
}

TRecordFile::TRecordFile(int fd, std::string path) : FFd(fd), FPath(std::move(path)) {}

TRecordFile::~TRecordFile() {
    if (FFd >= 0)
        ::close(FFd);
}

bool TRecordFile::Empty() {
    struct stat info;
    if (::fstat(FFd, &info) != 0 || !S_ISREG(info.st_mode))
        return true;
    if (::ftruncate(FFd, 0) == 0)
        return true;
    FError = errno;
    return false;
}

long TRecordFile::WriteSome(const char* data, size_t size) {
    return long(::write(FFd, data, size));
}

bool TRecordFile::WriteLine(const std::string& line) {
    if (FError)
        return false;
    FLine.assign(line);
    FLine += '\n';
    const char* data = FLine.data();
    size_t left = FLine.size();
    while (left > 0) {
        const long n = WriteSome(data, left);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            FError = n < 0 ? errno : ENOSPC;
            return false;
        }
        data += n;
        left -= size_t(n);
    }
    ++FLines;
    return true;
}

std::string TRecordFile::Error() const {
    return FError ? std::strerror(FError) : std::string();
}
