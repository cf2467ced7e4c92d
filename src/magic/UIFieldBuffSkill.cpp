/*
 * Instantiates its timed buffs at once but hands them to the buff manager only after effectDelay,
 * so during the delay they exist without being in force.
 */
#include "magic/UIFieldBuffSkill.h"

#include "battle/ObjectManager.h"
#include "core/Managers.h"
#include "magic/BuffManager.h"
#include "magic/SkillKindSupport.h"
#include "magic/UITempBuff.h"
#include "platform/Engine.h"

namespace runehold {

platform::Sequence UIFieldBuffSkill::SkillPlayer() {
    ObjectManager* om = ObjectManager::instance();
    platform::Node* parent = om ? om->mapRoot() : &engine().sceneRoot();
    std::vector<platform::Ref<UITempBuff>> made;
    for (const std::string& name : buffs) {
        auto* b = engine().Instantiate<UITempBuff>(name, parent);
        if (!b) continue;
        b->SetLevel(level());
        // The list stays empty until a template is really made, so if the first name fails, the
        // next one gets the skill's value.
        if (made.empty()) b->SetBuffValue(GetFinalValue(level()).value);
        made.emplace_back(b);
    }
    PlaySkillSound(playSound);
    co_await skillkinds::Wait(effectDelay);
    // Each runs its own time from here and removes itself.
    for (auto& b : made)
        if (b) Buffs().SetActiveBuff(b.get());
    co_await skillkinds::Wait(removeDelay);
    RemoveObject();
}

}  // namespace runehold
