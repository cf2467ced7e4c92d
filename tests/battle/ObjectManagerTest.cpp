#include <gtest/gtest.h>

#include <limits>
#include <random>
#include <set>

#include "MapObjectTestWorld.h"
#include "battle/UIDamageEffect.h"
#include "battle/UIEffect.h"
#include "battle/UITextEffect.h"
#include "core/GAMEManager.h"
#include "core/Managers.h"
#include "magic/UIBuff.h"
#include "magic/UISkill.h"

using namespace runehold;
using namespace runehold::testing;
using platform::Vec3;

// Objects() and Buffs() answer from the manager the last look-up found while it lives: they have to
// follow every change of the live manager just as instance() does, and fall back to the stand-in.
TEST(ObjectManager, InstanceFollowsTheLiveManagerAndTheQuit) {
    ObjectManager* standIn = nullptr;
    {
        MapWorld w(false);
        EXPECT_EQ(ObjectManager::instance(), w.objects);
        EXPECT_EQ(&Objects(), w.objects);
        // A second game root brings its own manager along and removes itself: the first one stays.
        auto* second = w.engine.sceneRoot().AddChild<ObjectManager>();
        EXPECT_EQ(ObjectManager::instance(), w.objects);
        EXPECT_EQ(&Objects(), w.objects);
        second->Destroy();
        w.engine.Step(MapWorld::kDt);
        EXPECT_EQ(ObjectManager::instance(), w.objects);
        EXPECT_EQ(&Objects(), w.objects);
        // A detached copy of the manager's template is no manager at all.
        { ObjectManager loose; }
        EXPECT_EQ(ObjectManager::instance(), w.objects);
        EXPECT_EQ(&Objects(), w.objects);
        // After the game manager's quit there is none.
        auto* root = w.engine.persistentRoot().AddChild<GAMEManager>();
        root->OnApplicationQuit();
        EXPECT_EQ(ObjectManager::instance(), nullptr);
        standIn = &Objects();
        EXPECT_NE(standIn, w.objects);
        EXPECT_EQ(standIn->mapRoot(), nullptr) << "the stand-in places nothing";
        GAMEManager::ResetProcessState();
        EXPECT_EQ(ObjectManager::instance(), w.objects);
        EXPECT_EQ(&Objects(), w.objects);
        // The first manager goes while a later one is live: the later one answers at once.
        auto* later = w.engine.sceneRoot().AddChild<ObjectManager>();
        EXPECT_EQ(&Objects(), w.objects);
        w.objects->Destroy();
        EXPECT_EQ(ObjectManager::instance(), later);
        EXPECT_EQ(&Objects(), later);
        later->Destroy();
        EXPECT_EQ(&Objects(), standIn);
        root->Destroy();
        EXPECT_EQ(ObjectManager::instance(), nullptr);
        // Buffs() keeps its manager the same way.
        BuffManager* buffs = BuffManager::instance();
        ASSERT_NE(buffs, nullptr);
        EXPECT_EQ(&Buffs(), buffs);
        buffs->Destroy();
        EXPECT_NE(&Buffs(), buffs) << "a destroyed buff manager no longer answers";
    }
    EXPECT_EQ(ObjectManager::instance(), nullptr);
}

TEST(ObjectManager, OnlyTargettableObjectsRegisterInOrder) {
    MapWorld w(false);
    auto* a = w.Spawn(100, Team::Enemy);
    w.Spawn(200, Team::Enemy, [](MapProbeUnit& u) { u.isTargettable = false; });
    auto* c = w.Spawn(300, Team::Ally);
    ASSERT_EQ(w.objects->mapObjectList.size(), 2u);
    EXPECT_EQ(w.objects->mapObjectList[0].get(), a);
    EXPECT_EQ(w.objects->mapObjectList[1].get(), c);
    w.objects->AddMapObject(a);
    EXPECT_EQ(w.objects->mapObjectList.size(), 2u);
}

