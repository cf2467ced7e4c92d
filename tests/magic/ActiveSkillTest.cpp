// Active skills: mana, cooldown by game time, the duration layer, saved cooldowns, and the list row.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "economy/UIPlayer.h"
#include "magic/SkillKindWorld.h"
#include "magic/UIActiveSkill.h"
#include "magic/UIActiveSkillListItem.h"
#include "magic/UIHealSkill.h"
#include "persistence/StatisticsManager.h"
#include "platform/DrawList.h"
#include "platform/widgets/Button.h"
#include "platform/widgets/Slider.h"
#include "platform/widgets/Text.h"

using namespace runehold;
using runehold::testing::KindWorld;
using runehold::testing::ProbeUnit;

namespace {

// Cooldown 30 s, 40 mana, effect layer 5 s, at most level 5; its action heals 10 + level % (linear).
constexpr const char* kActiveJson = R"({
  "TestActive": { "type": "UIActiveSkill",
    "fields": { "skillName": "Mend", "description": "Heals ## %", "cooltime": 30, "manaCost": 40,
                "duration": 5, "maxLevel": 5, "initCost": 100, "costIncreaseRate": 0.5,
                "actionSkill": "Action", "skillButton": "Button", "cooltimeBar": "Bar",
                "cooltimeText": "Seconds", "activeLayer": "Layer" },
    "children": [
      { "name": "Action", "type": "UIHealSkill", "active": false,
        "fields": { "initValue": 10, "valueIncreaseRate": 1, "removeDelay": 0.5 } },
      { "name": "Button", "type": "Button" },
      { "name": "Bar", "type": "Slider" },
      { "name": "Seconds", "type": "Text" },
      { "name": "Layer", "type": "Node", "active": false } ] },
  "TestRow": { "type": "UIActiveSkillListItem",
    "fields": { "skillName": "Name", "skillDesc": "Desc", "level": "Level", "cost": "Cost",
                "btnText": "Word", "levelUpBtn": "Button" },
    "children": [
      { "name": "Name", "type": "Text" }, { "name": "Desc", "type": "Text" }, { "name": "Level", "type": "Text" },
      { "name": "Cost", "type": "Text" }, { "name": "Word", "type": "Text" }, { "name": "Button", "type": "Button" } ] } })";

// A world with the prefabs above, a tower that holds the mana and a wizard that does the casting.
// The full 1000 mana covers 25 casts at 40, so tests that are not about mana do not run short of
// it.
struct ActiveWorld : KindWorld {
    ProbeUnit* tower = nullptr;
    ActiveWorld() : KindWorld(kActiveJson) {
        tower = Spawn(130, Team::Ally, [](ProbeUnit& u) { u.initHealth = 1000; });
        tower->SetMaxManaPoint(BigInt(1000));
        tower->SetCurrManaPoint(BigInt(1000));
        // The skill reaches both units through the map, so they are set here before any skill is
        // placed.
        map->towerRef = tower;
        map->wizardRef = Caster({150, 0, 420});
    }
    // The active skill placed on the battle screen and started, at `level`.
    UIActiveSkill* Place(int level) {
        auto* s = engine().Instantiate<UIActiveSkill>("TestActive", map);
        EXPECT_NE(s, nullptr);
        // One frame lets the skill start before its level is changed. With level 0 SetLevel is not
        // called at all, which leaves the skill as it is when not acquired.
        Frame();
        if (level > 0) s->SetLevel(level);
        return s;
    }
    double mana() { return tower->currManaPoint().value; }
    std::vector<UIHealSkill*> Copies() {
        std::vector<UIHealSkill*> all, out;
        // True includes inactive nodes, so the search also finds the inactive Action child that
        // serves as the template. The template has no owner, and the owner check below leaves only
        // the copies made by casts.
        map->GetComponentsInChildren(all, true);
        for (UIHealSkill* h : all)
            if (h->owner()) out.push_back(h);
        return out;
    }
};

struct ScaleCase {
    float timeScale;
    // Game time runs timeScale times as fast as real time: at scale 2 the 30 s pass in 15 real
    // seconds.
    double realSeconds;  // of the 30 s cooldown
};
class ActiveCooldown : public ::testing::TestWithParam<ScaleCase> {};

