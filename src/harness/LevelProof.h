// The proof of a level: the level bot plays its map headless, from the start logo to the last
// block or to the end of a budget of ticks, and the figures of that run in the words a player
// reads. The level editor and bouncero-levelcheck --prove give the same figures for one map.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

// The budget of a proof: a level the bot cannot finish within it counts as not finished.
constexpr int64_t ProofTickBudget = 100000;
// The game's pace: frame ticks a second.
constexpr int TicksPerSecond = 60;

// A proof under way.
struct TProofProgress {
    int64_t Ticks = 0;
    int64_t Budget = 0;
    int32_t Blocks = 0;
    int32_t Broken = 0;
};

struct TProof {
    enum TOutcome { Finished, NotFinished, NoBlock, Failed, Stopped };
    TOutcome Outcome = Failed;
    int64_t Ticks = 0;  // from the layout of the blocks to the end of the level (or the budget)
    int64_t Budget = 0; // the budget it had
    int BallsLost = 0;
    int32_t Blocks = 0;     // blocks of the map
    int32_t BlocksLeft = 0; // when not finished
    std::string Error;      // when failed: the game's error
};

// Proves a map (its text as the game reads it) at the ball speeds of speed (the text of
// Speed.txt), with the game's pictures from pictureDir. progress, when given, is told how the
// run goes every few hundred ticks; false stops it (the outcome is then Stopped). Never throws.
TProof ProveMap(const std::string& mapText, const std::string& speed, const std::string& pictureDir,
                int64_t budget = ProofTickBudget,
                const std::function<bool(const TProofProgress&)>& progress = {});

// "finished in 8,123 ticks (2:15 of play), 1 ball lost"; "not finished within 100,000 ticks,
// 12 blocks left".
std::string ProofText(const TProof& proof);
// "45 of 86 blocks broken, 12,000 of 100,000 ticks".
std::string ProofProgressText(const TProofProgress& progress);
// A whole number with a comma between each three digits: 100000 gives "100,000".
std::string WithThousands(int64_t value);
