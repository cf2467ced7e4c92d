/*
 * Ties a boss's health to the map's boss bar and plays out its entrance and death. Entering
 * fetches the bar, after which both health setters push current and maximum health to it. Death
 * pays the rewards, waits a second, hides the bar and may clear the stage.
 */
#include "battle/UIBossMonster.h"

#include "battle/ActorSupport.h"
#include "battle/UIBigGaugeBar.h"
#include "core/Managers.h"
#include "services/SoundManagerBase.h"
#include "platform/Engine.h"
#include "runes/UIElement.h"

namespace runehold {

using platform::NextFrame;
using platform::Seconds;
using platform::Sequence;

UIBossMonster::UIBossMonster() = default;
UIBossMonster::~UIBossMonster() = default;

// Until Enter fetches the bar the reference is empty, so earlier health changes are skipped here
// and Enter's own sync catches up.
void UIBossMonster::SyncMainBar() {
    if (UIBigGaugeBar* bar = mainHealthBar.get()) bar->SetValue(currHealthPoint(), maxHealthPoint());
}

void UIBossMonster::SetMaxHealthPoint(BigInt v) {
    UIMonster::SetMaxHealthPoint(v);
    SyncMainBar();
}

void UIBossMonster::SetCurrHealthPoint(BigInt v) {
    UIMonster::SetCurrHealthPoint(v);
    SyncMainBar();
}

Sequence UIBossMonster::Enter() {
    co_await NextFrame();
    mainHealthBar = Map().bossHealthBar();
    if (UIBigGaugeBar* bar = mainHealthBar.get()) {
        bar->SetActive(true);
        SyncMainBar();
    }
    Sound().Play("boss_appear");
    ChangeState(UnitState::Idle);
}

Sequence UIBossMonster::Die() {
    return BossDie();
}

Sequence UIBossMonster::BossDie() {
    co_await NextFrame();
    if (healthBar) healthBar->SetActive(false);
    actors::PayGold(GetFinalRewardGold(level(), false), "BossMonster");
    actors::AddStatistic("KillBoss", name(), 1);
    SpreadGolds(3);
    MapHost* host = &Map();
    // Stages 100 and 200 qualify, 150 does not; the first test shuts out 0, whose remainder is
    // also 0.
    if (host->stageNo() > 0 && host->stageNo() % 100 == 0 && !host->isDungeon()) {
        // One element item of a random kind, taken at once; the item itself is not kept.
        if (UIElement* elem = UIElement::CreateRandom(1)) {
            elem->Get();
            SpreadElement(elem->elemType);
            elem->Remove();
        }
    }
    co_await Seconds(1);
    if (UIBigGaugeBar* bar = mainHealthBar.get()) bar->SetActive(false);
    // Asked again: the map may have gone while this one fell.
    host = &Map();
    // Monsters still counted after the one-second wait keep the stage going.
    if (Objects().GetMonsterCount() == 0) host->ClearStage();
    RemoveObject();
}

}  // namespace runehold
