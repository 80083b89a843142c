// A proof that runs beside the editor: the level bot plays the map on a worker thread while the
// editor goes on drawing and taking the player's input, and tells how far it has got.
//
// The game keeps its state in program-wide variables (the random sequence, the game window), so
// only one game may run in the process at a time: while a proof runs, the editor's own thread
// starts no game (Play it now stops the proof first). The editor itself uses none of them.
#pragma once

#include "harness/LevelProof.h"

#include <atomic>
#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

class TProofRunner {
public:
    TProofRunner() = default;
    ~TProofRunner() { Stop(); }
    TProofRunner(const TProofRunner&) = delete;
    TProofRunner& operator=(const TProofRunner&) = delete;

    // Starts proving a map (stopping a proof that still runs); tag names what is proved.
    void Start(const std::string& mapText, const std::string& speed, const std::string& pictureDir,
               int64_t budget, uint64_t tag);
    // Asks the proof to stop and waits until it has.
    void Stop();
    // True from Start until the result has been taken.
    bool Busy() const { return FThread.joinable(); }
    uint64_t Tag() const { return FTag; }
    TProofProgress Progress() const;
    // The result once the proof has ended; empty while it runs.
    std::optional<TProof> TakeResult();

private:
    std::thread FThread;
    std::atomic<bool> FStop{false};
    std::atomic<bool> FDone{false};
    uint64_t FTag = 0;
    mutable std::mutex FLock; // guards FProgress and FResult
    TProofProgress FProgress;
    std::optional<TProof> FResult;
};
