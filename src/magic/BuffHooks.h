#pragma once
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "magic/BuffType.h"
#include "magic/ElementType.h"
#include "platform/Math.h"

namespace runehold {

class UIUnit;
class UISkill;
class UIItem;

// What the buff rules need from the rest of the game, supplied by the systems that own it (the
// player's element levels, apprentices, the wizard's magic slots, ads, time, the tower, texts).
// Every hook may be left empty: an empty hook reads as "nothing there" and acts as a no-op.
struct BuffHooks {
    // Level of an element on the player's side (0 when unknown).
    std::function<int(ElementType)> elementLevel;
    // ApprenticeType number (1..4) of an apprentice unit; 0 = none.
    std::function<int(const UIUnit&)> apprenticeType;
    // Colour of a rune item; nothing for other items.
    std::function<std::optional<RuneColor>(const UIItem&)> runeColorOf;
    // Localised text of a key; without it the key itself is shown.
    std::function<std::string(const std::string&)> localize;

    // Units the buffs reach.
    std::function<UIUnit*()> wizard;  // without it: the object manager's battle map's wizard
    std::function<std::vector<UIUnit*>()> activeApprentices;  // apprentices whose level is above 0

    // Side effects of buffs becoming active.
    std::function<void()> showDoubleGold;     // a bonus gold buff starts
    std::function<void()> skipAds;            // rewarded ads granted without being shown
    std::function<void()> enableGameSpeedUp;  // the time-acceleration timer
    std::function<void()> refreshTower;       // a tower buff came or went: recompute its values
    // Puts a skill into a wizard magic slot (null empties it); also resets the skill's cast counter.
    std::function<void(int slot, UISkill* skill)> setWizardMagic;
    // Brings a map position back inside the battle map (knockback); without it x is clamped to
    // [0, 1920] and a negative height raised to 0.
    std::function<platform::Vec3(platform::Vec3)> repositionInMap;
};

}  // namespace runehold