TEST(ObjectManager, NearPicksTheSmallestBoxGapAndTheFirstOnATie) {
    MapWorld w(false);
    auto* hunter = w.Spawn(500, Team::Ally);
    w.Spawn(520, Team::Ally);  // nearer, but on the hunter's own side
    auto* first = w.Spawn(400, Team::Enemy);
    auto* second = w.Spawn(600, Team::Enemy);  // same distance, registered later
    w.Spawn(700, Team::Enemy);
    EXPECT_EQ(w.objects->FindTarget(hunter, TargetPriority::Near), first);

    first->Destroy();  // a destroyed entry is skipped at once
    EXPECT_EQ(w.objects->FindTarget(hunter, TargetPriority::Near), second);

    // A wide body reaches nearer than its centre.
    auto* wide = w.Spawn(900, Team::Enemy, [](MapProbeUnit& u) { u.mapSize = {760, 20, 80}; });
    EXPECT_EQ(w.objects->FindTarget(hunter, TargetPriority::Near), wide);

    // Entering and dead units are not candidates.
    wide->SetState(UnitState::Enter);
    second->SetState(UnitState::Dead);
    EXPECT_EQ(w.objects->FindTarget(hunter, TargetPriority::Near)->mapPosition().x, 700);
    EXPECT_EQ(w.objects->FindTarget(hunter, TargetPriority::None), nullptr);
}

namespace {
// The targets as the plain walk over the registered list finds them: every unit the searcher says it
// may target, in list order.
std::vector<UIUnit*> PlainTargets(ObjectManager& om, UIMapObject& searcher) {
    std::vector<UIUnit*> out;
    for (auto& r : om.mapObjectList)
        if (UIUnit* u = r.get() ? r.get()->AsUnit() : nullptr; u && searcher.IsTargettable(u)) out.push_back(u);
    return out;
}

// The nearest target as the plain walk finds it: the smallest distance, the earlier in the list on a
// tie; none beyond `range`.
UIUnit* PlainNearest(ObjectManager& om, UIMapObject& searcher, float range) {
    UIUnit* best = nullptr;
    float bestDist = 0;
    for (UIUnit* u : PlainTargets(om, searcher)) {
        float d = searcher.GetDistance(*u, DistanceType::Undefined);
        if (!best || d < bestDist) {
            best = u;
            bestDist = d;
        }
    }
    return best && searcher.GetDistance(*best, DistanceType::Undefined) <= range ? best : nullptr;
}

// The strongest target, the earlier in the list on a tie.
UIUnit* PlainStrongest(ObjectManager& om, UIMapObject& searcher) {
    UIUnit* best = nullptr;
    for (UIUnit* u : PlainTargets(om, searcher))
        if (!best || u->GetFinalAttackDamage(nullptr, u->level(), false) >
                         best->GetFinalAttackDamage(nullptr, best->level(), false))
            best = u;
    return best;
}
}  // namespace

