// The skill templates of the content: every kind builds, and the row of active skills casts.
#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <typeinfo>

#include "battle/UICreature.h"
#include "economy/UIPlayer.h"
#include "magic/SkillKindWorld.h"
#include "magic/UIActiveSkill.h"
#include "magic/UIFieldSkill.h"
#include "magic/UIGoldSkill.h"
#include "magic/UIHealSkill.h"
#include "magic/UISummonSkill.h"

using namespace runehold;
using runehold::testing::KindWorld;
using runehold::testing::ProbeUnit;

namespace {

// The whole file is read in one go through the stream buffer. If it can't be opened the result is
// an empty string, and KindWorld then loads no extra templates, so the failure shows up in the
// tests' own checks.
std::string SkillsJson() {
    std::ifstream in(std::string(RUNEHOLD_ASSETS_DIR) + "/templates/skills.json");
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

TEST(SkillContent, EveryKindTemplateBuilds) {
    KindWorld w(SkillsJson());
    for (const char* name :
         {"ProjectileSkill", "GroundProjectileSkill", "ParabolaSkill", "GroundParabolaSkill", "RollingSkill",
          "AreaSkill", "LocalAreaSkill", "FieldSkill", "SpreadFieldSkill", "FieldBuffSkill", "HealSkill",
          "GoldSkill", "SummonSkill", "AddMagicSkill"}) {
        auto built = w.engine().templates().Build(name);
        // The cast gives null both for a template that builds nothing and for one that builds
        // something other than a skill, so this one check covers both.
        EXPECT_NE(dynamic_cast<UISkill*>(built.get()), nullptr) << name;
    }
}

// Each active skill of the row, acquired, cast once with the tower's mana: it does what its kind does.
TEST(SkillContent, TheActiveSkillRowCastsSkillsOfDifferentKinds) {
    KindWorld w(SkillsJson());
    ProbeUnit* tower = w.Spawn(130, Team::Ally, [](ProbeUnit& u) { u.initHealth = 1000; });
    tower->SetMaxManaPoint(BigInt(1e6));
    tower->SetCurrManaPoint(BigInt(1e6));
    // Spawn fills the health up to 1000, so it is lowered afterwards to leave the heal something
    // to restore.
    tower->SetCurrHealthPoint(BigInt(100));
    w.map->towerRef = tower;
    w.map->wizardRef = w.Caster({150, 0, 420});
    ProbeUnit* enemy = w.Spawn(900);
    UIPlayer* wallet = UIPlayer::instance();
    // The wallet is reached through a static instance, so it is zeroed to make sure that gold
    // found later came from these casts.
    wallet->SetGold(BigInt(0));

    std::set<std::string> kinds;
    int row = 0;
    // The row ends at the first index without a template. An empty row would pass through the loop
    // unchecked, which is why the row count is tested below.
    for (;; ++row) {
        const std::string name = "ActiveSkill" + std::to_string(row);
        if (!w.engine().templates().Find(name)) break;
        auto* s = w.engine().Instantiate<UIActiveSkill>(name, w.map);
        ASSERT_NE(s, nullptr) << name;
        ASSERT_TRUE(s->actionSkill) << name;
        const UISkill* action = s->actionSkill.get();
        // Dereferencing the pointer makes typeid report the run-time class. Two skills of one
        // class would leave the set smaller than the row.
        kinds.insert(typeid(*action).name());
        w.Frame();
        s->SetLevel(1);
        s->PlaySkill();
        EXPECT_TRUE(s->isCoolingDown()) << name;
        w.Run(1.5);
    }
    EXPECT_GE(row, 4);
    EXPECT_EQ(kinds.size(), static_cast<size_t>(row)) << "one kind per active skill";
    EXPECT_FALSE(enemy->hitTimes.empty()) << "the field and the creatures hit";
    EXPECT_GT(tower->currHealthPoint().value, 100) << "healed";
    EXPECT_GT(wallet->gold().value, 0) << "gold rained";
    std::vector<UICreature*> creatures;
    w.map->GetComponentsInChildren(creatures, true);
    EXPECT_FALSE(creatures.empty());
}

}  // namespace
