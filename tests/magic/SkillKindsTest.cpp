// Geometry and timing of the skill kinds, by stepping the clock.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "battle/UICreature.h"
#include "economy/UIPlayer.h"
#include "magic/SkillKindSupport.h"
#include "magic/SkillKindWorld.h"
#include "magic/UIAddMagicSkill.h"
#include "magic/UIAreaSkill.h"
#include "magic/UIFieldBuffSkill.h"
#include "magic/UIFieldSkill.h"
#include "magic/UIGoldSkill.h"
#include "magic/UIHealSkill.h"
#include "magic/UILocalAreaSkill.h"
#include "magic/UIParabolaSkill.h"
#include "magic/UIProjectileSkill.h"
#include "magic/UIRollingSkill.h"
#include "magic/UISummonSkill.h"

using namespace runehold;
using platform::Vec3;
using runehold::testing::KindWorld;
using runehold::testing::ProbeUnit;

namespace {

// ---------------------------------------------------------------- projectile

struct PassCase {
    // One row of the range table. The range is 50, and the row with a gap of exactly 50 pins down
    // that the limit itself still counts as within range.
    const char* name;
    float sideGap;  // closest gap between the shot and a unit beside its path
    bool hitsBeside;
};
void PrintTo(const PassCase& c, std::ostream* os) {
    *os << c.name;
}
class ProjectileRange : public ::testing::TestWithParam<PassCase> {};

// A shot along the lane passes a unit beside its path unless it comes within range; the unit
// standing in its path is hit otherwise. Gaps are box gaps: both boxes are 20 deep (unit 20, shot 20).
TEST_P(ProjectileRange, HitsTheFirstUnitItComesWithinRangeOf) {
    const PassCase& c = GetParam();
    KindWorld w;
    ProbeUnit* caster = w.Caster({100, 0, 0});
    // Half of each 20 deep box lies between the two centres, so a distance of 20 means that the
    // boxes touch. A sideGap of 50 puts the unit at y 70, and 70 - 10 - 10 = 50 remains between
    // the boxes.
    ProbeUnit* beside = w.Spawn(400, Team::Enemy, [&](ProbeUnit& u) { u.startPosition.y = 20 + c.sideGap; });
    ProbeUnit* inPath = w.Spawn(700);
    platform::Ref<UISkill> shot = w.Cast<UIProjectileSkill>(caster, inPath, [](UIProjectileSkill& s) {
        // Cast fills in LeftOrRight. The gaps of this table lie across the lane, so the shot needs
        // a distance that counts them.
        s.distType = DistanceType::Linear;
        s.velocity = 400;
        s.range = 50;
    });
    // Cast hands the target to SetTargetUnit, which picks an aim somewhere in the unit's box. The
    // aim is set again here, after Cast and before the first frame, so that the shot flies
    // straight along y 0 and the side gap stays as the table gives it.
    shot->targetMapPosition = inPath->mapPosition();
    w.RunUntil([&] { return !shot; }, 5);
    EXPECT_FALSE(shot) << "the shot ends at its hit";
    EXPECT_EQ(beside->hitTimes.size(), c.hitsBeside ? 1u : 0u);
    // The shot ends at its first hit, so exactly one of the two units is struck in each row.
    EXPECT_EQ(inPath->hitTimes.size(), c.hitsBeside ? 0u : 1u);
}

INSTANTIATE_TEST_SUITE_P(Table, ProjectileRange,
                         ::testing::Values(PassCase{"passesAt60", 60, false}, PassCase{"hitsAt50", 50, true},
                                           PassCase{"hitsAt30", 30, true}),
                         [](const ::testing::TestParamInfo<PassCase>& i) {
                             return std::string(i.param.name);
                         });

TEST(Projectile, AShotThatLeavesTheMapEndsWithoutAHit) {
    KindWorld w;
    ProbeUnit* caster = w.Caster({1800, 0, 0});
    ProbeUnit* behind = w.Spawn(1000);
    platform::Ref<UISkill> shot = w.Cast<UIProjectileSkill>(caster, behind, [](UIProjectileSkill& s) {
        s.velocity = 400;
        s.effectSound = "hit";
    });
    // The shot starts at x 1800 and the lane ends at 1920, so at a speed of 400 it is out after
    // 120 / 400 = 0.3 s. The aim must be set after Cast, which has just pointed it at the unit
    // behind.
    shot->targetMapPosition = {1950, 0, 0};  // away from the unit, off the lane
    const double end = w.RunUntil([&] { return !shot; }, 2);
    // RunUntil returns the game time and not the time since the cast. The world has made only its
    // one opening step by then, so the bound of 0.5 holds for both, and it is well below the limit
    // of 2 s that a stuck shot would reach.
    EXPECT_LT(end, 0.5);
    EXPECT_TRUE(behind->hitTimes.empty());
}

// ---------------------------------------------------------------- parabola

struct ArcCase {
    // One throw along the ground and what it should give. The flight is distance / velocity, and
    // the peak is gravity x distance squared / (8 x velocity squared): for 100, 100, 200 that is
    // 100 x 40000 / 80000 = 50. Doubling the velocity halves the flight and quarters the peak to
    // 12.5.
    float velocity, gravity, distance;
    double flight, peak;
};
class ParabolaArc : public ::testing::TestWithParam<ArcCase> {};

// The lob rises with gravity x distance / 2 / velocity and lands after distance / velocity.
TEST_P(ParabolaArc, FlightTimeIsDistanceOverVelocity) {
    const ArcCase& c = GetParam();
    KindWorld w;
    ProbeUnit* caster = w.Caster({100, 0, 0});
    // There is no target unit, so the aim given in the setup stands and need not be set again
    // after Cast.
    platform::Ref<UIParabolaSkill> lob = w.Cast<UIParabolaSkill>(caster, nullptr, [&](UIParabolaSkill& s) {
        s.velocity = c.velocity;
        s.gravity = c.gravity;
        s.targetMapPosition = {100 + c.distance, 0, 0};
    });
    w.Frame();  // placed, started, first flight step taken
    // The height gained in the first step, divided by the length of the step, is the upward speed
    // at the throw. In the first row it is 100 x 200 / 2 / 100 = 100.
    const double rise = lob->mapPosition().z / KindWorld::kDt;
    EXPECT_NEAR(rise, c.gravity * c.distance * 0.5 / c.velocity, 1e-3 * rise);
    // The frame above has already taken one step of the flight, so the throw itself lies one step
    // back.
    const double thrown = w.now() - KindWorld::kDt;
    double peak = 0;
    const double landed = w.RunUntil(
        [&] {
            // RunUntil asks this before each step, also after the lob has gone, so the height is
            // read only while the reference holds.
            if (lob) peak = std::max(peak, static_cast<double>(lob->mapPosition().z));
            return !lob;
        },
        10);
    // The tolerance of 0.02 s is about five steps of 1/256 s, room for the landing to be noticed
    // at the end of a step.
    EXPECT_NEAR(landed - thrown, c.flight, 0.02);
    EXPECT_NEAR(peak, c.peak, 0.01 * c.peak);
}

INSTANTIATE_TEST_SUITE_P(Table, ParabolaArc,
                         ::testing::Values(ArcCase{100, 100, 200, 2.0, 50}, ArcCase{200, 100, 200, 1.0, 12.5},
                                           ArcCase{100, 400, 200, 2.0, 200}));

// One row of the table. With finishOnGround false the lob is spent on the unit it passes, so the
// aimed unit goes unhurt, and the other way round.
struct GroundCase {
    const char* name;
    bool finishOnGround;
    bool hitsPassedUnit;
};
void PrintTo(const GroundCase& c, std::ostream* os) {
    *os << c.name;
}
class ParabolaGround : public ::testing::TestWithParam<GroundCase> {};

// Thrown from the tower top over a unit on the way: in the air it hits the unit it passes; with
// finishOnGround only the target, where the lob lands just in front of it.
TEST_P(ParabolaGround, FinishOnGroundNeverHitsInTheAir) {
    const GroundCase& c = GetParam();
    KindWorld w;
    ProbeUnit* caster = w.Caster({100, 0, 300});
    // The unit stands halfway between 100 and 700. An arc from height 300 down to the ground is
    // more than 150 high there, far above the unit's 80 plus the range of 20, so the hit expected
    // in the air depends on a distance measured along the lane without the height.
    ProbeUnit* passed = w.Spawn(400);
    ProbeUnit* aimed = w.Spawn(700);
    platform::Ref<UIParabolaSkill> lob = w.Cast<UIParabolaSkill>(caster, aimed, [&](UIParabolaSkill& s) {
        s.velocity = 300;
        s.gravity = 300;
        s.range = 20;
        s.finishOnGround = c.finishOnGround;
    });
    lob->targetMapPosition = aimed->mapPosition();
    float landedX = 0;
    w.RunUntil(
        [&] {
            // This keeps the last position seen before the lob goes, because it can't be asked
            // once it has been removed.
            if (lob) landedX = lob->mapPosition().x;
            return !lob;
        },
        10);
    EXPECT_EQ(passed->hitTimes.size(), c.hitsPassedUnit ? 1u : 0u);
    EXPECT_EQ(aimed->hitTimes.size(), c.hitsPassedUnit ? 0u : 1u);
    // Back from the aim by the lob's width (20) and half the target's (20).
    if (c.finishOnGround) {
        EXPECT_NEAR(landedX, 660, 2);
    }
}

INSTANTIATE_TEST_SUITE_P(Table, ParabolaGround,
                         ::testing::Values(GroundCase{"inTheAir", false, true},
                                           GroundCase{"finishOnGround", true, false}),
                         [](const ::testing::TestParamInfo<GroundCase>& i) {
                             return std::string(i.param.name);
                         });

// ---------------------------------------------------------------- area

TEST(AreaSkill, SplitsItsDamageIntoAttackCountHitsInOneFrame) {
    KindWorld w;
    ProbeUnit* caster = w.Caster();
    ProbeUnit* t = w.Spawn(600);
    UISkill* s = w.Cast<UIAreaSkill>(caster, t, [](UIAreaSkill& a) {
        a.attackCount = 4;
        a.effectDelay = 0.25f;
    });
    const double full = (s->ownerDamage * BigInt(1.0)).value;  // value 100 %
    // With zero damage the comparisons below would hold for hits that do nothing.
    ASSERT_GT(full, 0);
    w.Run(0.5);
    ASSERT_EQ(t->hitTimes.size(), 4u);
    for (size_t i = 0; i < 4; ++i) {
        // The times are compared for equality on purpose: the four hits fall in one frame,
        // attackInterval or not. Each is worth 1000 / 4 = 250.
        EXPECT_DOUBLE_EQ(t->hitTimes[i], t->hitTimes[0]);
        EXPECT_DOUBLE_EQ(t->hitDamages[i], full / 4);
    }
}

TEST(AreaSkill, AUnitThatLeftTheRangeIsNotHit) {
    KindWorld w;
    ProbeUnit* caster = w.Caster();
    ProbeUnit* t = w.Spawn(600);
    w.Cast<UIAreaSkill>(caster, t, [](UIAreaSkill& a) {
        a.effectDelay = 0.25f;
        a.range = 50;
    });
    w.Frame();  // the blow is placed at the unit
    // The move comes after the blow has been placed and before its delay of 0.25 s is over. The
    // unit is then 200 away, or 170 between the boxes, against a range of 50, so the range must be
    // tested when the blow falls and not when it is placed.
    t->SetMapPosition({800, 0, 0});
    w.Run(0.5);
    EXPECT_TRUE(t->hitTimes.empty());
}

// ---------------------------------------------------------------- field

struct FieldCase {
    // One row of the field table. The times are seconds since the cast, and units and firstHit run
    // in parallel, one entry for each unit.
    const char* name;
    FieldType type;
    float start;                   // aim (sweep) or position (spread) on the lane
    std::vector<float> units;      // positions
    std::vector<double> firstHit;  // per unit; negative = never hit
    double ends;                   // when the field is gone
};
void PrintTo(const FieldCase& c, std::ostream* os) {
    *os << c.name;
}
class FieldSweep : public ::testing::TestWithParam<FieldCase> {};

// Field 50 wide, speed 400, removeDelay 0.5. A unit is hit on every frame it is inside a moving field.
TEST_P(FieldSweep, HitsWhatTheFieldCoversWhenItCoversIt) {
    const FieldCase& c = GetParam();
    KindWorld w;
    ProbeUnit* caster = w.Caster({50, 0, 0});
    std::vector<ProbeUnit*> units;
    for (float x : c.units) units.push_back(w.Spawn(x));
    // This is taken before the field joins the map, so the expected times include the steps it
    // needs to start. That is the 0.008 in the table, two steps of 1/256 s.
    const double cast = w.now();
    platform::Ref<UISkill> field = w.Cast<UIFieldSkill>(caster, units[0], [&](UIFieldSkill& f) {
        f.fieldType = c.type;
        f.speed = 400;
        f.removeDelay = 0.5f;
        f.mapSize = {50, 20, 20};
        f.startPosition = {c.start, 0, 0};
    });
    // The sweep reads its start from the aim and the spread from the position, so the table's
    // value goes into both. The aim is written after Cast, which would otherwise leave it at the
    // first unit.
    field->targetMapPosition = {c.start, 0, 0};
    const double gone = w.RunUntil([&] { return !field; }, 10) - cast;
    EXPECT_NEAR(gone, c.ends, 0.02);
    for (size_t i = 0; i < units.size(); ++i) {
        SCOPED_TRACE(c.units[i]);
        if (c.firstHit[i] < 0) {
            EXPECT_TRUE(units[i]->hitTimes.empty());
            continue;
        }
        // This has to stop the test for an empty list, as the next line reads the first entry.
        ASSERT_FALSE(units[i]->hitTimes.empty());
        EXPECT_NEAR(units[i]->hitTimes[0] - cast, c.firstHit[i], 0.02);
        if (c.type != FieldType::Normal) {
            // At a speed of 400 the field moves about 1.6 in a step, so its width of 50 needs some
            // 32 steps to pass a point, and a unit inside collects a hit in each of them. A normal
            // field strikes by attackCount instead and is left out.
            EXPECT_GT(units[i]->hitTimes.size(), 10u) << "hit while inside";
        }
    }
}

// Each expected time is the way divided by the speed plus the two starting steps. For the spread,
// the unit at 1900 is 1100 away and is reached at (1100 - 50) / 400 + 0.008 = 2.633 s. The lane
// ends at 1920, a radius of 1120, so the field stops after 2.675 s and is gone 0.5 s later, at
// about 3.18 s.
INSTANTIATE_TEST_SUITE_P(
    Table, FieldSweep,
    ::testing::Values(
        // Everything at once, one frame after the cast; gone after removeDelay.
        FieldCase{"normal", FieldType::Normal, 200, {100, 900, 1800}, {0.008, 0.008, 0.008}, 0.508},
        // From 200 towards +x: 600 is reached at (600-50-200)/400 s; 100 is behind; off the lane at 1920.
        FieldCase{"leftToRight", FieldType::LeftToRight, 200, {100, 600, 1200}, {-1, 0.883, 2.383}, 4.81},
        // Around 800, radius from 50: 100 away at 0.125 s, 200 away at 0.375 s; ends at radius 1120.
        FieldCase{"spread", FieldType::Spread, 800, {900, 600, 1900}, {0.133, 0.383, 2.633}, 3.18},
        // Only waits and goes.
        FieldCase{"rightToLeft", FieldType::RightToLeft, 1500, {1400, 1500, 600}, {-1, -1, -1}, 0.508}),
    [](const ::testing::TestParamInfo<FieldCase>& i) { return std::string(i.param.name); });

TEST(FieldSkill, NormalFieldWithSeveralAttacksHitsEachUnitAttackIntervalApart) {
    KindWorld w;
    ProbeUnit* caster = w.Caster();
    ProbeUnit* a = w.Spawn(500);
    ProbeUnit* b = w.Spawn(1500);
    w.Cast<UIFieldSkill>(caster, a, [](UIFieldSkill& f) {
        f.attackCount = 3;
        f.attackInterval = 0.25f;
    });
    w.Run(1.5);
    for (ProbeUnit* u : {a, b}) {
        ASSERT_EQ(u->hitTimes.size(), 3u);
        // The interval of 0.25 s is exactly 64 steps of 1/256 s, so the hits fall on whole steps
        // and the tolerance needs to cover no step of delay.
        EXPECT_NEAR(u->hitTimes[1] - u->hitTimes[0], 0.25, 1e-9);
        EXPECT_NEAR(u->hitTimes[2] - u->hitTimes[1], 0.25, 1e-9);
    }
}

// ---------------------------------------------------------------- heal

struct HealCase {
    // Health before, healing in percent of the maximum, and health after. From 900, 30 percent
    // would give 1200 and is capped at 1000; from 999, 0.05 percent adds 0.5, so fractions are
    // kept.
    double before, value, after;  // tower health of 1000
};
class HealSkill : public ::testing::TestWithParam<HealCase> {};

TEST_P(HealSkill, RestoresValuePercentOfTheMaximumNeverAboveIt) {
    const HealCase& c = GetParam();
    KindWorld w;
    ProbeUnit* tower = w.Spawn(130, Team::Ally, [](ProbeUnit& u) { u.initHealth = 1000; });
    // This must follow Spawn, which sets the current health to the maximum.
    tower->SetCurrHealthPoint(BigInt(c.before));
    // The skill is cast without a target and finds the tower through the map, so this reference
    // decides who is healed.
    w.map->towerRef = tower;
    ProbeUnit* caster = w.Caster();
    w.Cast<UIHealSkill>(caster, nullptr, [&](UIHealSkill& h) {
        h.initValue = c.value;
        h.effectDelay = 0.25f;
    });
    w.Run(0.5);
    EXPECT_DOUBLE_EQ(tower->currHealthPoint().value, c.after);
}

INSTANTIATE_TEST_SUITE_P(Table, HealSkill,
                         ::testing::Values(HealCase{900, 30, 1000}, HealCase{500, 30, 800},
                                           HealCase{1000, 5, 1000}, HealCase{999, 0.05, 999.5}));

TEST(HealSkill, ValueGrowsLinearlyWithTheLevelAndWithoutATowerNothingHappens) {
    KindWorld w;
    ProbeUnit* caster = w.Caster();
    platform::Ref<UIHealSkill> h = w.Cast<UIHealSkill>(caster, nullptr, [](UIHealSkill& s) {
        s.initValue = 10;
        s.valueIncreaseRate = 2;
        s.effectDelay = 1;
    });
    // The result of 20 is 10 + 5 x 2: the growth counts the whole level and not just the levels
    // above the first, which would give 18.
    EXPECT_DOUBLE_EQ(h->GetFinalValue(5, true).value, 20);
    w.Frame();
    // Two frames are far shorter than the effectDelay of 1 s, so a skill that waited before
    // looking for the tower would still be there.
    w.Frame();
    EXPECT_FALSE(h) << "no tower: removed at once";
}

// ---------------------------------------------------------------- summon

constexpr const char* kCreatureJson = R"({
  "TestCreature": { "type": "UICreature", "fields": {
    "isTargettable": true, "distType": "LeftOrRight", "mapSize": [30, 20, 50], "attackRange": 30 } } })";

