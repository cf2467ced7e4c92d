#pragma once
// SEAM: rune slots and runes as the combat unit uses them. The rune subsystem brings the full
// UIRune and UIRuneSlot classes (inventory, view slots, colours, menus); when it does, these two
// stand-ins go and UIUnit.cpp includes the real headers instead. The stand-ins carry names of their
// own so the real classes can arrive beside them; their members have the names and meaning the real
// classes give them.
#include <cstdint>

#include "magic/BuffType.h"
#include "magic/UIRuneBuff.h"
#include "platform/Node.h"
#include "platform/Ref.h"

namespace runehold {

class UIUnit;
class UnitRuneSlot;

class UnitRune : public platform::Node {
  public:
    int32_t rank = 1;
    RuneColor color = RuneColor::White;
    platform::Ref<UIRuneBuff> buff;  // the rune's buff; its level is the rune's level
    platform::Ref<UnitRuneSlot> slot;  // the unit slot it is equipped in; none in the inventory
};

class UnitRuneSlot : public platform::Node {
  public:
    platform::Ref<UIUnit> owner;
    int32_t slotIndex = 0;
    bool isUsable = false;                 // unlocked
    platform::Ref<UnitRune> rune;          // the rune held
    platform::Ref<UIRuneBuff> equipBonus;  // bonus granted while a rune is equipped here
};

namespace RuneSeam {
// Takes an equipped rune out of the player's inventory (the rune manager does this once it exists).
inline void RemoveFromInventory(UnitRune*) {}
}  // namespace RuneSeam

}  // namespace runehold