// Shots in flight ask for the nearest target within their range, walkers for the nearest target, area
// skills for the targets around a point, others for the strongest or all. The searches take the
// common target rule of units and skills over the target team's list themselves; their answers have
// to be exactly the plain walk's: the same unit on ties, none when the nearest is out of range,
// whatever the searchers (units and skills, every target team and distance kind), bodies and states,
// also after units moved past each other between two searches of one frame.
TEST(ObjectManager, LaneSearchesAnswerAsThePlainWalk) {
    std::mt19937 rng(20261222);
    auto pick = [&](int n) { return static_cast<int>(rng() % static_cast<uint32_t>(n)); };
    const DistanceType kinds[] = {DistanceType::LeftOrRight, DistanceType::Linear, DistanceType::Undefined};
    int hits = 0, misses = 0, ties = 0, skillHits = 0;
    for (int round = 0; round < 80; ++round) {
        MapWorld w(false);
        std::vector<UIMapObject*> hunters;
        std::vector<platform::Ref<MapProbeUnit>> units;  // destroyed ones are freed at a step
        for (DistanceType kind : kinds)
            for (Team team : {Team::Ally, Team::Enemy})
                hunters.push_back(w.Spawn(static_cast<float>(pick(20) * 100), team, [&](MapProbeUnit& u) {
                    u.distType = kind;
                    u.mapSize = platform::Vec3(static_cast<float>(10 + pick(4) * 10), 20, 30);
                }));
        // A unit aiming at every team has no team list to walk.
        hunters.push_back(w.Spawn(static_cast<float>(pick(20) * 100), Team::Ally,
                                  [](MapProbeUnit& u) { u.targetTeam = Team::AllTeam; }));
        for (Team target : {Team::Enemy, Team::Ally, Team::AllTeam}) {
            auto* k = w.map->AddChild<UISkill>();
            k->isInited = true;  // placed by the test
            k->targetTeam = target;
            k->distType = kinds[pick(3)];
            k->mapSize = platform::Vec3(static_cast<float>(pick(3) * 20), 20, static_cast<float>(pick(2) * 30));
            k->SetMapPosition({static_cast<float>(pick(20) * 100), static_cast<float>(pick(3) * 50),
                               static_cast<float>(pick(3) * 40)});
            hunters.push_back(k);
        }
        const int count = 1 + pick(14);
        for (int i = 0; i < count; ++i) {
            // Coarse positions, sizes and strengths, so that equal answers come up; a few very wide bodies.
            auto* u = w.Spawn(static_cast<float>(pick(20) * 100), pick(4) == 0 ? Team::Ally : Team::Enemy,
                              [&](MapProbeUnit& m) {
                                  const float width = pick(8) == 0 ? 600.0f : static_cast<float>(20 + pick(3) * 20);
                                  m.mapSize = platform::Vec3(width, 20, 80);
                                  m.isTargettable = pick(6) != 0;
                                  m.power = pick(3);
                              });
            u->SetMapPosition(
                {u->mapPosition().x, static_cast<float>(pick(3) * 50), static_cast<float>(pick(2) * 40)});
            units.emplace_back(u);
        }
        auto check = [&](const char* when) {
            for (UIMapObject* h : hunters) {
                UIUnit* nearest = w.objects->FindTarget(h, TargetPriority::Near);
                EXPECT_EQ(nearest, PlainNearest(*w.objects, *h, std::numeric_limits<float>::infinity()))
                    << when << ", round " << round;
                EXPECT_EQ(w.objects->FindTarget(h, TargetPriority::Power), PlainStrongest(*w.objects, *h))
                    << when << ", round " << round;
                const std::vector<UIUnit*> all = PlainTargets(*w.objects, *h);
                EXPECT_EQ(w.objects->FindAllTargets(h), all) << when << ", round " << round;
                int same = 0;
                for (UIUnit* u : all)
                    if (nearest && h->GetDistance(*u) == h->GetDistance(*nearest)) ++same;
                if (same > 1) ++ties;
                for (float range : {0.0f, 10.0f, 60.0f, 250.0f, 5000.0f}) {
                    UIUnit* expected = PlainNearest(*w.objects, *h, range);
                    EXPECT_EQ(w.objects->FindNearestWithin(h, range), expected)
                        << when << ", round " << round << ", range " << range;
                    ++(expected ? hits : misses);
                    if (expected && !h->AsUnit()) ++skillHits;
                    const Vec3 point = h->mapPosition();
                    std::vector<UIUnit*> around;
                    for (UIUnit* u : all)
                        if (u->GetDistance(point) <= range) around.push_back(u);
                    EXPECT_EQ(w.objects->FindTargets(h, point, range), around)
                        << when << ", round " << round << ", range " << range;
                }
            }
        };
        check("placed");
        // States and removals change what may be targetted, moves the order along the lane, between
        // two searches and without a frame in between.
        for (int step = 0; step < 6; ++step) {
            for (auto& r : units) {
                MapProbeUnit* u = r.get();
                if (!u) continue;
                switch (pick(12)) {
                    case 0:
                        u->SetState(UnitState::Enter);
                        break;
                    case 1:
                        u->SetState(UnitState::Dead);
                        break;
                    case 2:
                        u->Destroy();
                        break;
                    case 3:
                        u->SetState(UnitState::Idle);
                        break;
                    case 4:
                        u->SetState(UnitState::Damaged);
                        break;
                    case 5:  // a jump anywhere along the lane
                        u->SetMapPosition({static_cast<float>(pick(20) * 100), u->mapPosition().y, u->mapPosition().z});
                        break;
                    default: {
                        Vec3 p = u->mapPosition();
                        p.x += static_cast<float>(pick(9) - 4) * 50;
                        u->SetMapPosition(p);
                        break;
                    }
                }
            }
            for (UIMapObject* h : hunters)
                if (pick(3) == 0) h->SetMapPosition(h->mapPosition() + Vec3{static_cast<float>(pick(5) - 2) * 50, 0, 0});
            check("moved");
            if (step == 3) w.engine.Step(MapWorld::kDt);  // the destroyed leave the list
        }
    }
    // Every kind of answer came up often enough to mean something.
    EXPECT_GT(hits, 1000);
    EXPECT_GT(misses, 1000);
    EXPECT_GT(ties, 30);
    EXPECT_GT(skillHits, 200);
}

