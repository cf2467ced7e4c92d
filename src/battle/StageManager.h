#pragma once
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "core/ActionResult.h"
#include "core/BigInt.h"
#include "core/StageManagerBase.h"
#include "runes/RuneRank.h"

namespace runehold {

class UIItem;
class UIChest;

// Progress of one reward step of a milestone stage (every 1000th). The numbers are stored.
enum class RewardState : int32_t {
    NotCleared = 0,
    EnableReward = 1,
    IsFinished = 2,
};

// The stage catalogue: which monsters each wave of a stage brings and how many, which boss ends it,
// what a rebirth after it pays, and the milestone rewards of every 1000th stage. The catalogue is
// content: every list below comes from the manager's template ("StageManager" in stages.json).
class StageManager : public StageManagerBase {
  public:
    StageManager();
    ~StageManager() override;

    static StageManager* instance();

    // ---- template data
    int32_t monsterStageCount = 120;  // the monster names repeat every this many stages
    std::vector<std::string> stageFirstMonsters, stageSecondMonsters, stageThirdMonsters;  // "" = no wave
    int32_t firstMonsterCount = 3, secondMonsterCount = 3, thirdMonsterCount = 5;
    int32_t bossStageCount = 80;
    std::vector<std::string> stageBosses;  // stages 10, 20, 30, ... (cycled)
    int32_t finalBossStageCount = 20;
    std::vector<std::string> stageFinalBosses;       // stages 100, 200, 300, ... (cycled)
    float greenGemRate = 0;                          // green gems of a rebirth per cleared stage
    std::vector<int32_t> runeIntervals;              // a rebirth at stage s gives s / interval runes each
    std::vector<RuneRank> runeRanks;                 // rank of the runes of each interval
    int32_t runeRewardCount = 5;                     // runes beyond this many are paid as green gems
    std::vector<int32_t> chestIndexes, chestCounts;  // one entry per reward step of a milestone

    // ---- milestone progress (saved with the player)
    std::map<int, std::vector<RewardState>> rewardStates;
    // Milestone stages in the order they got an entry (the reward popup shows the first due one).
    std::vector<int> rewardOrder;

    // ---- catalogue
    // (monster template name, count) of wave `frameIdx` (0, 1, 2); ("", 0) for no wave.
    StageMonster GetStageMonster(int stageNo, int frameIdx) const override;
    // Boss template name of the stage; empty when the stage has none.
    std::string GetStageBoss(int stageNo) const;
    std::string GetStageBossName(int stageNo) const override { return GetStageBoss(stageNo); }

    // ---- rebirth
    // Grants the reward of a rebirth after clearing `stageNo` and returns what was given.
    std::vector<UIItem*> GetRebirthReward(int stageNo);
    // The same reward for display: no randomness, nothing granted.
    std::vector<UIItem*> GetExpectedRebirthReward(int stageNo);
    // Blue-gem price of the time accelerator.
    static BigInt GetTimeAcceleratorCost(int stageNo);

    // ---- milestone rewards (clearCount is 1-based)
    int GetFullCount(int stageNo) const;
    int GetClearCount(int stageNo) const;
    void AddClearCount(int stageNo);
    void SetRewardState(int stageNo, int clearCount, RewardState rState);
    RewardState GetRewardState(int stageNo, int clearCount) const;
    // The chest of step `clearCount`; given to the player when `get`, otherwise only for display.
    UIChest* GetClearReward(int stageNo, int clearCount, bool get);
    int GetFirstRewardStage() const;
    int GetFirstRewardCount(int stageNo) const;
    // The player claims the first earned, unclaimed step of `stageNo`'s milestone: its chest is given
    // and the step marked paid. Refused when no step is earned; a step whose chest cannot be made
    // stays claimable. `given`, when asked for, is the chest handed over.
    ActionResult ClaimMilestoneReward(int stageNo, UIChest** given = nullptr);
    static int GetNextRewardStage(int stageNo);

    // ---- dungeons (their own state joins with the dungeons)
    virtual void InitDungeon(bool isFirst) { (void)isFirst; }
};

}  // namespace runehold
