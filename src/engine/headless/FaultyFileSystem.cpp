// The fault-injecting file system.
#include "engine/headless/FaultyFileSystem.h"

#include <cerrno>

static bool Listed(const std::set<std::string>& paths, const std::string& path) {
    return paths.count(path) != 0;
}

bool TFaultyFileSystem::Passing(TStep step) {
    auto left = Passes.find(step);
    if (left == Passes.end() || left->second <= 0)
        return false;
    --left->second;
    return true;
}

int TFaultyFileSystem::Attempt(TStep step, const std::function<int()>& call) {
    if (auto failure = Failures.find(step); failure != Failures.end() && !Passing(step))
        return failure->second;
    if (auto left = Interrupts.find(step); left != Interrupts.end() && left->second > 0) {
        --left->second;
        if (step == TStep::Close)
            call();
        return EINTR;
    }
    return TFileSystem::Attempt(step, call);
}

int TFaultyFileSystem::OpenExisting(const std::string& path) {
    for (const std::string& p : ReadOnly)
        if (Listed(ReadOnly, path) || Resolve(p) == path)
            return EACCES;
    return TFileSystem::OpenExisting(path);
}

int TFaultyFileSystem::WriteAll(int fd, const uint8_t* data, size_t size) {
    if (DiskFull && !Passing(TStep::Write)) {
        // A full disk takes part of the data and then refuses the rest.
        TFileSystem::WriteAll(fd, data, size / 2);
        return ENOSPC;
    }
    return TFileSystem::WriteAll(fd, data, size);
}

int TFaultyFileSystem::RenameOver(const std::string& from, const std::string& to, bool& swapped) {
    if (FailRename && !Passing(TStep::Rename))
        return EIO;
    return TFileSystem::RenameOver(from, to, swapped);
}

std::string TFaultyFileSystem::TemporaryName(const std::string& path, int attempt) {
    if (size_t(attempt) < TemporaryNames.size())
        return TemporaryNames[size_t(attempt)];
    return TFileSystem::TemporaryName(path, attempt);
}