TEST(SummonSkill, CreaturesStandBehindTheAimWithAnEqualShare) {
    KindWorld w(kCreatureJson);
    ProbeUnit* caster = w.Caster();
    platform::Ref<UISummonSkill> s = w.Cast<UISummonSkill>(caster, nullptr, [](UISummonSkill& k) {
        k.prefCreature = "TestCreature";
        k.creatureCount = 3;
        k.creatureDuration = 4;
        k.range = {50, 20, 0};
        k.effectDelay = 0.25f;
        // The skill has to stay on the map past the half second run below, because the creatures'
        // ownerSkill is compared with it.
        k.removeDelay = 4;
        k.targetMapPosition = {1000, 0, 0};
    });
    // Cast has set level 1, so the level is raised afterwards and before the first frame. The
    // creatures take it over when they appear.
    s->SetLevel(7);
    w.Run(0.5);
    std::vector<UICreature*> made;
    w.map->GetComponentsInChildren(made, true);
    ASSERT_EQ(made.size(), 3u);
    for (UICreature* c : made) {
        EXPECT_EQ(c->ownerSkill.get(), s.get());
        EXPECT_EQ(c->level(), 7);
        // Three creatures share the skill's value, so each applies a third of it.
        EXPECT_FLOAT_EQ(c->applyRate, 1.0f / 3);
        EXPECT_FLOAT_EQ(c->duration, 4);
        EXPECT_EQ(c->name(), "TestCreature");
        const Vec3 p = c->mapPosition();
        // The range of 50 in x gives a strip that begins 50 behind the aim of 1000 and ends 100
        // behind it, 900 to 950. In y the range of 20 allows that much to either side of 100.
        EXPECT_GE(p.x, 900);
        EXPECT_LE(p.x, 950);
        EXPECT_GE(p.y, 80);
        EXPECT_LE(p.y, 120);
        EXPECT_EQ(p.z, 0);
    }
}

