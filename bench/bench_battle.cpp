// One simulated second of a crowded fight: ten of the player's units against ten enemies, all in
// reach of each other, every hit a copy of an attack skill that leaves temporary debuffs, with the
// hit sparks and damage numbers of the real content.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "battle/ObjectManager.h"
#include "battle/UIDamageEffect.h"
#include "battle/UIUnit.h"
#include "game/GameTypes.h"
#include "magic/BuffManager.h"
#include "platform/Engine.h"

using namespace runehold;

namespace {

// The test armies of the content, quicker and tougher (nobody falls in a measured second), and each
// attack leaves a debuff on what it hits.
const char* kCrowd = R"({
  "CrowdKnight": { "base": "TestKnight", "fields": { "initHealth": 1e12, "attackSpeed": 3 },
    "children": [ { "name": "Attack", "fields": { "skillBuffs": ["Attack/Weaken"] },
      "children": [ { "name": "Weaken", "type": "UIBuff", "fields": { "type": "HitAttackDown", "target": "OneSkill",
                      "oneSkill": "Attack", "initBuffValue": 5 } } ] } ] },
  "CrowdArcher": { "base": "TestArcher", "fields": { "initHealth": 1e12, "attackSpeed": 2.5 },
    "children": [ { "name": "Attack", "fields": { "skillBuffs": ["Attack/Slow"] },
      "children": [ { "name": "Slow", "type": "UIBuff", "fields": { "type": "HitAttackSpeedDown", "target": "OneSkill",
                      "oneSkill": "Attack", "initBuffValue": 5 } } ] } ] },
  "CrowdGoblin": { "base": "TestGoblin", "fields": { "initHealth": 1e12, "attackSpeed": 3 },
    "children": [ { "name": "Attack", "fields": { "skillBuffs": ["Attack/Weaken"] },
      "children": [ { "name": "Weaken", "type": "UIBuff", "fields": { "type": "HitAttackDown", "target": "OneSkill",
                      "oneSkill": "Attack", "initBuffValue": 5 } } ] } ] },
  "CrowdShaman": { "base": "TestGoblinShaman", "fields": { "initHealth": 1e12, "attackSpeed": 2 } },
  "CrowdOrc": { "base": "TestOrc", "fields": { "initHealth": 1e12, "attackSpeed": 2 } }
})";

// The fixture of both benchmarks: each builds its own, lets it run three seconds and then
// measures, so neither sees what the other left behind.
struct Fight {
    static constexpr double kDt = 1.0 / 60;

    platform::Engine engine;
    ObjectManager* objects = nullptr;
    BuffManager* buffs = nullptr;
    // Declared after the engine and so destroyed before it: the references are let go while the
    // engine still exists.
    std::vector<platform::Ref<UIUnit>> units;

    Fight() {
        RegisterGameTypes();
        // A fixed seed starts the random numbers at the same point on every run, which keeps
        // results comparable.
        engine.random().Seed(99);
        engine.templates().LoadDirectory(std::string(RUNEHOLD_ASSETS_DIR) + "/templates");
        // Comes on top of the content's templates, because the entries build on bases such as
        // TestKnight that this text does not define.
        engine.templates().LoadText(kCrowd, "bench_battle");
        objects = engine.Instantiate<ObjectManager>("ObjectManager", &engine.persistentRoot());
        buffs = engine.Instantiate<BuffManager>("BuffManager", &engine.persistentRoot());
        const char* allies[] = {"CrowdKnight", "CrowdKnight", "CrowdKnight", "CrowdKnight", "CrowdArcher",
                                "CrowdArcher", "CrowdArcher", "CrowdKnight", "CrowdArcher", "CrowdKnight"};
        const char* enemies[] = {"CrowdGoblin", "CrowdGoblin", "CrowdOrc",    "CrowdGoblin", "CrowdShaman",
                                 "CrowdGoblin", "CrowdOrc",    "CrowdShaman", "CrowdGoblin", "CrowdGoblin"};
        // Allies stand from 900 down to 792 and enemies from 960 up to 1068, so the front pair is
        // 60 apart and the farthest pair 276.
        for (int i = 0; i < 10; ++i) {
            Deploy(allies[i], 900.0f - 12.0f * static_cast<float>(i));
            Deploy(enemies[i], 960.0f + 12.0f * static_cast<float>(i));
        }
    }

