// The run-time error classes. Every failure of the game is one of these exceptions, carrying
// the text the player reads in the error box.
#pragma once

#include <stdexcept>
#include <string>

// The text as the player reads it: what() is read up to its first NUL byte, and a line of a
// file can hold one, so each is shown as the symbol for null (U+2400) and the whole text is seen.
std::string ReadableText(const std::string& text);

class ERuntimeError : public std::runtime_error {
public:
    explicit ERuntimeError(const std::string& message)
        : std::runtime_error(ReadableText(message)) {}
};

// A failed file operation; Code is the operating system's error number.
class EInOutError : public ERuntimeError {
public:
    EInOutError(int code, const std::string& message) : ERuntimeError(message), Code(code) {}
    int Code;
};

class EFOpenError : public ERuntimeError {
public:
    using ERuntimeError::ERuntimeError;
};

class EConvertError : public ERuntimeError {
public:
    using ERuntimeError::ERuntimeError;
};

class EInvalidGraphic : public ERuntimeError {
public:
    using ERuntimeError::ERuntimeError;
};

class EListError : public ERuntimeError {
public:
    using ERuntimeError::ERuntimeError;
};

// The run time's text for an operating-system error number ("File not found" for ENOENT,
// "File access denied" for EACCES, "Disk full" for ENOSPC...).
std::string IOErrorText(int code);
// Throws EInOutError with the text of the error number.
[[noreturn]] void RaiseInOutError(int code);
// "'%s' is not a valid integer value" with the text in place of %s.
std::string InvalidIntegerText(const std::string& text);
// Replaces the first %s of format with the argument.
std::string FormatText(const std::string& format, const std::string& argument);
// The text the error box shows for a failure: the exception's own, and the run time's "Out of
// memory" for memory that could not be had.
std::string ErrorText(const std::exception& e);
// The error box's rule: a full stop is added when the last character comes after '.'.
std::string WithFullStop(const std::string& message);