// A shot rules a whole team out while every unit of it stood beyond its reach along the lane; a unit
// stepping into reach from either side is found by the next search, in the same frame.
TEST(ObjectManager, AShotFindsAUnitThatSteppedIntoItsReach) {
    MapWorld w(false);
    auto* shot = w.map->AddChild<UISkill>();
    shot->isInited = true;
    shot->targetTeam = Team::Enemy;
    shot->distType = DistanceType::LeftOrRight;
    shot->mapSize = Vec3(20, 20, 20);
    shot->SetMapPosition({500, 0, 0});
    w.Spawn(400, Team::Ally);  // near, but of the shot's own side
    auto* e = w.Spawn(1000, Team::Enemy);
    EXPECT_EQ(shot->AsSkill(), shot);
    EXPECT_EQ(e->AsSkill(), nullptr);
    EXPECT_EQ(w.objects->FindNearestWithin(shot, 50), nullptr);
    e->SetMapPosition({580, 0, 0});  // gap 580 - 500 - 30 = 50
    EXPECT_EQ(w.objects->FindNearestWithin(shot, 50), e);
    EXPECT_EQ(w.objects->FindNearestWithin(shot, 49), nullptr);
    e->SetMapPosition({1000, 0, 0});
    EXPECT_EQ(w.objects->FindNearestWithin(shot, 50), nullptr);
    e->SetMapPosition({420, 0, 0});  // past the shot, on its other side
    EXPECT_EQ(w.objects->FindNearestWithin(shot, 50), e);
    auto* wide = w.Spawn(2000, Team::Enemy, [](MapProbeUnit& u) { u.mapSize = {2980, 20, 80}; });
    e->SetMapPosition({3000, 0, 0});
    EXPECT_EQ(w.objects->FindNearestWithin(shot, 50), wide) << "a wide body reaches the shot";
}

TEST(ObjectManager, PowerPicksTheStrongestAndTheFirstOnATie) {
    MapWorld w(false);
    auto* hunter = w.Spawn(0, Team::Ally);
    w.Spawn(100, Team::Enemy, [](MapProbeUnit& u) { u.power = 10; });
    auto* strong = w.Spawn(900, Team::Enemy, [](MapProbeUnit& u) { u.power = 50; });
    w.Spawn(200, Team::Enemy, [](MapProbeUnit& u) { u.power = 50; });
    EXPECT_EQ(w.objects->FindTarget(hunter, TargetPriority::Power), strong);
}

TEST(ObjectManager, RandomDropsThePortalUnlessItIsAlone) {
    MapWorld w(false);
    auto* hunter = w.Spawn(0, Team::Ally);
    auto* portal = w.Spawn(1800, Team::Enemy, [](MapProbeUnit& u) { u.kind = UnitKind::Portal; });
    w.map->portalRef = portal;
    for (int i = 0; i < 20; ++i) EXPECT_EQ(w.objects->FindTarget(hunter, TargetPriority::Random), portal);

    auto* m1 = w.Spawn(900, Team::Enemy);
    for (int i = 0; i < 20; ++i) EXPECT_EQ(w.objects->FindTarget(hunter, TargetPriority::Random), m1);

    auto* m2 = w.Spawn(1000, Team::Enemy);
    std::set<UIUnit*> seen;
    for (int i = 0; i < 200; ++i) seen.insert(w.objects->FindTarget(hunter, TargetPriority::Random));
    EXPECT_EQ(seen, (std::set<UIUnit*>{m1, m2}));

    m1->SetState(UnitState::Dead);
    m2->SetState(UnitState::Dead);
    EXPECT_EQ(w.objects->FindTarget(hunter, TargetPriority::Random), portal);
    portal->SetState(UnitState::Dead);
    EXPECT_EQ(w.objects->FindTarget(hunter, TargetPriority::Random), nullptr);
}

TEST(ObjectManager, FindTargetsByTeamMaskAndRange) {
    MapWorld w(false);
    auto* enemySeeker = w.Spawn(0, Team::Ally);
    auto* anySeeker = w.Spawn(0, Team::Ally, [](MapProbeUnit& u) { u.targetTeam = Team::AllTeam; });
    auto* ally = w.Spawn(500, Team::Ally);
    auto* e1 = w.Spawn(550, Team::Enemy);
    auto* e2 = w.Spawn(600, Team::Enemy, [](MapProbeUnit& u) { u.distType = DistanceType::Linear; });
    auto* far = w.Spawn(800, Team::Enemy);

    // Measured from each candidate to the point, by the candidate's own type: the lane unit at 550
    // ignores depth, the free one at 600 does not.
    Vec3 point{500, 80, 0};
    EXPECT_EQ(w.objects->FindTargets(enemySeeker, point, 100), (std::vector<UIUnit*>{e1}));
    EXPECT_EQ(w.objects->FindTargets(enemySeeker, point, Vec3::Distance({600, 0, 0}, point)),
              (std::vector<UIUnit*>{e1, e2}));  // the edge of the range counts
    EXPECT_EQ(w.objects->FindTargets(anySeeker, point, 100), (std::vector<UIUnit*>{ally, e1}));

    EXPECT_EQ(w.objects->FindAllTargets(enemySeeker), (std::vector<UIUnit*>{e1, e2, far}));
    e2->isTargettable = false;
    far->SetState(UnitState::Destroy);
    EXPECT_EQ(w.objects->FindAllTargets(enemySeeker), (std::vector<UIUnit*>{e1}));
    EXPECT_EQ(w.objects->FindAllTargets(anySeeker).size(), 4u);
}

