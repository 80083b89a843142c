// Test machinery of the headless platform: a file system that fails chosen operations the way a
// real disk does, so tests can reach every error path of the game's reads and writes.
#pragma once

#include "engine/FileSystem.h"

#include <map>
#include <set>
#include <string>
#include <vector>

// A file system that fails chosen operations the way a read-only file, a full disk or a
// signal does.
class TFaultyFileSystem : public TFileSystem {
public:
    std::set<std::string> ReadOnly; // resolved or relative paths whose write fails with EACCES
    bool DiskFull = false;          // every write fails with ENOSPC
    bool FailRename = false;        // the final rename fails with EIO
    // Steps a signal interrupts (EINTR) this many more times before they go through; a close
    // is interrupted after it has released its descriptor, as Linux does.
    std::map<TStep, int> Interrupts;
    // Steps that fail with this errno value, without running.
    std::map<TStep, int> Failures;
    // How many more times a failing step goes through before its failure applies (a full disk
    // and a failed rename count as failures of Write and Rename): with 1, a write of two
    // files fails at the second.
    std::map<TStep, int> Passes;
    // Names the temporary file takes first, before the unique ones.
    std::vector<std::string> TemporaryNames;

protected:
    int Attempt(TStep step, const std::function<int()>& call) override;
    int OpenExisting(const std::string& path) override;
    int WriteAll(int fd, const uint8_t* data, size_t size) override;
    int RenameOver(const std::string& from, const std::string& to, bool& swapped) override;
    std::string TemporaryName(const std::string& path, int attempt) override;

private:
    // True, and one pass fewer, while the step has passes left.
    bool Passing(TStep step);
};
