/*
 * Checks how map positions, sizes and directions turn into distances, facings and display
 * transforms, and how map objects are initialised, shown, hidden and removed. Apart from the
 * MapSpace tests, each test builds a small MapWorld, puts objects under its map, changes them
 * through their setters and compares the result with numbers worked out by hand. Game state
 * changes at once, but the shown transform of an object already placed waits for SyncDisplay or a
 * draw list. Tests that create effects need the world with its effect templates loaded; the others
 * pass false to skip them.
 */
#include <gtest/gtest.h>

#include "MapObjectTestWorld.h"
#include "battle/UIEffect.h"
#include "platform/DrawList.h"

using namespace runehold;
using namespace runehold::testing;
using platform::Vec2;
using platform::Vec3;

namespace {

// The tolerance applies to each component by itself and takes up float rounding, such as that of
// the 0.3 and 0.7 depth factors.
void ExpectVec(Vec3 actual, Vec3 expected, float tol = 1e-4f) {
    EXPECT_NEAR(actual.x, expected.x, tol);
    EXPECT_NEAR(actual.y, expected.y, tol);
    EXPECT_NEAR(actual.z, expected.z, tol);
}

// A map object that counts the value refreshes a level change asks for.
struct LevelProbe : UIMapObject {
    // A bool adds as 0 or 1, so these count forced calls only; a plain read of a value leaves them
    // alone.
    int damageCalls = 0, healthCalls = 0, costCalls = 0;
    BigInt GetFinalAttackDamage(UIUnit*, int, bool forced) override {
        damageCalls += forced;
        return BigInt(0);
    }
    BigInt GetFinalHealthPoint(int, bool forced) override {
        healthCalls += forced;
        return BigInt(0);
    }
    BigInt GetFinalCost(int, bool forced) override {
        costCalls += forced;
        return BigInt(0);
    }
};

// The map's tree owns the object and the returned pointer is only borrowed. `size` is the full
// extent, of which GetDistance takes half to each side in x and y.
UIMapObject* Box(MapWorld& w, Vec3 pos, Vec3 size, DistanceType type) {
    auto* o = w.map->AddChild<UIMapObject>();
    o->distType = type;
    o->mapSize = size;
    o->SetMapPosition(pos);
    return o;
}

}  // namespace

TEST(MapSpace, ConvertsMapToDisplay) {
    MapSpace s;
    s.originPos = {100, 50, 10};
    // Depth adds 0.3 of itself to x, 0.7 to y and all of itself to z; height adds to y alone. For
    // map (10, 20, 5) that is 100 + 10 + 6 = 116, 50 + 14 + 5 = 69 and 10 + 20 = 30.
    struct Case {
        Vec3 map, display;
    } cases[] = {
        {{0, 0, 0}, {100, 50, 10}},   {{10, 0, 0}, {110, 50, 10}},  // along the lane only
        {{0, 0, 5}, {100, 55, 10}},                                 // height lifts the display
        {{0, 20, 0}, {106, 64, 30}},  // depth leans right and up, and draws farther away
        {{10, 20, 5}, {116, 69, 30}},
    };
    for (auto& c : cases) ExpectVec(s.ConvertToRealPosition(c.map), c.display);

    // A direction leans like a position but leaves out the origin: depth 10 gives (3, 7), not
    // (103, 57).
    Vec2 d = s.ConvertToRealDirection({0, 10, 0});
    EXPECT_NEAR(d.x, 3, 1e-5);
    EXPECT_NEAR(d.y, 7, 1e-5);
    d = s.ConvertToRealDirection({-1, 0, 2});
    EXPECT_NEAR(d.x, -1, 1e-5);
    EXPECT_NEAR(d.y, 2, 1e-5);
}

TEST(MapSpace, ContainsAndRepositions) {
    struct Case {
        Vec3 p;
        bool inside;
        Vec3 repositioned;
    } cases[] = {
        {{0, 0, 0}, true, {0, 0, 0}},       {{1920, -500, 0}, true, {1920, -500, 0}},  // depth is free
        {{-0.5f, 3, 0}, false, {0, 3, 0}},  {{1921, 0, 7}, false, {1920, 0, 7}},
        {{500, 0, -2}, false, {500, 0, 0}},  // below the ground
    };
    // Both ends of the lane, x = 0 and x = 1920, count as inside. Repositioning clamps only the
    // coordinate that is out of range, so a point already inside comes back unchanged.
    for (auto& c : cases) {
        EXPECT_EQ(MapSpace::ContainsPosition(c.p), c.inside) << c.p.x << "," << c.p.z;
        ExpectVec(MapSpace::RepositionInMap(c.p), c.repositioned);
    }
}

