// Stored expectations of long dumps: sampled lines plus hashes, and their check.
#include "harness/Replay.h"

#include <charconv>
#include <sstream>

namespace {

std::string Hex(uint64_t value) {
    char buffer[17];
    auto result = std::to_chars(buffer, buffer + 16, value, 16);
    std::string text(buffer, result.ptr);
    return std::string(16 - text.size(), '0') + text;
}

const char* const ExpectationTitle = "bouncero-replay expectation 1";

// What the script line of a dump line was, for reports.
std::string WhereFrom(const std::string& line) {
    try {
        TJsonValue value = ParseJson(line);
        const TJsonValue* n = value.Member("n");
        const TJsonValue* cmd = value.Member("cmd");
        if (n && cmd)
            return " (script line " + n->Text + ", " + cmd->Text + ")";
    } catch (const std::exception&) {
    }
    return "";
}

} // namespace

TExpectationWriter::TExpectationWriter(int every) : FEvery(every < 1 ? 1 : every) {}

void TExpectationWriter::Add(const std::string& line) {
    ++FCount;
    FHash = DumpHash(FHash, line);
    if ((FCount - 1) % FEvery == 0) {
        FStored[FCount] = line;
        FChunkHash = DumpHashStart;
    }
    FChunkHash = DumpHash(FChunkHash, line);
    if (FCount % FEvery == 0)
        FChunks.push_back(FChunkHash);
    FLast = line;
}

std::string TExpectationWriter::Text() const {
    std::string out = std::string(ExpectationTitle) + "\n";
    out += "every " + std::to_string(FEvery) + "\n";
    out += "lines " + std::to_string(FCount) + "\n";
    out += "hash " + Hex(FHash) + "\n";
    std::vector<uint64_t> chunks = FChunks;
    if (FCount % FEvery != 0)
        chunks.push_back(FChunkHash);
    if (FEvery > 1)
        for (size_t i = 0; i < chunks.size(); ++i)
            out += "chunk " + std::to_string(i + 1) + " " + Hex(chunks[i]) + "\n";
    std::map<int64_t, std::string> stored = FStored;
    if (FCount > 0)
        stored[FCount] = FLast;
    for (const auto& [index, line] : stored)
        out += "line " + std::to_string(index) + " " + line + "\n";
    return out;
}

TExpectationCheck::TExpectationCheck(const std::string& text) {
    std::istringstream in(text);
    std::string line;
    if (!std::getline(in, line) || line != ExpectationTitle)
        throw std::runtime_error("not a replay expectation (its first line must be \"" +
                                 std::string(ExpectationTitle) + "\")");
    while (std::getline(in, line)) {
        std::string word = line.substr(0, line.find(' '));
        std::string rest = line.size() > word.size() ? line.substr(word.size() + 1) : "";
        try {
            if (word == "every") {
                FEvery = std::stoi(rest);
            } else if (word == "lines") {
                FLines = std::stoll(rest);
            } else if (word == "hash") {
                FHash = std::stoull(rest, nullptr, 16);
            } else if (word == "chunk") {
                size_t blank = rest.find(' ');
                size_t index = std::stoul(rest.substr(0, blank));
                if (index != FChunks.size() + 1 || blank == std::string::npos)
                    throw std::runtime_error("chunks out of order");
                FChunks.push_back(std::stoull(rest.substr(blank + 1), nullptr, 16));
            } else if (word == "line") {
                size_t blank = rest.find(' ');
                if (blank == std::string::npos)
                    throw std::runtime_error("a line without its text");
                FStored[std::stoll(rest.substr(0, blank))] = rest.substr(blank + 1);
            } else if (!word.empty() && word[0] != '#') {
                throw std::runtime_error("unknown entry '" + word + "'");
            }
        } catch (const std::exception& e) {
            throw std::runtime_error("bad expectation entry \"" + line.substr(0, 60) +
                                     "\": " + e.what());
        }
    }
    if (FEvery < 1)
        throw std::runtime_error("bad expectation: every must be 1 or more");
}

void TExpectationCheck::CloseChunk() {
    if (FEvery <= 1 || !FReport.empty() || !FPending.empty())
        return;
    size_t index = size_t((FCount - 1) / FEvery);
    if (index < FChunks.size() && FChunks[index] != FChunkHash) {
        int64_t first = int64_t(index) * FEvery + 1;
        FPending = "lines " + std::to_string(first) + " to " + std::to_string(FCount) +
                   WhereFrom(FLast) +
                   ": the dump differs from the recorded one (only a hash of these lines is "
                   "stored; line " +
                   std::to_string(first) + " itself matched)";
    }
}

bool TExpectationCheck::Add(const std::string& line) {
    if (!FReport.empty())
        return false;
    ++FCount;
    FRunHash = DumpHash(FRunHash, line);
    if ((FCount - 1) % FEvery == 0)
        FChunkHash = DumpHashStart;
    FChunkHash = DumpHash(FChunkHash, line);
    FLast = line;
    auto stored = FStored.find(FCount);
    if (stored != FStored.end()) {
        std::string difference = DumpLineDifference(stored->second, line);
        if (!difference.empty()) {
            FReport = "line " + std::to_string(FCount) + WhereFrom(line) + ": " + difference;
            if (!FPending.empty())
                FReport = FPending + "; then " + FReport;
            return false;
        }
        if (!FPending.empty()) {
            // The stored line after the hashed ones agrees: the difference stays within them.
            FReport = FPending;
            return false;
        }
    }
    if (FCount % FEvery == 0)
        CloseChunk();
    return FReport.empty();
}

std::string TExpectationCheck::Finish() {
    if (!FReport.empty())
        return FReport;
    if (!FPending.empty())
        return FPending;
    if (FCount != FLines)
        return "the dump has " + std::to_string(FCount) + " lines, the recorded one " +
               std::to_string(FLines);
    if (FCount % FEvery != 0)
        CloseChunk();
    if (!FPending.empty())
        return FPending;
    if (FRunHash != FHash)
        return "the dump differs from the recorded one (its hash is " + Hex(FRunHash) +
               ", the recorded " + Hex(FHash) + ")";
    return "";
}