// ---------------------------------------------------------------- add magic

TEST(AddMagicSkill, OpensTheExtraSlotWithALearnedMagicNotInASlot) {
    KindWorld w;
    auto* wizard = w.map->AddChild<UIWizard>();
    // The wizard is placed by hand, so it is marked as already initialised, as Spawn does for its
    // units.
    wizard->isInited = true;
    w.map->wizardRef = wizard;
    UISkill* equipped = w.ShelvedMagic(3);
    w.ShelvedMagic(0);  // not learned
    // This is the only candidate left: the first magic is already in slot 0 and the second has
    // level 0, which means it has not been learned.
    UISkill* free = w.ShelvedMagic(2);
    wizard->SetMagic(equipped, 0);
    std::vector<std::pair<int, UISkill*>> slots;
    // The hook writes down each change of a slot, so the test sees both the opening and the
    // closing, in order.
    w.buffs()->hooks.setWizardMagic = [&](int slot, UISkill* m) { slots.emplace_back(slot, m); };

    ProbeUnit* caster = w.Caster();
    w.Cast<UIAddMagicSkill>(caster, nullptr, [](UIAddMagicSkill& s) {
        s.initValue = 40;
        s.effectDelay = 0.25f;
        s.removeDelay = 2;
    });
    w.Run(0.5);
    ASSERT_EQ(slots.size(), 1u);
    // The extra slot has index 3 and receives the one magic that is learned and not in use.
    EXPECT_EQ(slots[0], std::make_pair(3, free));
    EXPECT_TRUE(w.buffs()->wizardAddSlot);
    EXPECT_DOUBLE_EQ(w.buffs()->bonusPercent, 40);
    // Together with the first run this makes 2.5 s, beyond the 0.25 s of effectDelay and the 2 s
    // of removeDelay.
    w.Run(2);
    EXPECT_FALSE(w.buffs()->wizardAddSlot) << "closed after removeDelay";
    ASSERT_EQ(slots.size(), 2u);
    // Closing sends the same slot with no magic. The cast gives the pair the type of the recorded
    // ones, since a bare nullptr would make a pair of another type.
    EXPECT_EQ(slots[1], std::make_pair(3, static_cast<UISkill*>(nullptr)));
    EXPECT_TRUE(w.ui().messages.empty());
}

