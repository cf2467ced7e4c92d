/*
 * Plays its sound, waits, then hands a randomly picked learned magic to the buff manager for the
 * wizard's extra slot. Without a wizard or a candidate it grants nothing, yet it still waits out
 * removeDelay and removes itself.
 */
#include "magic/UIAddMagicSkill.h"

#include <vector>

#include "battle/ObjectManager.h"
#include "core/GAMEManager.h"
#include "core/Managers.h"
#include "core/MapHost.h"
#include "core/UIManagerBase.h"
#include "magic/BuffManager.h"
#include "magic/SkillKindSupport.h"
#include "platform/Engine.h"

namespace runehold {

platform::Sequence UIAddMagicSkill::SkillPlayer() {
    PlaySkillSound(playSound);
    co_await skillkinds::Wait(effectDelay);
    MapHost& host = Map();
    if (host.wizard()) {
        std::vector<UISkill*> free;
        for (UISkill* m : host.magicSkills())
            if (m && m->level() > 0 && !m->isEquipped()) free.push_back(m);
        if (free.empty()) {
            Ui().ShowInstantMessage("NeedAnotherMagic");
        } else {
            UISkill* pick =
                free[static_cast<size_t>(engine().random().Range(0, static_cast<int>(free.size())))];
            // The same removeDelay limits the slot and keeps this object on the map.
            Buffs().SetWizardAddSlot(pick, GetFinalValue(level()).value, removeDelay);
        }
    }
    co_await skillkinds::Wait(removeDelay);
    RemoveObject();
}

}  // namespace runehold