// Pressing every frame: the next cast is accepted after exactly 30 s of game time.
TEST_P(ActiveCooldown, NextUseIsAcceptedAfterTheCooldownInGameTime) {
    const ScaleCase& c = GetParam();
    ActiveWorld w;
    UIActiveSkill* s = w.Place(1);
    w.engine().clock().SetTimeScale(c.timeScale);
    std::vector<double> realUses;
    const double realStart = w.engine().clock().realTime();
    // Stops one second after the second cast was due, so a cooldown that does not end fails the
    // size check below instead of looping forever.
    while (w.engine().clock().realTime() - realStart < c.realSeconds + 1 && realUses.size() < 2) {
        const double before = w.mana();
        s->PlaySkill();
        // A drop in mana is the sign that the cast was accepted. The refused presses in between
        // must cost nothing, which the final 1000 - 80 = 920 confirms.
        if (w.mana() < before) realUses.push_back(w.engine().clock().realTime());
        w.Frame();
    }
    ASSERT_EQ(realUses.size(), 2u);
    // The press comes once per frame, so the measured time can be off by a frame at either end.
    EXPECT_NEAR(realUses[1] - realUses[0], c.realSeconds, 2 * KindWorld::kDt);
    EXPECT_DOUBLE_EQ(w.mana(), 1000 - 2 * 40);
}

INSTANTIATE_TEST_SUITE_P(Table, ActiveCooldown, ::testing::Values(ScaleCase{1, 30}, ScaleCase{2, 15}));

struct ManaCase {
    const char* name;
    // The tower's mana before the cast, compared with a cost of 40: exactly 40 is enough and
    // leaves 0, while 39.5 is refused and stays 39.5.
    double mana;
    bool casts;
};
// GoogleTest finds this by argument lookup and prints the case name in a failure instead of the
// raw bytes of the struct.
void PrintTo(const ManaCase& c, std::ostream* os) {
    *os << c.name;
}
class ActiveMana : public ::testing::TestWithParam<ManaCase> {};

TEST_P(ActiveMana, CastsWithAtLeastItsManaElseSaysSoAndSpendsNothing) {
    const ManaCase& c = GetParam();
    ActiveWorld w;
    // Level 2 rather than 1, so the check on the copy shows that the level is passed on and is not
    // just a starting value.
    UIActiveSkill* s = w.Place(2);
    w.tower->SetCurrManaPoint(BigInt(c.mana));
    EXPECT_EQ(s->PlaySkill(), c.casts ? ActionResult::Done : ActionResult::NotEnoughMana);
    EXPECT_DOUBLE_EQ(w.mana(), c.casts ? c.mana - 40 : c.mana);
    EXPECT_EQ(s->isCoolingDown(), c.casts);
    EXPECT_EQ(w.ui().messages.empty(), c.casts);
    if (!c.casts) {
        EXPECT_EQ(w.ui().messages, std::vector<std::string>{"NotEnoughTheMana"});
    }
    const std::vector<UIHealSkill*> copies = w.Copies();
    // An ASSERT, because the lines below index the first copy and must not run on an empty list.
    ASSERT_EQ(copies.size(), c.casts ? 1u : 0u);
    if (c.casts) {
        EXPECT_EQ(copies[0]->owner(), w.map->wizard()) << "the wizard casts it";
        EXPECT_EQ(copies[0]->level(), 2);
        EXPECT_EQ(w.game->gameManager()->statMgr()->GetStatistics("UseSkill", "Mend"), 1);
    }
}

INSTANTIATE_TEST_SUITE_P(Table, ActiveMana,
                         ::testing::Values(ManaCase{"exactly", 40, true}, ManaCase{"plenty", 41, true},
                                           ManaCase{"short", 39.5, false}, ManaCase{"none", 0, false}),
                         [](const ::testing::TestParamInfo<ManaCase>& i) {
                             // GoogleTest allows only letters, digits and underscores here and
                             // wants each name once, so the case names are written without spaces.
                             return std::string(i.param.name);
                         });

TEST(ActiveSkill, CooldownCountsDownTheWholeSecondsAndShowsTheLayerForItsDuration) {
    ActiveWorld w;
    UIActiveSkill* s = w.Place(1);
    s->PlaySkill();
    // Collects each text once as it changes, so a skipped, repeated or out-of-order second shows
    // up as a different list.
    std::vector<std::string> shown;
    // -1 means the layer has not been seen off yet. Only the first frame with the layer off is
    // recorded.
    double layerOff = -1;
    const double cast = w.now();
    while (s->isCoolingDown() && w.now() - cast < 40) {
        const std::string& t = s->cooltimeText->text;
        if (shown.empty() || shown.back() != t) shown.push_back(t);
        if (layerOff < 0 && !s->activeLayer->activeSelf()) layerOff = w.now() - cast;
        w.Frame();
    }
    std::vector<std::string> expected;
    // The text rounds up, so it starts at 30 and the last value is 1. Zero is not shown: the text
    // is empty once the cooldown is over.
    for (int i = 30; i >= 1; --i) expected.push_back(std::to_string(i));
    EXPECT_EQ(shown, expected);
    EXPECT_EQ(s->cooltimeText->text, "");
    EXPECT_FLOAT_EQ(s->cooltimeBar->value, 0);
    EXPECT_FLOAT_EQ(s->cooltimeBar->maxValue, 30);
    EXPECT_NEAR(layerOff, 5, 2 * KindWorld::kDt);
}

