/*
 * Pays the player once, as soon as it is played, and then stays at its owner's position for
 * removeDelay before removing itself.
 */
#include "magic/UIGoldSkill.h"

#include "battle/ObjectManager.h"
#include "battle/UIUnit.h"
#include "core/Managers.h"
#include "economy/MoneyType.h"
#include "economy/UIPlayer.h"
#include "magic/SkillKindSupport.h"

namespace runehold {

void UIGoldSkill::PlaceSkill() {
    // Without an owner the start position set earlier is used.
    if (UIUnit* o = owner()) {
        startPosition = o->mapPosition();
        targetMapPosition = o->mapPosition();
        SetMapDirection(o->mapDirection());
    }
    SetMapPosition(startPosition);
}

platform::Sequence UIGoldSkill::SkillPlayer() {
    PlaySkillSound(effectSound);
    // No target is passed, so the boss bonus is left out.
    const BigInt gold = GetFinalAttackDamage(nullptr, level());
    if (UIUnit* o = owner()) Objects().CreateTextEffect(MoneyType::Gold, gold, o);
    Wallet().AddGold(gold, "");
    co_await skillkinds::Wait(removeDelay);
    RemoveObject();
}

}  // namespace runehold
