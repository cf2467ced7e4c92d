#include "runes/UIRuneSlot.h"

#include "battle/UIUnit.h"
#include "battle/UnitEnums.h"
#include "runes/RuneManager.h"
#include "runes/UIRune.h"

namespace runehold {

EquipResult UIRuneSlot::CanEquip(const UIRune* r) const {
    if (!r) return EquipResult::NoRune;
    if (!isUsable) return EquipResult::Locked;
    if (rune) return EquipResult::Occupied;
    if (owner && owner->unitKind() == UnitKind::Wizard && r->buff && r->buff->type == BuffType::AttackSpeedUp)
        return EquipResult::WizardAttackSpeed;
    if (slotColor != RuneColor::White && slotColor != r->color) return EquipResult::WrongColor;
    return EquipResult::Done;
}

EquipResult UIRuneSlot::Equip(UIRune* r) {
    const EquipResult why = CanEquip(r);
    if (why != EquipResult::Done) return why;
    if (!owner || !owner->EquipRune(r, slotIndex)) return EquipResult::Occupied;
    return EquipResult::Done;
}

bool UIRuneSlot::UnequipRune() {
    UIRune* r = rune.get();
    if (!r) return false;
    // A full inventory keeps the rune where it is rather than losing it.
    RuneManager* runes = RuneManager::instance();
    if (!runes || !runes->AddRune(r)) return false;
    if (owner)
        owner->RemoveRune(slotIndex);
    else
        rune.reset();
    r->Hide();  // back under the player with the other inventory runes
    return true;
}

}  // namespace runehold
