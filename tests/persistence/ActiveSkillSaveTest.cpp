// Active skills in the save of the real game: level and cooldown come back at the next start, also in
// another language, and stored values a skill cannot have are cut to what it can.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "game/MainScene.h"
#include "battle/UIBattleMap.h"
#include "core/DataManagerBase.h"
#include "core/GAMEManager.h"
#include "game/GameBuilder.h"
#include "core/IntroBase.h"
#include "core/UIManagerBase.h"
#include "magic/UIActiveSkill.h"
#include "persistence/CryptedPlayerPrefs.h"
#include "platform/KeyValueStore.h"
#include "services/LocalizationManagerBase.h"
#include "support/PlayUntilBattle.h"

namespace runehold::testing {
namespace {

using Entries = platform::KeyValueStore::Entries;

// A language whose texts are the keys in brackets of its own kind.
template <char Open, char Close>
struct Language : LocalizationManagerBase {
    std::string GetText(const std::string& key) override { return Open + key + Close; }
};

class ActiveSkillSave : public ::testing::Test {
  protected:
    // The real game on `entries`, played until the battle has started; `language` picks the texts.
    template <class Texts = LocalizationManagerBase>
    void Start(Entries entries = {}) {
        game.reset();
        GameBuilder b;
        b.FirstPlay(false).StoreEntries(std::move(entries)).Manager<Texts>();
        UseMainScene(b, DefaultAssetsDir());
        game = b.Build();
        ASSERT_TRUE(PlayUntilBattle(*game));
        ASSERT_GE(map()->activeSkills.size(), 3u);
    }
    Entries SaveAll() {
        game->gameManager()->dataMgr()->SaveAllData();
        return game->store().entries();
    }
    UIBattleMap* map() { return UIBattleMap::instance(); }
    UIActiveSkill& skill(size_t i) { return *map()->activeSkills[i]; }

    std::unique_ptr<Game> game;
};

TEST_F(ActiveSkillSave, LevelsAndARunningCooldownComeBackAtTheNextStart) {
    Start();
    EXPECT_EQ(skill(0).level(), 0) << "a first start has none";
    skill(0).SetLevel(3);
    skill(1).SetLevel(1);
    skill(0).PlaySkill();
    ASSERT_TRUE(skill(0).isCoolingDown());
    game->RunFor(5);
    const float left = skill(0).remainTime;
    EXPECT_NEAR(left, skill(0).cooltime - 5, 0.1);
    Entries saved = SaveAll();
    EXPECT_EQ(CryptedPlayerPrefs::GetInt(skill(0).skillName() + "Level", -1), 3);
    EXPECT_NEAR(CryptedPlayerPrefs::GetFloat(skill(0).skillName() + "Delay", -1), left, 1e-3);

    // The start-up frames before the battle count down a little already.
    Start(std::move(saved));
    EXPECT_EQ(skill(0).level(), 3);
    EXPECT_EQ(skill(1).level(), 1);
    EXPECT_EQ(skill(2).level(), 0);
    EXPECT_TRUE(skill(0).isCoolingDown()) << "the saved cooldown goes on";
    EXPECT_NEAR(skill(0).remainTime, left, 0.3);
    EXPECT_FALSE(skill(1).isCoolingDown());
}

TEST_F(ActiveSkillSave, AChangeOfLanguageKeepsTheLevels) {
    Start<Language<'[', ']'>>();
    skill(1).SetLevel(7);
    Entries saved = SaveAll();
    Start<Language<'<', '>'>>(saved);
    EXPECT_EQ(skill(1).skillName().front(), '<');
    EXPECT_EQ(skill(1).level(), 7);
}

struct BadCase {
    const char* name;
    size_t skill;
    int level;
    float delay;
    int loadedLevel;
    float loadedDelay;  // negative: the skill's cooltime
};
void PrintTo(const BadCase& c, std::ostream* os) {
    *os << c.name;
}
class ActiveSkillBadSave : public ActiveSkillSave, public ::testing::WithParamInterface<BadCase> {};

TEST_P(ActiveSkillBadSave, ValuesTheSkillCannotHaveAreCutToWhatItCan) {
    const BadCase& c = GetParam();
    Start();
    const std::string name = skill(c.skill).skillName();
    CryptedPlayerPrefs::SetInt(name + "Level", c.level);
    CryptedPlayerPrefs::SetFloat(name + "Delay", c.delay);
    CryptedPlayerPrefs::Save();
    Start(game->store().entries());
    UIActiveSkill& s = skill(c.skill);
    EXPECT_EQ(s.level(), c.loadedLevel);
    const float expected = c.loadedDelay < 0 ? s.cooltime : c.loadedDelay;
    EXPECT_NEAR(s.remainTime, expected, 0.3f);
}

// Skill 1 has at most 50 levels and a 60 s cooldown.
INSTANTIATE_TEST_SUITE_P(Table, ActiveSkillBadSave,
                         ::testing::Values(BadCase{"negativeLevel", 0, -4, 0, 0, 0},
                                           BadCase{"levelBeyondTheLimit", 1, 1000, 0, 50, 0},
                                           BadCase{"cooldownBeyondItsLength", 1, 2, 1e9f, 2, -1},
                                           BadCase{"negativeCooldown", 1, 2, -3, 2, 0},
                                           BadCase{"cooldownWithoutTheSkill", 1, 0, 20, 0, 0}),
                         [](const ::testing::TestParamInfo<BadCase>& i) {
                             return std::string(i.param.name);
                         });

}  // namespace
}  // namespace runehold::testing
