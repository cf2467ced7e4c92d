/*
 * Runs the paid rune actions in one order: the checks, then the payment, then the change to the
 * rune, so a call turned down by a check leaves gems and rune as they were. CheckMaterial and
 * GetExtractedGreenGem only answer questions. Equip leaves the slot's rules to the slot itself,
 * and Extract credits the wallet instead of charging it.
 */
#include "runes/RuneActions.h"

#include "battle/UIUnit.h"
#include "economy/UIPlayer.h"
#include "runes/RuneManager.h"
#include "runes/UIRune.h"

namespace runehold::RuneActions {

ActionResult LevelUp(UIRune* rune) {
    UIPlayer* wallet = UIPlayer::instance();
    if (!rune || !rune->buff || !wallet || !rune->enableLevelUp()) return ActionResult::Refused;
    const BigInt cost(static_cast<double>(rune->GetFinalUpgradeCost()));
    if (wallet->greenGem() < cost) return ActionResult::NotEnoughGems;
    // The wallet can still decline the payment, so its answer is tested before the rune gains a
    // level.
    if (!wallet->UseGreenGem(cost, "RuneLevelUp")) return ActionResult::NotEnoughGems;
    rune->LevelUp();
    return ActionResult::Done;
}

ActionResult CheckMaterial(const UIRune* rune, const UIRune* material) {
    if (!rune || !rune->buff || !material || material == rune) return ActionResult::Refused;
    if (!rune->enablePromote() && !rune->enableTranscendent()) return ActionResult::Refused;
    if (material->rank != rune->rank || material->enableLevelUp() || material->isEquipped())
        return ActionResult::Refused;
    return ActionResult::Done;
}

ActionResult Upgrade(UIRune* rune, UIRune* material, UIRune** promoted) {
    // Cleared before the checks, so after a refusal or a transcendence the caller finds null and
    // not a leftover pointer.
    if (promoted) *promoted = nullptr;
    UIPlayer* wallet = UIPlayer::instance();
    if (!wallet) return ActionResult::Refused;
    if (const ActionResult why = CheckMaterial(rune, material); why != ActionResult::Done) return why;
    const BigInt cost(static_cast<double>(rune->GetFinalUpgradeCost()));
    if (wallet->greenGem() < cost) return ActionResult::NotEnoughGems;
    if (!wallet->UseGreenGem(cost, "PromoteOrTranscendentRune")) return ActionResult::NotEnoughGems;
    material->Use();
    if (rune->enablePromote()) {
        // Out of its slot first, without the unequip cost.
        if (UIRuneSlot* slot = rune->slot.get(); slot && slot->owner) slot->owner->RemoveRune(slot->slotIndex);
        UIRune* next = rune->Promote(material);
        if (promoted) *promoted = next;
    } else {
        // CheckMaterial let through only runes that can be promoted or can transcend, so what
        // arrives here transcends, by way of the ordinary LevelUp.
        rune->LevelUp();
    }
    return ActionResult::Done;
}

EquipResult Equip(UIUnit* unit, int idx, UIRune* rune) {
    UIRuneSlot* slot = unit ? unit->GetRuneSlot(idx) : nullptr;
    // A missing unit is reported in the same way as a slot the unit does not return.
    if (!slot) return EquipResult::Locked;
    if (!rune) return EquipResult::NoRune;
    // Occupied here is about the rune, which already sits in some slot, and says nothing of slot
    // idx.
    if (rune->isEquipped()) return EquipResult::Occupied;
    return slot->Equip(rune);
}

ActionResult Unequip(UIRune* rune) {
    UIPlayer* wallet = UIPlayer::instance();
    RuneManager* runes = RuneManager::instance();
    if (!rune || !rune->isEquipped() || !wallet || !runes) return ActionResult::Refused;
    // Tested before the payment, so a full inventory costs no blue gems.
    if (runes->runeCount() >= RuneManager::maxRuneCount) return ActionResult::AlreadyFull;
    const BigInt cost(static_cast<double>(runes->GetUnequipCost()));
    if (wallet->blueGem() < cost) return ActionResult::NotEnoughGems;
    // A free unequip does not call the wallet at all.
    if (cost > BigInt(0.0) && !wallet->UseBlueGem(cost, "UnequipRune")) return ActionResult::NotEnoughGems;
    rune->slot->UnequipRune();
    // Counted after the cost was read and paid, so this unequip cannot raise its own price.
    runes->AddUnequipCount();
    return ActionResult::Done;
}

int64_t GetExtractedGreenGem(const UIRune* rune) {
    if (!rune || rune->isEquipped()) return 0;
    return rune->GetFinalExtractReward();
}

int64_t Extract(UIRune* rune) {
    UIPlayer* wallet = UIPlayer::instance();
    if (!wallet || !rune || rune->isEquipped()) return 0;
    // Read before Remove, so that the sum credited and returned does not depend on a rune already
    // removed.
    const int64_t reward = rune->GetFinalExtractReward();
    wallet->AddGreenGem(BigInt(static_cast<double>(reward)), "Extract");
    rune->Remove();
    return reward;
}

}  // namespace runehold::RuneActions
