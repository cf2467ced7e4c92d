#pragma once
#include <cstdint>
#include <cstdio>
#include <string>

#include "core/BigInt.h"
#include "sim/SimOptions.h"

namespace runehold::sim {

// What a run did.
struct SimSummary {
    int day = 1;          // the day being played at the end
    int bestDay = 1;      // the player's best stage
    int daysCleared = 0;  // stage clears during the run (a day played again counts again)
    int lastCleared = 0;  // the last day cleared
    int falls = 0;        // times the tower fell
    double gameSeconds = 0;
    double realSeconds = 0;   // simulated real time (game time over the game speed)
    double wallSeconds = 0;   // how long the run took, start-up and leaving included
    double startSeconds = 0;  // building the game (templates, keys) before the first frame
    double playSeconds = 0;   // the frames
    double cpuSeconds = 0;    // processor time of the whole run (other programs on the core do not count)
    uint64_t frames = 0;
    BigInt gold;
    int wizardLevel = 0, towerLevel = 0;
    int64_t taps = 0;
    int64_t wizardLevelUps = 0, towerLevelUps = 0;
    BigInt goldSpent;
    int64_t apprenticesHired = 0, apprenticeLevelUps = 0;  // hires are levels too
    int64_t skillLevelUps = 0, skillsCast = 0;             // active skills; first acquisitions are levels
    int64_t chestsOpened = 0, milestonesClaimed = 0, magicLevelUps = 0;
    int64_t rebirths = 0, runesEquipped = 0, runeLevelUps = 0;  // what the automatic player did
    int magicsKnown = 0, magicCount = 0;  // learned magics of the catalogue at the end
};

// Plays the game headless as the options say, writing a line per cleared day (unless quiet) and
// the summary to `out`. Returns the exit status: 0 done, 1 the game failed (message on `err`),
// 2 the data folder cannot be used.
int RunSim(const SimOptions& options, std::FILE* out, std::FILE* err, SimSummary* summary = nullptr);

}  // namespace runehold::sim
