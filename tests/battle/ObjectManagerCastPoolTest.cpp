// Cast copies come back to a pool when they are finished and are used again for the next cast of the
// same skill, reset to what a fresh copy is.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "battle/UnitTestWorld.h"
#include "magic/UISkill.h"
#include "platform/widgets/Image.h"

using namespace runehold;
using namespace runehold::testing;

namespace {

// Every skill kind a cast copy of the battle uses, with a picture as its look.
struct Kind {
    const char* type;
    const char* fields;
};
const Kind kKinds[] = {
    {"UISkill", ""},
    {"UIProjectileSkill", R"(, "velocity": 600, "range": 10, "randomStartPos": [0, 10, 0])"},
    {"UIParabolaSkill", R"(, "velocity": 600, "gravity": 900, "range": 10)"},
    {"UIAreaSkill", R"(, "effectDelay": 0.05, "range": 60)"},
    {"UIRollingSkill", R"(, "velocity": 600, "gravity": 900, "range": 10)"},
};

// The kind as a skill template of its own and as the attack part of a unit's template.
std::string Templates(const Kind& k) {
    const std::string shot = std::string(R"("type": ")") + k.type + R"(", "active": false,
        "fields": { "initValue": 200, "distType": "LeftOrRight", "mapSize": [20, 20, 20],
                    "effectSound": "Hit")" +
                             k.fields + R"( },
        "children": [ { "name": "Look", "type": "Image", "position": [0, 4, 0],
                        "fields": { "sprite": "shot", "sizeDelta": [32, 32], "raycastTarget": false } } ])";
    return R"({ "PoolShot": {)" + shot + R"(},
        "PoolArcher": { "type": "UIUnit", "fields": { "attackSkill": "Attack" },
                        "children": [ { "name": "Attack", )" +
           shot + R"( } ] } })";
}

std::string Vec(platform::Vec3 v) {
    std::ostringstream s;
    s << v.x << ',' << v.y << ',' << v.z;
    return s.str();
}

// What a copy is made of, but for its random aim point; the same text means the same copy.
std::string Describe(UISkill& s, BuffManager& buffs) {
    std::ostringstream d;
    d << s.name() << " active " << s.activeSelf() << s.activeInHierarchy() << " created " << s.created()
      << " started " << s.started() << " sequences " << s.sequenceCount << " at " << Vec(s.localPosition)
      << " scale " << Vec(s.localScale) << " turn " << Vec(s.localEulerAngles) << " level " << s.level()
      << " add " << s.addValue << " enchant " << s.isEnchant << " attackable " << s.attackable()
      << " movable " << s.movable() << " count " << s.currSkillCount << " value " << s.skillValue.value
      << " cost " << s.levelUpCost.value << " scrolls " << s.scrollCost << " damage " << s.ownerDamage.value
      << " critical " << s.criticalRate << '/' << s.criticalAttackRate << " sound '" << s.lastSound
      << "' anim " << s.animState << " map " << Vec(s.mapPosition()) << " facing " << Vec(s.mapDirection())
      << " inited " << s.isInited << " effects " << s.attachedEffects.size() << " owner " << s.owner()
      << " target " << s.target() << " attack-up " << buffs.GetBuffValue(&s, BuffType::AttackUp, 0)
      << " children";
    for (platform::Node* c : s.children()) {
        d << " [" << c->name() << ' ' << c->activeSelf() << c->activeInHierarchy() << ' '
          << Vec(c->localPosition) << ' ' << c->raycastTarget << ' ' << c->childCount();
        if (auto* img = dynamic_cast<platform::Image*>(c))
            d << ' ' << img->sprite << " '" << img->overrideSprite << "' " << img->color.r << img->color.a
              << ' ' << img->sizeDelta.x;
        d << ']';
    }
    return d.str();
}

platform::Sequence Forever() {
    for (;;) co_await platform::NextFrame();
}

struct CastScene {
    UnitWorld w;
    UISkill* skill = nullptr;
    ProbeUnit* owner = nullptr;
    ProbeUnit* target = nullptr;

    // The skill cast is a template of its own, or with `part` a unit's attack.
    CastScene(const Kind& k, bool part) {
        w.engine.templates().LoadText(Templates(k), "pool.json");
        auto* holder = w.engine.persistentRoot().AddChild<platform::Node>();
        holder->SetActive(false);
        if (part)
            skill = w.engine.Instantiate<UIUnit>("PoolArcher", holder)->attackSkill.get();
        else
            skill = w.engine.Instantiate<UISkill>("PoolShot", holder);
        skill->SetLevel(2);
        owner = w.Spawn(0, Team::Ally, [](ProbeUnit& u) { u.initDamage = 1000; });
        target = w.Spawn(300, Team::Enemy, [](ProbeUnit& u) { u.initHealth = 1e9; });
        target->SetState(UnitState::Idle);
    }
    UISkill* Cast() { return w.objects->DuplicateSkill(skill, owner, target); }
    // Plays a first copy for a frame, changes everything a copy can change in play, and lets it finish.
    void* CastAndSpoilOne() {
        UISkill* first = Cast();
        w.engine.Step(UnitWorld::kDt);
        first->Enchant();
        first->SetAttackable(false);
        first->SetMovable(false);
        first->currSkillCount = 4;
        first->GetFinalValue(9, true);
        first->GetFinalCost(9, true);
        first->criticalRate = 77;
        first->SetAnimState(1);
        first->SetMapPosition({50, 5, 5});
        first->SetMapDirection({-1, 0, 0});
        first->StartSequence(Forever());
        auto* look = static_cast<platform::Image*>(first->Find("Look"));
        look->overrideSprite = "other";
        look->color = {0, 0, 0, 0};
        look->localPosition = {3, 3, 3};
        look->SetActive(false);
        auto* buff = w.engine.persistentRoot().AddChild<UIBuff>();
        buff->type = BuffType::AttackUp;
        buff->target = BuffTarget::OneSkill;
        buff->oneSkill = first;
        buff->initBuffValue = 100;
        w.buffs->SetActiveBuff(buff);
        first->RemoveObject();
        w.engine.Step(UnitWorld::kDt);
        return first;
    }
};

TEST(CastPool, AReusedCopyIsLikeAFreshOne) {
    for (bool part : {false, true}) {
        for (const Kind& k : kKinds) {
            SCOPED_TRACE(std::string(k.type) + (part ? " as a unit's attack" : ""));
            CastScene s(k, part);
            void* finished = s.CastAndSpoilOne();
            platform::Ref<UISkill> gone(static_cast<UISkill*>(finished));

            const size_t nodes = s.w.engine.liveNodeCount();
            UISkill* reused = s.Cast();
            ASSERT_NE(reused, nullptr);
            EXPECT_EQ(s.w.engine.liveNodeCount(), nodes) << "nothing built: the finished copy is used again";
            EXPECT_EQ(static_cast<void*>(reused), finished);
            EXPECT_FALSE(gone) << "a ref to the finished copy stays empty";
            EXPECT_EQ(s.w.engine.sceneRoot().children().back(), reused) << "joins the map last, as a new one";
            UISkill* fresh = s.Cast();  // the pool is empty now: built anew
            ASSERT_NE(fresh, nullptr);
            ASSERT_NE(fresh, reused);
            EXPECT_EQ(Describe(*reused, *s.w.buffs), Describe(*fresh, *s.w.buffs));
            EXPECT_EQ(reused->name(), part ? "Attack" : "PoolShot");
            EXPECT_EQ(reused->owner(), s.owner);
            EXPECT_EQ(reused->target(), s.target);

            s.w.Run(2);
            ASSERT_EQ(s.target->hitDamages.size(), 2u);
            EXPECT_EQ(s.target->hitDamages[0], s.target->hitDamages[1]);
        }
    }
}

// Two runs from the same seed, one whose second cast reuses the first copy and one whose second cast
// is built anew (a template load empties the pools): the same hits at the same frames.
TEST(CastPool, ACastWithAReusedCopyHitsAsOneWithAFreshCopy) {
    for (const Kind& k : kKinds) {
        SCOPED_TRACE(k.type);
        std::vector<std::string> runs[2];
        for (int run = 0; run < 2; ++run) {
            CastScene s(k, false);
            s.CastAndSpoilOne();
            if (run == 1) s.w.engine.templates().LoadText(R"({ "Other": { "type": "Node" } })", "other.json");
            UISkill* second = s.Cast();
            ASSERT_NE(second, nullptr);
            runs[run].push_back("aim " + Vec(second->targetMapPosition));
            size_t seen = s.target->hitDamages.size();
            for (int frame = 0; frame < 512; ++frame) {
                s.w.engine.Step(UnitWorld::kDt);
                for (; seen < s.target->hitDamages.size(); ++seen)
                    runs[run].push_back(std::to_string(frame) + ": " +
                                        std::to_string(s.target->hitDamages[seen]));
            }
        }
        EXPECT_GT(runs[0].size(), 1u) << "the second cast hits";
        EXPECT_EQ(runs[0], runs[1]);
    }
}

// A burst of casts leaves a few finished copies for the next ones, never the whole burst: the same
// number of nodes after every burst.
TEST(CastPool, KeepsAFewFinishedCopiesOnly) {
    CastScene s(kKinds[1], false);
    const size_t start = s.w.engine.liveNodeCount();
    std::vector<size_t> after;
    for (int burst = 0; burst < 3; ++burst) {
        std::vector<UISkill*> copies;
        for (int i = 0; i < 30; ++i) copies.push_back(s.Cast());
        for (UISkill* c : copies) c->RemoveObject();
        s.w.engine.Step(UnitWorld::kDt);
        after.push_back(s.w.engine.liveNodeCount());
    }
    EXPECT_GT(after[0], start) << "some are kept";
    EXPECT_LT(after[0], start + 30 * 2) << "not all of them";
    EXPECT_EQ(after[1], after[0]);
    EXPECT_EQ(after[2], after[0]);
}

}  // namespace
