// The proof of a level.
#include "harness/LevelProof.h"

#include "harness/LevelBot.h"

#include <exception>

namespace {

std::string Plural(int64_t n, const char* one, const char* many) {
    return WithThousands(n) + " " + (n == 1 || n == -1 ? one : many);
}

// Minutes and seconds of play at the game's pace, the seconds rounded: "2:05".
std::string PlayTime(int64_t ticks) {
    const int64_t seconds = (ticks + TicksPerSecond / 2) / TicksPerSecond;
    const int64_t rest = seconds % 60;
    return std::to_string(seconds / 60) + ":" + (rest < 10 ? "0" : "") + std::to_string(rest);
}

} // namespace

std::string WithThousands(int64_t value) {
    const uint64_t magnitude = value < 0 ? uint64_t(0) - uint64_t(value) : uint64_t(value);
    const std::string digits = std::to_string(magnitude);
    std::string out;
    for (size_t i = 0; i < digits.size(); ++i) {
        if (i > 0 && (digits.size() - i) % 3 == 0)
            out += ',';
        out += digits[i];
    }
    return value < 0 ? "-" + out : out;
}

TProof ProveMap(const std::string& mapText, const std::string& speed, const std::string& pictureDir,
                int64_t budget, const std::function<bool(const TProofProgress&)>& progress) {
    TProof proof;
    proof.Budget = budget;
    TLevelProgress told;
    if (progress)
        told = [&](const TLevelRun& run) {
            return progress({run.Ticks, budget, run.BlockCount, run.Broken});
        };
    TLevelRun run;
    try {
        // The level number plays no part in play: every proof plays its map as level 1.
        run = PlayLevel(1, mapText, speed, budget, false, pictureDir, told);
    } catch (const std::exception& e) {
        proof.Error = e.what();
        return proof;
    }
    proof.Ticks = run.Ticks;
    proof.BallsLost = run.BallsLost;
    proof.Blocks = run.BlockCount;
    proof.BlocksLeft = run.BlockCount - run.Broken;
    if (!run.Boxes.empty()) {
        proof.Error = run.Boxes.front();
        proof.Outcome = TProof::Failed;
    } else if (run.Stopped) {
        proof.Outcome = TProof::Stopped;
    } else if (run.BlockCount == 0) {
        proof.Outcome = TProof::NoBlock;
    } else {
        proof.Outcome = run.Finished ? TProof::Finished : TProof::NotFinished;
        if (run.Finished)
            proof.BlocksLeft = 0;
    }
    return proof;
}

std::string ProofText(const TProof& proof) {
    switch (proof.Outcome) {
    case TProof::Finished:
        return "finished in " + Plural(proof.Ticks, "tick", "ticks") + " (" +
               PlayTime(proof.Ticks) + " of play), " + Plural(proof.BallsLost, "ball", "balls") +
               " lost";
    case TProof::NotFinished:
        return "not finished within " + Plural(proof.Budget, "tick", "ticks") + ", " +
               Plural(proof.BlocksLeft, "block", "blocks") + " left";
    case TProof::NoBlock:
        return "not played: the map holds no block";
    case TProof::Stopped:
        return "stopped after " + Plural(proof.Ticks, "tick", "ticks");
    case TProof::Failed:
        break;
    }
    return "could not be played: " + proof.Error;
}

std::string ProofProgressText(const TProofProgress& progress) {
    return WithThousands(progress.Broken) + " of " + Plural(progress.Blocks, "block", "blocks") +
           " broken, " + WithThousands(progress.Ticks) + " of " +
           Plural(progress.Budget, "tick", "ticks");
}