TEST(ActiveSkill, TheCooldownBarShowsTheTimeLeftWhenDrawn) {
    ActiveWorld w;
    UIActiveSkill* s = w.Place(1);
    s->PlaySkill();
    const double cast = w.now();
    w.RunUntil([&] { return w.now() - cast >= 10; }, 20);
    platform::DrawList list;
    // Building the draw list comes before the bar is read, because the value that counts is the
    // one the bar has when drawn: about 30 - 10 = 20.
    list.Build(w.engine());
    EXPECT_FLOAT_EQ(s->cooltimeBar->value, s->remainTime);
    EXPECT_NEAR(s->cooltimeBar->value, 20, 2 * KindWorld::kDt);
    // For example, 19.98 s left shows as 20.
    EXPECT_EQ(s->cooltimeText->text, std::to_string(static_cast<long long>(std::ceil(s->remainTime))));
}

TEST(ActiveSkill, ASavedCooldownGoesOnWhenTheSkillStartsAgain) {
    ActiveWorld w;
    // The saved entry is found by the skill's name and holds level 3 with 10 s left. It has to be
    // in the store before the skill starts, since it is picked up during that first frame.
    w.store().activeSkills["Mend"] = {3, 10};
    auto* s = w.engine().Instantiate<UIActiveSkill>("TestActive", w.map);
    w.Frame();
    EXPECT_TRUE(s->isInited);
    EXPECT_EQ(s->level(), 3);
    EXPECT_TRUE(s->isCoolingDown());
    EXPECT_TRUE(s->activeLayer->activeSelf()) << "the layer shows again";
    // A cooldown leaves the button enabled. Only a skill that has not been acquired disables it.
    EXPECT_TRUE(s->skillButton->interactable);
    const double start = w.now();
    w.RunUntil([&] { return !s->isCoolingDown(); }, 20);
    // The wait is the saved 10 s, not the full 30.
    EXPECT_NEAR(w.now() - start, 10, 2 * KindWorld::kDt);
}

TEST(ActiveSkill, NotAcquiredItIsLockedWithAFullBarAndAFirstLevelUnlocksIt) {
    ActiveWorld w;
    UIActiveSkill* s = w.Place(0);
    EXPECT_TRUE(s->isInited);
    EXPECT_FALSE(s->skillButton->interactable);
    EXPECT_FLOAT_EQ(s->cooltimeBar->value, s->cooltimeBar->maxValue);
    // Calling the cast directly goes around the disabled button, so the skill itself has to refuse
    // at level 0 and leave the mana alone.
    s->PlaySkill();
    EXPECT_DOUBLE_EQ(w.mana(), 1000);
    EXPECT_FALSE(s->skillButton->Press());
    s->SetLevel(1);
    EXPECT_TRUE(s->skillButton->interactable);
    EXPECT_FLOAT_EQ(s->cooltimeBar->value, 0);
    EXPECT_TRUE(s->skillButton->Press()) << "the button casts";
    EXPECT_DOUBLE_EQ(w.mana(), 1000 - 40);
    // Rebirth: level 0 and no cooldown.
    s->SetLevel(0);
    // The press above started a cooldown, so there is time left for the reset to clear.
    s->ResetCooldown();
    EXPECT_FALSE(s->isCoolingDown());
    EXPECT_FALSE(s->skillButton->interactable);
    EXPECT_FLOAT_EQ(s->remainTime, 0);
}

TEST(ActiveSkill, DescriptionShowsTheValueAtLevelOneUntilAcquired) {
    ActiveWorld w;
    UIActiveSkill* s = w.Place(0);
    EXPECT_EQ(s->skillName(), "Mend");
    // At level 0 the text uses level 1, 10 + 1 = 11, so that a buyer sees what the first level
    // gives. From then on it follows the real level: 10 + 4 = 14.
    EXPECT_EQ(s->description(), "Heals 11 %");
    s->SetLevel(4);
    EXPECT_EQ(s->description(), "Heals 14 %");
    // The value is not clamped to the limit of 5 levels: asking for level 9 gives 10 + 9 = 19.
    EXPECT_DOUBLE_EQ(s->GetFinalValue(9).value, 19);
    EXPECT_DOUBLE_EQ(s->actionSkill->GetFinalValue(4).value, 14)
        << "the action skill keeps its own level's value";
}

TEST(ActiveSkill, ACastIsRefusedBeforeAcquiringAndWhileCoolingDown) {
    ActiveWorld w;
    UIActiveSkill* s = w.Place(0);
    EXPECT_EQ(s->PlaySkill(), ActionResult::Refused);
    s->SetLevel(1);
    // The first cast leaves 960 mana, enough for another, so the second is held back by the
    // cooldown and not by its cost.
    EXPECT_EQ(s->PlaySkill(), ActionResult::Done);
    EXPECT_EQ(s->PlaySkill(), ActionResult::CoolingDown);
    EXPECT_DOUBLE_EQ(w.mana(), 1000 - 40) << "one cast paid";
}

