#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "platform/Ref.h"

namespace runehold {
class Game;
class UIBattleMap;
class UITower;
}  // namespace runehold

namespace runehold::sim {

// One look at the game.
struct RunSample {
    enum class Kind : char { Tick = 't', Clear = 'c', Fall = 'f', Rebirth = 'r', End = 'e' };
    Kind kind = Kind::Tick;
    double gameTime = 0, realTime = 0;
    int day = 1;      // the stage being played after the event
    int bestDay = 1;  // the player's best stage
    double gold = 0;  // wallet balance
    double redGems = 0, blueGems = 0, greenGems = 0;
    int wizardLevel = 0, towerLevel = 0;
    int falls = 0, rebirths = 0, cleared = 0;  // since the recording began
    int64_t monsterKills = 0, bossKills = 0;   // since the recording began
    int64_t rssBytes = -1;                     // resident memory, on ticks and at the end (-1: not read)
    int runes = 0, runesEquipped = 0;          // runes owned (inventory and slots), and those in slots
};

// Ten days in a row (days first..first+9), from the first time the block was entered (or the end of
// the block before, or a rebirth) to the clear of its last day; falls and replays included.
struct BlockRow {
    int firstDay = 1;
    double startTime = 0, endTime = 0;
    int falls = 0;
    int clears = 0;         // stage clears inside the block (replays count again)
    int64_t rssBytes = -1;  // resident memory when the block ended (-1: unknown)
    bool partial = false;   // the recording began inside the block
};

struct KillRow {
    std::string kind;  // "monster", "boss", "final boss"
    std::string name;  // the unit's template name
    int64_t count = 0;
};

// Records a run for the balance report and the soak: a sample at every stage clear, fall and rebirth
// and every `interval` game seconds, a row per block of ten days with the resident memory then, and
// the kills by kind at the end. It watches the game from outside like a player would (stage number,
// tower state, wallet, statistics), so it needs no hooks in the game; a frame without an event costs
// a few loads and compares.
class RunRecorder {
  public:
    enum class Event { None, Cleared, Fell, Rebirth };

    explicit RunRecorder(double interval = 60) : interval_(interval > 0 ? interval : 60) {}

    // After every frame; says what happened in it (a clear wins over a fall on the same frame).
    Event AfterFrame(Game& game);
    // A last sample and the kills by kind; call before the game quits.
    void Finish(Game& game);

    bool started() const { return started_; }
    double interval() const { return interval_; }
    const std::vector<RunSample>& samples() const { return samples_; }
    const std::vector<BlockRow>& blocks() const { return blocks_; }
    const std::vector<KillRow>& kills() const { return kills_; }
    int lastClearedDay() const { return lastCleared_; }
    const RunSample& current() const { return current_; }

    // Resident memory of this process (from /proc/self/statm); -1 where it cannot be read.
    static int64_t ResidentBytes();
    int64_t rssStart() const { return rssStart_; }
    int64_t rssPeak() const { return rssPeak_; }
    int64_t rssEnd() const { return rssEnd_; }
    // What the recording itself holds (it grows with the run, and shows in the resident memory).
    int64_t ownBytes() const;

  private:
    void Begin(Game& game, UIBattleMap& map);
    void Fill(Game& game, UIBattleMap& map, RunSample& s);
    void Push(Game& game, UIBattleMap& map, RunSample::Kind kind);
    void NoteRss(int64_t rss);

    double interval_;
    bool started_ = false;
    platform::Ref<UIBattleMap> map_;
    platform::Ref<UITower> tower_;
    bool towerDown_ = false;
    int stage_ = 0;
    int rebirthBase_ = 0, lastRebirths_ = 0;
    int64_t monsterBase_ = 0, bossBase_ = 0;
    std::vector<std::pair<std::string, int32_t>> killBase_;  // "stat\npart" -> value at the start
    double nextTick_ = 0;
    int lastCleared_ = 0;
    RunSample current_;
    std::vector<RunSample> samples_;
    std::vector<BlockRow> blocks_;
    BlockRow block_;  // the block being played
    bool blockOpen_ = false;
    std::vector<KillRow> kills_;
    int64_t rssStart_ = -1, rssPeak_ = -1, rssEnd_ = -1;
};

}  // namespace runehold::sim
