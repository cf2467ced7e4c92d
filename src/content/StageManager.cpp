/*
 * Answers stage queries mostly with fixed neutral values, and its recording calls keep nothing, so
 * a clear count stays 0 after an add. Only the full count, taken from chestIndexes, and the next
 * reward stage are worked out.
 */
#include "content/StageManager.h"

#include "core/GAMEManager.h"

namespace runehold {

StageManager::StageManager() = default;
StageManager::~StageManager() = default;

// Null without a game manager, and also when its stage manager is not of this class, as the cast
// then fails.
StageManager* StageManager::instance() {
    auto* gm = GAMEManager::instance();
    return gm ? dynamic_cast<StageManager*>(gm->stageMgr()) : nullptr;
}

StageManagerBase::StageMonster StageManager::GetStageMonster(int, int) const {
    return {};
}
std::string StageManager::GetStageBoss(int) const {
    return {};
}
std::vector<UIItem*> StageManager::GetRebirthReward(int) {
    return {};
}
std::vector<UIItem*> StageManager::GetExpectedRebirthReward(int) {
    return {};
}
BigInt StageManager::GetTimeAcceleratorCost(int) {
    return BigInt(300.0);
}
int StageManager::GetFullCount(int) const {
    return static_cast<int>(chestIndexes.size());
}
int StageManager::GetClearCount(int) const {
    return 0;
}
void StageManager::AddClearCount(int) {}
void StageManager::SetRewardState(int, int, RewardState) {}
RewardState StageManager::GetRewardState(int, int) const {
    return RewardState::NotCleared;
}
UIChest* StageManager::GetClearReward(int, int, bool) {
    return nullptr;
}
int StageManager::GetFirstRewardStage() const {
    return -1;
}
int StageManager::GetFirstRewardCount(int) const {
    return 0;
}
// Next multiple of 1000 strictly above a non-negative stageNo: 1234 gives 1234 - 234 + 1000 =
// 2000, and 2000 itself gives 3000.
int StageManager::GetNextRewardStage(int stageNo) {
    return stageNo - stageNo % 1000 + 1000;
}

}  // namespace runehold
