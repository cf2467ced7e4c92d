#pragma once
#include <cstdint>

#include "magic/BuffType.h"
#include "magic/UIRuneBuff.h"
#include "platform/Node.h"
#include "platform/Ref.h"

namespace runehold {

class UIUnit;
class UIRune;

// What an equip attempt did.
enum class EquipResult {
    Done,
    NoRune,
    Locked,           // the slot is not unlocked
    Occupied,         // the slot holds a rune already
    WrongColor,       // the slot asks for another colour
    WizardAttackSpeed,  // the wizard cannot use attack-speed runes
};

// One of a unit's rune slots: locked or open, maybe bound to one colour, holding at most one rune.
// A rune in it is equipped: its buff (and the slot's bonus) count while it stays.
class UIRuneSlot : public platform::Node {
  public:
    // ---- template data
    RuneColor slotColor = RuneColor::White;  // White takes every colour
    platform::Ref<UIRuneBuff> equipBonus;    // granted while a rune is equipped here

    // ---- state
    platform::Ref<UIUnit> owner;
    int32_t slotIndex = 0;
    bool isUsable = false;  // unlocked
    bool isRealSlot = true;
    platform::Ref<UIRune> rune;

    bool isEmpty() const { return !rune; }
    // Why `r` cannot go here, or Done; changes nothing.
    EquipResult CanEquip(const UIRune* r) const;
    // Equips `r` through the owner (out of the inventory, buffs in force).
    EquipResult Equip(UIRune* r);
    // Back into the inventory, buffs out of force. False for an empty slot or a full inventory.
    bool UnequipRune();
};

}  // namespace runehold
