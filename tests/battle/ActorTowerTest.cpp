// The tower: regeneration, mana, damage intake, the fall that knocks the wizard and the apprentices
// down and restarts the stage, and its look by level.
#include <gtest/gtest.h>

#include "ActorTestWorld.h"
#include "battle/UIBossMonster.h"
#include "battle/UIEffect.h"
#include "battle/UIMonster.h"
#include "battle/UITower.h"
#include "battle/UIWizard.h"
#include "core/Commons.h"
#include "magic/UISkill.h"
#include "platform/widgets/Image.h"

namespace runehold::testing {
namespace {

// An apprentice stand-in: hired at a level above 0, it revives itself a second after a fall.
struct FallingApprentice : UIUnit {
    UnitKind unitKind() const override { return UnitKind::Apprentice; }
    // Runs as a sequence on the engine's clock, so the revival happens only while the test steps
    // the world.
    platform::Sequence Die() override {
        co_await platform::Seconds(1);
        SetState(UnitState::Idle);
        ChangeState(UnitState::Idle);
    }
};

// Holds a world with one initialised tower that the map knows as its own. The tests change its
// health, level or buffs directly and step the clock where regeneration or the fall needs time.
// Checks made without a step in between rely on the tower reacting inside the call itself.
class TowerTest : public ::testing::Test {
  protected:
    ActorWorld w;
    UITower* tower = nullptr;

