// What skills and units read from the rest of the game: localised texts, the wallet and the
// wizard's magic slots.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "battle/MapObjectTestWorld.h"
#include "battle/UISpeechBox.h"
#include "battle/UISpeechController.h"
#include "battle/UIWizard.h"
#include "core/GAMEManager.h"
#include "game/GameBuilder.h"
#include "core/GameFakes.h"
#include "economy/UIPlayer.h"
#include "magic/UISkill.h"
#include "services/LocalizationManagerBase.h"

using namespace runehold;

namespace {

// Checks what skills, units and speech boxes fetch from the running game. The text manager here
// wraps each key in brackets, so a bracketed result proves that the text went through
// localisation. Upgrades draw on the wallet reached through the global player instance, so a game
// has to be built before anything can be bought. Slot checks go from the skill through the map to
// its current wizard.
struct BracketTexts : LocalizationManagerBase {
    std::string GetText(const std::string& key) override { return "[" + key + "]"; }
};

std::unique_ptr<Game> GameWithTexts() {
    auto game = GameBuilder().FirstPlay(false).Manager<BracketTexts>().Build();
    // One frame runs before the game is handed over. The caller must keep the returned pointer,
    // since the nodes it adds live in this game's engine.
    game->Step();
    return game;
}

// A skill held aside (inactive), so it never starts playing.
UISkill* ShelvedSkill(platform::Node& parent) {
    // Each call adds a new shelf, owned by the given parent.
    auto* shelf = parent.AddChild<platform::Node>();
    shelf->SetActive(false);
    return shelf->AddChild<UISkill>();
}

TEST(SkillTexts, NamesElementAndPriorityAreLocalised) {
    auto game = GameWithTexts();
    UISkill* s = ShelvedSkill(game->engine().sceneRoot());
    s->index = 8;
    s->elemType = ElementType::Nature;
    s->priority = TargetPriority::Near;
    EXPECT_EQ(s->skillName(), "[MagicName8]");
    EXPECT_EQ(s->descValue2(), "[Nature]");
    EXPECT_EQ(s->descValue3(), "[PriorityNear]");
}

TEST(UnitTexts, DefaultNameIsLocalisedAGivenNameIsNot) {
    auto game = GameWithTexts();
    auto* u = game->engine().sceneRoot().AddChild<UIUnit>();
    u->defaultName = "Knight";
    EXPECT_EQ(u->unitName(), "[Knight]");
    // A given name replaces the default and is shown as it stands; treated as a key, it would come
    // back in brackets.
    u->SetUnitName("Sir Cedric");
    EXPECT_EQ(u->unitName(), "Sir Cedric");
}

TEST(SpeechTexts, TheSpeechBoxTypesTheLocalisedText) {
    auto game = GameWithTexts();
    platform::Node& root = game->engine().sceneRoot();
    auto* controller = root.AddChild<UISpeechController>();
    auto* box = root.AddChild<UISpeechBox>();
    // The two are linked in both directions by hand, as no scene does it here.
    controller->speechBox = box;
    box->controller = controller;
    // A short delay lets all four characters of "[Hi]" appear within the half second that the game
    // runs.
    box->delayTime = 0.05f;
    controller->Speak("Hi");
    game->RunFor(0.5);
    EXPECT_EQ(box->speechText, "[Hi]");
}

struct UpgradeCase {
    const char* name;
    // A double, so that a row can fall short by half a gem.
    double redGems;
    int scrolls;
    bool upgradable;
    ActionResult bought;  // what buying the level does
};
// GoogleTest finds this by its signature and prints the row's name in failure messages instead of
// raw bytes.
void PrintTo(const UpgradeCase& c, std::ostream* os) {
    *os << c.name;
}

class SkillUpgrade : public ::testing::TestWithParam<UpgradeCase> {};

// Level 3 with a constant cost of 100 red gems and 2 scrolls per level plus one: 100 gems, 7 scrolls.
TEST_P(SkillUpgrade, NeedsTheRedGemsAndTheScrollsOfItsLevel) {
    const UpgradeCase& c = GetParam();
    auto game = GameWithTexts();
    UISkill* s = ShelvedSkill(game->engine().sceneRoot());
    s->initCost = 100;
    s->initScroll = 2;
    s->SetLevel(3);
    // The table is built on these two prices, so the test stops here if either one changes.
    ASSERT_DOUBLE_EQ(s->GetFinalCost(3).value, 100);
    ASSERT_EQ(s->GetScrollCost(3), 7);
    s->SetHasScroll(c.scrolls);
    UIPlayer* wallet = UIPlayer::instance();
    ASSERT_NE(wallet, nullptr);
    wallet->SetRedGem(BigInt(c.redGems));
    // Asked before buying, because a purchase changes both the gems and the scrolls.
    EXPECT_EQ(s->isUpgradable(), c.upgradable);
    EXPECT_EQ(s->BuyLevel(), c.bought);
    // A purchase takes both prices and adds one level: exactlyEnough ends with 0 gems and 0
    // scrolls at level 4. A refusal takes nothing, so gemsShort keeps its 99.5 gems and 7 scrolls.
    const bool done = c.bought == ActionResult::Done;
    EXPECT_EQ(s->level(), done ? 4 : 3);
    EXPECT_DOUBLE_EQ(wallet->redGem().value, done ? c.redGems - 100 : c.redGems);
    EXPECT_EQ(s->hasScroll(), done ? c.scrolls - 7 : c.scrolls);
}

// Exact amounts are enough, while half a gem or one scroll less is refused with its own result.
// The names become part of the test names, so they must be unique and free of spaces.
INSTANTIATE_TEST_SUITE_P(
    Table, SkillUpgrade,
    ::testing::Values(UpgradeCase{"exactlyEnough", 100, 7, true, ActionResult::Done},
                      UpgradeCase{"plenty", 1e6, 50, true, ActionResult::Done},
                      UpgradeCase{"gemsShort", 99.5, 7, false, ActionResult::NotEnoughGems},
                      UpgradeCase{"scrollsShort", 1e6, 6, false, ActionResult::NotEnoughScrolls}),
    [](const ::testing::TestParamInfo<UpgradeCase>& i) { return std::string(i.param.name); });

TEST(SkillUpgrade, NothingIsUpgradableWithoutAWallet) {
    // A bare engine has no player, so even 100 scrolls lead to Refused and not to a shortage
    // result.
    platform::Engine engine;
    UISkill* s = ShelvedSkill(engine.sceneRoot());
    s->SetLevel(1);
    s->SetHasScroll(100);
    EXPECT_FALSE(s->isUpgradable());
    EXPECT_EQ(s->BuyLevel(), ActionResult::Refused);
    EXPECT_EQ(s->level(), 1);
}

class SkillMenu : public runehold::testing::GameTest {};

TEST_F(SkillMenu, LearningAMagicRefreshesTheMagicMenuLaterScrollsDoNot) {
    Build();
    game->Step();
    UISkill* s = ShelvedSkill(game->engine().sceneRoot());
    s->SetLevel(0);
    // Going from level 0 to 1 refreshes the menu once; the later count of 4 finds the skill
    // already learned and leaves the total at 1.
    s->SetHasScroll(1);
    EXPECT_EQ(ui().refreshes["Magic"], 1);
    s->SetHasScroll(4);
    EXPECT_EQ(ui().refreshes["Magic"], 1);
}

TEST(SkillSlots, EquippedInTheFirstThreeSlotsTypedByTheTapCount) {
    runehold::testing::MapWorld w(false);
    auto* wizard = w.map->AddChild<UIWizard>();
    wizard->isInited = true;
    // The type number is the index of the matching tap count: 5 gives 2 and 1 gives 0. A count
    // without a match also gives 0, so 0 alone does not prove a match.
    wizard->slotTabCounts = {1, 3, 5, 7};
    w.map->wizardRef = wizard;

    UISkill* first = ShelvedSkill(w.engine.sceneRoot());
    UISkill* bonus = ShelvedSkill(w.engine.sceneRoot());
    UISkill* loose = ShelvedSkill(w.engine.sceneRoot());
    // Slots count from 0, so 2 is the last one that counts as equipped.
    wizard->SetMagic(first, 2);
    wizard->SetMagic(bonus, 3);  // the temporary bonus slot does not count as equipped
    EXPECT_TRUE(first->isEquipped());
    EXPECT_FALSE(bonus->isEquipped());
    EXPECT_FALSE(loose->isEquipped());

    first->maxSkillCount = 5;
    EXPECT_EQ(first->magicTypeNo(), 2);
    first->maxSkillCount = 1;
    EXPECT_EQ(first->magicTypeNo(), 0);
    first->maxSkillCount = 4;  // no slot type taps four times
    EXPECT_EQ(first->magicTypeNo(), 0);

    // With no wizard on the map nothing is equipped, even though this skill was never taken out of
    // its slot.
    w.map->wizardRef.reset();
    EXPECT_FALSE(first->isEquipped());
}

}  // namespace
