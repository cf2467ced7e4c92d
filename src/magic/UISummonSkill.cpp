/*
 * Places the skill at its target position, waits, puts up to creatureCount creatures on the map
 * with this skill as their ownerSkill, then waits again before removing itself.
 */
#include "magic/UISummonSkill.h"

#include "battle/ObjectManager.h"
#include "battle/UICreature.h"
#include "magic/SkillKindSupport.h"
#include "platform/Engine.h"

namespace runehold {

using platform::Vec3;

void UISummonSkill::PlaceSkill() {
    startPosition = targetMapPosition;
    SetMapPosition(startPosition);
    if (UIUnit* o = owner()) SetMapDirection(o->mapDirection());
}

platform::Sequence UISummonSkill::SkillPlayer() {
    co_await skillkinds::Wait(effectDelay);
    ObjectManager* om = ObjectManager::instance();
    platform::Node* parent = om ? om->mapRoot() : &engine().sceneRoot();
    auto& rnd = engine().random();
    const Vec3 aim = targetMapPosition;
    for (int i = 0; i < creatureCount; ++i) {
        auto* c = engine().Instantiate<UICreature>(prefCreature, parent);
        if (!c) break;
        c->SetName(prefCreature);
        c->ownerSkill = this;
        c->SetLevel(level());
        c->duration = creatureDuration;
        // With aim.x 300 and range (50, 20), x is drawn between 200 and 250 and y between 80 and
        // 120; the owner's facing plays no part, and y ignores the aim.
        c->startPosition =
            Vec3{aim.x + rnd.Range(-2 * range.x, -range.x), rnd.Range(100 - range.y, 100 + range.y), 0};
        c->applyRate = 1.0f / static_cast<float>(creatureCount);
    }
    co_await skillkinds::Wait(removeDelay);
    RemoveObject();
}

}  // namespace runehold