    // A template that cannot be made is skipped without a message; the "units" counter then shows
    // fewer than 20.
    void Deploy(const char* name, float x) {
        auto* u = engine.Instantiate<UIUnit>(name);
        if (!u) return;
        u->startPosition = platform::Vec3(x, 0, 0);
        u->SetLevel(10);
        u->Init(true, true);
        u->ChangeState(UnitState::Enter);
        units.emplace_back(u);
    }

    // Damage is read as the drop between two of these sums. A unit that disappeared in between
    // would count with all the health it had left, which is one reason the crowd's health is so
    // large.
    double HealthLeft() const {
        double sum = 0;
        for (auto& u : units)
            if (u) sum += u->currHealthPoint().value;
        return sum;
    }
};

void CrowdedFightSecond(benchmark::State& state) {
    Fight fight;
    fight.engine.RunFor(3.0, Fight::kDt);  // into the thick of it: debuffs at their steady count
    // Read after the warm-up, so the damage of those three seconds stays out of damage/s.
    double healthBefore = fight.HealthLeft();
    size_t buffSamples = 0, nodeSamples = 0, numberSamples = 0;
    int64_t seconds = 0;
    for (auto _ : state) {
        fight.engine.RunFor(1.0, Fight::kDt);
        buffSamples += fight.buffs->activatedBuffCount();
        nodeSamples += fight.engine.liveNodeCount();
        // Walking the scene tree for the damage numbers is bookkeeping, not part of the fight, so
        // the clock stands still for it.
        state.PauseTiming();
        std::vector<UIDamageEffect*> numbers;
        fight.engine.sceneRoot().GetComponentsInChildren<UIDamageEffect>(numbers);
        numberSamples += numbers.size();
        state.ResumeTiming();
        // Every iteration plays exactly one game second, so this count is the divisor for the
        // averages and rates below.
        ++seconds;
    }
    int alive = 0;
    for (auto& u : fight.units)
        if (u && u->state() != UnitState::Dead && u->state() != UnitState::Destroy) ++alive;
    state.counters["units"] = alive;
    state.counters["buffs"] = static_cast<double>(buffSamples) / static_cast<double>(seconds);
    state.counters["nodes"] = static_cast<double>(nodeSamples) / static_cast<double>(seconds);
    // Each hit leaves one damage number for its duration.
    const platform::Template* number = fight.engine.templates().Find("DamageNumber");
    // A spare copy built only to read the duration. If the template is missing or its duration is
    // zero, hits/s is left out instead of dividing by zero.
    auto proto = number ? platform::TemplateLibrary::Build(*number) : nullptr;
    auto* n = dynamic_cast<UIDamageEffect*>(proto.get());
    // Numbers on show divided by the time each one stays give the rate at which they appear: an
    // average of 30 with a duration of 0.5 s means 60 hits a second.
    if (n && n->duration > 0)
        state.counters["hits/s"] =
            static_cast<double>(numberSamples) / static_cast<double>(seconds) / n->duration;
    state.counters["damage/s"] = (healthBefore - fight.HealthLeft()) / static_cast<double>(seconds);
    state.SetLabel("one iteration = 60 frames, 1 s of game time");
}
// Reads as real milliseconds per game second: 5 ms would mean the fight runs 200 times faster than
// play.
BENCHMARK(CrowdedFightSecond)->Unit(benchmark::kMillisecond);

// The nearest-target search every walking unit makes each frame, over the crowd's registry.
void CrowdedFightTargetSearch(benchmark::State& state) {
    Fight fight;
    // The loop below never steps the engine, so every search meets the same frozen crowd as it
    // stood after three seconds.
    fight.engine.RunFor(3.0, Fight::kDt);
    size_t i = 0;
    for (auto _ : state) {
        // Takes the units in turn, so the time is an average over both sides and all places in the
        // line; with 20 units, search 20 starts again at the first.
        UIUnit* u = fight.units[i++ % fight.units.size()].get();
        benchmark::DoNotOptimize(fight.objects->FindTarget(u, TargetPriority::Near));
    }
}
BENCHMARK(CrowdedFightTargetSearch);

}  // namespace