TEST(ObjectManager, MonsterCountIncludesALivingPortal) {
    MapWorld w(false);
    w.Spawn(0, Team::Ally, [](MapProbeUnit& u) { u.kind = UnitKind::Wizard; });
    auto* portal = w.Spawn(1800, Team::Enemy, [](MapProbeUnit& u) { u.kind = UnitKind::Portal; });
    w.map->portalRef = portal;
    auto* monster = w.Spawn(900, Team::Enemy);
    auto* boss = w.Spawn(1000, Team::Enemy, [](MapProbeUnit& u) { u.kind = UnitKind::Boss; });
    w.Spawn(1100, Team::Enemy, [](MapProbeUnit& u) { u.kind = UnitKind::Creature; });
    EXPECT_EQ(w.objects->GetMonsterCount(), 3);

    monster->SetState(UnitState::Dead);
    boss->SetState(UnitState::Destroy);
    EXPECT_EQ(w.objects->GetMonsterCount(), 1);  // only the portal is left
    portal->SetState(UnitState::Dead);
    EXPECT_EQ(w.objects->GetMonsterCount(), 0);
}

TEST(ObjectManager, InitMapObjectsKeepsOrHidesPermanentObjects) {
    MapWorld w(false);
    auto* wizard = w.Spawn(100, Team::Ally, [](MapProbeUnit& u) { u.isPermanent = true; });
    auto* tower = w.Spawn(50, Team::Ally, [](MapProbeUnit& u) { u.isPermanent = true; });
    auto* portal = w.Spawn(1800, Team::Enemy, [](MapProbeUnit& u) { u.kind = UnitKind::Portal; });
    w.map->portalRef = portal;
    platform::Ref<UIUnit> m1(w.Spawn(900, Team::Enemy)), m2(w.Spawn(950, Team::Enemy));

    w.objects->InitMapObjects(false);
    EXPECT_FALSE(m1);
    EXPECT_FALSE(m2);
    EXPECT_EQ(w.map->portal(), nullptr);
    EXPECT_EQ(w.map->wormRemovals, 1);
    ASSERT_EQ(w.objects->mapObjectList.size(), 2u);
    EXPECT_TRUE(wizard->activeSelf());
    EXPECT_TRUE(tower->activeSelf());

    w.objects->InitMapObjects(true);
    ASSERT_EQ(w.objects->mapObjectList.size(), 2u);  // hidden, still registered
    EXPECT_FALSE(wizard->activeSelf());
    EXPECT_FALSE(tower->activeSelf());

    // The next Init shows them again.
    wizard->Init(false, true);
    EXPECT_TRUE(wizard->activeSelf());
}

TEST(ObjectManager, CreateMonstersFromNamedTemplates) {
    MapWorld w(false);
    w.engine.templates().LoadText(R"({
        "Goblin": { "type": "UIUnit", "fields": { "isTargettable": true, "team": "Enemy" } },
        "Unlisted": { "type": "UIUnit" },
        "NotAUnit": { "type": "Node" }
    })",
                                  "test");
    w.objects->prefMonsters = {"Goblin", "NotAUnit"};
    auto goblins = w.objects->CreateMonsters("Goblin", 3, 42);
    ASSERT_EQ(goblins.size(), 3u);
    for (auto* g : goblins) {
        EXPECT_EQ(g->name(), "Goblin");
        EXPECT_EQ(g->level(), 42);
        EXPECT_EQ(g->parent(), w.map);
    }
    EXPECT_EQ(w.objects->mapObjectList.size(), 3u);
    EXPECT_TRUE(w.objects->CreateMonsters("Goblin", 0, 1).empty());
    EXPECT_TRUE(w.objects->CreateMonsters("Unlisted", 2, 1).empty());
    EXPECT_TRUE(w.objects->CreateMonsters("NotAUnit", 2, 1).empty());
    w.engine.Step(MapWorld::kDt);
    size_t before = w.map->childCount();
    EXPECT_EQ(w.objects->CreateMonster("NotAUnit"), nullptr);
    w.engine.Step(MapWorld::kDt);
    EXPECT_EQ(w.map->childCount(), before);  // nothing of a wrong template stays

    UIUnit* boss = w.objects->CreateBossMonster("Goblin", 10);
    ASSERT_NE(boss, nullptr);
    EXPECT_EQ(boss->level(), 10);
    EXPECT_EQ(w.objects->CreateBossMonster("", 10), nullptr);
    UIUnit* plain = w.objects->CreateMonster("Goblin");
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(plain->level(), -1);
}

