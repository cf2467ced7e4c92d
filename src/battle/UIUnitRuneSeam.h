#pragma once
// SEAM: rune slots and runes as the combat unit uses them. The rune subsystem brings the full
// UIRune and UIRuneSlot classes (inventory, view slots, colours, menus); when it does, these two
// stand-ins go and UIUnit.cpp includes the real headers instead. Only the members a unit's rune
// operations touch are here, with the names and meaning the real classes give them.
#include <cstdint>

#include "magic/BuffType.h"
#include "magic/UIRuneBuff.h"
#include "platform/Node.h"
#include "platform/Ref.h"

namespace runehold {

class UIUnit;
class UIRuneSlot;

class UIRune : public platform::Node {
  public:
    int32_t rank = 1;
    RuneColor color = RuneColor::White;
    platform::Ref<UIRuneBuff> buff;  // the rune's buff; its level is the rune's level
    platform::Ref<UIRuneSlot> slot;  // the unit slot it is equipped in; none in the inventory
};

class UIRuneSlot : public platform::Node {
  public:
    platform::Ref<UIUnit> owner;
    int32_t slotIndex = 0;
    bool isUsable = false;                 // unlocked
    platform::Ref<UIRune> rune;            // the rune held
    platform::Ref<UIRuneBuff> equipBonus;  // bonus granted while a rune is equipped here
};

namespace RuneSeam {
// Takes an equipped rune out of the player's inventory (the rune manager does this once it exists).
inline void RemoveFromInventory(UIRune*) {}
}  // namespace RuneSeam

}  // namespace runehold
