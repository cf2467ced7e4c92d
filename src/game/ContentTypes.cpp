/*
 * Makes the stage manager and its reward states known to the type registry, so that a template can
 * create the manager and fill its stage tables by field name.
 */
#include "battle/StageManager.h"
#include "game/GameTypes.h"

namespace runehold {

// Node types of this subsystem that templates can name.
void RegisterContentTypes(platform::TypeRegistry& registry) {
    // The data manager saves these states as integers and casts them back on loading, so
    // renumbering the enum would change the meaning of existing saves.
    registry.Enum<RewardState>({{"NotCleared", 0}, {"EnableReward", 1}, {"IsFinished", 2}});
    // The quoted names are what templates refer to and must stay in step with them, even if a
    // member is renamed. The length of chestIndexes also tells the data manager how many reward
    // steps to read per milestone.
    registry.Register<StageManager>("StageManager", "StageManagerBase")
        .Field("monsterStageCount", &StageManager::monsterStageCount)
        .Field("stageFirstMonsters", &StageManager::stageFirstMonsters)
        .Field("stageSecondMonsters", &StageManager::stageSecondMonsters)
        .Field("stageThirdMonsters", &StageManager::stageThirdMonsters)
        .Field("firstMonsterCount", &StageManager::firstMonsterCount)
        .Field("secondMonsterCount", &StageManager::secondMonsterCount)
        .Field("thirdMonsterCount", &StageManager::thirdMonsterCount)
        .Field("bossStageCount", &StageManager::bossStageCount)
        .Field("stageBosses", &StageManager::stageBosses)
        .Field("finalBossStageCount", &StageManager::finalBossStageCount)
        .Field("stageFinalBosses", &StageManager::stageFinalBosses)
        .Field("greenGemRate", &StageManager::greenGemRate)
        .Field("runeIntervals", &StageManager::runeIntervals)
        .Field("runeRanks", &StageManager::runeRanks)
        .Field("runeRewardCount", &StageManager::runeRewardCount)
        .Field("chestIndexes", &StageManager::chestIndexes)
        .Field("chestCounts", &StageManager::chestCounts);
}

}  // namespace runehold
