#pragma once
#include <cstdint>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace runehold {
class Game;
}

namespace runehold::sim {

class RunRecorder;

// What the soak does on top of the automatic player, so that more of the game runs: it buys the
// active skills once the gold is plentiful (three times the price) and casts each whenever it is
// ready, which brings heals, summoned creatures, field buffs and gold rain into play.
class SoakPlayer {
  public:
    void AfterFrame(Game& game);
    int64_t casts() const { return casts_; }
    int bought() const { return bought_; }

  private:
    double due_ = 0;
    int64_t casts_ = 0;
    int bought_ = 0;
};

struct SoakFinding {
    double gameTime = 0;
    int day = 0;
    std::string what;
};

// What a long run must never show, looked at after every stage (clear or fall): a wallet balance
// that is NaN or negative, a unit whose health is NaN, negative or above its maximum, a buff in the
// buff registry that belongs to an object that has been removed (freed, destroyed, or a one-target
// buff whose unit or skill is gone). Memory is judged at the end from the recorder's samples.
class SoakChecker {
  public:
    // Checks the game now; `day` and the time label the findings.
    void Check(Game& game, int day);

    int checks() const { return checks_; }
    int64_t unitChecks() const { return unitChecks_; }
    int64_t buffChecks() const { return buffChecks_; }
    size_t maxBuffs() const { return maxBuffs_; }
    size_t maxUnits() const { return maxUnits_; }
    size_t maxNodes() const { return maxNodes_; }
    int64_t findingCount() const { return findingCount_; }
    // The first findings in detail (the count goes on beyond them).
    const std::vector<SoakFinding>& findings() const { return findings_; }
    static constexpr size_t kKeptFindings = 40;
    // Every finding counted by its kind (its text up to the figures in brackets).
    const std::map<std::string, int64_t>& findingKinds() const { return kinds_; }

    // The memory verdict: resident memory at the end against the highest of the first quarter of
    // the run (warm-up: templates, pools, caches); flat when it grew by at most 8 MiB or 10 %.
    struct Memory {
        int64_t start = -1, peak = -1, end = -1, reference = -1;
        double growthPerHour = 0;  // slope over the second half of the run, bytes per game hour
        bool known = false, flat = true;
    };
    static Memory JudgeMemory(const RunRecorder& recorder);
    // The same rule on (game seconds, resident bytes) points in time order.
    static Memory JudgeMemory(const std::vector<std::pair<double, double>>& points);

    // Writes the figures and findings; returns true when the soak is clean.
    bool Report(const RunRecorder& recorder, double wallSeconds, std::FILE* out,
                const SoakPlayer* player = nullptr) const;

  private:
    void Find(double t, int day, std::string what);

    int checks_ = 0;
    int64_t unitChecks_ = 0, buffChecks_ = 0;
    size_t maxBuffs_ = 0, maxUnits_ = 0, maxNodes_ = 0;
    int64_t findingCount_ = 0;
    std::vector<SoakFinding> findings_;
    std::map<std::string, int64_t> kinds_;
};

}  // namespace runehold::sim
