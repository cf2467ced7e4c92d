#include "sim/AutoPlayer.h"

#include <algorithm>
#include <cmath>

#include "battle/UIBattleMap.h"
#include "battle/UITower.h"
#include "battle/UIUnit.h"
#include "battle/UIWizard.h"
#include "core/Commons.h"
#include "core/GAMEManager.h"
#include "core/IntroBase.h"
#include "core/UIManagerBase.h"
#include "economy/UIPlayer.h"
#include "magic/UIAbility.h"
#include "magic/UISkill.h"
#include "persistence/StatisticsManager.h"

namespace runehold::sim {

namespace {
constexpr int kLastLevel = 9999999;
// Enough single levels for one look at the gold; the rest waits for the next look.
constexpr int kMaxBuysPerLook = 2000;
}  // namespace

bool AutoPlayer::LevelUp(UIUnit& unit, int lvl, const char* part, const char* statistic) {
    UIPlayer* player = UIPlayer::instance();
    const int from = unit.level();
    if (!player || lvl <= 0 || from < 1 || from > kLastLevel - lvl) return false;
    const BigInt cost = unit.GetTotalFinalCost(from, from + lvl);
    if (player->gold() < cost || !player->UseGold(cost, part)) return false;
    unit.SetLevel(from + lvl);
    if (auto* gm = GAMEManager::instance())
        if (auto* stats = gm->statMgr()) stats->AddStatistics(statistic, "", lvl);
    return true;
}

UIBattleMap* AutoPlayer::Map() {
    if (!map_) map_ = UIBattleMap::instance();
    return map_.get();
}

void AutoPlayer::AfterFrame(double realDelta, double gameDelta) {
    UIBattleMap* map = Map();
    if (!map || map->isFirst) {
        // The start-up ends on the intro screen, which waits for a tap to start play.
        auto* gm = GAMEManager::instance();
        auto* ui = gm ? gm->uiMgr() : nullptr;
        IntroBase* intro = ui ? ui->introRef.get() : nullptr;
        if (intro && intro->activeSelf() && intro->introState == IntroState::Finish) intro->Close();
        return;
    }
    tapDue_ += config_.tapRate * realDelta;
    decideDue_ -= gameDelta;
    if (tapDue_ < 1 && (decideDue_ > 0 || !config_.spend)) return;
    auto* gm = GAMEManager::instance();
    if (!gm || !gm->isPlayable) return;

    if (tapDue_ >= 1) {
        const double whole = std::floor(tapDue_);
        tapDue_ -= whole;
        Tap(*map, static_cast<int>(whole));
    }
    if (config_.spend && decideDue_ <= 0) {
        decideDue_ += config_.decideInterval;
        if (decideDue_ <= 0) decideDue_ = config_.decideInterval;
        Spend(*map);
    }
}

void AutoPlayer::Tap(UIBattleMap& map, int count) {
    // What a tap on the map does (its OnTapped); the pointer's way there, a hit test of the whole
    // screen per press and release, is left out: nothing else on the headless screen takes taps.
    taps_ += count;
    for (int i = 0; i < count; ++i) map.AddTouch();
}

void AutoPlayer::Spend(UIBattleMap& map) {
    UIWizard* wizard = map.wizardUnit();
    UITower* tower = map.towerUnit();
    UIPlayer* player = UIPlayer::instance();
    if (!wizard || !tower || !player) return;
    FillMagicSlots(*wizard, map);
    SpendAbilityPoints(*wizard);

    for (int n = 0; n < kMaxBuysPerLook; ++n) {
        const BigInt gold = player->gold();
        const bool wizardOpen = wizard->level() >= 1 && wizard->level() < kLastLevel;
        const bool towerOpen = tower->level() >= 1 && tower->level() < kLastLevel;
        const BigInt wizardCost = wizardOpen ? wizard->GetFinalCost(wizard->level()) : BigInt(-1.0);
        const BigInt towerCost = towerOpen ? tower->GetFinalCost(tower->level()) : BigInt(-1.0);
        const bool wizardAffordable = wizardOpen && wizardCost <= gold;
        const bool towerAffordable = towerOpen && towerCost <= gold;
        if (!wizardAffordable && !towerAffordable) return;

        // The cheaper next level first; right after a fall the tower's levels count as cheaper. When
        // the preferred one is not affordable yet, wait for it rather than buy the other (a player
        // saving up for the level they want), unless the other is far cheaper.
        const double urgency = urgentTowerLeft_ > 0 ? config_.towerUrgency : 1.0;
        const bool preferTower = !wizardOpen || (towerOpen && towerCost.value * urgency <= wizardCost.value);
        bool buyTower = preferTower;
        if (preferTower && !towerAffordable) {
            if (wizardCost.value * 4 > towerCost.value) return;
            buyTower = false;
        } else if (!preferTower && !wizardAffordable) {
            if (towerCost.value * 4 > wizardCost.value * urgency) return;
            buyTower = true;
        }
        if (buyTower) {
            if (!LevelUp(*tower, 1, "TowerLevelUp", "UpgradeTower")) return;
            goldSpent_ += towerCost;
            ++towerLevelUps_;
            if (urgentTowerLeft_ > 0) --urgentTowerLeft_;
        } else {
            if (!LevelUp(*wizard, 1, "WizardLevelUp", "UpgradeWizard")) return;
            goldSpent_ += wizardCost;
            ++wizardLevelUps_;
        }
    }
}

void AutoPlayer::FillMagicSlots(UIWizard& wizard, UIBattleMap& map) {
    // What the magic menu does when a slot opens: the first learned magic not yet in a slot goes in.
    for (int slot = 0; slot < 3; ++slot) {
        if (!wizard.GetMagicIsEnable(slot) || wizard.GetMagic(slot)) continue;
        for (auto& ref : map.magicSkillList) {
            UISkill* magic = ref.get();
            if (!magic || magic->level() < 1) continue;
            bool placed = false;
            for (int s = 0; s < wizard.GetMagicCount(); ++s) placed = placed || wizard.GetMagic(s) == magic;
            if (placed) continue;
            wizard.SetMagic(magic, slot);
            break;
        }
    }
}

void AutoPlayer::SpendAbilityPoints(UIWizard& wizard) {
    // One point at a time round the abilities that are not at their top, as the ability window allows.
    const int count = static_cast<int>(wizard.abilityBuffs.size());
    for (int guard = 0; guard < 1000 && wizard.remainAbilityPoint() > 0; ++guard) {
        bool spent = false;
        for (int k = 0; k < count && !spent; ++k) {
            const int idx = (wizard.usedAbilityPoint + k) % count;
            UIAbility* ability = wizard.abilityBuffs[idx].get();
            if (!ability || ability->isMaxLevel()) continue;
            spent = wizard.AddAbilityPoint(idx, 1);
        }
        if (!spent) return;
    }
}

}  // namespace runehold::sim
