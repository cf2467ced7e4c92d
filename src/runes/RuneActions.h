#pragma once
#include <cstdint>

#include "core/ActionResult.h"
#include "runes/UIRuneSlot.h"

namespace runehold {

class UIRune;
class UIUnit;

// What the player does with runes, one function each: the rune windows, the automatic player and
// scripts call these and nothing else. Each checks, pays through the wallet and acts, or changes
// nothing and says why.
namespace RuneActions {

// One level for GetFinalUpgradeCost() green gems ("RuneLevelUp"). Refused at the maximum level.
ActionResult LevelUp(UIRune* rune);

// Why `material` cannot feed `rune`'s promotion or transcendence (Done when it can): it must be
// another rune of the same rank at its maximum level, in the inventory; `rune` must be at its
// maximum and below Brilliant, or a Brilliant one that can transcend.
ActionResult CheckMaterial(const UIRune* rune, const UIRune* material);
// Promotion (below Brilliant) or transcendence (Brilliant) for GetFinalUpgradeCost() green gems
// ("PromoteOrTranscendentRune"); the material is used up. A promoted rune is replaced by a new rune
// of the next rank, given back in `promoted` (an equipped one leaves its slot first, free).
ActionResult Upgrade(UIRune* rune, UIRune* material, UIRune** promoted = nullptr);

// Equips an inventory rune into slot `idx` of `unit` under the slot's rules.
EquipResult Equip(UIUnit* unit, int idx, UIRune* rune);
// Takes an equipped rune back into the inventory for the day's unequip cost in blue gems
// ("UnequipRune"; the first of a day is free) and counts the unequip.
ActionResult Unequip(UIRune* rune);

// Green gems extracting `rune` pays; 0 for none or an equipped rune.
int64_t GetExtractedGreenGem(const UIRune* rune);
// Destroys an inventory rune for its extraction reward ("Extract"); returns what it paid (0 when
// refused).
int64_t Extract(UIRune* rune);

}  // namespace RuneActions

}  // namespace runehold
