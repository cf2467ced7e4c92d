// Rune slot operations of a unit, its view rotation and its list of targetters.
#include <gtest/gtest.h>

#include "runes/UIRune.h"
#include "runes/UIRuneSlot.h"
#include "battle/UnitTestWorld.h"
#include "magic/UIRuneBuff.h"

using namespace runehold;
using runehold::testing::ProbeUnit;
using runehold::testing::UnitWorld;

namespace {

// Makes a rune-part buff as a child of `parent`, without rolling a value, setting a target or
// registering it. Those steps are left to MakeRune and to EquipRune.
UIRuneBuff* RuneBuff(platform::Node* parent, BuffType type) {
    auto* b = parent->AddChild<UIRuneBuff>();
    b->type = type;
    b->part = BuffPart::Rune;
    b->target = BuffTarget::OneTarget;
    // One entry per rank, with rank 1 at index 0. The range for rank 2 is 40 to 40, so its roll
    // has a single possible outcome and the tests can expect an exact value.
    b->minDecimalValues = {10, 40};
    b->maxDecimalValues = {20, 40};
    b->rankDecimalLevelUpValues = {1, 2};
    b->maxLevel = 10;
    return b;
}

// The rune comes back rolled and levelled but in no slot, with its buff not yet active. `rank`
// counts from 1, as the value tables of RuneBuff need, and those hold two ranks.
UIRune* MakeRune(UnitWorld& w, int rank, RuneColor color, int level) {
    auto* r = w.engine.persistentRoot().AddChild<UIRune>();
    r->rank = static_cast<RuneRank>(rank);
    r->color = color;
    r->buff = RuneBuff(r, BuffType::HealthUp);
    r->buff->InitRandomValue(rank, color);
    r->buff->SetLevel(level);
    return r;
}

// A world with one unit that has two rune slots: slot 0 is usable and carries an equip bonus, slot
// 1 is locked. The slots are added in the setup callback so that they exist before the unit is
// initialised.
struct SlotWorld : UnitWorld {
    ProbeUnit* unit = nullptr;
    SlotWorld() {
        unit = Spawn(0, Team::Ally, [](ProbeUnit& u) {
            for (int i = 0; i < 2; ++i) {
                auto* s = u.AddChild<UIRuneSlot>();
                s->slotIndex = i;
                s->isUsable = i == 0;
                u.runeSlots.emplace_back(s);
            }
            u.runeSlots[0]->equipBonus = RuneBuff(u.runeSlots[0].get(), BuffType::CriticalRateUp);
        });
        // `unit` is still null while the setup callback runs, since Spawn has not returned, so the
        // owners are filled in afterwards.
        for (auto& s : unit->runeSlots) s->owner = unit;
    }
};

TEST(UnitRunes, EquipBindsAndRegistersRemoveUndoes) {
    SlotWorld w;
    ProbeUnit* u = w.unit;
    // Counts locked slots too, whereas hasEmptySlot looks at usable ones.
    EXPECT_EQ(u->runeSlotCount(), 2);
    EXPECT_TRUE(u->hasEmptySlot());
    UIRune* rune = MakeRune(w, 2, RuneColor::Red, 3);

    // Equipping links rune and slot in both directions, aims the rune's buff at the unit and
    // activates both that buff and the slot's own bonus. The checks below take these one by one.
    ASSERT_TRUE(u->EquipRune(rune, 0));
    UIRuneSlot* slot = u->GetRuneSlot(0);
    EXPECT_EQ(slot->rune.get(), rune);
    EXPECT_EQ(rune->slot.get(), slot);
    EXPECT_EQ(rune->buff->oneTarget.get(), u);
    EXPECT_TRUE(w.buffs->IsActiveBuff(rune->buff.get()));
    UIRuneBuff* bonus = slot->equipBonus.get();
    EXPECT_TRUE(w.buffs->IsActiveBuff(bonus));
    EXPECT_EQ(bonus->rank, 2);  // rolled for the rune's rank and colour, at the rune's level
    EXPECT_EQ(bonus->runeColor, RuneColor::Red);
    EXPECT_EQ(bonus->initDecimalValue, 40);
    EXPECT_EQ(bonus->level(), 3);
    EXPECT_FALSE(u->hasEmptySlot());  // the other slot is locked

    // An occupied slot refuses and changes nothing.
    UIRune* other = MakeRune(w, 1, RuneColor::Blue, 1);
    EXPECT_FALSE(u->EquipRune(other, 0));
    EXPECT_EQ(slot->rune.get(), rune);
    // The refusal must come before any binding: a buff activated for a rune that never got a slot
    // would have no RemoveRune to switch it off.
    EXPECT_FALSE(w.buffs->IsActiveBuff(other->buff.get()));
    EXPECT_FALSE(other->slot);

    // Has to undo both links and both activations; a leftover buff would go on affecting the unit
    // without its rune.
    u->RemoveRune(0);
    EXPECT_FALSE(slot->rune);
    EXPECT_FALSE(rune->slot);
    EXPECT_FALSE(w.buffs->IsActiveBuff(rune->buff.get()));
    EXPECT_FALSE(w.buffs->IsActiveBuff(bonus));
    u->RemoveRune(0);  // empty: nothing
    // The total catches a leftover registration that the two checks by pointer would miss.
    EXPECT_EQ(w.buffs->activatedBuffCount(), 0u);
}

TEST(UnitRunes, LockedSlotsAndIndicesOutOfRange) {
    SlotWorld w;
    ProbeUnit* u = w.unit;
    EXPECT_FALSE(u->IsEnableRuneSlot(1));
    u->SetEnableRuneSlot(1, true);
    EXPECT_TRUE(u->IsEnableRuneSlot(1));
    // The valid indices are 0 and 1, so this is the first one past the end. A bad index yields
    // null, false or no effect, depending on the call.
    EXPECT_EQ(u->GetRuneSlot(2), nullptr);
    EXPECT_EQ(u->GetRuneSlot(-1), nullptr);
    EXPECT_FALSE(u->EquipRune(MakeRune(w, 1, RuneColor::Red, 1), 5));
    EXPECT_FALSE(u->IsEnableRuneSlot(7));
    u->SetEnableRuneSlot(7, true);  // ignored
    u->RemoveRune(7);
    // Slot 1 was unlocked above and is empty. A true result therefore does not prove that a rune
    // was bound, as the next check shows.
    EXPECT_TRUE(u->EquipRune(nullptr, 1));  // no rune: nothing to bind
    EXPECT_FALSE(u->GetRuneSlot(1)->rune);
}

// A direction handed to SetRotation and the view's expected Euler angles in degrees. In the
// direction, x is left or right along the lane and z is up.
struct RotationCase {
    const char* name;
    platform::Vec3 direction;
    platform::Vec3 euler;
};
void PrintTo(const RotationCase& c, std::ostream* os) {
    *os << c.name;
}

class UnitRotation : public ::testing::TestWithParam<RotationCase> {};

TEST_P(UnitRotation, ViewFacesAndTilts) {
    const RotationCase& c = GetParam();
    UnitWorld w;
    // The view is a bare node, enough to read angles from, and is in place before Init runs.
    auto* u = w.Spawn(0, Team::Ally, [](ProbeUnit& p) { p.unitView = p.AddChild<platform::Node>(); });
    u->SetRotation(c.direction);
    EXPECT_FLOAT_EQ(u->unitView->localEulerAngles.x, c.euler.x);
    EXPECT_FLOAT_EQ(u->unitView->localEulerAngles.y, c.euler.y);
    EXPECT_FLOAT_EQ(u->unitView->localEulerAngles.z, c.euler.z);
}

// Facing right is a yaw of 180 and facing left 0, with x = 0 counted as right. The expected tilt
// fits 45 x z / |x|: 0.4 / 0.8 gives 22.5, where an arctangent would give 26.6. Its sign flips
// with the facing, because the turned view mirrors it.
INSTANTIATE_TEST_SUITE_P(Table, UnitRotation,
                         ::testing::Values(RotationCase{"left", {-1, 0, 0}, {0, 0, 0}},
                                           RotationCase{"right", {1, 0, 0}, {0, 180, 0}},
                                           RotationCase{"rightUp", {1, 0, 0.5f}, {0, 180, -22.5f}},
                                           RotationCase{"leftUp", {-0.8f, 0, 0.4f}, {0, 0, 22.5f}},
                                           // Straight up has no defined tilt: kept upright.
                                           RotationCase{"straightUp", {0, 0, 1}, {0, 180, 0}}),
                         [](const ::testing::TestParamInfo<RotationCase>& i) {
                             return std::string(i.param.name);
                         });

TEST(UnitRotation, UnrotatableUnitKeepsItsView) {
    UnitWorld w;
    auto* u = w.Spawn(0, Team::Ally, [](ProbeUnit& p) {
        p.unitView = p.AddChild<platform::Node>();
        // Replaces the LeftOrRight that Spawn sets before calling setup. With that default the
        // direction below would turn the view to 180.
        p.distType = DistanceType::Undefined;
    });
    u->SetRotation({1, 0, 0});
    EXPECT_FLOAT_EQ(u->unitView->localEulerAngles.y, 0);
}

// Shots are destroyed without calling Untargetted, and no frame is run in between, so the list
// cannot depend on a later update to shed them.
TEST(UnitTargetters, DestroyedTargettersDoNotPileUp) {
    UnitWorld w;
    auto* tower = w.Spawn(0, Team::Ally);
    for (int i = 0; i < 50; ++i) {
        auto* shot = w.engine.sceneRoot().AddChild<UIMapObject>();
        tower->Targetted(shot);
        tower->Targetted(shot);  // once only
        shot->Destroy();
    }
    auto* last = w.engine.sceneRoot().AddChild<UIMapObject>();
    tower->Targetted(last);
    // One entry is left: the fifty destroyed shots are gone, and the live one has been added.
    EXPECT_EQ(tower->targetterList.size(), 1u);
    tower->Untargetted(last);
    EXPECT_TRUE(tower->targetterList.empty());
}

}  // namespace
