#include "battle/UIPortal.h"

#include <algorithm>

#include "battle/ActorSupport.h"
#include "battle/UIBigGaugeBar.h"
#include "core/Managers.h"
#include "core/StageManagerBase.h"
#include "platform/Engine.h"

namespace runehold {

using platform::NextFrame;
using platform::Seconds;
using platform::Sequence;
using platform::Vec3;

UIPortal::UIPortal() {
    team = Team::Enemy;
    targetTeam = Team::Ally;
    isTargettable = true;
}
UIPortal::~UIPortal() = default;

UIPortal* UIPortal::instance() {
    return dynamic_cast<UIPortal*>(Map().portal());
}

void UIPortal::Init(bool isFirst, bool setVisible) {
    UIUnit::Init(isFirst, setVisible);
    currFrame = 0;
    StageManagerBase* sm = actors::StageCatalogue(engine());
    const bool hasThirdWave = sm && sm->GetStageMonster(level(), 2).count >= 1;
    spawnCount = hasThirdWave ? 3 : 2;
    maxFrame = actors::RoundToEven(static_cast<double>(spawnTime) * (spawnCount - 1)) + 1;
    // The waves are spaced by the rounded spawn time; the life must reach the last of them (a spawn
    // time of 1.5 with three waves would otherwise end one tick before the third).
    const int a = std::max(actors::RoundToEven(spawnTime), 1);
    maxFrame = std::max(maxFrame, a * (spawnCount - 1) + 1);
    SetMaxHealthPoint(BigInt(maxFrame));
    SetCurrHealthPoint(BigInt(maxFrame));
    ChangeState(UnitState::Enter);
}

void UIPortal::SpawnMonster() {
    if (currFrame >= maxFrame) return;
    const int a = actors::RoundToEven(spawnTime);
    // A spawn time below one tick releases a wave on every tick.
    if (a <= 1 || currFrame % a == 0) ReleaseWave(a <= 1 ? currFrame : currFrame / a);
    ++currFrame;
}

void UIPortal::ReleaseWave(int frameIdx) {
    std::vector<UIUnit*> wave = Objects().CreateMonsters(level(), frameIdx);
    const int n = static_cast<int>(wave.size());
    if (n == 0) return;
    const float hi = n <= 1 ? 200.0f : 200.0f / static_cast<float>(n - 1);
    const float lo = n <= 1 ? 150.0f : 150.0f / static_cast<float>(n - 1);
    platform::Random& rnd = engine().random();
    float y = rnd.Range(-100.0f, hi - lo - 100.0f);
    for (UIUnit* m : wave) {
        const int dx = rnd.Range(-250, -150);
        m->startPosition = m->startPosition + mapPosition() + Vec3(static_cast<float>(dx), y, 0);
        y += rnd.Range(lo, hi);
    }
}

BigInt UIPortal::SetDamage(BigInt, UIMapObject* attacker) {
    Objects().CreateEffect("FireHit", attacker ? attacker->mapPosition() : mapPosition(), this, false);
    SpawnMonster();
    // Ticks never go below none left, however many hits arrive after the last one.
    if (currHealthPoint() > BigInt(0)) SetCurrHealthPoint(currHealthPoint() - BigInt(1));
    deltaTime = 0;
    return BigInt(1);
}

Sequence UIPortal::Idle() {
    deltaTime = 1;  // the first tick comes at once
    for (;;) {
        if (currFrame >= maxFrame) co_return;
        if (deltaTime >= 1) {
            SpawnMonster();
            SetCurrHealthPoint(currHealthPoint() - BigInt(1));
            deltaTime -= 1;
        }
        co_await NextFrame();
        deltaTime += static_cast<float>(engine().clock().deltaTime());
    }
}

Sequence UIPortal::Die() {
    co_await NextFrame();
    if (healthBar) healthBar->SetActive(false);
    MapHost* host = &Map();
    if (host->portal() == this) host->ClearPortal();
    Objects().RemoveMapObject(this);
    UIUnit* boss = Objects().CreateBossMonster(level());
    if (boss) {
        boss->startPosition = boss->startPosition + mapPosition();
        co_await Seconds(1);
        RemoveObject();
        co_return;
    }
    co_await Seconds(1);
    host = &Map();
    if (Objects().GetMonsterCount() == 0) host->ClearStage();
    RemoveObject();
}

}  // namespace runehold
