// Two small armies of template units fight to the end on the headless engine.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "battle/ObjectManager.h"
#include "battle/UIUnit.h"
#include "game/GameTypes.h"
#include "magic/BuffManager.h"
#include "magic/UISkill.h"
#include "platform/Engine.h"

using namespace runehold;

namespace {

struct Soldier {
    const char* templateName;
    float x;
    int level;
};

// Runs real units on an engine without the main scene. Deploy places an army, the test steps the
// engine, and Alive tells how many can still fight.
class Armies : public ::testing::Test {
  protected:
    static constexpr double kDt = 1.0 / 60;

    // The order matters: types are registered before the templates are loaded, and both managers
    // are made from templates before units are deployed. The fixed seed makes the fight
    // repeatable.
    void SetUp() override {
        RegisterGameTypes();
        engine.random().Seed(2024);
        engine.templates().LoadDirectory(std::string(RUNEHOLD_ASSETS_DIR) + "/templates");
        objects = engine.Instantiate<ObjectManager>("ObjectManager", &engine.persistentRoot());
        buffs = engine.Instantiate<BuffManager>("BuffManager", &engine.persistentRoot());
        ASSERT_NE(objects, nullptr);
        ASSERT_NE(buffs, nullptr);
    }

    // Position and level are set before Init, and only then does the unit enter. A template that
    // cannot be made is reported and skipped, so the caller checks the size. The Refs turn empty
    // when their units are destroyed.
    std::vector<platform::Ref<UIUnit>> Deploy(const std::vector<Soldier>& army) {
        std::vector<platform::Ref<UIUnit>> out;
        for (const Soldier& s : army) {
            auto* u = engine.Instantiate<UIUnit>(s.templateName);
            EXPECT_NE(u, nullptr) << s.templateName;
            if (!u) continue;
            u->startPosition = platform::Vec3(s.x, 0, 0);
            u->SetLevel(s.level);
            u->Init(true, true);
            u->ChangeState(UnitState::Enter);
            out.emplace_back(u);
        }
        return out;
    }

    // A unit that has been destroyed has an empty Ref, and one in the Dead or Destroy state still
    // exists but no longer counts.
    static int Alive(const std::vector<platform::Ref<UIUnit>>& army) {
        int n = 0;
        for (auto& u : army)
            if (u && u->state() != UnitState::Dead && u->state() != UnitState::Destroy) ++n;
        return n;
    }

    platform::Engine engine;
    ObjectManager* objects = nullptr;
    BuffManager* buffs = nullptr;
};

TEST_F(Armies, FightToTheEnd) {
    auto allies = Deploy(
        {{"TestKnight", 300, 3}, {"TestKnight", 260, 3}, {"TestArcher", 120, 3}, {"TestArcher", 80, 3}});
    auto enemies = Deploy({{"TestGoblin", 1500, 2},
                           {"TestGoblin", 1560, 2},
                           {"TestOrc", 1650, 2},
                           {"TestGoblinShaman", 1750, 2},
                           {"TestGoblinShaman", 1800, 2}});
    ASSERT_EQ(allies.size(), 4u);
    ASSERT_EQ(enemies.size(), 5u);
    EXPECT_EQ(objects->mapObjectList.size(), 9u);

    double t = 0;
    bool metInTheMiddle = false, slowed = false;
    // The limit is 180 seconds of game time, at most about 10800 steps of 1/60 second, so a fight
    // that stalls ends in a failure and not in an endless loop.
    while (t < 180 && Alive(allies) > 0 && Alive(enemies) > 0) {
        engine.Step(kDt);
        t += kDt;
        for (auto& u : allies)
            if (u && u->state() == UnitState::Attack) metInTheMiddle = true;
        for (auto& u : allies)
            if (u && buffs->GetBuff(u.get(), BuffType::AttackSpeedDown)) slowed = true;
        // Health stays within its bounds whatever happens.
        for (auto* army : {&allies, &enemies})
            for (auto& u : *army)
                if (u) {
                    // Checked after each step, so damage that goes below zero or healing past the
                    // maximum is caught when it happens.
                    ASSERT_GE(u->currHealthPoint().value, 0);
                    ASSERT_LE(u->currHealthPoint().value, u->maxHealthPoint().value);
                }
    }
    EXPECT_LT(t, 180) << "the fight did not end";
    std::printf("fight over after %.2f s: %d allies, %d enemies left\n", t, Alive(allies), Alive(enemies));
    EXPECT_TRUE(metInTheMiddle);
    EXPECT_TRUE(slowed) << "the orc's club leaves its attack-speed debuff";
    // Counted before the engine runs on, because these numbers decide which army is treated as the
    // winner.
    const int alliesLeft = Alive(allies), enemiesLeft = Alive(enemies);
    // True only when exactly one army is wiped out; a draw or two surviving sides fail.
    EXPECT_TRUE((alliesLeft == 0) != (enemiesLeft == 0)) << alliesLeft << " vs " << enemiesLeft;

    // The winners stand idle; the fallen, their skill copies and effects are cleared away.
    engine.RunFor(5, kDt);
    auto& winners = alliesLeft > 0 ? allies : enemies;
    auto& losers = alliesLeft > 0 ? enemies : allies;
    for (auto& u : losers) EXPECT_FALSE(u);
    for (auto& u : winners) {
        // The winning army may have lost units too, and their empty Refs are skipped.
        if (u) {
            EXPECT_EQ(u->state(), UnitState::Idle);
        }
    }
    EXPECT_EQ(static_cast<int>(objects->mapObjectList.size()), Alive(winners));
    std::vector<UISkill*> copies;  // active skills; the templates inside the units are inactive
    objects->mapRoot()->GetComponentsInChildren<UISkill>(copies);
    EXPECT_TRUE(copies.empty());
    // Temporary debuffs ran out and left the registry.
    EXPECT_EQ(buffs->activatedBuffCount(), 0u);
}

}  // namespace
