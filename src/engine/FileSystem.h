// Files as the game uses them: whole small files read at once, and atomic replacement of a
// file's content. The game reaches files only through TFileSystem, so tests can make any
// operation fail with the error a real disk would give.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

// The longest file the game reads at all: a bitmap of the largest picture it accepts (the
// boss's six frames, each as large as the 800 x 600 display, in 32 bits a pixel) with room for
// its headers and palette.
constexpr size_t MaxGameFileBytes = size_t(6) * 800 * 600 * 4 + (size_t(64) << 10);
// The longest text file it reads: settings, the record and the maps hold a few short lines.
constexpr size_t MaxTextFileBytes = size_t(64) << 10;

// The outcomes of file operations that a replay takes instead of trying them: those the
// recorded game met.
class TFileOutcomes {
public:
    virtual ~TFileOutcomes() = default;
    enum class TOperation { Read, Check, Write };
    // Before an operation on a resolved path: throws EInOutError with the failure recorded for
    // it; true when its success is recorded, false when nothing is (it is tried as it comes).
    virtual bool Take(TOperation operation, const std::string& resolved) = 0;
};

class TFileWriter;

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

    // The outcomes a replay takes in place of its reads, checks and writes, or null.
    TFileOutcomes* Recorded = nullptr;

    // The most bytes ReadFile takes from the file at path: MaxTextFileBytes for the game's text
    // files (their names end in ".txt"), MaxGameFileBytes for the rest (pictures).
    size_t TextLimit = MaxTextFileBytes;
    size_t FileLimit = MaxGameFileBytes;
    size_t ReadLimit(const std::string& path) const;

    // Whether a write puts its new file in place by swapping it with the old one where the
    // file system can; when false it always renames over, as where it cannot.
    bool SwapFiles = true;

    // Reads the whole file without ever waiting: only a regular file is read. Throws
    // EInOutError with the errno text when it cannot be opened ("File not found"...); a folder
    // gives "Invalid file name", a pipe, device or socket "File access denied", and so does a
    // file longer than ReadLimit, which is refused before it is read.
    virtual std::vector<uint8_t> ReadFile(const std::string& path);
    // Replaces the file's content without ever leaving it empty, half written or mixed with
    // another writer's: the existing file is first opened for writing without waiting (so a
    // read-only file fails as it should, and anything but a regular file is refused as a read
    // is), the new content goes to a temporary file of a name of its own made exclusively in
    // the same folder (never through a link planted there), is flushed to disk, takes the old
    // file's permissions and takes the old file's place (swapped with it, whose content then
    // goes, or renamed over it); then the folder is flushed. A step
    // interrupted by a signal is tried again. Throws EInOutError with the errno text on
    // failure; before the rename the old file is then left whole, after it (the folder could
    // not be flushed) the file holds the new content but the failure is reported all the same.
    // (One file's ReplaceFiles: a recording file system sees every write there.)
    void WriteFileAtomic(const std::string& path, const std::vector<uint8_t>& bytes);
    // A file's new content, for ReplaceFiles.
    struct TReplacement {
        std::string Path;
        std::vector<uint8_t> Bytes;
    };
    // Replaces several files as one change, as nearly as separate files can be: every file is
    // checked as CheckWritable does and every new content written to its temporary and flushed
    // (each as WriteFileAtomic does) before any file changes; then the temporaries take the
    // files' places one straight after the other, swapped with them where the file system can
    // (much quicker than a rename over a file, so a kill comes between two only rarely), and
    // the folders are flushed. A failure before the renames leaves every file as it was, and
    // so does a failed rename where the ones before it were swaps, which are undone; no
    // temporary is left either way.
    virtual void ReplaceFiles(const std::vector<TReplacement>& files);
    // Throws as WriteFileAtomic would when the file could not be replaced at all: the existing
    // file cannot be opened for writing, or its folder is missing or takes no new file. For a
    // caller that must know before it changes anything else.
    virtual void CheckWritable(const std::string& path);

    // The program's own files beside the game's: these name paths as the system does (a
    // relative one resolved against CurrentDirectory, the mounts and recorded outcomes not
    // used). Each throws EInOutError with the errno text on failure, unless it says otherwise.

    // What a path names, a link followed; nothing (Exists false) when it cannot be looked at.
    struct TFileInfo {
        bool Exists = false, File = false, Folder = false;
        uint64_t Inode = 0;
        int64_t Size = 0;
        int64_t Modified = 0, Changed = 0; // nanoseconds since 1970
    };
    TFileInfo Look(const std::string& path);
    bool IsFolder(const std::string& path) { return Look(path).Folder; }
    // The path a symbolic link holds, or the full path without links or dots of a path that
    // is there; empty when the system cannot say.
    std::string LinkTarget(const std::string& path);
    std::string CanonicalPath(const std::string& path);
    // Makes a folder and the folders above it that are missing; one that is there is fine.
    void MakeFolders(const std::string& path);
    // Makes a file that is not there yet, whole or not at all: the content is written to a
    // temporary beside it as WriteFileAtomic does, flushed, and linked into place, which never
    // replaces a file that is there. False, with nothing written, when the file is there;
    // after a failure no part of it is there and no temporary is left.
    bool WriteNewFile(const std::string& path, const std::vector<uint8_t>& bytes);
    // Takes a file's name away (a missing one is "File not found"), or a folder with all it
    // holds, never through a link (a missing one is fine).
    void RemoveFile(const std::string& path);
    void RemoveTree(const std::string& path);
    // A new folder of a name of its own in $TMPDIR (else /tmp), named prefix and six letters.
    std::string MakeScratchFolder(const std::string& prefix);
    // Opens a file to be written from its start, made when it is not there, without ever
    // waiting: a pipe with no reader (ENXIO), or anything else that cannot be opened at once,
    // is refused. Once open, writes wait as writes do (a pipe's reader may be slow). The file
    // keeps its content until the writer empties it. The writer must not outlive this file
    // system.
    std::unique_ptr<TFileWriter> OpenWriter(const std::string& path);

    // The steps of reading and writing a file, each tried by Attempt; Look is any look at a
    // path that changes nothing.
    enum class TStep {
        Open,
        Read,
        Create,
        Write,
        Sync,
        Chmod,
        Close,
        Rename,
        FolderSync,
        Look,
        MakeFolder,
        Link,
        Remove
    };