TEST(ObjectManager, DuplicateSkillCopiesThePartOfTheTemplate) {
    MapWorld w(false);
    w.engine.templates().LoadText(R"({
        "Archer": {
            "type": "UIUnit",
            "fields": { "attackSkill": "Arrow" },
            "children": [
                { "name": "Arrow", "type": "UISkill",
                  "fields": { "initValue": 150, "attackCount": 3 },
                  "children": [ { "name": "Trail", "type": "Node" } ] }
            ]
        }
    })",
                                  "test");
    auto* archer = w.engine.Instantiate<UIUnit>("Archer", w.map);
    ASSERT_NE(archer, nullptr);
    UISkill* arrow = archer->attackSkill.get();
    ASSERT_NE(arrow, nullptr);
    arrow->SetLevel(7);
    arrow->addValue = 25;
    arrow->attackCount =
        9;  // run-time changes of the template object other than level and addValue stay there
    arrow->SetActive(false);
    auto* target = w.Spawn(900, Team::Enemy);

    UISkill* copy = w.objects->DuplicateSkill(arrow, archer, target);
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy, arrow);
    EXPECT_EQ(copy->parent(), w.map);
    EXPECT_EQ(copy->name(), "Arrow");
    EXPECT_TRUE(copy->activeSelf());
    EXPECT_EQ(copy->level(), 7);
    EXPECT_EQ(copy->addValue, 25);
    EXPECT_EQ(copy->attackCount, 3);
    EXPECT_DOUBLE_EQ(copy->initValue, 150);
    EXPECT_EQ(copy->skillValue.value, -1);  // caches start empty
    EXPECT_EQ(copy->owner(), archer);
    EXPECT_EQ(copy->target(), target);
    EXPECT_NE(copy->Find("Trail"), nullptr);
    EXPECT_EQ(arrow->parent(), archer);  // the template object stays where it is

    EXPECT_EQ(w.objects->DuplicateSkill(nullptr, archer, target), nullptr);
}

TEST(ObjectManager, CastCopiesGoWithoutTheLevelUpBuffs) {
    MapWorld w(false);
    w.engine.templates().LoadText(R"({
        "Bolt": {
            "type": "UISkill",
            "fields": { "buffLevels": [1, 5], "levelUpBuffs": ["LevelUpBuffs/Up0", "LevelUpBuffs/Up1"],
                        "skillBuffs": ["Aura/Glow"] },
            "children": [
                { "name": "Trail", "type": "Node" },
                { "name": "LevelUpBuffs", "type": "Node",
                  "children": [ { "name": "Up0", "type": "UIBuff" }, { "name": "Up1", "type": "UIBuff" } ] },
                { "name": "Aura", "type": "UISkill", "fields": { "skillBuffs": ["Aura/Glow"] },
                  "children": [ { "name": "Glow", "type": "UIBuff" } ] }
            ]
        }
    })",
                                  "test");
    auto* bolt = w.engine.Instantiate<UISkill>("Bolt", w.map);
    ASSERT_NE(bolt, nullptr);
    bolt->SetLevel(6);
    auto* owner = w.Spawn(100, Team::Ally);

    UISkill* copy = w.objects->DuplicateSkill(bolt, owner, nullptr);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->level(), 6);
    EXPECT_EQ(copy->Find("LevelUpBuffs"), nullptr);
    EXPECT_NE(copy->Find("Trail"), nullptr);
    // The children after the one left out still pair with their template parts.
    ASSERT_EQ(copy->skillBuffs.size(), 1u);
    ASSERT_NE(copy->skillBuffs[0].get(), nullptr);
    EXPECT_EQ(static_cast<platform::Node*>(copy->skillBuffs[0].get()), copy->Find("Aura/Glow"));
    auto* aura = dynamic_cast<UISkill*>(copy->Find("Aura"));  // its own references, resolved as well
    ASSERT_NE(aura, nullptr);
    ASSERT_EQ(aura->skillBuffs.size(), 1u);
    EXPECT_EQ(static_cast<platform::Node*>(aura->skillBuffs[0].get()), copy->Find("Aura/Glow"));
    for (auto& r : copy->levelUpBuffs) EXPECT_EQ(r.get(), nullptr);
    // The skill it was copied from keeps its own.
    ASSERT_EQ(bolt->levelUpBuffs.size(), 2u);
    EXPECT_EQ(static_cast<platform::Node*>(bolt->levelUpBuffs[1].get()), bolt->Find("LevelUpBuffs/Up1"));
    EXPECT_NE(bolt->levelUpBuffs[1].get(), nullptr);
}