TEST(AddMagicSkill, WithoutAFreeLearnedMagicItSaysSoAndOpensNothing) {
    KindWorld w;
    auto* wizard = w.map->AddChild<UIWizard>();
    wizard->isInited = true;
    w.map->wizardRef = wizard;
    wizard->SetMagic(w.ShelvedMagic(1), 0);
    w.ShelvedMagic(0);
    int opened = 0;
    // The counter shows that the hook is not called at all, not even to empty a slot.
    w.buffs()->hooks.setWizardMagic = [&](int, UISkill*) { ++opened; };
    w.Cast<UIAddMagicSkill>(w.Caster(), nullptr);
    w.Run(0.5);
    EXPECT_EQ(opened, 0);
    EXPECT_FALSE(w.buffs()->wizardAddSlot);
    // The texts of the messages are recorded as their keys, so the key is what is compared.
    EXPECT_EQ(w.ui().messages, std::vector<std::string>{"NeedAnotherMagic"});
}

}  // namespace

namespace {

// ---------------------------------------------------------------- more kinds

TEST(RollingSkill, DropsInFrontOfItsOwnerThenRollsIntoTheFirstUnit) {
    KindWorld w;
    ProbeUnit* caster = w.Caster({100, 0, 100});
    ProbeUnit* t = w.Spawn(600);
    platform::Ref<UIRollingSkill> ball = w.Cast<UIRollingSkill>(caster, t, [](UIRollingSkill& r) {
        r.velocity = 200;
        r.gravity = 100;
        r.range = 50;
        // The drop position counts from the owner: 100 in front of x 100 is 200, on the ground.
        // From a height of 100 the way is the diagonal of 100 and 100, which is 141.4.
        r.dropPosition = {100, 0, 0};  // lands at x 200
    });
    const double cast = w.now();
    // animState turns to 1 when the ball has landed and begins to roll. The test for a missing
    // ball comes first, so that the state is not read from one that has already gone.
    w.RunUntil([&] { return !ball || ball->animState == 1; }, 5);
    ASSERT_TRUE(ball);
    // Flight of |aim - start| / velocity = 141.4 / 200 s, landing on the spot.
    EXPECT_NEAR(w.now() - cast, 0.707, 0.02);
    EXPECT_NEAR(ball->mapPosition().x, 200, 2);
    // Landing puts the ball exactly on the ground, so the height is compared without a tolerance.
    EXPECT_EQ(ball->mapPosition().z, 0);
    // Rolls at 0.707 x 200 until within 50 of the unit's box (its edge at 580, the ball's at x + 10).
    w.RunUntil([&] { return !ball; }, 5);
    ASSERT_EQ(t->hitTimes.size(), 1u);
    // The ball strikes when its centre is at 580 - 50 - 10 = 520. Rolling the 320 from the landing
    // spot at 141.4 takes about 2.26 s, so the hit comes some 2.97 s after the cast.
    EXPECT_NEAR(t->hitTimes[0] - cast, 0.707 + (520 - 200) / 141.4, 0.05);
}

TEST(RollingSkill, ABallThatReachesTheEdgeIsRemovedWithoutAHit) {
    KindWorld w;
    ProbeUnit* caster = w.Caster({1700, 0, 0});
    ProbeUnit* behind = w.Spawn(1000);
    platform::Ref<UIRollingSkill> ball = w.Cast<UIRollingSkill>(caster, behind, [](UIRollingSkill& r) {
        r.velocity = 400;
        r.targetMapPosition = {1900, 0, 0};
    });
    // The aim from the setup has been replaced when Cast passed the target on, so it is set once
    // more to send the ball away from the unit.
    ball->targetMapPosition = {1900, 0, 0};
    const double cast = w.now();
    w.RunUntil([&] { return !ball; }, 3);
    // From 1700 to the end of the lane at 1920 are 220, which takes 0.55 s at a speed of 400.
    EXPECT_NEAR(w.now() - cast, 220 / 400.0, 0.02);
    EXPECT_TRUE(behind->hitTimes.empty());
}

TEST(LocalAreaSkill, HitsTheUnitInFrontAttackCountTimesAttackIntervalApart) {
    KindWorld w;
    // The launch point lies 40 in front of the caster and 50 up, at x 140. The near unit's box
    // begins at 160 and is within the range of 30, while the far one's begins at 380.
    ProbeUnit* caster = w.Caster({100, 0, 0}, {40, 0, 50});
    ProbeUnit* near = w.Spawn(180);
    ProbeUnit* far = w.Spawn(400);
    UISkill* s = w.Cast<UILocalAreaSkill>(caster, near, [](UILocalAreaSkill& a) {
        a.attackCount = 3;
        a.attackInterval = 0.25f;
        a.range = 30;
        a.effectSound = "slash";
    });
    const double third = (s->ownerDamage / BigInt(3)).value;
    w.Frame();
    EXPECT_EQ(s->startPosition, Vec3(140, 0, 50)) << "at the owner's launch point";
    // The three hits take 0.5 s, so a fourth one or a hit on the far unit would have time to show.
    w.Run(1.5);
    ASSERT_EQ(near->hitTimes.size(), 3u);
    EXPECT_NEAR(near->hitTimes[1] - near->hitTimes[0], 0.25, 1e-9);
    EXPECT_NEAR(near->hitTimes[2] - near->hitTimes[1], 0.25, 1e-9);
    EXPECT_NEAR(near->hitDamages[0], third, 1e-6 * third);
    EXPECT_TRUE(far->hitTimes.empty());
}

TEST(GoldSkill, PaysItsValueOfTheOwnersDamageToTheWallet) {
    KindWorld w;
    ProbeUnit* caster = w.Caster();
    UIPlayer* wallet = UIPlayer::instance();
    ASSERT_NE(wallet, nullptr);
    // Starting with 5 instead of nothing shows that the gold is added to the wallet and does not
    // replace what is in it.
    wallet->SetGold(BigInt(5));
    UISkill* s = w.Cast<UIGoldSkill>(caster, nullptr, [](UIGoldSkill& g) {
        g.initValue = 250;
        g.attackCount = 2;  // the gold, like damage, is one share of the count
        g.removeDelay = 0.5f;
    });
    // The owner's damage of 1000 at 250 percent, halved by the attack count of 2, makes 1250, so
    // the wallet ends at 1255.
    const double gold = (s->ownerDamage * BigInt(2.5) / BigInt(2)).value;
    w.Frame();
    EXPECT_EQ(s->startPosition, caster->mapPosition());
    w.Run(0.1);
    EXPECT_DOUBLE_EQ(wallet->gold().value, 5 + gold);
}

// The first buff has no value of its own and takes the skill's. The second brings 7, which must
// not be overwritten.
constexpr const char* kTempBuffJson = R"({
  "TestFieldAttackUp": { "type": "UITempBuff",
    "fields": { "type": "AttackUp", "target": "All", "initDuration": 2, "addDuration": 0 } },
  "TestFieldSpeedUp": { "type": "UITempBuff",
    "fields": { "type": "AttackSpeedUp", "target": "All", "initBuffValue": 7, "initDuration": 2 } } })";

