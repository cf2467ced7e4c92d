/*
 * Turns a stage number into monster waves, a boss, a rebirth payout and milestone chests, mostly
 * by cycling through the template lists. The payout is computed twice, once granting items with a
 * random rank upgrade and once as a plain preview, so a change to one usually belongs in the
 * other. Milestone progress lives in rewardStates, where AddClearCount opens a step and
 * ClaimMilestoneReward hands out its chest and finishes it. rewardOrder gains a stage exactly when
 * that stage gets its entry, so the two must be changed together.
 */
#include "battle/StageManager.h"

#include <algorithm>
#include <cmath>

#include "battle/ObjectManager.h"
#include "core/GAMEManager.h"
#include "core/Managers.h"
#include "runes/RuneManagerBase.h"
#include "economy/UIChest.h"
#include "economy/UIMoney.h"
#include "economy/UIPlayer.h"
#include "magic/BuffManager.h"
#include "magic/BuffType.h"
#include "platform/Engine.h"

namespace runehold {

namespace {

// Half of a rune's cost, to the nearest whole gem with halves to even.
double HalfCost(double cost) {
    // Under the default rounding mode a cost of 5 gives 2 (from 2.5) and a cost of 7 gives 4 (from
    // 3.5).
    return std::nearbyint(cost * 0.5);
}

const std::string& Entry(const std::vector<std::string>& list, long idx) {
    // Static, so the reference returned for a bad index stays valid and callers may keep its
    // address.
    static const std::string none;
    if (idx < 0 || idx >= static_cast<long>(list.size())) return none;
    return list[static_cast<size_t>(idx)];
}

double BuffValue(BuffTarget target, BuffType type) {
    BuffManager* buffs = &Buffs();
    return buffs->GetBuffValue(target, type, nullptr, 0);
}

RuneRank NextRank(RuneRank r) {
    // Brilliant stays as it is; the other ranks rely on the enum values being consecutive.
    return r == RuneRank::Brilliant ? r : static_cast<RuneRank>(static_cast<int32_t>(r) + 1);
}

}  // namespace

StageManager::StageManager() = default;
StageManager::~StageManager() = default;

StageManager* StageManager::instance() {
    auto* gm = GAMEManager::instance();
    // Null without a game manager or when the registered stage manager is of another class, so
    // callers must test the result.
    return gm ? dynamic_cast<StageManager*>(gm->stageMgr()) : nullptr;
}

// ---- catalogue

StageManagerBase::StageMonster StageManager::GetStageMonster(int stageNo, int frameIdx) const {
    if (stageNo < 1 || monsterStageCount <= 0) return {};
    // Stages count from 1, so one is taken off first: with 120 stages per cycle, stage 121 gives q
    // = 1 and r = 0, the first names again.
    const int q = (stageNo - 1) / monsterStageCount;
    const int r = (stageNo - 1) % monsterStageCount;
    int count = 0;
    const std::string* name = nullptr;
    switch (frameIdx) {
        case 0:
            // The offsets 2, 1 and 0 let the waves grow in turn, one monster per completed cycle:
            // q = 1 adds to the first wave, q = 2 to the second, q = 3 to the third. No wave
            // exceeds 6.
            count = std::min(firstMonsterCount + (q + 2) / 3, 6);
            name = &Entry(stageFirstMonsters, r);
            break;
        case 1:
            count = std::min(secondMonsterCount + (q + 1) / 3, 6);
            name = &Entry(stageSecondMonsters, r);
            break;
        case 2:
            count = std::min(thirdMonsterCount + q / 3, 6);
            name = &Entry(stageThirdMonsters, r);
            break;
        default:
            return {};
    }
    if (name->empty() || count <= 0) return {};
    return {*name, count};
}

std::string StageManager::GetStageBoss(int stageNo) const {
    if (stageNo < 1) return {};
    // Tested before the multiples of 10, which include these stages. Stage 100 takes entry 0 of
    // the final bosses.
    if (stageNo % 100 == 0) {
        if (finalBossStageCount <= 0) return {};
        return Entry(stageFinalBosses, (stageNo / 100 - 1) % finalBossStageCount);
    }
    if (stageNo % 10 == 0) {
        if (bossStageCount <= 0) return {};
        // Hundreds still use up a position here: stage 90 takes entry 8 and stage 110 entry 10,
        // before the cycle wraps.
        return Entry(stageBosses, (stageNo / 10 - 1) % bossStageCount);
    }
    return {};
}

// ---- rebirth

std::vector<UIItem*> StageManager::GetRebirthReward(int stageNo) {
    std::vector<UIItem*> result;
    // Single precision, as the rate is stored.
    double green = static_cast<double>(greenGemRate * static_cast<float>(std::max(stageNo, 0)));
    const double enchantChance = BuffValue(BuffTarget::Rune, BuffType::RewardEnchantUp);
    RuneManagerBase& runes = Runes();

    int given = 0;
    for (size_t i = 0; i < runeIntervals.size(); ++i) {
        if (runeIntervals[i] <= 0 || stageNo <= 0) continue;
        // Whole intervals only: stage 250 with an interval of 100 gives 2 runes.
        const int n = stageNo / runeIntervals[i];
        const RuneRank baseRank = i < runeRanks.size() ? runeRanks[i] : RuneRank::Triangle;
        for (int k = 0; k < n; ++k) {
            RuneRank rank = baseRank;
            // The chance is a percentage set against a roll from 0 to 100. Runes past the limit,
            // and those already Brilliant, are not rolled for.
            if (given < runeRewardCount && rank != RuneRank::Brilliant &&
                enchantChance > engine().random().Range(0.0f, 100.0f))
                rank = NextRank(rank);
            UIItem* rune = runes.CreateRune(rank);
            // Counts the attempt even when no rune could be created, so a failure still uses up a
            // place under the limit.
            ++given;
            if (given > runeRewardCount) {
                // With a limit of 5 and 7 runes due, the last two are destroyed and half of each
                // one's cost joins the gems.
                green += HalfCost(runes.GetRuneTotalCost(rank));
                if (rune) rune->Destroy();
            } else if (rune) {
                result.push_back(rune);
            }
        }
    }

    // Applied after the conversion, so the percentage also raises the gems paid for surplus runes:
    // a buff of 20 multiplies the whole sum by 1.2.
    green *= 1 + BuffValue(BuffTarget::GreenGem, BuffType::RewardUp) * 0.01;
    if (UIMoney* gems = UIMoney::Create(MoneyType::GreenGem, BigInt(green))) result.push_back(gems);

    // Given from the last item to the first; what cannot be given is not part of the reward.
    for (size_t i = result.size(); i-- > 0;) {
        // Going backwards keeps the erase below from shifting entries not yet visited. The gems
        // were added last and are therefore tried first.
        if (result[i]->Get()) continue;
        result[i]->Remove();
        result.erase(result.begin() + static_cast<std::ptrdiff_t>(i));
    }
    return result;
}

std::vector<UIItem*> StageManager::GetExpectedRebirthReward(int stageNo) {
    std::vector<UIItem*> result;
    double green = static_cast<double>(greenGemRate * static_cast<float>(std::max(stageNo, 0)));
    RuneManagerBase& runes = Runes();

    int given = 0;
    for (size_t i = 0; i < runeIntervals.size(); ++i) {
        if (runeIntervals[i] <= 0 || stageNo <= 0) continue;
        const int n = stageNo / runeIntervals[i];
        if (n == 0) continue;
        const RuneRank rank = i < runeRanks.size() ? runeRanks[i] : RuneRank::Triangle;
        int shown = n;
        // Works on whole batches instead of single runes. With a limit of 5 and batches of 4 and
        // 3, the second has over = 2 and shown = 1, which brings given to 5; a later batch is then
        // turned into gems entirely.
        if (given + n > runeRewardCount) {
            const int over = given + n - runeRewardCount;
            green += HalfCost(runes.GetRuneTotalCost(rank) * over);
            shown = n - over;
        }
        if (shown <= 0) continue;
        if (UIItem* item = runes.CreateExpectedRune(rank, shown)) result.push_back(item);
        given += shown;
    }

    green *= 1 + BuffValue(BuffTarget::GreenGem, BuffType::RewardUp) * 0.01;
    if (UIMoney* gems = UIMoney::Create(MoneyType::GreenGem, BigInt(green))) {
        gems->isUsed = true;  // shown, never taken
        result.push_back(gems);
    }
    return result;
}

BigInt StageManager::GetTimeAcceleratorCost(int stageNo) {
    (void)stageNo;
    // A flat price, the same at every stage.
    return BigInt(300.0);
}

// ---- milestone rewards

int StageManager::GetFullCount(int stageNo) const {
    (void)stageNo;
    return static_cast<int>(chestIndexes.size());
}

int StageManager::GetClearCount(int stageNo) const {
    auto it = rewardStates.find(stageNo);
    if (it == rewardStates.end()) return 0;
    const auto& steps = it->second;
    // Searches from the end for the last step that was earned, claimed or not: finished, enabled,
    // not cleared gives 2.
    for (size_t i = steps.size(); i-- > 0;)
        if (steps[i] != RewardState::NotCleared) return static_cast<int>(i) + 1;
    return 0;
}

// Each call opens one more step, the first still closed. Once all are open, further clears change
// nothing.
void StageManager::AddClearCount(int stageNo) {
    auto it = rewardStates.find(stageNo);
    if (it != rewardStates.end()) {
        for (auto& step : it->second)
            if (step == RewardState::NotCleared) {
                step = RewardState::EnableReward;
                return;
            }
        return;
    }
    std::vector<RewardState> steps(chestIndexes.size(), RewardState::NotCleared);
    // The clear that creates the entry also earns its first step.
    if (!steps.empty()) steps[0] = RewardState::EnableReward;
    rewardStates.emplace(stageNo, std::move(steps));
    rewardOrder.push_back(stageNo);
}

void StageManager::SetRewardState(int stageNo, int clearCount, RewardState rState) {
    auto it = rewardStates.find(stageNo);
    if (it == rewardStates.end()) {
        it = rewardStates
                 .emplace(stageNo, std::vector<RewardState>(chestIndexes.size(), RewardState::NotCleared))
                 .first;
        rewardOrder.push_back(stageNo);
    }
    // A step the catalogue does not have (a save from a longer reward list) is not kept.
    if (clearCount < 1 || clearCount > static_cast<int>(it->second.size())) return;
    it->second[static_cast<size_t>(clearCount - 1)] = rState;
}

RewardState StageManager::GetRewardState(int stageNo, int clearCount) const {
    auto it = rewardStates.find(stageNo);
    if (it == rewardStates.end() || clearCount < 1 || clearCount > static_cast<int>(it->second.size()))
        return RewardState::NotCleared;
    return it->second[static_cast<size_t>(clearCount - 1)];
}

ActionResult StageManager::ClaimMilestoneReward(int stageNo, UIChest** given) {
    if (given) *given = nullptr;
    const int step = GetFirstRewardCount(stageNo);
    if (step <= 0 || step > GetFullCount(stageNo)) return ActionResult::NothingToUse;
    // The chest is made before the step is marked, so a failed creation leaves the step enabled
    // for another try.
    UIChest* chest = GetClearReward(stageNo, step, true);
    if (!chest) return ActionResult::Refused;
    SetRewardState(stageNo, step, RewardState::IsFinished);
    if (given) *given = chest;
    return ActionResult::Done;
}

UIChest* StageManager::GetClearReward(int stageNo, int clearCount, bool get) {
    (void)stageNo;
    if (clearCount < 1 || clearCount > static_cast<int>(chestIndexes.size())) return nullptr;
    const int idx = chestIndexes[static_cast<size_t>(clearCount - 1)];
    // A step without an entry in chestCounts gives a single chest.
    const int count = clearCount <= static_cast<int>(chestCounts.size())
                          ? chestCounts[static_cast<size_t>(clearCount - 1)]
                          : 1;
    ObjectManager* om = &Objects();
    UIChest* chest = om->CreateChest(idx, count);
    if (!chest) return nullptr;
    if (get) {
        Wallet().AddChest(chest);
    } else {
        chest->isUsed = true;
    }
    return chest;
}

int StageManager::GetFirstRewardStage() const {
    // Goes by the order in which stages got their entries, not by stage number; -1 means nothing
    // is waiting.
    for (int stage : rewardOrder)
        if (GetFirstRewardCount(stage) > 0) return stage;
    return -1;
}

int StageManager::GetFirstRewardCount(int stageNo) const {
    auto it = rewardStates.find(stageNo);
    if (it == rewardStates.end()) return 0;
    for (size_t i = 0; i < it->second.size(); ++i)
        if (it->second[i] == RewardState::EnableReward) return static_cast<int>(i) + 1;
    return 0;
}

int StageManager::GetNextRewardStage(int stageNo) {
    // Strictly the next multiple of 1000: 1234 gives 2000, and 1000 itself also gives 2000.
    return stageNo - stageNo % 1000 + 1000;
}

}  // namespace runehold
