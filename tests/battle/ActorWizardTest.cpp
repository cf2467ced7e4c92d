// The wizard: taps turned into attacks, the magic slots and their tap counters, ability points,
// skins on the wizard's side and when rebirth opens.
#include <gtest/gtest.h>

#include "ActorTestWorld.h"
#include "battle/UIMonster.h"
#include "battle/UITower.h"
#include "battle/UIWizard.h"
#include "magic/UIAbility.h"
#include "magic/UISkill.h"

namespace runehold::testing {
namespace {

// Holds a world with one initialised wizard whose magic slots are emptied, so a test sees only the
// magic it puts in. Tap plays the part of the tap ticker: SetTouchCount fixes how many taps the
// tick holds, and entering Attack spends them on the slots. Casts are then read from the UseMagic
// statistic, the magic's own counter or the dummy's health. Most tests that cast need Dummy first,
// because a magic without a target does not count taps.
class WizardTest : public ::testing::Test {
  protected:
    ActorWorld w;
    UIWizard* wizard = nullptr;
    UIMonster* dummy = nullptr;

    void SetUp() override {
        wizard = w.Place<UIWizard>("Wizard");
        w.map->wizardRef = wizard;
        w.Frame();
        EXPECT_FALSE(wizard->isInited) << "the map's own wizard waits for the battle set-up";
        wizard->Init(true, true);
        ASSERT_TRUE(wizard->isInited);
        // Without critical hits the damage can be computed exactly.
        wizard->criticalRate = 0;
        for (int i = 0; i < wizard->GetMagicCount(); ++i) wizard->SetMagic(nullptr, i);
    }
    // The node made here is the template for a slot; what flies at the target is a copy of it with
    // an owner.
    UISkill* Magic(const std::string& name) {
        auto* m = w.Place<UISkill>(name);
        m->SetLevel(1);
        return m;
    }
    UIMonster* Dummy() {
        dummy = w.Place<UIMonster>("Monster1");
        dummy->SetLevel(1);
        // Enough health to outlive the hits of any test here, so the target does not vanish
        // halfway through.
        dummy->initHealth = 1e12;
        w.Frame();
        dummy->GetFinalHealthPoint(1, true);
        w.Run(0.1);  // past Enter: targettable
        return dummy;
    }
    // One tick of the tap ticker with `taps` taps.
    void Tap(int taps, int tickIdx = 1) {
        // SetTouchCount returns the taps including automatic ones, so a tick with 0 taps can still
        // attack, while a tick with none at all leaves the state alone.
        if (wizard->SetTouchCount(tickIdx, taps) > 0) wizard->ChangeState(UnitState::Attack);
        w.Frame();
    }
};

// skillAddCount is an interval in ticks: an extra tap comes when the tick number divides by it,
// and 0 means none. With 4, tick 0 turns 1 tap into 2 and tick 6 leaves it at 1.
TEST_F(WizardTest, TickCountAddsAutomaticTaps) {
    struct Case {
        int addCount, tick, taps, expected;
    } cases[] = {{0, 0, 3, 3}, {0, 4, 0, 0}, {1, 5, 0, 1}, {2, 4, 2, 3},
                 {2, 3, 2, 2}, {4, 0, 1, 2}, {4, 6, 1, 1}};
    for (const Case& c : cases) {
        wizard->skillAddCount = c.addCount;
        EXPECT_EQ(wizard->SetTouchCount(c.tick, c.taps), c.expected) << c.addCount << "/" << c.tick;
        EXPECT_EQ(wizard->currTouchCount, c.expected);
    }
}

TEST_F(WizardTest, TapCountersFireEachMagicAtItsOwnCount) {
    Dummy();
    UISkill* frost = Magic("Magic1");
    ASSERT_EQ(frost->maxSkillCount, 3);
    wizard->SetMagic(frost, 0);
    // Statistics run on through the whole game, so the tests compare with a value taken
    // beforehand.
    const int used = w.stats()->GetStatistics("UseMagic", "Magic1");
    Tap(2);
    EXPECT_EQ(frost->currSkillCount, 2);
    EXPECT_EQ(w.stats()->GetStatistics("UseMagic", "Magic1"), used);
    // Done without Tap, because the sound is read before the next frame runs.
    wizard->SetTouchCount(1, 2);
    wizard->ChangeState(UnitState::Attack);
    EXPECT_EQ(wizard->lastSound.rfind("wizard0_attack_", 0), 0u) << "a firing attack plays the skin's sound";
    w.Frame();
    // The count stood at 2 of 3. The first tap fills it, fires and resets it to 0, and the second
    // makes it 1.
    EXPECT_EQ(frost->currSkillCount, 1) << "fired on the first tap, the second counts anew";
    EXPECT_EQ(w.stats()->GetStatistics("UseMagic", "Magic1"), used + 1);
    w.Run(1.5);  // the lob's flight
    EXPECT_LT(dummy->currHealthPoint().value, dummy->maxHealthPoint().value);
}

TEST_F(WizardTest, ATapOfTheFirstMagicDealsItsShareOfTheWizardsDamage) {
    Dummy();
    UISkill* missile = Magic("Magic0");
    wizard->SetMagic(missile, 0);
    const int touches = w.stats()->GetStatistics("TouchCount", "");
    const double before = dummy->currHealthPoint().value;
    Tap(1);
    w.Run(0.1);
    // The magic's value is a percentage of the wizard's damage.
    const double expected =
        wizard->GetFinalAttackDamage(nullptr, wizard->level()).value * missile->GetFinalValue(1).value / 100;
    // Damage over time may add a tick on top; the hit itself is the share.
    EXPECT_GE(before - dummy->currHealthPoint().value, expected);
    // The upper bound leaves room for a small tick but would catch a second full hit.
    EXPECT_LT(before - dummy->currHealthPoint().value, expected * 1.5);
    EXPECT_EQ(w.stats()->GetStatistics("TouchCount", ""), touches + 1);
    w.Run(0.3);
    EXPECT_EQ(wizard->state(), UnitState::Idle) << "back to Idle 0.2 s after the attack";
}

// With nobody to hit, the taps are not stored up either: after two the counter is still 0, so a
// target that appears later does not meet a half-filled magic.
TEST_F(WizardTest, AMagicWithoutTargetKeepsItsCount) {
    UISkill* frost = Magic("Magic1");
    wizard->SetMagic(frost, 0);
    Tap(2);
    EXPECT_EQ(frost->currSkillCount, 0);
}

TEST_F(WizardTest, BonusSlotPlaysOnlyWhileOpen) {
    Dummy();
    UISkill* missile = Magic("Magic0");
    // Slot 3 is the bonus slot, which opens through the buff manager's wizardAddSlot and not
    // through stages.
    wizard->SetMagic(missile, 3);
    const int used = w.stats()->GetStatistics("UseMagic", "Magic0");
    Tap(1);
    EXPECT_EQ(w.stats()->GetStatistics("UseMagic", "Magic0"), used);
    w.buffs()->wizardAddSlot = true;
    w.buffs()->bonusPercent = 50;
    // Gives the wizard time to return to Idle, so the second tap starts a fresh attack.
    w.Run(0.3);
    Tap(1);
    EXPECT_EQ(w.stats()->GetStatistics("UseMagic", "Magic0"), used + 1);
}

// The copies in flight of `magic` (its template has no owner).
std::vector<UISkill*> Copies(ActorWorld& w, UISkill* magic) {
    std::vector<UISkill*> all, out;
    w.map->GetComponentsInChildren(all, true);
    // Template and copies share a name, so the pointer and the owner are what separate them.
    for (UISkill* s : all)
        if (s != magic && s->name() == magic->name() && s->owner() && !s->isDestroyed()) out.push_back(s);
    return out;
}

TEST_F(WizardTest, EnchantedAndBonusCopies) {
    Dummy();
    UISkill* missile = Magic("Magic0");
    wizard->SetMagic(missile, 3);
    w.buffs()->wizardAddSlot = true;
    w.buffs()->bonusPercent = 40;
    auto* enchant = wizard->AddChild<UIBuff>();
    enchant->type = BuffType::EnchantRateUp;
    enchant->target = BuffTarget::OneTarget;
    enchant->initBuffValue = 101;  // above any roll
    enchant->SetOneTarget(wizard);
    w.buffs()->SetActiveBuff(enchant);
    wizard->SetTouchCount(1, 1);
    wizard->ChangeState(UnitState::Attack);
    // A single frame: the copy has to be looked at while it is still in flight.
    w.Frame();
    auto copies = Copies(w, missile);
    ASSERT_EQ(copies.size(), 1u);
    EXPECT_TRUE(copies[0]->isEnchant);
    // An enchanted copy is drawn 1.8 times as large.
    EXPECT_FLOAT_EQ(copies[0]->localScale.x, 1.8f);
    EXPECT_DOUBLE_EQ(copies[0]->addValue, 40) << "the bonus slot's copies carry the bonus";
    EXPECT_EQ(copies[0]->level(), missile->level());
}

TEST_F(WizardTest, MultiShotMagicFiresItsCopiesATenthApart) {
    Dummy();
    UISkill* thorns = Magic("Magic8");
    ASSERT_EQ(thorns->attackCount, 3);
    // One tap is then enough to fire, which gives the three copies a common start.
    thorns->maxSkillCount = 1;
    wizard->SetMagic(thorns, 0);
    std::vector<double> hits;
    double last = dummy->currHealthPoint().value;
    Tap(1);
    const double start = w.now();
    // 128 frames of 1/256 s make half a second, ample for three hits a tenth apart. Every frame in
    // which the health falls is noted as a hit.
    for (int i = 0; i < 128; ++i) {
        w.Frame();
        if (dummy->currHealthPoint().value < last) hits.push_back(w.now() - start);
        last = dummy->currHealthPoint().value;
    }
    ASSERT_GE(hits.size(), 3u);
    // 0.02 s is about five frames of tolerance.
    EXPECT_NEAR(hits[1] - hits[0], 0.1, 0.02);
    EXPECT_NEAR(hits[2] - hits[1], 0.1, 0.02);
}

// Level divided by 10 and rounded down, plus the saved points: level 25 with 4 saved gives 2 + 4 =
// 6.
TEST_F(WizardTest, AbilityPointsComeEveryTenLevelsAndStayOverRebirth) {
    struct Case {
        int level, saved, total;
    } cases[] = {{9, 0, 0}, {10, 0, 1}, {25, 0, 2}, {25, 4, 6}};
    for (const Case& c : cases) {
        wizard->savedAbilityPoint = c.saved;
        wizard->SetLevel(c.level);
        EXPECT_EQ(wizard->totalAbilityPoint(), c.total) << c.level;
    }
    ASSERT_GE(wizard->abilityBuffs.size(), 2u);
    UIAbility* crit = wizard->abilityBuffs[1].get();
    ASSERT_GT(crit->maxLevel, 0);
    EXPECT_TRUE(wizard->AddAbilityPoint(0, 2));
    // Of the 6 points 2 are spent, so 4 remain, and two levels double the ability's base value.
    EXPECT_EQ(wizard->usedAbilityPoint, 2);
    EXPECT_EQ(wizard->remainAbilityPoint(), 4);
    EXPECT_DOUBLE_EQ(wizard->abilityBuffs[0]->GetFinalBuffValue(),
                     wizard->abilityBuffs[0]->initBuffValue * 2);
    // Raised directly, so no points are spent on it and the refusal below comes from its maximum,
    // not from a lack of points.
    crit->SetLevel(crit->maxLevel);
    EXPECT_FALSE(wizard->AddAbilityPoint(1, 1)) << "a maxed ability takes no point";
    EXPECT_FALSE(wizard->AddAbilityPoint(99, 1));
    // Takes every ability back to level 0 and keeps the number passed in as saved points, here all
    // 6.
    wizard->ResetAbilityPoint(wizard->totalAbilityPoint());
    EXPECT_EQ(wizard->usedAbilityPoint, 0);
    EXPECT_EQ(crit->level(), 0);
    EXPECT_EQ(wizard->savedAbilityPoint, 6);
}

TEST_F(WizardTest, ATowerAbilityShowsOnTheTowerAtOnce) {
    auto* tower = w.Place<UITower>("Tower", true);
    w.map->towerRef = tower;
    w.Frame();
    int healthAbility = -1;
    // Looked up by type, so the test does not depend on the order of abilities in the content.
    for (size_t i = 0; i < wizard->abilityBuffs.size(); ++i)
        if (wizard->abilityBuffs[i]->type == BuffType::HealthUp) healthAbility = static_cast<int>(i);
    ASSERT_GE(healthAbility, 0);
    const double before = tower->maxHealthPoint().value;
    // Saved points pay for the ability without raising the wizard's level.
    wizard->savedAbilityPoint = 2;
    ASSERT_TRUE(wizard->AddAbilityPoint(healthAbility, 2));
    const double value = wizard->abilityBuffs[static_cast<size_t>(healthAbility)]->GetFinalBuffValue();
    // No frame and no refresh call comes between: spending the points must itself make the tower
    // recompute, and the reset below must do so again.
    EXPECT_NEAR(tower->maxHealthPoint().value, before * (1 + value / 100), before * 1e-9);
    wizard->ResetAbilityPoint(2);
    EXPECT_NEAR(tower->maxHealthPoint().value, before, before * 1e-9);
}

// Abilities are registered from the start with a value of 0, so a later point takes effect without
// a separate activation.
TEST_F(WizardTest, AbilitiesStartAtLevelZeroAndAreInForce) {
    for (auto& ab : wizard->abilityBuffs) {
        ASSERT_TRUE(ab);
        EXPECT_EQ(ab->level(), 0);
        EXPECT_TRUE(ab->isRegistered());
        EXPECT_DOUBLE_EQ(ab->GetFinalBuffValue(), 0);
    }
}

// Skins 4, 5 and 6 bring intervals of 4, 2 and 1. The smallest interval owned wins in whichever
// order the skins arrive, while the skin worn is the one enabled last.
TEST_F(WizardTest, FastestOwnedSkinSetsTheAutomaticTaps) {
    struct Case {
        std::vector<int> owned;
        int addCount;
    } cases[] = {{{4}, 4}, {{5}, 2}, {{6, 4}, 1}, {{4, 6}, 1}, {{1, 2, 3}, 0}};
    for (const Case& c : cases) {
        wizard->skillAddCount = 0;
        for (int s : c.owned) wizard->SetEnableSkin(s, true);
        EXPECT_EQ(wizard->skillAddCount, c.addCount);
        EXPECT_EQ(wizard->skinNo(), c.owned.back());
        EXPECT_TRUE(wizard->skinBuffs[static_cast<size_t>(c.owned.back())]->isRegistered());
        // Ownership is taken back, or a fast skin would decide the next case too.
        for (int s : c.owned) wizard->enableSkin[static_cast<size_t>(s)] = false;
    }
    // The list holds skins 0 to 6, and an index past it must not make it grow.
    wizard->SetEnableSkin(7, true);  // beyond the list: nothing
    EXPECT_EQ(wizard->enableSkin.size(), 7u);
    const int shown = wizard->skinNo();
    wizard->SetSkinNo(3);  // not owned
    EXPECT_EQ(wizard->skinNo(), shown);
}

TEST_F(WizardTest, SkinSixAttacksOnEveryTickWithoutTaps) {
    Dummy();
    UISkill* missile = Magic("Magic0");
    wizard->SetMagic(missile, 0);
    wizard->SetEnableSkin(6, true);
    const int used = w.stats()->GetStatistics("UseMagic", "Magic0");
    for (int tick = 0; tick < 8; ++tick) {
        Tap(0, tick);
        // Tap has already used one frame, so each tick lasts exactly 0.125 s. That is shorter than
        // the 0.2 s return to Idle, so an attack must be able to start while the last one is still
        // in progress.
        w.Run(0.125 - ActorWorld::kDt);
    }
    EXPECT_EQ(w.stats()->GetStatistics("UseMagic", "Magic0"), used + 8);
}

// The second slot opens between best stage 49 and 50, the third somewhere above 50 and by 120.
// Nothing is put in the first slot here, yet at 49 no empty slot is reported: only opened slots
// after the first count.
TEST_F(WizardTest, SlotsOpenWithTheBestStageAndRebirthAbove200) {
    struct Slots {
        int best;
        bool s1, s2, empty;
    } slots[] = {{49, false, false, false}, {50, true, false, true}, {120, true, true, true}};
    for (const Slots& c : slots) {
        w.wallet()->SetMaxStageNo(c.best);
        EXPECT_TRUE(wizard->GetMagicIsEnable(0));
        EXPECT_EQ(wizard->GetMagicIsEnable(1), c.s1) << c.best;
        EXPECT_EQ(wizard->GetMagicIsEnable(2), c.s2) << c.best;
        EXPECT_FALSE(wizard->GetMagicIsEnable(3));
        EXPECT_EQ(wizard->hasEmptyMagicSlot(), c.empty) << c.best;
    }
    wizard->SetMagic(Magic("Magic1"), 1);
    wizard->SetMagic(Magic("Magic8"), 2);
    EXPECT_FALSE(wizard->hasEmptyMagicSlot());

    // Rebirth goes by the stage being played, not the best one: the best is still 120 here, and
    // 201 is the first stage that allows it.
    w.map->stage = 200;
    EXPECT_FALSE(wizard->enableRebirth());
    w.map->stage = 201;
    EXPECT_TRUE(wizard->enableRebirth());
}

// Dead is set directly, without a tower, so the one-second recovery shown here is the wizard's
// own.
TEST_F(WizardTest, FallsWithTheTowerAndStandsUpASecondLater) {
    wizard->ChangeState(UnitState::Dead);
    w.Run(0.9);
    EXPECT_EQ(wizard->state(), UnitState::Dead);
    w.Run(0.2);
    EXPECT_EQ(wizard->state(), UnitState::Idle);
}

}  // namespace
}  // namespace runehold::testing
