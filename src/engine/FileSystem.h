// Files as the game uses them: whole small text files read at once, and atomic replacement of
// a file's content. The game reaches files only through TFileSystem, so tests can make any
// operation fail with the error a real disk would give.
#pragma once

#include <cstdint>
#include <set>
#include <string>
#include <vector>

class TFileSystem {
public:
    virtual ~TFileSystem() = default;

    // Folder against which relative paths are resolved; empty means the process's own.
    std::string CurrentDirectory;
    std::string Resolve(const std::string& path) const;

    // A folder the game names that is made of real folders, as an installed game's player
    // files laid over its shipped ones: a file is read from the first folder that has it, and
    // written to the first folder. Paths outside every mount are used as they are.
    struct TMount {
        std::string Folder;               // as the game names it, ending in "/"
        std::vector<std::string> Sources; // real folders, each ending in "/", player's first
    };
    std::vector<TMount> Mounts;
    // The real paths a resolved path stands for, in the order reads try them.
    std::vector<std::string> RealPaths(const std::string& resolved) const;

    // Reads the whole file. Throws EInOutError (errno text) when it cannot be opened.
    virtual std::vector<uint8_t> ReadFile(const std::string& path);
    // Replaces the file's content without ever leaving it empty or half written: the existing
    // file is first opened for writing (so a read-only file fails as it should), the new content
    // goes to a temporary file in the same folder, is flushed to disk, takes the old file's
    // permissions and is renamed over the old file; then the folder is flushed. Throws
    // EInOutError with the errno text on failure; the old file is then left whole.
    virtual void WriteFileAtomic(const std::string& path, const std::vector<uint8_t>& bytes);

protected:
    // The steps of the write, each returning 0 or an errno value: tests override them.
    virtual int OpenExisting(const std::string& path);
    virtual int WriteAll(int fd, const uint8_t* data, size_t size);
    virtual int Sync(int fd);
    virtual int RenameOver(const std::string& from, const std::string& to);
};

// A file system that fails chosen operations the way a read-only file or a full disk does.
class TFaultyFileSystem : public TFileSystem {
public:
    std::set<std::string> ReadOnly; // resolved or relative paths whose write fails with EACCES
    bool DiskFull = false;          // every write fails with ENOSPC
    bool FailRename = false;        // the final rename fails with EIO

protected:
    int OpenExisting(const std::string& path) override;
    int WriteAll(int fd, const uint8_t* data, size_t size) override;
    int RenameOver(const std::string& from, const std::string& to) override;
};

// Text lines as the settings and map files hold them: LF or CR LF line ends.
class TTextReader {
public:
    explicit TTextReader(std::vector<uint8_t> bytes) : FBytes(std::move(bytes)) {}
    // The next line without its line end; past the end of the file, an empty line.
    std::string ReadLine();

private:
    std::vector<uint8_t> FBytes;
    size_t FPos = 0;
};

// Joins the lines with CR LF after each.
std::vector<uint8_t> CrLfLines(const std::vector<std::string>& lines);