// A child that something else in the copied part refers to is copied after all, level-up buffs and all.
TEST(ObjectManager, CastCopiesKeepLevelUpBuffsReferredToOtherwise) {
    MapWorld w(false);
    w.engine.templates().LoadText(R"({
        "Spark": {
            "type": "UISkill",
            "fields": { "buffLevels": [1], "levelUpBuffs": ["LevelUpBuffs/Up0"], "skillBuffs": ["LevelUpBuffs/Up0"] },
            "children": [ { "name": "LevelUpBuffs", "type": "Node", "children": [ { "name": "Up0", "type": "UIBuff" } ] } ]
        },
        "Flare": {
            "type": "UISkill",
            "fields": { "buffLevels": [1], "levelUpBuffs": ["LevelUpBuffs/Up0"] },
            "children": [
                { "name": "LevelUpBuffs", "type": "Node", "children": [ { "name": "Up0", "type": "UIBuff" } ] },
                { "name": "Echo", "type": "UISkill", "fields": { "skillBuffs": ["LevelUpBuffs/Up0"] } }
            ]
        }
    })",
                                  "test");
    auto* owner = w.Spawn(100, Team::Ally);
    for (const char* name : {"Spark", "Flare"}) {
        auto* skill = w.engine.Instantiate<UISkill>(name, w.map);
        ASSERT_NE(skill, nullptr) << name;
        UISkill* copy = w.objects->DuplicateSkill(skill, owner, nullptr);
        ASSERT_NE(copy, nullptr) << name;
        platform::Node* up0 = copy->Find("LevelUpBuffs/Up0");
        EXPECT_NE(up0, nullptr) << name;
        ASSERT_EQ(copy->levelUpBuffs.size(), 1u);
        EXPECT_EQ(static_cast<platform::Node*>(copy->levelUpBuffs[0].get()), up0) << name;
    }
}

TEST(ObjectManager, CreateEffectWithAndWithoutTarget) {
    MapWorld w;
    EXPECT_EQ(w.objects->CreateEffect("NoSuchEffect", {}), nullptr);

    UIEffect* loose = w.objects->CreateEffect("LevelUpEffect", {300, 10, 5});
    ASSERT_NE(loose, nullptr);
    EXPECT_EQ(loose->parent(), w.map);
    EXPECT_EQ(loose->startPosition, (Vec3{300, 10, 5}));

    auto* u = w.Spawn(1000, Team::Enemy);  // footprint x 980..1020, y -10..10
    UIEffect* inside = w.objects->CreateEffect("FireHit", {1010, 5, 33}, u);
    ASSERT_NE(inside, nullptr);
    EXPECT_EQ(inside->parent(), u);
    EXPECT_EQ(inside->name(), "FireHit");
    EXPECT_EQ(inside->startPosition, (Vec3{1010, 5, 33}));
    EXPECT_TRUE(u->attachedEffects.empty());

    // Outside the footprint: moved onto the target's edge (half the size's length out), scattered.
    float half = u->mapSize.Magnitude() * 0.5f;
    for (int i = 0; i < 20; ++i) {
        UIEffect* edge = w.objects->CreateEffect("FireHit", {1500, 0, 0}, u);
        Vec3 p = edge->startPosition;
        EXPECT_NEAR(p.x, 1000 + half, 20.001f);
        EXPECT_NEAR(p.y, 0, 20.001f);
        EXPECT_FLOAT_EQ(p.z, 0);
    }

    UIEffect* attached = w.objects->CreateEffect("IceHit", {1500, 0, 0}, u, true);
    ASSERT_EQ(u->attachedEffects.size(), 1u);
    EXPECT_EQ(u->attachedEffects[0].get(), attached);
    EXPECT_EQ(attached->startPosition, (Vec3{1500, 0, 0}));  // attached effects keep their point
}

