/*
 * Describes the stage's combat actors to the type registry: each gets a string name, the name of
 * its base type and the members that can be reached by name. UIUnit, the base of most of them, has
 * to be registered beforehand by RegisterUnitTypes.
 */
#include "battle/BattleRegistration.h"
#include "battle/UIBigGaugeBar.h"
#include "battle/UIBossMonster.h"
#include "battle/UICreature.h"
#include "battle/UIFinalBossMonster.h"
#include "battle/UIMonster.h"
#include "battle/UIPortal.h"
#include "battle/UITower.h"
#include "battle/UIWizard.h"
#include "magic/UIAbility.h"
#include "magic/UIBuff.h"
#include "magic/UISkill.h"

namespace runehold {

void RegisterActorTypes(platform::TypeRegistry& registry) {
    registry.Register<UIMonster>("UIMonster", "UIUnit");
    // Each step of the monster chain names the one before it, so a base check also finds a final
    // boss to be a UIBossMonster and a UIMonster.
    registry.Register<UIBossMonster>("UIBossMonster", "UIMonster");
    registry.Register<UIFinalBossMonster>("UIFinalBossMonster", "UIBossMonster");
    // ObjectManager::CreateMonsterPortal looks this name up and takes the first prefMonsters
    // template whose root type is a UIPortal; without the entry it returns null and no portal is
    // made.
    registry.Register<UIPortal>("UIPortal", "UIUnit").Field("spawnTime", &UIPortal::spawnTime);
    registry.Register<UICreature>("UICreature", "UIUnit").Field("duration", &UICreature::duration);

    registry.Register<UITower>("UITower", "UIUnit")
        .Field("towerView", &UITower::towerView)
        .Field("towerLayer1", &UITower::towerLayer1)
        .Field("towerLayer2", &UITower::towerLayer2)
        .Field("towerImgs", &UITower::towerImgs)
        .Field("towerLayerImgs", &UITower::towerLayerImgs)
        .Field("subTowerViews", &UITower::subTowerViews)
        .Field("subTowerImgs", &UITower::subTowerImgs)
        .Field("initRecovery", &UITower::initRecovery)
        .Field("recoveryRate", &UITower::recoveryRate)
        .Field("recoveryInterval", &UITower::recoveryInterval)
        .Field("initMana", &UITower::initMana)
        .Field("manaIncreaseRate", &UITower::manaIncreaseRate)
        .Field("addMana", &UITower::addMana)
        .Field("initManaRecovery", &UITower::initManaRecovery)
        .Field("manaRecoveryRate", &UITower::manaRecoveryRate)
        .Field("manaRecoveryInterval", &UITower::manaRecoveryInterval);

    // skinCount is separate from ObjectManager::wizardSkins, whose length is what bounds the skin
    // number in CreateSkin and GetSkin.
    registry.Register<UIWizard>("UIWizard", "UIUnit")
        .Field("skillSounds", &UIWizard::skillSounds)
        .Field("effectSounds", &UIWizard::effectSounds)
        .Field("abilityBuffs", &UIWizard::abilityBuffs)
        .Field("skinBuffs", &UIWizard::skinBuffs)
        .Field("slotTabCounts", &UIWizard::slotTabCounts)
        .Field("skinCount", &UIWizard::skinCount);
}

}  // namespace runehold