TEST(FieldBuffSkill, RegistersCopiesOfItsBuffsTheFirstWorthTheSkillsValue) {
    KindWorld w(kTempBuffJson);
    ProbeUnit* caster = w.Caster();
    platform::Ref<UISkill> s = w.Cast<UIFieldBuffSkill>(caster, nullptr, [](UIFieldBuffSkill& f) {
        f.initValue = 30;
        f.buffs = {"TestFieldAttackUp", "TestFieldSpeedUp"};
        f.effectDelay = 0.25f;
        f.removeDelay = 0.5f;
    });
    s->SetLevel(3);
    // The value is worked out now because the skill will be gone at the end of the test. The level
    // must be set first, since the value depends on it.
    const double value = s->GetFinalValue(3).value;
    w.Run(0.125);
    EXPECT_EQ(w.buffs()->activatedBuffCount(), 0u) << "waits effectDelay";
    // This brings the time to 0.375 s, past the effectDelay of 0.25 s and before the skill's end
    // at 0.75 s.
    w.Run(0.25);
    std::vector<UIBuff*> active = w.buffs()->activatedBuffs();
    ASSERT_EQ(active.size(), 2u);
    EXPECT_DOUBLE_EQ(active[0]->GetFinalBuffValue(), value);
    EXPECT_EQ(active[0]->level(), 3);
    EXPECT_DOUBLE_EQ(active[1]->GetFinalBuffValue(), 7);
    w.Run(0.5);
    EXPECT_FALSE(s) << "the skill goes after removeDelay";
    EXPECT_EQ(w.buffs()->activatedBuffCount(), 2u) << "the buffs outlive it";
    // The buffs start at about 0.25 s and last 2 s. At 0.875 s they were still active, and at
    // 2.875 s they have run out.
    w.Run(2);
    EXPECT_EQ(w.buffs()->activatedBuffCount(), 0u);
}