TEST(MapObject, MapPositionPlacesTheDisplayThroughTheBattleMap) {
    MapWorld w(false);
    w.map->space.originPos = {100, 0, 0};
    w.map->localPosition = {5, 5, 0};
    w.map->localScale = {2, 2, 1};
    auto* o = w.map->AddChild<UIMapObject>();
    o->SetMapPosition({10, 0, 0});
    ExpectVec(o->mapPosition(), {10, 0, 0});
    // Display (110, 0, 0), scaled and moved by the map's own transform.
    ExpectVec(o->WorldPosition(), {225, 5, 0});

    // An object under another follows it and still lands on its own map position.
    auto* child = o->AddChild<UIMapObject>();
    // Map positions are relative to the map, not to the parent object. The child's display
    // position (123, 7, 10) is doubled in x and y to (246, 14, 10) and moved to (251, 19, 10); the
    // parent's own 10 must not show up in it.
    child->SetMapPosition({20, 10, 0});
    ExpectVec(child->WorldPosition(),
              Vec3{5, 5, 0} + w.map->space.ConvertToRealPosition({20, 10, 0}).Scaled({2, 2, 1}));
}

TEST(MapObject, DistanceBetweenBoxes) {
    MapWorld w(false);
    using D = DistanceType;
    // `aType` is the measuring object's own type and `dType` the one asked for, where Undefined
    // falls back to the own type.
    struct Case {
        const char* what;
        Vec3 aPos, aSize;
        D aType;
        Vec3 bPos, bSize;
        D dType;
        float expected;
    } cases[] = {
        {"overlapping neighbours along the lane",
         {0, 0, 0},
         {40, 20, 80},
         D::LeftOrRight,
         {30, 0, 0},
         {40, 20, 80},
         D::Undefined,
         0},
        {"gap along the lane",
         {0, 0, 0},
         {20, 0, 0},
         D::LeftOrRight,
         {100, 0, 0},
         {40, 0, 0},
         D::Undefined,
         70},
        {"lane distance ignores depth",
         {0, 0, 0},
         {20, 0, 0},
         D::LeftOrRight,
         {100, 500, 0},
         {40, 0, 0},
         D::Undefined,
         70},
        {"linear: x and y gaps",
         {0, 0, 0},
         {20, 20, 0},
         D::Linear,
         {50, 60, 0},
         {20, 20, 0},
         D::Undefined,
         50},
        {"asked type overrides own",
         {0, 0, 0},
         {20, 20, 0},
         D::LeftOrRight,
         {50, 60, 0},
         {20, 20, 0},
         D::Linear,
         50},
        {"ground object to a higher one: no height gap",
         {0, 0, 0},
         {10, 10, 10},
         D::Linear,
         {0, 0, 50},
         {10, 10, 20},
         D::Undefined,
         0},
        {"higher object to the ground one: above its top",
         {0, 0, 50},
         {10, 10, 20},
         D::Linear,
         {0, 0, 0},
         {10, 10, 10},
         D::Undefined,
         40},
    };
    // Gaps run between box edges and stop at zero: centres 30 apart with half widths 20 + 20 give
    // 0, while 100 - 10 - 20 leaves 70. Linear joins the gaps 50 - 10 - 10 = 30 and 60 - 10 - 10 =
    // 40 into 50. Height differs: z is the bottom of a box, and only a measuring object above the
    // other's top has a gap, 50 - 10 = 40, so swapping the two changes the result.
    for (auto& c : cases) {
        auto* a = Box(w, c.aPos, c.aSize, c.aType);
        // Linear in every case, so the lane results also show that the other object's type has no
        // say.
        auto* b = Box(w, c.bPos, c.bSize, D::Linear);
        EXPECT_NEAR(a->GetDistance(*b, c.dType), c.expected, 1e-3) << c.what;
    }
}

TEST(MapObject, DistanceAndDirectionToAPoint) {
    MapWorld w(false);
    // Same place and size, so a different result can only come from the type. To (130, 40, 0) the
    // lane object sees 30 along x, the free one the root of 30² + 40², which is 50.
    auto* lane = Box(w, {100, 0, 0}, {40, 40, 40}, DistanceType::LeftOrRight);
    auto* free = Box(w, {100, 0, 0}, {40, 40, 40}, DistanceType::Linear);
    // Sizes never count; the object's own type decides, whatever is asked.
    EXPECT_FLOAT_EQ(lane->GetDistance(Vec3{130, 40, 0}, DistanceType::Linear), 30);
    EXPECT_FLOAT_EQ(free->GetDistance(Vec3{130, 40, 0}, DistanceType::LeftOrRight), 50);

    ExpectVec(lane->GetDirection(Vec3{300, 90, 9}), {1, 0, 0});
    ExpectVec(lane->GetDirection(Vec3{10, 90, 9}), {-1, 0, 0});
    ExpectVec(lane->GetDirection(Vec3{100, 90, 9}), {-1, 0, 0});  // straight above: left
    ExpectVec(free->GetDirection(Vec3{130, 40, 0}), {0.6f, 0.8f, 0});
    // A point at the object's own position has no direction; the result is the zero vector instead
    // of a division by zero length.
    ExpectVec(free->GetDirection(Vec3{100, 0, 0}), {0, 0, 0});
    // For a direction the asked type does win over the own one, unlike for the point distance
    // above.
    ExpectVec(lane->GetDirection(Vec3{130, 40, 0}, DistanceType::Linear), {0.6f, 0.8f, 0});
}