protected:
    // One try of a step: runs call and returns its errno value (0: done). A step that returns
    // EINTR is tried again, except Close, whose descriptor is gone either way. Tests override
    // this to interrupt or fail chosen steps.
    virtual int Attempt(TStep step, const std::function<int()>& call);
    // The write's steps that tests make fail in their own ways, each returning 0 or errno.
    virtual int OpenExisting(const std::string& path);
    virtual int WriteAll(int fd, const uint8_t* data, size_t size);
    // Puts the temporary from in the place of the file to: the two swapped where the file
    // system can (swapped is then true, and from holds the old content), else renamed over.
    virtual int RenameOver(const std::string& from, const std::string& to, bool& swapped);
    // The name of the temporary file for path at the given try (0, 1...): unique to this
    // writer; a name that exists already is passed over for the next.
    virtual std::string TemporaryName(const std::string& path, int attempt);

private:
    friend class TFileWriter;
    int Run(TStep step, const std::function<int()>& call);
    void RunOrRaise(TStep step, const std::function<int()>& call);
    // A new content written beside its file, flushed and closed, not yet renamed over it.
    struct TStaged {
        std::string Path, Temp, Folder;
        bool Swapped = false; // put in place by swapping it with the old file
    };
    TStaged Stage(const std::string& path, const std::vector<uint8_t>& bytes);
    void FlushFolder(const std::string& folder);
};

// A file written from its start to its end a piece at a time, as a log is: never read back and
// never replaced. Made by TFileSystem::OpenWriter.
class TFileWriter {
public:
    ~TFileWriter();
    TFileWriter(const TFileWriter&) = delete;
    TFileWriter& operator=(const TFileWriter&) = delete;
    // Makes a regular file empty, to be written from its start; a pipe or a device is left as
    // it is.
    void Empty();
    // Writes what the system takes of the bytes at once (a signal's interruption is tried
    // again): how many it took.
    size_t WriteSome(const char* data, size_t size);
    // Takes the file away again when the open made it; a file that was there stays.
    void Remove();
    const std::string& Path() const { return FPath; }

private:
    friend class TFileSystem;
    TFileWriter(TFileSystem& files, int fd, std::string path, bool made);
    TFileSystem& FFiles;
    int FFd;
    std::string FPath;
    bool FMade;
};

// A folder of the program's own for the files of one run (MakeScratchFolder's), taken away
// with everything in it however the run ends.
class TScratchFolder {
public:
    TScratchFolder(TFileSystem& files, const std::string& prefix)
        : FFiles(files), FPath(files.MakeScratchFolder(prefix)) {}
    ~TScratchFolder();
    TScratchFolder(const TScratchFolder&) = delete;
    TScratchFolder& operator=(const TScratchFolder&) = delete;
    // The folder, without a slash at its end.
    const std::string& Path() const { return FPath; }

private:
    TFileSystem& FFiles;
    std::string FPath;
};

// A new name for a temporary beside the file at path: path, ".new-" and ten letters and
// digits of its own, unique to this process and this call. The writes make their temporaries
// so, and so does the first run's copy of the shipped settings.
std::string NewTemporaryPath(const std::string& path, int attempt);
// Whether a name is that of a temporary NewTemporaryPath makes for the file named of.
bool IsTemporaryOf(const std::string& name, const std::string& of);
// Removes from a folder the temporaries of the file named of that a killed program left
// behind: regular files only, never a link, and only those untouched for LeftoverSeconds, so
// that another game writing the file just now keeps its own. Returns how many went; what
// cannot be looked at or removed is left alone.
int RemoveLeftovers(const std::string& folder, const std::string& of);
constexpr int LeftoverSeconds = 60;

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