TEST(ProjectileSkill, TheWizardsGroundShotLeavesFromTheTower) {
    KindWorld w;
    ProbeUnit* tower = w.Spawn(130, Team::Ally, [](ProbeUnit& u) { u.skillPosition = {40, 0, 100}; });
    w.map->towerRef = tower;
    ProbeUnit* wizard = w.Caster({150, 0, 420}, {30, 0, 60});
    // The kind must be set before the first frame, in which the shot chooses its starting place
    // from its owner.
    wizard->kind = UnitKind::Wizard;
    ProbeUnit* other = w.Caster({300, 0, 0}, {30, 0, 60});
    ProbeUnit* t = w.Spawn(1500);
    auto shot = [&](ProbeUnit* owner) {
        return w.Cast<UIProjectileSkill>(owner, t, [](UIProjectileSkill& p) {
            p.onGround = true;
            p.randomStartPos = {0, 10, 0};
        });
    };
    UISkill* fromWizard = shot(wizard);
    UISkill* fromOther = shot(other);
    w.Frame();
    // The tower's 130 + 40 gives 170 and its launch height 100. The wizard's own place would give
    // 150 + 30 = 180, so the two can't be confused.
    EXPECT_EQ(fromWizard->startPosition.x, 170);
    EXPECT_EQ(fromWizard->startPosition.z, 100);
    EXPECT_LE(std::fabs(fromWizard->startPosition.y), 10);
    EXPECT_EQ(fromOther->startPosition.x, 330);
    // For another owner the shot starts at 300 + 30 in front of it, but on the ground: the launch
    // height of 60 is dropped because of onGround.
    EXPECT_EQ(fromOther->startPosition.z, 0);
}