TEST(MapObject, SwitchesCountRequests) {
    MapWorld w(false);
    auto* o = w.map->AddChild<UIMapObject>();
    // Each false adds a request and each true takes one back, so two causes can block the object
    // independently and it is attackable again only when both have let go.
    o->SetAttackable(false);
    o->SetAttackable(false);
    o->SetAttackable(true);
    EXPECT_FALSE(o->attackable());
    o->SetAttackable(true);
    EXPECT_TRUE(o->attackable());
    // If this surplus call took the count to -1, the next false would only bring it back to 0 and
    // the object would stay attackable.
    o->SetAttackable(true);  // never below zero
    EXPECT_EQ(o->nonAttackableCount, 0);
    o->SetAttackable(false);
    EXPECT_FALSE(o->attackable());

    o->SetMovable(true);
    EXPECT_EQ(o->unmovableCount, 0);
    // The flag and the counter each suffice to stop the object. The flag is set back before the
    // counter is tried, so each check has a single cause.
    o->isMovable = false;
    EXPECT_FALSE(o->movable());
    o->isMovable = true;
    o->SetMovable(false);
    EXPECT_FALSE(o->movable());
}

TEST(MapObject, LevelChangeRefreshesValuesOnce) {
    MapWorld w(false);
    auto* o = w.map->AddChild<LevelProbe>();
    o->SetLevel(3);
    // The level is already 3, so this call must not refresh again; if it did, the counts below
    // would be 2.
    o->SetLevel(3);
    EXPECT_EQ(o->level(), 3);
    EXPECT_EQ(o->damageCalls, 1);
    EXPECT_EQ(o->healthCalls, 1);
    EXPECT_EQ(o->costCalls, 1);
    o->SetLevel(0);  // stored, nothing to compute
    EXPECT_EQ(o->level(), 0);
    EXPECT_EQ(o->damageCalls, 1);
}

TEST(MapObject, RotationFacesAndTilts) {
    MapWorld w(false);
    auto* o = w.map->AddChild<UIMapObject>();
    o->SetMapDirection({1, 0, 0});
    ExpectVec(o->localEulerAngles, {0, 0, 0});  // Undefined never rotates

    o->distType = DistanceType::Linear;
    // The same tilt of -45 serves both sides, because the half turn about the vertical axis
    // mirrors it along with the picture.
    struct Case {
        Vec3 dir, euler;
    } cases[] = {
        {{-1, 0, 0}, {0, 0, 0}},     // left: as drawn
        {{1, 0, 0}, {0, 180, 0}},    // right: turned about the vertical axis
        {{1, 0, 1}, {0, 180, -45}},  // up and right
        {{-1, 0, 1}, {0, 0, -45}},   // up and left
    };
    for (auto& c : cases) {
        o->SetMapDirection(c.dir);
        // The setter only stores the direction; without this call the check would still see the
        // angles of the case before.
        o->SyncDisplay();
        ExpectVec(o->localEulerAngles, c.euler);
        // The direction comes back as it was given, not normalised: (1, 0, 1) keeps its length.
        ExpectVec(o->mapDirection(), c.dir);
    }
}

// Moves and turns change the game state at once and the shown transform when something shows it:
// the draw list brings every map object up to date before it reads one.
TEST(MapObject, DisplayTransformFollowsWhenShown) {
    MapWorld w(false);
    w.map->space.originPos = {100, 0, 0};
    auto* o = w.map->AddChild<UIMapObject>();
    o->distType = DistanceType::Linear;
    o->SetMapPosition({10, 0, 0});
    // A copy of the transform after the first placement, to compare with once the object has moved
    // on.
    const Vec3 placed = o->localPosition;
    for (int step = 1; step <= 3; ++step) {
        // The last step gives x = 10 + 30 = 40; the earlier ones must leave no trace in the
        // display.
        o->SetMapPosition({10.0f + 10 * step, 20, 5});
        o->SetMapDirection({1, 0, 1});
    }
    ExpectVec(o->mapPosition(), {40, 20, 5});
    ExpectVec(o->localPosition, placed);  // nothing worked out while nobody looked
    platform::DrawList list;
    list.Build(w.engine);
    // The map has no transform of its own here, so the local position equals the converted one:
    // (100 + 40 + 6, 14 + 5, 20) = (146, 19, 20).
    ExpectVec(o->localPosition, w.map->space.ConvertToRealPosition({40, 20, 5}));
    ExpectVec(o->localEulerAngles, {0, 180, -45});

    // An object placed under a moved one lands on its own map position, the parent's move shown first.
    o->SetMapPosition({60, 0, 0});
    auto* child = o->AddChild<UIMapObject>();
    // The parent now belongs at display (160, 0, 0) and is still turned and tilted. The child's
    // local position has to undo all of that for it to land on (123, 7, 10).
    child->SetMapPosition({20, 10, 0});
    ExpectVec(child->WorldPosition(), w.map->space.ConvertToRealPosition({20, 10, 0}));
}

