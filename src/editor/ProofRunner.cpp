// A proof beside the editor.
#include "editor/ProofRunner.h"

#include "engine/Threads.h"

void TProofRunner::Start(const std::string& mapText, const std::string& speed,
                         const std::string& pictureDir, int64_t budget, uint64_t tag) {
    Stop();
    FStop = false;
    FDone = false;
    FTag = tag;
    {
        std::lock_guard<std::mutex> hold(FLock);
        FProgress = {0, budget, 0, 0};
        FResult.reset();
    }
    FThread = std::thread([this, mapText, speed, pictureDir, budget] {
        TProof proof =
            ProveMap(mapText, speed, pictureDir, budget, [this](const TProofProgress& now) {
                std::lock_guard<std::mutex> hold(FLock);
                FProgress = now;
                return !FStop.load();
            });
        {
            std::lock_guard<std::mutex> hold(FLock);
            FResult = std::move(proof);
        }
        ReleaseThreadState();
        FDone = true;
    });
}

void TProofRunner::Stop() {
    if (!FThread.joinable())
        return;
    FStop = true;
    FThread.join();
    std::lock_guard<std::mutex> hold(FLock);
    FResult.reset();
}

TProofProgress TProofRunner::Progress() const {
    std::lock_guard<std::mutex> hold(FLock);
    return FProgress;
}

std::optional<TProof> TProofRunner::TakeResult() {
    if (!FThread.joinable() || !FDone)
        return std::nullopt;
    FThread.join();
    std::lock_guard<std::mutex> hold(FLock);
    std::optional<TProof> result = std::move(FResult);
    FResult.reset();
    return result;
}
