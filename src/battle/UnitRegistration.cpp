/*
 * Enters the names and numbers of four unit enums in the given registry, then pairs the name of
 * each listed UIUnit field with its member pointer. Both halves are hand-kept copies of
 * declarations made elsewhere, so an enumerator or field added there stays unknown to this table
 * until it is entered here too.
 */
#include "battle/BattleRegistration.h"
#include "battle/UIBigGaugeBar.h"
#include "battle/UIUnit.h"
#include "battle/UnitEnums.h"
#include "magic/UISkill.h"
#include "runes/UIRune.h"
#include "runes/UIRuneSlot.h"

namespace runehold {

void RegisterUnitTypes(platform::TypeRegistry& registry) {
    // The numbers are plain literals, so the compiler does not compare them with the enum:
    // renumbering UnitState alone would leave these names on the old values.
    registry.Enum<UnitState>({{"Idle", 0},
                              {"Enter", 1},
                              {"Move", 2},
                              {"Attack", 3},
                              {"Cast", 4},
                              {"Damaged", 5},
                              {"Dead", 6},
                              {"Destroy", 7}});
    // Masks, not a running count: AllTeam contains both team bits (255 & 16 = 16, a match), while
    // Ally and Enemy share none (1 & 16 = 0).
    registry.Enum<Team>({{"Ally", 1}, {"Enemy", 16}, {"AllTeam", 255}});
    registry.Enum<TargetPriority>({{"Near", 0}, {"Random", 1}, {"Power", 2}, {"None", 3}});
    registry.Enum<DistanceType>({{"Undefined", 0}, {"LeftOrRight", 1}, {"Linear", 2}});

    // Renaming a member breaks the build at its pointer, but nothing ties the quoted name to it,
    // so the two must be kept in step by hand.
    registry.Register<UIUnit>("UIUnit", "UIMapObject")
        .Field("unitImage", &UIUnit::unitImage)
        .Field("unitView", &UIUnit::unitView)
        .Field("healthBar", &UIUnit::healthBar)
        .Field("manaBar", &UIUnit::manaBar)
        .Field("minAttackMotionSpeed", &UIUnit::minAttackMotionSpeed)
        .Field("attackSpeed", &UIUnit::attackSpeed)
        .Field("attackAnimLen", &UIUnit::attackAnimLen)
        .Field("attackDelay", &UIUnit::attackDelay)
        .Field("attackCount", &UIUnit::attackCount)
        .Field("attackFinalDelay", &UIUnit::attackFinalDelay)
        .Field("attackRange", &UIUnit::attackRange)
        .Field("isSelfDestruct", &UIUnit::isSelfDestruct)
        .Field("moveRate", &UIUnit::moveRate)
        .Field("attackSkill", &UIUnit::attackSkill)
        .Field("skillPosition", &UIUnit::skillPosition)
        .Field("moveSpeed", &UIUnit::moveSpeed)
        .Field("moveMotionRate", &UIUnit::moveMotionRate)
        .Field("team", &UIUnit::team)
        .Field("targetTeam", &UIUnit::targetTeam)
        .Field("initDamage", &UIUnit::initDamage)
        .Field("damageIncreaseRate", &UIUnit::damageIncreaseRate)
        .Field("addDamage", &UIUnit::addDamage)
        .Field("initHealth", &UIUnit::initHealth)
        .Field("healthIncreaseRate", &UIUnit::healthIncreaseRate)
        .Field("addHealth", &UIUnit::addHealth)
        .Field("initCost", &UIUnit::initCost)
        .Field("costIncreaseRate", &UIUnit::costIncreaseRate)
        .Field("addCost", &UIUnit::addCost)
        .Field("defaultName", &UIUnit::defaultName)
        .Field("runeSlots", &UIUnit::runeSlots);
}

}  // namespace runehold
