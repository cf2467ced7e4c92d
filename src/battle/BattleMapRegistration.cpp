/*
 * Describes the battle map node to the type registry, tying string keys to members of UIBattleMap.
 * ObjectManager does not use these keys to reach the map: SetBattleMap gets at it through a
 * dynamic_cast to MapHost.
 */
#include "battle/BattleRegistration.h"
#include "battle/UIBattleMap.h"
#include "battle/UIBigGaugeBar.h"
#include "battle/UITower.h"
#include "battle/UIUnit.h"
#include "battle/UIWizard.h"
#include "economy/UIPotion.h"
#include "magic/UIActiveSkill.h"
#include "magic/UISkill.h"
#include "ui/tween/UITweenPosition.h"

namespace runehold {

void RegisterBattleMapTypes(platform::TypeRegistry& registry) {
    // Five keys differ from their members: wizard, tower, magicSkills, bossHealthBar and mapRoot.
    // MapHost has virtual methods of those names, and a class cannot override a method and also
    // have a data member of the same name. Keep the keys when renaming members, since lookups by
    // name go by the key. If the host's mapRoot() gives null, ObjectManager places new objects
    // under the scene root.
    registry.Register<UIBattleMap>("UIBattleMap", "MapHost")
        .Field("prefWizard", &UIBattleMap::prefWizard)
        .Field("prefTower", &UIBattleMap::prefTower)
        .Field("prefMagics", &UIBattleMap::prefMagics)
        .Field("prefActiveSkills", &UIBattleMap::prefActiveSkills)
        .Field("prefApprentices", &UIBattleMap::prefApprentices)
        .Field("space", &UIBattleMap::space)  // {"originPos", "yDirection"}
        .Field("stageInterval", &UIBattleMap::stageInterval)
        .Field("stageName", &UIBattleMap::stageName)
        .Field("backgroundImage", &UIBattleMap::backgroundImage)
        .Field("wizard", &UIBattleMap::wizardRef)
        .Field("tower", &UIBattleMap::towerRef)
        .Field("apprentices", &UIBattleMap::apprentices)
        .Field("activeSkills", &UIBattleMap::activeSkills)
        .Field("magicSkills", &UIBattleMap::magicSkillList)
        .Field("dungeonOutBtn", &UIBattleMap::dungeonOutBtn)
        .Field("stageRewardBtn", &UIBattleMap::stageRewardBtn)
        .Field("dungeonRemainTimer", &UIBattleMap::dungeonRemainTimer)
        .Field("bossHealthBar", &UIBattleMap::bossHealthBarRef)
        .Field("permObjectRoot", &UIBattleMap::permObjectRoot)
        .Field("mapRoot", &UIBattleMap::objectRoot)
        .Field("rewardNewIcon", &UIBattleMap::rewardNewIcon)
        .Field("adsSkipIcon", &UIBattleMap::adsSkipIcon)
        .Field("doubleGoldIcon", &UIBattleMap::doubleGoldIcon)
        .Field("mapShaker", &UIBattleMap::mapShaker)
        .Field("manaPotionView", &UIBattleMap::manaPotionView);
}

}  // namespace runehold
