/*
 * Creates runes and carries them through levelling, promotion, collection and removal. Both Create
 * overloads make the object first, then have the RuneManager attach a buff, and last set the
 * level, since the level is stored in the buff. Get puts a rune into the inventory; Remove takes
 * it out of inventory and slot and destroys it. Costs are counted in steps that run on across
 * ranks, so level and rank together give one step number.
 */
#include "runes/UIRune.h"

#include <cmath>

#include "battle/ObjectManager.h"
#include "battle/UIUnit.h"
#include "core/Managers.h"
#include "core/TutorialManagerBase.h"
#include "economy/UIPlayer.h"
#include "magic/BuffManager.h"
#include "persistence/StatisticsManager.h"
#include "core/GAMEManager.h"
#include "runes/RuneManager.h"
#include "runes/UIRuneSlot.h"

namespace runehold {

namespace {

void CountStatistic(std::string_view stat, std::string_view part) {
    Stats().AddStatistics(stat, part, 1);
}

// A fresh rune object of colour `c` from the object manager's rune templates.
UIRune* MakeRuneObject(RuneRank r, RuneColor& c) {
    RuneManager* runes = RuneManager::instance();
    // The colour is settled before the object is made, because it selects the template. Red stands
    // in when there is no rune manager to roll one.
    if (c == RuneColor::White) c = runes ? runes->GetRandomRuneColor() : RuneColor::Red;
    ObjectManager* om = &Objects();
    UIRune* rune = om->CreateRune(c);
    if (!rune) return nullptr;
    rune->rank = r;
    rune->itemCount = 1;
    return rune;
}

}  // namespace

std::string_view RuneRankName(RuneRank rank) {
    switch (rank) {
        case RuneRank::Triangle:
            return "Triangle";
        case RuneRank::Square:
            return "Square";
        case RuneRank::Intact:
            return "Intact";
        case RuneRank::Shiny:
            return "Shiny";
        case RuneRank::Brilliant:
            return "Brilliant";
    }
    return {};
}

bool IsRuneRank(int32_t value) {
    return value >= static_cast<int32_t>(RuneRank::Triangle) && value <= static_cast<int32_t>(RuneRank::Brilliant);
}

bool IsRuneColor(int32_t value) {
    return value >= static_cast<int32_t>(RuneColor::Red) && value <= static_cast<int32_t>(RuneColor::Yellow);
}

UIRune* UIRune::Create(RuneRank r, RuneColor c) {
    UIRune* rune = MakeRuneObject(r, c);
    if (!rune) return nullptr;
    if (RuneManager* runes = RuneManager::instance()) runes->SetRandomRuneBuff(rune);
    // Must follow the buff setup, which replaces the buff object and with it any level set before.
    if (rune->buff) rune->buff->SetLevel(1);
    return rune;
}

UIRune* UIRune::Create(RuneRank r, RuneColor c, BuffType bType, BuffTarget bTarget, int32_t decimalBuffValue,
                       int lvl) {
    UIRune* rune = MakeRuneObject(r, c);
    if (!rune) return nullptr;
    if (RuneManager* runes = RuneManager::instance()) runes->SetRuneBuff(rune, bType, bTarget, decimalBuffValue);
    if (rune->buff) rune->buff->SetLevel(lvl);
    return rune;
}

int UIRune::level() const {
    return buff ? buff->level() : 1;
}

int UIRune::maxLevel() const {
    // 0 stands for no buff; UpgradeCostAt checks for it before dividing.
    return buff ? buff->runeMaxLevel() : 0;
}

bool UIRune::isEquipped() const {
    return slot && slot->owner;
}

int64_t UIRune::UpgradeCostAt(int k, int maxLevel, int32_t levelCost, int32_t rankCost) {
    if (k == 0) return levelCost;
    // The rank cost is added once per full maximum level reached, by whole-number division. For k
    // = 25, maximum 10 and costs 10 and 200 this is 250 + 2 * 200 = 650.
    return static_cast<int64_t>(k) * levelCost + (maxLevel > 0 ? k / maxLevel : 0) * static_cast<int64_t>(rankCost);
}

int64_t UIRune::GetFinalUpgradeCost(int lvl) const {
    BuffManager* bm = &Buffs();
    const double down = bm->GetBuffValue(static_cast<const UIItem*>(this), BuffType::UpgradeCostDown, 0);
    // Level and rank become one step: level 3 of a Square with maximum 10 is step 13. The discount
    // below is a percentage, and the result loses its fraction.
    const int64_t base = GetUpgradeCost(lvl + maxLevel() * (rankNumber() - 1));
    return static_cast<int64_t>((1 - down / 100) * static_cast<double>(base));
}

int64_t UIRune::GetTotalCost() const {
    int64_t sum = 0;
    for (int k = 0; k < rankLevel(); ++k) sum += GetUpgradeCost(k);
    return sum;
}

int64_t UIRune::GetFinalExtractReward() const {
    BuffManager* bm = &Buffs();
    const double up = bm->GetBuffValue(BuffTarget::GreenGem, BuffType::RewardUp, nullptr, 0);
    const double half = std::nearbyint(static_cast<double>(GetTotalCost()) * rewardRate);  // halves to even
    // The bonus applies to the already rounded amount and the result is cut down. At a rate of 0.5
    // a cost of 25 gives 12.5, rounded to 12; a 10% bonus makes 13.2, paid as 13.
    return static_cast<int64_t>(half * (1 + up / 100));
}

bool UIRune::enableTranscendent() const {
    return !enableLevelUp() && rank == RuneRank::Brilliant && buff && buff->enableTranscendent;
}

void UIRune::LevelUp() {
    if (!buff) return;
    // Tested before the level changes: a Brilliant already at its maximum is about to transcend,
    // while one just reaching the maximum is not counted.
    if (rank == RuneRank::Brilliant && level() >= maxLevel()) CountStatistic("TranscendentRune", "");
    // The inventory is not sorted again here; that takes a call to ReorderRunes.
    buff->SetLevel(level() + 1);
    if (level() == maxLevel()) Tutorials().InitAndStartTutorial(Tutorial::PromoteRune);
}

UIRune* UIRune::Promote(const UIRune* materialRune) {
    if (rank == RuneRank::Brilliant) return nullptr;
    CountStatistic("PromoteRune", RuneRankName(rank));
    // A material rune of the same colour keeps the colour; a different one, or none, passes White
    // and so rolls a random colour.
    const RuneColor c = (materialRune && materialRune->color == color) ? color : RuneColor::White;
    UIRune* next = Create(static_cast<RuneRank>(rankNumber() + 1), c);
    // Removed before the new rune is added, since AddRune refuses when the inventory is full: at
    // 500 runes this frees the place. The caller must go on with the returned rune, as this one is
    // destroyed.
    Remove();
    if (RuneManager* runes = RuneManager::instance(); next && runes) runes->AddRune(next);
    return next;
}

std::string UIRune::ItemName() const {
    return Text(std::string(RuneRankName(rank)) + "Rune");
}

bool UIRune::Get() {
    RuneManager* runes = RuneManager::instance();
    if (!runes || !runes->AddRune(this)) {
        // A rune that finds no place is destroyed, so after false the caller must not use it
        // again.
        Remove();
        return false;
    }
    CountStatistic("GetRune", RuneRankName(rank));
    isNew = true;
    return true;
}

bool UIRune::Use() {
    if (isUsed) {
        Remove();
        return false;
    }
    isUsed = true;
    Remove();
    return true;
}

void UIRune::Hide() {
    if (UIPlayer* wallet = UIPlayer::instance()) SetParent(wallet);
    SetActive(false);
}

void UIRune::Remove() {
    Hide();
    // Harmless for a rune that was never in the inventory, such as one turned away by Get.
    if (RuneManager* runes = RuneManager::instance()) runes->RemoveRune(this);
    if (UIRuneSlot* s = slot.get()) {
        // The owner is told first, while the slot still holds the rune and its index can be read.
        // The links in both directions are cleared before Destroy, so that the slot keeps no
        // reference to a destroyed rune.
        if (s->owner) s->owner->RemoveRune(s->slotIndex);
        s->rune.reset();
    }
    slot.reset();
    Destroy();
}

}  // namespace runehold
