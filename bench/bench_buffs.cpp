// Buff queries against registries of different sizes.
//
// A crowded fight's registry: one buff in ten is a standing buff (All, Wizard, Monster, Tower targets
// over ten types), the rest are temporary debuffs left by hits, spread over 20 monsters and five
// types. BM_GetBuffValue asks for one monster's DamageUp, as every hit does. BM_GetBuffValue_AllOnOne
// puts every buff on the queried unit and type (the sum has to visit them all), and BM_PlainScan is
// the walk over the whole registry the index replaces.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "battle/UIUnit.h"
#include "game/GameTypes.h"
#include "magic/BuffManager.h"
#include "magic/UIBuff.h"
#include "platform/Engine.h"

using namespace runehold;

namespace {

struct BenchUnit : UIUnit {
    UnitKind kind = UnitKind::Monster;
    BenchUnit() { isInited = true; }
    UnitKind unitKind() const override { return kind; }
};

struct Fight {
    platform::Engine engine;
    BuffManager* mgr = nullptr;
    std::vector<BenchUnit*> monsters;
    std::vector<UIBuff*> order;

    explicit Fight(int buffs, bool allOnOne = false) {
        RegisterGameTypes();
        mgr = engine.persistentRoot().AddChild<BuffManager>();
        for (int i = 0; i < 20; ++i) monsters.push_back(engine.sceneRoot().AddChild<BenchUnit>());
        const BuffType standing[] = {
            BuffType::HealthUp,   BuffType::AttackSpeedUp,   BuffType::CriticalRateUp, BuffType::DamageUp,
            BuffType::AttackUp,   BuffType::DamageDown,      BuffType::GoldRewardUp,   BuffType::ManaUp,
            BuffType::RecoveryUp, BuffType::CriticalAttackUp};
        const BuffTarget standingTargets[] = {BuffTarget::All, BuffTarget::Wizard, BuffTarget::Monster,
                                              BuffTarget::Tower};
        const BuffType temporary[] = {BuffType::DamageUp, BuffType::AttackSpeedDown, BuffType::MoveSpeedDown,
                                      BuffType::CriticalDamageUp, BuffType::AttackDown};
        for (int i = 0; i < buffs; ++i) {
            auto* b = engine.sceneRoot().AddChild<UIBuff>();
            b->initBuffValue = 1 + i % 7;
            b->part = static_cast<BuffPart>(i % 3);
            if (allOnOne) {
                b->type = BuffType::DamageUp;
                b->SetOneTarget(monsters[0]);
            } else if (i % 10 == 0) {
                b->type = standing[(i / 10) % 10];
                b->target = standingTargets[(i / 100) % 4];
            } else {
                b->type = temporary[i % 5];
                b->SetOneTarget(monsters[(i / 5) % 20]);
            }
            b->SetLevel(0);
            mgr->SetActiveBuff(b);
            order.push_back(b);
        }
    }
};

void BM_GetBuffValue(benchmark::State& state) {
    Fight fight(static_cast<int>(state.range(0)));
    size_t i = 0;
    for (auto _ : state) {
        BenchUnit* u = fight.monsters[i++ % fight.monsters.size()];
        benchmark::DoNotOptimize(fight.mgr->GetBuffValue(u, BuffType::DamageUp, 0));
    }
}
BENCHMARK(BM_GetBuffValue)->Arg(20)->Arg(300)->Arg(1000);

void BM_GetBuffValue_AllOnOne(benchmark::State& state) {
    Fight fight(static_cast<int>(state.range(0)), true);
    for (auto _ : state)
        benchmark::DoNotOptimize(fight.mgr->GetBuffValue(fight.monsters[0], BuffType::DamageUp, 0));
}
BENCHMARK(BM_GetBuffValue_AllOnOne)->Arg(20)->Arg(300)->Arg(1000);

// The same query as a walk over the whole registry in registration order.
void BM_PlainScan(benchmark::State& state) {
    Fight fight(static_cast<int>(state.range(0)));
    size_t i = 0;
    for (auto _ : state) {
        BenchUnit* u = fight.monsters[i++ % fight.monsters.size()];
        double n = 0, r = 0, b = 0;
        for (UIBuff* x : fight.order) {
            if (x->type != BuffType::DamageUp || !fight.mgr->IsBuffTarget(x, u)) continue;
            if (x->part == BuffPart::Normal) n += x->GetFinalBuffValue();
            if (x->part == BuffPart::Rune) r += x->GetFinalBuffValue();
            if (x->part == BuffPart::Bonus) b += x->GetFinalBuffValue();
        }
        benchmark::DoNotOptimize(BuffManager::SumPartBuffValues(BuffType::DamageUp, n, r, b, 0));
    }
}
BENCHMARK(BM_PlainScan)->Arg(20)->Arg(300)->Arg(1000);

// A hit's worth of registry churn: a temporary buff filed and taken out again.
void BM_RegisterAndRemove(benchmark::State& state) {
    Fight fight(static_cast<int>(state.range(0)));
    auto* b = fight.engine.sceneRoot().AddChild<UIBuff>();
    b->type = BuffType::DamageUp;
    b->SetOneTarget(fight.monsters[3]);
    for (auto _ : state) {
        fight.mgr->SetActiveBuff(b);
        fight.mgr->SetDeactiveBuff(b);
    }
}
BENCHMARK(BM_RegisterAndRemove)->Arg(20)->Arg(300)->Arg(1000);

}  // namespace
