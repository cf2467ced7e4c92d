/*
 * Checks buff values, texts and templates without letting game time pass: nothing here steps the
 * engine. Buffs come mainly from the fixture's Buff(), which sets type, target and value at level
 * 0 and then activates the buff in the manager, so fields a test sets afterwards count from the
 * next SetLevel() or forced read. Rune buffs are built by RuneBuff() and stay unregistered.
 * Effects outside the buff system are observed through the manager's hooks, which have to be set
 * before the buff is made because activation happens inside Buff().
 */
#include <gtest/gtest.h>

#include "BuffTestFixture.h"
#include "runes/UIRune.h"
#include "runes/UIRuneSlot.h"
#include "magic/UIAbility.h"
#include "magic/UIBonus.h"
#include "magic/UIBuffDesc.h"
#include "magic/UIRuneBuff.h"
#include "magic/UITempBuff.h"

namespace runehold::testing {
namespace {

// ---------------------------------------------------------------- value formulas

struct LevelCase {
    int level;
    double expected;
};

// Growth compounds per level: with a rate of 0.1, level 3 gives 10 x 1.1 x 1.1 x 1.1 = 13.31. Each
// SetLevel() makes the next read compute afresh, which is why the loop needs no forced reads.
TEST_F(BuffTest, BuffValueGrowsByLevelUpToItsMaxLevel) {
    auto* b = Buff(BuffType::HealthUp, BuffTarget::All, 10);
    b->valueIncreaseRate = 0.1;
    for (LevelCase c : {LevelCase{0, 10}, {1, 11}, {2, 12.1}, {3, 13.31}}) {
        b->SetLevel(c.level);
        EXPECT_NEAR(b->GetFinalBuffValue(), c.expected, 1e-9) << "level " << c.level;
    }
    // Levels past the maximum count as the maximum, so level 5 is worth 10 x 1.1 x 1.1 = 12.1.
    b->maxLevel = 2;
    b->SetLevel(5);
    EXPECT_NEAR(b->GetFinalBuffValue(), 12.1, 1e-9);
    // The flat bonus is added after growth: 12.1 + 1 = 13.1, where adding it first would give 11 x
    // 1.21 = 13.31. Writing the field does not drop the cached value, and the level passed to the
    // forced read is limited to 2 as well.
    b->addBuffValue = 1;
    EXPECT_NEAR(b->GetFinalBuffValue(), 12.1, 1e-9);  // cached until forced
    EXPECT_NEAR(b->GetFinalBuffValue(5, true), 13.1, 1e-9);
}

// The limit of 90 depends on the buff type. It is stored in buffValue itself, so code that reads
// the field directly also sees the capped number, while AttackUp keeps its full 120.
TEST_F(BuffTest, CapIsCachedInPlaceOfTheFormula) {
    auto* b = Buff(BuffType::CriticalRateUp, BuffTarget::All, 120);
    EXPECT_EQ(b->GetFinalBuffValue(), 90);
    EXPECT_EQ(b->buffValue, 90);
    auto* uncapped = Buff(BuffType::AttackUp, BuffTarget::All, 120);
    EXPECT_EQ(uncapped->GetFinalBuffValue(), 120);
}

// A bonus grows linearly from level 1, so level 5 gives 5 + 1 x (5 - 1) = 9. An ability multiplies
// its initial value by the level: 3 x 4 = 12.
TEST_F(BuffTest, BonusAndAbilityFormulas) {
    auto* bonus = Buff<UIBonus>(BuffType::GoldRewardUp, BuffTarget::All, 0);
    bonus->addBuffValue = 5;
    bonus->valueIncreaseRate = 1;
    auto* ability = Buff<UIAbility>(BuffType::AttackUp, BuffTarget::Wizard, 3);
    ability->maxLevel = 10;
    for (LevelCase c : {LevelCase{1, 5}, {5, 9}}) {
        bonus->SetLevel(c.level);
        EXPECT_EQ(bonus->GetFinalBuffValue(), c.expected);
    }
    ability->SetLevel(4);
    EXPECT_EQ(ability->GetFinalBuffValue(), 12);
    EXPECT_FALSE(ability->isMaxLevel());
    // Level 12 is beyond the maximum of 10, so the value stops at 3 x 10 = 30 and isMaxLevel()
    // holds.
    ability->SetLevel(12);
    EXPECT_EQ(ability->GetFinalBuffValue(), 30);
    EXPECT_TRUE(ability->isMaxLevel());
}

// ---------------------------------------------------------------- rune buffs

UIRuneBuff* RuneBuff(BuffTest& t, platform::Node& parent) {
    (void)t;
    // The parent node owns the buff. It is not activated, so tests read its value without it
    // counting among the manager's active buffs.
    auto* b = parent.AddChild<UIRuneBuff>();
    b->type = BuffType::AttackUp;
    b->target = BuffTarget::Wizard;
    b->part = BuffPart::Rune;
    b->maxLevel = 10;
    // The three tables are indexed by rank - 1 and hold tenths: rank 1 rolls 10 to 20, meaning 1.0
    // to 2.0, and gains 5 tenths per level.
    b->minDecimalValues = {10, 20, 50};
    b->maxDecimalValues = {20, 40, 50};
    b->rankDecimalLevelUpValues = {5, 10, 20};
    b->transBonus = 2;
    b->fullTransBonus = 10;
    return b;
}

TEST_F(BuffTest, RuneBuffLevelsAndTranscendence) {
    auto* b = RuneBuff(*this, engine.sceneRoot());
    b->SetInitialValue(1, RuneColor::Red, 15);
    struct Case {
        int level;
        double expected;
    };
    // Up to level 10 the value is (15 + 5 x level) / 10, so level 10 gives 6.5. Each level beyond
    // adds transBonus, making level 15 6.5 + 5 x 2 = 16.5. Level 20, twice the maximum, also adds
    // fullTransBonus: 6.5 + 20 + 10 = 36.5.
    for (Case c : {Case{0, 1.5}, {4, 3.5}, {10, 6.5}, {15, 16.5}, {19, 24.5}, {20, 36.5}}) {
        b->SetLevel(c.level);
        EXPECT_NEAR(b->GetFinalBuffValue(), c.expected, 1e-9) << "level " << c.level;
    }
    // The colour's enchantment scales every read, cached or not.
    b->SetLevel(10);
    // Only the red enchantment applies to this red rune, doubling 6.5 to 13. The much larger blue
    // one would show at once if colours were mixed up.
    Buff(BuffType::EnchantRuneBuff, BuffTarget::RedRune, 100);
    Buff(BuffType::EnchantRuneBuff, BuffTarget::BlueRune, 1000);
    EXPECT_NEAR(b->GetFinalBuffValue(), 13, 1e-9);
    EXPECT_NEAR(b->ComputeBuffValue(25), 15, 1e-9);  // (25 + 50) / 10 x 2, cache untouched
    EXPECT_NEAR(b->buffValue, 6.5, 1e-9);
}

TEST_F(BuffTest, RuneBuffRollsWithinItsRankAndGrades) {
    auto* b = RuneBuff(*this, engine.sceneRoot());
    // Rolls are random, so repetition makes a value outside the rank's inclusive range of 20 to 40
    // likely to show up.
    for (int i = 0; i < 200; ++i) {
        b->InitRandomValue(2, RuneColor::Blue);
        ASSERT_GE(b->GetInitialValue(), 20);
        ASSERT_LE(b->GetInitialValue(), 40);
    }
    EXPECT_EQ(b->runeColor, RuneColor::Blue);
    EXPECT_EQ(b->rank, 2);
    struct Case {
        int value;
        const char* grade;
    };
    // The grade follows the position within the rank's range, and the cases sit on both sides of
    // each boundary. For 20 to 40, 25 is a quarter of the way and still C, while 39 is 95 percent
    // and already S.
    for (Case c :
         {Case{20, "C"}, {25, "C"}, {26, "B"}, {33, "B"}, {34, "A"}, {38, "A"}, {39, "S"}, {40, "S"}}) {
        b->SetInitialValue(2, RuneColor::Blue, c.value);
        EXPECT_EQ(b->GetRuneGrade(), c.grade) << c.value;
    }
    // Minimum and maximum are both 50 here, so a relative position would divide by zero; the roll
    // counts as the best grade.
    b->SetInitialValue(3, RuneColor::Blue, 50);  // a single-value rank
    EXPECT_EQ(b->GetRuneGrade(), "S");
    b->SetInitialValue(9, RuneColor::Blue, 50);  // no table entry for the rank: no crash
    EXPECT_EQ(b->GetMinDecimalValue(), 0);
}

// ---------------------------------------------------------------- becoming active

TEST_F(BuffTest, OneShotBuffsActAndLeave) {
    int skipped = 0, sped = 0, towerRefreshes = 0, doubleGold = 0;
    mgr->hooks.skipAds = [&] { ++skipped; };
    mgr->hooks.enableGameSpeedUp = [&] { ++sped; };
    mgr->hooks.refreshTower = [&] { ++towerRefreshes; };
    mgr->hooks.showDoubleGold = [&] { ++doubleGold; };
    auto* wizard = Unit(UnitKind::Wizard);
    mgr->hooks.wizard = [&] { return wizard; };
    for (int i = 0; i < 3; ++i) {
        auto* slot = wizard->AddChild<UIRuneSlot>();
        wizard->runeSlots.emplace_back(slot);
    }
    wizard->SetEnableRuneSlot(0, true);

    Buff(BuffType::SkipAds, BuffTarget::All, 1);
    Buff(BuffType::GameSpeedUp, BuffTarget::All, 1);
    // The value is a zero-based slot index whose fraction is dropped: 2.7 opens slot 2 and leaves
    // slot 1 closed.
    Buff(BuffType::UnlockRuneSlot, BuffTarget::Wizard, 2.7);  // slot 2
    EXPECT_EQ(mgr->activatedBuffCount(), 0u);
    EXPECT_EQ(skipped, 1);
    EXPECT_EQ(sped, 1);
    EXPECT_TRUE(wizard->IsEnableRuneSlot(2));
    EXPECT_FALSE(wizard->IsEnableRuneSlot(1));

    // A tower buff refreshes the tower when activated and again when deactivated, hence two calls.
    auto* tower = Buff(BuffType::HealthUp, BuffTarget::Tower, 10);
    mgr->SetDeactiveBuff(tower);
    EXPECT_EQ(towerRefreshes, 2);
    // Despite its Tower target, this bonus calls the double gold hook and leaves the refresh count
    // at 2.
    Buff(BuffType::GoldRewardUp, BuffTarget::Tower, 100, BuffPart::Bonus);
    EXPECT_EQ(doubleGold, 1);
    EXPECT_EQ(towerRefreshes, 2);
}

// ---------------------------------------------------------------- texts

TEST_F(BuffTest, DisplayTexts) {
    // The brackets mark each localized key, so the expected strings show which parts were looked
    // up and in what order.
    mgr->hooks.localize = [](const std::string& key) { return "<" + key + ">"; };
    EXPECT_EQ(mgr->GetBuffName(BuffTarget::Wizard, BuffType::AttackUp, BuffPart::Undefined, nullptr),
              "<Wizard> <AttackUp>");
    EXPECT_EQ(mgr->GetBuffName(BuffTarget::OneTarget, BuffType::Stun, BuffPart::Normal, nullptr), "<Stun>");
    struct Case {
        BuffType type;
        double value;
        const char* text;
    };
    // Slots are shown counting from one, so index 2 reads "3". Percentages round halves up: plain
    // printf rounding would typically turn 12.25 into 12.2 and 0.15, stored slightly below its
    // decimal value, into 0.1.
    for (Case c : {Case{BuffType::UnlockRuneSlot, 2, "3"},
                   {BuffType::UnlockRuneSlot, 1.5, "3"},
                   {BuffType::AttackUp, 12.34, "12.3%"},
                   {BuffType::AttackUp, 12.25, "12.3%"},
                   {BuffType::AttackUp, 0.15, "0.2%"},
                   {BuffType::HealthUp, 0, "0.0%"},
                   {BuffType::GoldRewardUp, 100, "100.0%"}})
        EXPECT_EQ(mgr->GetBuffValueString(BuffTarget::All, c.type, BuffPart::Normal, c.value, nullptr),
                  c.text);

    auto* row = engine.sceneRoot().AddChild<UIBuffDesc>();
    row->buffLevel = engine.sceneRoot().AddChild<platform::Node>();
    auto* b = Buff(BuffType::AttackUp, BuffTarget::Apprentice, 12.34);
    b->SetLevel(0);
    row->SetBuff(b, false, "+ ");
    EXPECT_EQ(row->levelText, "Lv.0");
    EXPECT_EQ(row->nameText, "+ <Apprentice> <AttackUp>");
    EXPECT_EQ(row->valueText, "12.3%");
    EXPECT_EQ(row->textColor, UIBuffDesc::kInactiveColor);
    row->SetBuff(b, true, "");
    EXPECT_EQ(row->textColor, UIBuffDesc::kActiveColor);
    // The row can be emptied by passing null, which clears the texts left by the previous buff.
    row->SetBuff(nullptr, true, "");
    EXPECT_EQ(row->nameText, "");
    EXPECT_EQ(row->levelText, "");
}

// ---------------------------------------------------------------- content

TEST_F(BuffTest, TempBuffTemplatesCoverEveryTemporaryType) {
    const BuffType temporary[] = {BuffType::DamageUp,      BuffType::CriticalDamageUp,
                                  BuffType::AttackDown,    BuffType::AttackSpeedDown,
                                  BuffType::MoveSpeedDown, BuffType::Bind,
                                  BuffType::Stun,          BuffType::Knockback,
                                  BuffType::Blind};
    // Nine templates serve the types listed above; the tenth is for damage over time, created
    // through its own call below.
    ASSERT_EQ(mgr->tempBuffList.size(), 10u);
    for (BuffType t : temporary) {
        auto* unit = Unit();
        auto* b = mgr->CreateTempBuff(unit, t, 5, 1);
        ASSERT_NE(b, nullptr) << BuffTypeName(t);
        EXPECT_EQ(b->type, t);
        EXPECT_EQ(b->parent(), unit);
        // A template without a duration would finish during its own activation, as if it had no
        // effect.
        EXPECT_GT(b->GetDuration(), 0) << BuffTypeName(t);
    }
    EXPECT_NE(mgr->CreateDamageOverTime(Unit(), nullptr, ElementType::Fire, BigInt(60.0)), nullptr);
    // Callers must expect null, both for a type that has no template and for a missing unit.
    EXPECT_EQ(mgr->CreateTempBuff(Unit(), BuffType::HealthUp, 5, 1), nullptr);
    EXPECT_EQ(mgr->CreateTempBuff(nullptr, BuffType::Stun, 5, 1), nullptr);
}

}  // namespace
}  // namespace runehold::testing
