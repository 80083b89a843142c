// The run time's error texts and the error box's full-stop rule.
#include "engine/Errors.h"

#include <cerrno>
#include <new>

std::string IOErrorText(int code) {
    // One table of the texts a player reads when a file operation fails.
    struct TEntry {
        int Code;
        const char* Text;
    };
    static const TEntry Table[] = {
        {ENOENT, "File not found"},      {ENOTDIR, "Path not found"},
        {EACCES, "File access denied"},  {EPERM, "File access denied"},
        {EROFS, "File access denied"},   {ETXTBSY, "File access denied"},
        {ENOSPC, "Disk full"},           {EDQUOT, "Disk full"},
        {EMFILE, "Too many open files"}, {ENFILE, "Too many open files"},
        {EISDIR, "Invalid file name"},   {ENAMETOOLONG, "Invalid file name"},
        {EIO, "Disk read/write error"},  {EEXIST, "File exists"},
    };
    for (const TEntry& e : Table)
        if (e.Code == code)
            return e.Text;
    return "I/O error " + std::to_string(code);
}

std::string ReadableText(const std::string& text) {
    std::string readable = text;
    for (std::string::size_type at = readable.find('\0'); at != std::string::npos;
         at = readable.find('\0', at + 3))
        readable.replace(at, 1, "\xE2\x90\x80");
    return readable;
}

void RaiseInOutError(int code) {
    throw EInOutError(code, IOErrorText(code));
}

std::string FormatText(const std::string& format, const std::string& argument) {
    std::string::size_type at = format.find("%s");
    if (at == std::string::npos)
        return format;
    return format.substr(0, at) + argument + format.substr(at + 2);
}

std::string InvalidIntegerText(const std::string& text) {
    return FormatText("'%s' is not a valid integer value", text);
}

std::string ErrorText(const std::exception& e) {
    if (dynamic_cast<const std::bad_alloc*>(&e))
        return "Out of memory";
    return e.what();
}

std::string WithFullStop(const std::string& message) {
    if (!message.empty() && static_cast<unsigned char>(message.back()) > '.')
        return message + ".";
    return message;
}
