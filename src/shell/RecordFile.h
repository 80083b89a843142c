// The files a recorded game is written to (the recording and the live dump): opened without
// ever waiting, written a whole line at a time, and a failure kept for the report.
#pragma once

#include <memory>
#include <string>

class TFileSystem;
class TFileWriter;

class TRecordFile {
public:
    // Opens path for writing (created when missing) without waiting: a pipe with no reader or
    // anything else that cannot be opened at once is refused. Throws std::runtime_error with
    // the reason. A file that is there keeps its content until Empty. The file system must
    // outlive the file.
    static std::unique_ptr<TRecordFile> Open(TFileSystem& files, const std::string& path);
    // Makes a regular file empty, to be written from its start; false, with the error kept,
    // when it cannot be.
    bool Empty();
    // Not used after all: a file that Open made is removed again.
    void Abandon();
    // Writes through the writer, which the file then owns.
    explicit TRecordFile(std::unique_ptr<TFileWriter> writer);
    virtual ~TRecordFile();
    TRecordFile(const TRecordFile&) = delete;
    TRecordFile& operator=(const TRecordFile&) = delete;

    // The line and its line end, written at once, so that a crash or a kill keeps every line
    // written before it. After the first failure nothing more is written: false.
    bool WriteLine(const std::string& line);
    // The lines written whole.
    int Lines() const { return FLines; }
    bool Failed() const { return FError != 0; }
    // The failure, as the system says it ("No space left on device").
    std::string Error() const;
    const std::string& Path() const;

protected:
    // Writes what it can of the bytes; the number written, or -1 with errno set.
    virtual long WriteSome(const char* data, size_t size);

private:
    std::unique_ptr<TFileWriter> FWriter;
    std::string FLine; // the line with its line end, its room kept from line to line
    int FLines = 0;
    int FError = 0;
};
