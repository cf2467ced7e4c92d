#include "magic/UIGoldSkill.h"

#include "battle/ObjectManager.h"
#include "battle/UIUnit.h"
#include "economy/MoneyType.h"
#include "economy/UIPlayer.h"
#include "magic/SkillKindSupport.h"

namespace runehold {

void UIGoldSkill::PlaceSkill() {
    if (UIUnit* o = owner()) {
        startPosition = o->mapPosition();
        targetMapPosition = o->mapPosition();
        SetMapDirection(o->mapDirection());
    }
    SetMapPosition(startPosition);
}

platform::Sequence UIGoldSkill::SkillPlayer() {
    PlaySkillSound(effectSound);
    const BigInt gold = GetFinalAttackDamage(nullptr, level());
    if (ObjectManager* om = ObjectManager::instance())
        if (UIUnit* o = owner()) om->CreateTextEffect(MoneyType::Gold, gold, o);
    if (UIPlayer* wallet = UIPlayer::instance()) wallet->AddGold(gold, "");
    co_await skillkinds::Wait(removeDelay);
    RemoveObject();
}

}  // namespace runehold
