/*
 * Describes the map's basic building blocks to the type registry: the enums and the MapSpace
 * struct first, then the node types with bases ahead of the types that extend them. Effects such
 * as damage numbers extend UIMapObject through UIEffect, while floating texts, bars and speech
 * boxes extend Node directly. ObjectManager is registered here too; its fields name the templates
 * it later builds objects from.
 */
#include "battle/BattleRegistration.h"
#include "battle/ObjectManager.h"
#include "battle/UIBigGaugeBar.h"
#include "battle/UIDamageEffect.h"
#include "battle/UIEffect.h"
#include "battle/UIGaugeBar.h"
#include "battle/UIGoldEffect.h"
#include "battle/UIMapObject.h"
#include "battle/UISpeechBox.h"
#include "battle/UISpeechController.h"
#include "battle/UITextEffect.h"
#include "battle/UnitEnums.h"
#include "economy/MoneyType.h"
#include "magic/ElementType.h"

namespace runehold {

void RegisterMapObjectTypes(platform::TypeRegistry& registry) {
    // LeftOrRight measures along the lane alone, which is what lets FindNearestWithin dismiss a
    // whole team by its LaneSpan; with another type it goes through the units one by one.
    registry.Enum<DistanceType>({{"Undefined", 0}, {"LeftOrRight", 1}, {"Linear", 2}});
    // None and Physics are separate values, yet an attacker with None gets the "PhysicsHit"
    // effect; other elements get their own name followed by "Hit".
    registry.Enum<ElementType>({{"None", 0}, {"Fire", 1}, {"Ice", 2}, {"Nature", 3}, {"Physics", 4}});
    // Undefined also marks a floating text that shows plain words instead of an amount of money.
    registry.Enum<MoneyType>({{"Undefined", 0}, {"Gold", 1}, {"RedGem", 2}, {"BlueGem", 3}, {"GreenGem", 4}});
    registry.Struct<MapSpace>("MapSpace")
        .Field("originPos", &MapSpace::originPos)
        .Field("yDirection", &MapSpace::yDirection);

    // mapSize takes part in distances, which run between body edges. For a searcher 40 wide at x 0
    // and a team whose widest body is 60 and whose nearest x is 200, the gap is 200 - (40 + 60) /
    // 2 = 150, so a range of 140 rules the team out. Objects with isPermanent set survive
    // InitMapObjects unless it is told to remove all.
    registry.Register<UIMapObject>("UIMapObject", "Node")
        .Field("startPosition", &UIMapObject::startPosition)
        .Field("distType", &UIMapObject::distType)
        .Field("mapSize", &UIMapObject::mapSize)
        .Field("elemType", &UIMapObject::elemType)
        .Field("criticalRate", &UIMapObject::criticalRate)
        .Field("criticalAttackRate", &UIMapObject::criticalAttackRate)
        .Field("isAttackable", &UIMapObject::isAttackable)
        .Field("isTargettable", &UIMapObject::isTargettable)
        .Field("isMovable", &UIMapObject::isMovable)
        .Field("isPermanent", &UIMapObject::isPermanent)
        .Field("anim", &UIMapObject::anim)
        .Field("audio", &UIMapObject::audio);

    // Order matters in some of these lists. prefEffects[0] is the damage number, prefPiggies is
    // indexed by mode and wizardSkins by skin number, so an entry put in front shifts the rest.
    // With two piggies, mode 1 picks the second and mode 2 creates none. Monsters and effects
    // asked for by name must be listed in prefMonsters or prefEffects, or nothing is created.
    registry.Register<ObjectManager>("ObjectManager", "Node")
        .Field("wizardSkins", &ObjectManager::wizardSkins)
        .Field("prefMonsters", &ObjectManager::prefMonsters)
        .Field("prefPiggies", &ObjectManager::prefPiggies)
        .Field("prefEffects", &ObjectManager::prefEffects)
        .Field("prefChest", &ObjectManager::prefChest)
        .Field("prefScroll", &ObjectManager::prefScroll)
        .Field("prefMoney", &ObjectManager::prefMoney)
        .Field("prefDungeonUpgradeItem", &ObjectManager::prefDungeonUpgradeItem)
        .Field("prefLevelUpItem", &ObjectManager::prefLevelUpItem)
        .Field("prefWorm", &ObjectManager::prefWorm)
        .Field("prefWizardSkinItem", &ObjectManager::prefWizardSkinItem)
        .Field("prefAdsSkip", &ObjectManager::prefAdsSkip)
        .Field("prefText", &ObjectManager::prefText)
        .Field("prefRunes", &ObjectManager::prefRunes)
        .Field("prefItemPackages", &ObjectManager::prefItemPackages)
        .Field("prefPotions", &ObjectManager::prefPotions)
        .Field("prefElements", &ObjectManager::prefElements);

    registry.Register<UIEffect>("UIEffect", "UIMapObject")
        .Field("duration", &UIEffect::duration)
        .Field("soundName", &UIEffect::soundName);
    // ShowDamageNumber needs the first effect template to be of this type; a node of another kind
    // is destroyed again and no number appears.
    registry.Register<UIDamageEffect>("UIDamageEffect", "UIEffect")
        .Field("riseFrom", &UIDamageEffect::riseFrom)
        .Field("riseTo", &UIDamageEffect::riseTo)
        .Field("riseTime", &UIDamageEffect::riseTime);
    registry.Register<UIGoldEffect>("UIGoldEffect", "UIEffect")
        .Field("pos", &UIGoldEffect::pos)
        .Field("gravity", &UIGoldEffect::gravity);
    // This is no UIEffect, so it lists its own duration, and CreateTextEffect places it by
    // localPosition instead of a map position.
    registry.Register<UITextEffect>("UITextEffect", "Node")
        .Field("riseFrom", &UITextEffect::riseFrom)
        .Field("riseTo", &UITextEffect::riseTo)
        .Field("riseTime", &UITextEffect::riseTime)
        .Field("duration", &UITextEffect::duration);
    registry.Register<UIBigGaugeBar>("UIBigGaugeBar", "Node")
        .Field("showNormalValue", &UIBigGaugeBar::showNormalValue)
        .Field("hideOnFull", &UIBigGaugeBar::hideOnFull)
        .Field("hasValueText", &UIBigGaugeBar::hasValueText)
        .Field("overFloatCount", &UIBigGaugeBar::overFloatCount)
        .Field("fill", &UIBigGaugeBar::fill)
        .Field("label", &UIBigGaugeBar::label);
    // Not derived from UIBigGaugeBar, so the two options they share are listed again.
    registry.Register<UIGaugeBar>("UIGaugeBar", "Node")
        .Field("hideOnFull", &UIGaugeBar::hideOnFull)
        .Field("hasValueText", &UIGaugeBar::hasValueText);
    registry.Register<UISpeechBox>("UISpeechBox", "Node")
        .Field("controller", &UISpeechBox::controller)
        .Field("nextArrow", &UISpeechBox::nextArrow)
        .Field("delayTime", &UISpeechBox::delayTime)
        .Field("finalDelayTime", &UISpeechBox::finalDelayTime)
        .Field("isLeft", &UISpeechBox::isLeft)
        .Field("speakerType", &UISpeechBox::speakerType)
        .Field("speakerObj", &UISpeechBox::speakerObj)
        .Field("label", &UISpeechBox::label);
    registry.Register<UISpeechController>("UISpeechController", "Node")
        .Field("speechBox", &UISpeechController::speechBox);
}

}  // namespace runehold