struct SkillBuyCase {
    const char* name;
    int level;
    double goldInPrices;  // the wallet's gold in prices of the next level
    ActionResult result;
};
void PrintTo(const SkillBuyCase& c, std::ostream* os) {
    *os << c.name;
}
class ActiveBuy : public ::testing::TestWithParam<SkillBuyCase> {};

TEST_P(ActiveBuy, ALevelCostsItsPriceInGoldUpToTheLimit) {
    const SkillBuyCase& c = GetParam();
    ActiveWorld w;
    UIActiveSkill* s = w.Place(c.level);
    UIPlayer* wallet = UIPlayer::instance();
    // Read before buying, because the price rises with the level and would be a different one
    // afterwards.
    const BigInt price = s->GetFinalCost();
    // Gold is given as a multiple of the price, so the table does not depend on the cost formula:
    // 0.99 is just short, 1 is exactly enough.
    wallet->SetGold(price * BigInt(c.goldInPrices));
    const BigInt before = wallet->gold();
    EXPECT_EQ(s->BuyLevel(), c.result);
    const bool done = c.result == ActionResult::Done;
    EXPECT_EQ(s->level(), done ? c.level + 1 : c.level);
    EXPECT_DOUBLE_EQ(wallet->gold().value, done ? (before - price).value : before.value);
}

// At the limit the wallet holds ten prices, so the refusal can only come from the level. A refused
// purchase changes neither level nor gold.
INSTANTIATE_TEST_SUITE_P(Table, ActiveBuy,
                         ::testing::Values(SkillBuyCase{"acquire", 0, 1, ActionResult::Done},
                                           SkillBuyCase{"upgrade", 3, 2, ActionResult::Done},
                                           SkillBuyCase{"short", 3, 0.99, ActionResult::NotEnoughGold},
                                           SkillBuyCase{"atTheLimit", 5, 10, ActionResult::Refused}),
                         [](const ::testing::TestParamInfo<SkillBuyCase>& i) {
                             return std::string(i.param.name);
                         });

TEST(ActiveSkillRow, LevelsUpWithGoldUpToTheLimit) {
    ActiveWorld w;
    UIActiveSkill* s = w.Place(0);
    auto* row = w.engine().Instantiate<UIActiveSkillListItem>("TestRow", w.map);
    row->SetSkill(s);
    EXPECT_EQ(row->btnText->text, "Acquire");
    EXPECT_EQ(row->level->text, "Lv.0");
    UIPlayer* wallet = UIPlayer::instance();
    // 50 gold does not reach the first price, so the row reports it and the level stays 0.
    wallet->SetGold(BigInt(50));
    row->LevelUpSkill(1);
    EXPECT_EQ(w.ui().messages, std::vector<std::string>{"NotEnoughGold"});
    EXPECT_EQ(s->level(), 0);

    wallet->SetGold(BigInt(1e9));
    const double price = s->GetFinalCost().value;
    // The wallet refreshes the menus on every spend; the first acquisition also rebuilds the list.
    int refreshes = w.ui().towerMenuRefreshes;
    row->LevelUpSkill(1);
    // Takes the difference, since setting the gold above may already have refreshed the menu.
    const int onAcquire = w.ui().towerMenuRefreshes - refreshes;
    EXPECT_EQ(s->level(), 1);
    EXPECT_DOUBLE_EQ(wallet->gold().value, 1e9 - price);
    EXPECT_EQ(row->btnText->text, "Upgrade");
    EXPECT_EQ(row->level->text, "Lv.1");
    EXPECT_EQ(row->cost->text, s->GetFinalCost().ToString());
    EXPECT_GT(s->GetFinalCost().value, price);

    refreshes = w.ui().towerMenuRefreshes;
    row->LevelUpSkill(1);
    // Both presses spend gold and refresh alike for that; the acquisition is expected to have
    // exactly one refresh more.
    EXPECT_EQ(onAcquire, w.ui().towerMenuRefreshes - refreshes + 1)
        << "a new skill shows the next one in the menu";
    // From level 2 three of the ten presses succeed and the rest are refused at 5. The row then
    // shows no further price and turns its button off.
    for (int i = 0; i < 10; ++i) row->LevelUpSkill(1);
    EXPECT_EQ(s->level(), 5);
    EXPECT_EQ(row->level->text, "Lv.MAX");
    EXPECT_EQ(row->cost->text, "0");
    EXPECT_FALSE(row->levelUpBtn->interactable);
}

}  // namespace