// ---------------------------------------------------------------- end phase and waits

class EndPhaseDelay : public ::testing::TestWithParam<float> {};

// After its hit a copy shows the end look for removeDelay seconds, then goes; without a delay it goes
// in the frame of its hit.
TEST_P(EndPhaseDelay, ACopyStaysRemoveDelayAfterItsHit) {
    const float delay = GetParam();
    KindWorld w;
    ProbeUnit* caster = w.Caster();
    ProbeUnit* t = w.Spawn(600);
    platform::Ref<UISkill> shot = w.Cast<UIProjectileSkill>(caster, t, [&](UIProjectileSkill& s) {
        s.velocity = 400;
        s.removeDelay = delay;
    });
    // The aim is fixed on the unit's own position, so that the shot does not head for some other
    // point of its box.
    shot->targetMapPosition = t->mapPosition();
    w.RunUntil([&] { return !t->hitTimes.empty(); }, 5);
    ASSERT_EQ(t->hitTimes.size(), 1u);
    // Without a delay there is no end look to examine, so the test finishes here before the
    // reference is used.
    if (delay == 0) {
        EXPECT_FALSE(shot) << "gone in the frame of its hit";
        return;
    }
    ASSERT_TRUE(shot);
    EXPECT_EQ(shot->animState, 1);
    const double gone = w.RunUntil([&] { return !shot; }, 5);
    // The hit and the removal are both seen at the end of a step, so one step of difference is
    // allowed.
    EXPECT_NEAR(gone - t->hitTimes[0], delay, KindWorld::kDt);
}