TEST(MapObject, FirstFrameInitialisesUnlessTheOwnerDid) {
    MapWorld w(false);
    auto* a = w.map->AddChild<UIMapObject>();
    a->startPosition = {40, 0, 0};
    auto* b = w.map->AddChild<UIMapObject>();
    b->startPosition = {80, 0, 0};
    b->Init(true, true);
    b->SetMapPosition({90, 0, 0});  // moved by its owner after Init
    // The first frame runs Init on `a`, which puts it at its start position. A second Init on `b`
    // would throw it back from 90 to 80.
    w.engine.Step(MapWorld::kDt);
    EXPECT_TRUE(a->isInited);
    ExpectVec(a->mapPosition(), {40, 0, 0});
    ExpectVec(b->mapPosition(), {90, 0, 0});

    // A hidden object is shown by Init when asked, and only then.
    a->SetActive(false);
    // The two calls differ only in the second argument, so that one alone decides whether the
    // object is shown.
    a->Init(false, false);
    EXPECT_FALSE(a->activeSelf());
    a->Init(false, true);
    EXPECT_TRUE(a->activeSelf());
}

TEST(MapObject, RemoveObjectHidesPermanentAndDestroysOthers) {
    MapWorld w;
    auto* keep = w.Spawn(100, Team::Ally, [](MapProbeUnit& u) { u.isPermanent = true; });
    auto* gone = w.Spawn(200, Team::Enemy);
    // The raw pointer must not be used once the unit is destroyed; the Ref turns empty and can
    // still be asked.
    platform::Ref<UIUnit> goneRef(gone);
    UIEffect* fx = w.objects->CreateEffect("PhysicsHit", {100, 0, 0}, keep, true);
    ASSERT_NE(fx, nullptr);
    platform::Ref<UIEffect> fxRef(fx);
    // Only the two units are registered; the attached effect is not in this list.
    ASSERT_EQ(w.objects->mapObjectList.size(), 2u);

    keep->RemoveObject();
    EXPECT_FALSE(keep->activeSelf());
    EXPECT_FALSE(fxRef);  // attached effects go with it
    EXPECT_TRUE(keep->attachedEffects.empty());
    gone->RemoveObject();
    EXPECT_FALSE(goneRef);
    // The destroyed unit leaves the list at once, without a frame in between, while the hidden
    // permanent one stays registered.
    ASSERT_EQ(w.objects->mapObjectList.size(), 1u);
    EXPECT_EQ(w.objects->mapObjectList[0].get(), keep);

    // Destroying a permanent object unregisters it.
    keep->Destroy();
    w.engine.Step(MapWorld::kDt);
    EXPECT_TRUE(w.objects->mapObjectList.empty());
}

TEST(MapObject, AttachedEffects) {
    MapWorld w;
    auto* u = w.Spawn(100, Team::Enemy);
    UIEffect* a = w.objects->CreateEffect("FireHit", {}, u, true);
    UIEffect* b = w.objects->CreateEffect("IceHit", {}, u, true);
    UIEffect* c = w.objects->CreateEffect("FireHit", {}, u, true);
    platform::Ref<UIEffect> ra(a), rb(b), rc(c);
    // CreateEffect has already attached `a`, so adding it again must keep the count at three.
    u->AddEffect(a);  // no duplicates
    ASSERT_EQ(u->attachedEffects.size(), 3u);

    // `a` and `c` share this name; the one attached earlier goes and the other stays.
    u->RemoveEffect("FireHit");  // the first of that name
    EXPECT_FALSE(ra);
    EXPECT_TRUE(rc);
    ASSERT_EQ(u->attachedEffects.size(), 2u);

    u->RemoveEffect(b);
    EXPECT_FALSE(rb);
    u->RemoveAllEffect();
    EXPECT_FALSE(rc);
    EXPECT_TRUE(u->attachedEffects.empty());
}
