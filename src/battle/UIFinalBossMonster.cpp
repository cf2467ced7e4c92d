/*
 * Chooses the fall by map: BossDie on a stage, DungeonBossDie in a dungeon, which clears the
 * dungeon a second after hiding the health bar.
 */
#include "battle/UIFinalBossMonster.h"

#include "battle/ActorSupport.h"
#include "battle/UIBigGaugeBar.h"
#include "core/Managers.h"
#include "core/StageManagerBase.h"

namespace runehold {

using platform::NextFrame;
using platform::Seconds;
using platform::Sequence;

UIFinalBossMonster::UIFinalBossMonster() = default;
UIFinalBossMonster::~UIFinalBossMonster() = default;

namespace {
Sequence DungeonBossDie(UIFinalBossMonster* self) {
    co_await NextFrame();
    if (self->healthBar) self->healthBar->SetActive(false);
    co_await Seconds(1);
    Stages().ClearDungeon();
    // RemoveObject stops this object's sequences, so it stays the last step.
    self->RemoveObject();
}
}  // namespace

Sequence UIFinalBossMonster::Die() {
    if (Map().isDungeon()) return DungeonBossDie(this);
    return BossDie();
}

}  // namespace runehold