INSTANTIATE_TEST_SUITE_P(Table, EndPhaseDelay, ::testing::Values(0.0f, 0.5f));

// Counts its removals instead of leaving.
struct RemovalCounter : UISkill {
    // Because the override only counts, the object stays on its shelf and the number can still be
    // read after the end phase.
    int removals = 0;
    void RemoveObject() override { ++removals; }
};

struct StopCase {
    const char* name;
    bool endPhase;  // the zero end phase, else a zero wait
    bool stopped;   // the sequence stops itself just before
};
void PrintTo(const StopCase& c, std::ostream* os) {
    *os << c.name;
}
class ZeroWait : public ::testing::TestWithParam<StopCase> {};

// The test and the sequence share this. The handle lets the sequence stop itself, and wentOn tells
// whether it got past its wait.
struct ZeroWaitProbe {
    platform::SequenceHandle handle;
    bool wentOn = false;
};

platform::Sequence StopThenWaitZero(platform::Node* owner, ZeroWaitProbe* probe, StopCase c, UISkill* skill) {
    // The handle is stored only when StartSequence has returned. Waiting a frame makes sure that
    // it is there before the sequence uses it to stop itself.
    co_await platform::NextFrame();
    // Stopping from the inside does not leave the function at once: the code runs on to the next
    // co_await, and that is where the stop has to take effect even though the wait is zero.
    if (c.stopped) owner->StopSequence(probe->handle);
    if (c.endPhase)
        co_await skillkinds::EndPhase(skill, 0, false);
    else
        co_await skillkinds::Wait(0);
    probe->wentOn = true;
}

// A zero wait goes on in the same step and a zero end phase removes the copy at once; a sequence that
// was stopped goes no further at either, and its end phase removes nothing.
TEST_P(ZeroWait, GoesOnAtOnceUnlessStopped) {
    const StopCase& c = GetParam();
    KindWorld w;
    // The skill sits on the inactive shelf so that it does not play its own sequence, and only the
    // end phase under test can ask for its removal.
    auto* skill = static_cast<RemovalCounter*>(w.shelf->AddChild(std::make_unique<RemovalCounter>()));
    auto* owner = w.map->AddChild<platform::Node>();
    ZeroWaitProbe probe;
    probe.handle = owner->StartSequence(StopThenWaitZero(owner, &probe, c, skill));
    // This single step resumes the sequence after NextFrame and must also carry it through the
    // zero wait. A wait that cost another frame would leave wentOn false.
    w.Frame();
    EXPECT_EQ(probe.wentOn, !c.stopped);
    EXPECT_EQ(skill->removals, c.endPhase && !c.stopped ? 1 : 0);
    // In each of the four cases the sequence is over by now, whether it was stopped or ran to its
    // end.
    EXPECT_FALSE(owner->IsSequenceRunning(probe.handle));
}

INSTANTIATE_TEST_SUITE_P(
    Table, ZeroWait,
    ::testing::Values(StopCase{"wait", false, false}, StopCase{"stoppedWait", false, true},
                      StopCase{"endPhase", true, false}, StopCase{"stoppedEndPhase", true, true}),
    [](const ::testing::TestParamInfo<StopCase>& i) { return std::string(i.param.name); });

}  // namespace