TEST(ObjectManager, HitEffectByElementWithDamageNumber) {
    MapWorld w;
    auto* attacker = w.Spawn(0, Team::Ally, [](MapProbeUnit& u) {
        u.mapSize = {10, 10, 10};
        u.skillPosition = {0, 0, 0};
    });
    auto* target = w.Spawn(100, Team::Enemy, [](MapProbeUnit& u) { u.mapSize = {10, 10, 10}; });

    struct Case {
        ElementType elem;
        const char* name;
    } cases[] = {{ElementType::None, "PhysicsHit"},
                 {ElementType::Physics, "PhysicsHit"},
                 {ElementType::Fire, "FireHit"},
                 {ElementType::Ice, "IceHit"},
                 {ElementType::Nature, "NatureHit"}};
    for (auto& c : cases) {
        attacker->elemType = c.elem;
        UIEffect* hit =
            w.objects->CreateHitEffect(BigInt(1500), attacker, target, c.elem == ElementType::Fire);
        ASSERT_NE(hit, nullptr) << c.name;
        EXPECT_EQ(hit->templateName(), c.name);
        EXPECT_EQ(hit->parent(), target);
        // Equal bodies: half-way back towards the attacker, give or take 10.
        EXPECT_GE(hit->startPosition.x, 40);
        EXPECT_LT(hit->startPosition.x, 60);
        EXPECT_FLOAT_EQ(hit->startPosition.y, 0);
        EXPECT_GE(hit->startPosition.z, -10);
        EXPECT_LT(hit->startPosition.z, 10);
    }
    std::vector<UIDamageEffect*> numbers;
    target->GetComponentsInChildren<UIDamageEffect>(numbers);
    ASSERT_EQ(numbers.size(), 5u);
    EXPECT_TRUE(numbers[2]->isCritical());
    EXPECT_FALSE(numbers[0]->isCritical());
    EXPECT_EQ(numbers[0]->text, BigInt(1500).ToString());
    EXPECT_EQ(numbers[0]->startPosition, target->mapPosition());

    // The launch point of a unit is mirrored when it faces left.
    attacker->elemType = ElementType::None;
    attacker->skillPosition = {40, 0, 0};
    attacker->SetMapDirection({-1, 0, 0});
    UIEffect* mirrored = w.objects->CreateHitEffect(BigInt(1), attacker, target, false);
    EXPECT_GE(mirrored->startPosition.x, 20);  // origin -40: offset (-140) / 2
    EXPECT_LT(mirrored->startPosition.x, 40);

    // A hit without an attacker lands on the target.
    UIEffect* plain =
        w.objects->CreateHitEffect(BigInt(1), static_cast<UIMapObject*>(nullptr), target, false);
    ASSERT_NE(plain, nullptr);
    EXPECT_NEAR(plain->startPosition.x, 100, 10);

    // Without the element's template nothing is made.
    w.objects->prefEffects.erase(
        std::remove(w.objects->prefEffects.begin(), w.objects->prefEffects.end(), "IceHit"),
        w.objects->prefEffects.end());
    attacker->elemType = ElementType::Ice;
    size_t before = target->childCount();
    EXPECT_EQ(w.objects->CreateHitEffect(BigInt(1), attacker, target, false), nullptr);
    EXPECT_EQ(target->childCount(), before);
}

TEST(ObjectManager, DamageOverTimeHitSitsAtAThirdOfTheHeight) {
    MapWorld w;
    auto* target = w.Spawn(100, Team::Enemy, [](MapProbeUnit& u) { u.mapSize = {40, 20, 80}; });
    UIEffect* hit = w.objects->CreateDoTHitEffect(BigInt(20), ElementType::Nature, target, false);
    ASSERT_NE(hit, nullptr);
    EXPECT_EQ(hit->templateName(), "NatureHit");
    EXPECT_GE(hit->startPosition.x, 90);
    EXPECT_LT(hit->startPosition.x, 110);
    EXPECT_FLOAT_EQ(hit->startPosition.y, 24);  // the height term goes into the depth
}

TEST(ObjectManager, TextEffectForms) {
    MapWorld w;
    auto* holder = w.map->AddChild<platform::Node>();
    UITextEffect* gain = w.objects->CreateTextEffect(MoneyType::BlueGem, BigInt(30), holder);
    ASSERT_NE(gain, nullptr);
    EXPECT_EQ(gain->parent(), holder);
    EXPECT_EQ(gain->mType(), MoneyType::BlueGem);
    EXPECT_EQ(gain->text, "+" + BigInt(30).ToString());

    UITextEffect* level = w.objects->CreateTextEffect("Lv. 12", holder, {5, 6, 0});
    ASSERT_NE(level, nullptr);
    EXPECT_EQ(level->mType(), MoneyType::Undefined);
    EXPECT_EQ(level->text, "Lv. 12");
    EXPECT_EQ(level->localPosition, (Vec3{5, 6, 0}));

    w.objects->prefText.clear();
    EXPECT_EQ(w.objects->CreateTextEffect("x", holder), nullptr);
}