    void SetUp() override {
        tower = w.Place<UITower>("Tower");
        w.map->towerRef = tower;
        // A placed node normally initialises at its first frame. The map's own tower must not, so
        // the reference is set before this frame and Init is called by hand after it.
        w.Frame();
        EXPECT_FALSE(tower->isInited) << "the map's own tower waits for the battle set-up";
        tower->Init(true, true);
        ASSERT_TRUE(tower->isInited);
    }
    // Puts a buff in force on this tower alone. Type, target and value are set before
    // SetActiveBuff registers it. The buff is a child of the tower, and the returned pointer
    // serves to switch it off again.
    UIBuff* TowerBuff(BuffType type, double value) {
        auto* b = tower->AddChild<UIBuff>();
        b->type = type;
        b->target = BuffTarget::OneTarget;
        b->initBuffValue = value;
        b->SetOneTarget(tower);
        w.buffs()->SetActiveBuff(b);
        return b;
    }
};

// The health starts 2.5 steps below the maximum. One second gives one step and leaves 1.5 missing;
// three more steps would overshoot by 1.5, so the last ones must be cut off at the maximum.
TEST_F(TowerTest, StartsIdleFullAndRegeneratesWithoutOvershoot) {
    EXPECT_EQ(tower->state(), UnitState::Idle);
    EXPECT_EQ(tower->level(), 1);
    EXPECT_GT(tower->maxHealthPoint().value, 0);
    EXPECT_EQ(tower->currHealthPoint().value, tower->maxHealthPoint().value);
    EXPECT_GT(tower->maxManaPoint().value, 0);
    const double rec = tower->GetFinalRecoveryValue(1).value;
    ASSERT_GT(rec, 0);

    const double max = tower->maxHealthPoint().value;
    tower->SetCurrHealthPoint(BigInt(max - rec * 2.5));
    w.Run(1.0);
    EXPECT_DOUBLE_EQ(tower->currHealthPoint().value, max - rec * 1.5) << "one step per second";
    w.Run(3.0);
    EXPECT_DOUBLE_EQ(tower->currHealthPoint().value, max) << "never above the maximum";

    // Mana regenerates by its own amount, on the same one-second step as health.
    tower->SetCurrManaPoint(BigInt(0));
    w.Run(1.0);
    EXPECT_DOUBLE_EQ(tower->currManaPoint().value, tower->GetFinalManaRecoveryValue(1).value);
}

// Health and mana grow by different formulas, ComputeLevelValue and ComputeLowLevelValue, so each
// is checked against its own.
TEST_F(TowerTest, LevelsRaiseHealthManaAndRegeneration) {
    const double hp1 = tower->maxHealthPoint().value, mp1 = tower->maxManaPoint().value;
    tower->SetLevel(30);
    EXPECT_DOUBLE_EQ(tower->maxHealthPoint().value,
                     Commons::ComputeLevelValue(30, tower->initHealth, tower->healthIncreaseRate, 0).value);
    EXPECT_DOUBLE_EQ(tower->currHealthPoint().value, tower->maxHealthPoint().value)
        << "a level-up heals the gain";
    EXPECT_DOUBLE_EQ(
        tower->maxManaPoint().value,
        Commons::ComputeLowLevelValue(30, tower->initMana, tower->manaIncreaseRate, tower->addMana).value);
    EXPECT_GT(tower->maxHealthPoint().value, hp1);
    EXPECT_GT(tower->maxManaPoint().value, mp1);
    // The highest level reached is also reported to the statistics.
    EXPECT_EQ(w.stats()->GetStatistics("MaxTowerLevel", ""), 30);
    // Less mana after a buff goes never takes the current mana down.
    UIBuff* up = TowerBuff(BuffType::ManaUp, 100);
    tower->RefreshTower();
    const double boosted = tower->currManaPoint().value;
    w.buffs()->SetDeactiveBuff(up);
    // RefreshTower works the maximum out again without the buff. The current mana is what must
    // hold, even where the maximum has dropped.
    tower->RefreshTower();
    EXPECT_DOUBLE_EQ(tower->currManaPoint().value, boosted);
}

TEST_F(TowerTest, DamageDownAndBossDamageDownStack) {
    // The two reductions multiply: 100 from a boss becomes 100 × 0.5 × 0.5 = 25. Adding them would
    // leave 0. A plain monster meets only the first, so its 100 becomes 50 and the total loss is
    // 75.
    TowerBuff(BuffType::DamageDown, 50);
    TowerBuff(BuffType::BossDamageDown, 50);
    auto* boss = w.Place<UIBossMonster>("Boss1");
    auto* monster = w.Place<UIMonster>("Monster1");
    // Critical hits would make the amounts random.
    boss->criticalRate = monster->criticalRate = 0;
    w.Frame();
    // No frame runs from here on, so regeneration cannot blur the differences.
    const double full = tower->currHealthPoint().value;
    tower->SetDamage(BigInt(100), boss);
    EXPECT_DOUBLE_EQ(full - tower->currHealthPoint().value, 25);
    tower->SetDamage(BigInt(100), monster);
    EXPECT_DOUBLE_EQ(full - tower->currHealthPoint().value, 75);
    // Damage that nobody dealt is dropped.
    EXPECT_DOUBLE_EQ(tower->SetDamage(BigInt(100), nullptr).value, full - 75);
    // A skill straight from its template has no owner, so it counts as damage from nobody.
    // SetDamage returns the tower's current health, which shows that nothing was taken.
    auto* ownerless = w.Place<UISkill>("Magic0");
    EXPECT_DOUBLE_EQ(tower->SetDamage(BigInt(100), ownerless).value, full - 75);
}

TEST_F(TowerTest, FallKnocksEveryoneDownAndRestartsTheStage) {
    auto* wizard = w.Place<UIWizard>("Wizard", true);
    w.map->wizardRef = wizard;
    auto* hired = w.map->AddChild<FallingApprentice>();
    hired->SetLevel(3);
    auto* idle = w.map->AddChild<FallingApprentice>();  // not hired: level 0
    idle->SetLevel(0);
    // Both are in the map's list, so only the level filter in hiredApprentices tells them apart.
    w.map->apprentices = {platform::Ref<UIUnit>(hired), platform::Ref<UIUnit>(idle)};
    w.Run(0.1);
    // Both start from the same state, so the one left standing later shows that the fall passed it
    // by.
    hired->ChangeState(UnitState::Idle);
    idle->ChangeState(UnitState::Idle);
    ASSERT_EQ(wizard->state(), UnitState::Idle);

    tower->SetCurrHealthPoint(BigInt(0));
    EXPECT_EQ(tower->state(), UnitState::Dead);
    // The tower is Dead at once; the others follow within these few frames.
    w.Run(0.05);
    EXPECT_EQ(wizard->state(), UnitState::Dead);
    EXPECT_EQ(hired->state(), UnitState::Dead);
    EXPECT_EQ(idle->state(), UnitState::Idle);
    EXPECT_EQ(tower->lastSound, "tower_destroy");
    EXPECT_EQ(w.map->restarts, 0);

    // 1.05 s after the fall the one-second waits are over. The tower is back through the map's
    // RestartStage, which calls Init on it; a map that did not do so would leave it down.
    w.Run(1.0);
    EXPECT_EQ(wizard->state(), UnitState::Idle) << "the wizard stands up a second after the fall";
    EXPECT_EQ(hired->state(), UnitState::Idle);
    EXPECT_EQ(tower->state(), UnitState::Idle);
    EXPECT_DOUBLE_EQ(tower->currHealthPoint().value, tower->maxHealthPoint().value);
    EXPECT_EQ(w.map->restarts, 1);
    EXPECT_EQ(w.map->fades, 1);
    EXPECT_FALSE(tower->isDestroyed()) << "the tower stays on the map";

    // Regeneration runs again after the restart.
    tower->SetCurrHealthPoint(BigInt(1));
    w.Run(1.1);
    EXPECT_GT(tower->currHealthPoint().value, 1);
}

// The table walks over the edges: 59 to 60 changes only the main picture, 120 adds the first
// layer, 200 the second. At 200 the side towers move on to the next pair of pictures and none is
// raised yet.
TEST_F(TowerTest, LookFollowsTheLevel) {
    struct Case {
        int level;
        const char *main, *layer1, *layer2;
        int upgraded;  // side towers on the upper picture of the era
        const char *upper, *lower;
    } cases[] = {
        {59, "tower_0", "", "", 4, "subtower_1", "subtower_0"},
        {60, "tower_1", "", "", 4, "subtower_1", "subtower_0"},
        {120, "tower_1", "tower_layer_0", "", 8, "subtower_1", "subtower_0"},
        {200, "tower_1", "tower_layer_0", "tower_layer_1", 0, "subtower_2", "subtower_1"},
        {1999, "tower_10", "tower_layer_18", "", 13, "subtower_10", "subtower_9"},
        {2001, "tower_11", "tower_layer_22", "tower_layer_23", 13, "subtower_11", "subtower_11"},
    };
    for (const Case& c : cases) {
        tower->SetLevel(c.level);
        EXPECT_EQ(tower->shownTowerImg, c.main) << c.level;
        EXPECT_EQ(tower->shownLayer1Img, c.layer1) << c.level;
        EXPECT_EQ(tower->shownLayer2Img, c.layer2) << c.level;
        ASSERT_EQ(tower->shownSubTowerImgs.size(), 13u);
        // Side towers are raised from index 0 upwards, so with 8 raised, 0 to 7 show the upper
        // picture and 8 to 12 the lower.
        for (int i = 0; i < 13; ++i)
            EXPECT_EQ(tower->shownSubTowerImgs[static_cast<size_t>(i)], i < c.upgraded ? c.upper : c.lower)
                << "level " << c.level << " side tower " << i;
    }
    // A new main picture celebrates with a doubled level-up effect, a raised side tower with a plain one.
    std::vector<UIEffect*> effects;
    tower->SetLevel(1);
    w.Frame();
    w.map->GetComponentsInChildren(effects, true);
    // Effects already on the map are counted first, since the level changes above may have left
    // some.
    const size_t before = effects.size();
    tower->SetLevel(60);
    effects.clear();
    w.map->GetComponentsInChildren(effects, true);
    // One effect for the whole jump from 1 to 60, not one for each level passed. It is the newest
    // child, so it is the last one found.
    ASSERT_EQ(effects.size(), before + 1);
    EXPECT_EQ(effects.back()->name(), "LevelUp");
    EXPECT_FLOAT_EQ(effects.back()->localScale.x, 2.0f);
    tower->SetLevel(61);
    effects.clear();
    w.map->GetComponentsInChildren(effects, true);
    EXPECT_EQ(effects.size(), before + 1) << "nothing changed the look";
    tower->SetLevel(2001);
    // The shown names are the tower's own record; this checks that the picture really reaches the
    // widget.
    auto* image = dynamic_cast<platform::Image*>(tower->towerView.get());
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->sprite, "tower_11");
}

}  // namespace
}  // namespace runehold::testing
