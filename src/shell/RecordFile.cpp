// Writing a recording's files.
#include "shell/RecordFile.h"

#include "engine/Errors.h"
#include "engine/FileSystem.h"

#include <cerrno>
#include <cstring>
#include <stdexcept>

std::unique_ptr<TRecordFile> TRecordFile::Open(TFileSystem& files, const std::string& path) {
    // Not made empty here: the other file may yet be refused, and then nothing is lost.
    try {
        return std::make_unique<TRecordFile>(files.OpenWriter(path));
    } catch (const EInOutError& e) {
        throw std::runtime_error(e.Code == ENXIO ? "a pipe with nothing reading it"
                                                 : std::strerror(e.Code));
    }
}

void TRecordFile::Abandon() {
    try {
        FWriter->Remove();
    } catch (const EInOutError&) {
        // The file stays; why it was not used has been said already.
    }
}

TRecordFile::TRecordFile(std::unique_ptr<TFileWriter> writer) : FWriter(std::move(writer)) {}

TRecordFile::~TRecordFile() = default;

const std::string& TRecordFile::Path() const {
    return FWriter->Path();
}

bool TRecordFile::Empty() {
    try {
        FWriter->Empty();
    } catch (const EInOutError& e) {
        FError = e.Code;
        return false;
    }
    return true;
}

long TRecordFile::WriteSome(const char* data, size_t size) {
    try {
        return long(FWriter->WriteSome(data, size));
    } catch (const EInOutError& e) {
        errno = e.Code;
        return -1;
    }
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
