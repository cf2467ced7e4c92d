/*
 * Gives an enemy its gold reward and carries it through its end. SetLevel fills the reward cache,
 * and Die pays from it with the buffs of that moment. Die and Destroyed both hide the health bar,
 * check for a cleared stage and remove the monster a second later, but Destroyed pays no gold,
 * records no kill and spreads no coins.
 */
#include "battle/UIMonster.h"

#include <string>

#include "battle/ActorSupport.h"
#include "battle/UIBigGaugeBar.h"
#include "core/Commons.h"
#include "core/Managers.h"
#include "platform/Engine.h"

namespace runehold {

using platform::NextFrame;
using platform::Seconds;
using platform::Sequence;

UIMonster::UIMonster() {
    team = Team::Enemy;
    targetTeam = Team::Ally;
}
UIMonster::~UIMonster() = default;

void UIMonster::SetLevel(int value) {
    if (value == level()) return;
    UIUnit::SetLevel(value);
    // Forced, because the cache still holds the gold of the previous level.
    GetFinalRewardGold(level(), true);
}

void UIMonster::Init(bool isFirst, bool setVisible) {
    UIUnit::Init(isFirst, setVisible);
    ChangeState(UnitState::Enter);
}

BigInt UIMonster::GetFinalRewardGold(int lvl, bool forcedUpdate) {
    // A negative reward means not yet computed. Once filled, the cache answers for whatever lvl is
    // passed unless the update is forced.
    if (reward < BigInt(0) || forcedUpdate)
        reward = Commons::ComputeLevelValue(lvl, initReward(), rewardIncreaseRate(), addReward());
    // The buff stays out of the cache, so it can change between calls: a GoldRewardUp of 100
    // doubles the gold.
    return reward * BigInt(1 + actors::BuffValue(this, BuffType::GoldRewardUp, 0) / 100);
}

BigInt UIMonster::GetFinalAttackDamage(UIUnit* t, int lvl, bool forcedUpdate) {
    // AttackDown is the debuff the player's hits leave on monsters.
    return UIUnit::GetFinalAttackDamage(t, lvl, forcedUpdate) *
           BigInt(1 - actors::BuffValue(this, BuffType::AttackDown, 0) / 100);
}

void UIMonster::SpreadGolds(int multiple) {
    // Two coins per multiple; zero or less makes none.
    for (int i = 0; i < 2 * multiple; ++i) Objects().CreateEffect("GoldEffect", mapPosition());
}

void UIMonster::SpreadElement(ElementType elem) {
    Objects().CreateEffect(std::string(ElementTypeName(elem)) + "ElementEffect", mapPosition());
}

namespace {
void ClearStageWhenEmpty() {
    if (Objects().GetMonsterCount() == 0) Map().ClearStage();
}
}  // namespace

Sequence UIMonster::Die() {
    co_await NextFrame();
    if (healthBar) healthBar->SetActive(false);
    actors::PayGold(GetFinalRewardGold(level(), false), "Monster");
    if (!IsBossKind(unitKind())) actors::AddStatistic("KillMonster", name(), 1);
    // Checked before the wait, so the stage clear does not hang on the second the fall takes.
    ClearStageWhenEmpty();
    SpreadGolds(1);
    co_await Seconds(1);
    RemoveObject();
}

Sequence UIMonster::Destroyed() {
    co_await NextFrame();
    if (healthBar) healthBar->SetActive(false);
    ClearStageWhenEmpty();
    co_await Seconds(1);
    RemoveObject();
}

}  // namespace runehold
