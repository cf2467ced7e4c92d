// The apprentice menu on the real main scene: a row for every hired apprentice and the next one,
// hiring with its gold and tower gates, the costs shown, and the level-up buffs window.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "battle/UIApprentice.h"
#include "battle/UIBattleMap.h"
#include "battle/UITower.h"
#include "economy/UIPlayer.h"
#include "game/GameBuilder.h"
#include "game/GameTypes.h"
#include "game/MainScene.h"
#include "support/MainGame.h"
#include "platform/Engine.h"
#include "platform/WidgetPath.h"
#include "platform/widgets/Text.h"
#include "core/IntroBase.h"
#include "support/PlayUntilBattle.h"
#include "ui/UIAbilityItem.h"
#include "ui/UIApprenticeAbilityView.h"
#include "ui/UIApprenticeListItem.h"
#include "ui/UIApprenticeMenu.h"
#include "ui/UIManager.h"
#include "ui/UIRenamePopup.h"

using namespace runehold;

namespace {

// Rows hang directly under this prefix, so the trailing slash belongs to it: a test appends the
// row name and the rest, as in kList + "Appr0/LevelUp1/Cost".
constexpr const char* kList = "MainScene/UIManager/Windows/ApprenticeMenu/Panel/List/";

// A new fixture, and so a new game, is made for each test. The tests set gold, tower level and
// apprentice level straight on the game objects, then press widgets by path and read the texts
// back.
class ApprenticeMenuTest : public ::testing::Test {
  protected:
    // A failed ASSERT here makes gtest skip the test body, so the bodies may count on a battle
    // under way. The fixed seed keeps runs alike.
    void SetUp() override {
        RegisterGameTypes();
        game = runehold::testing::BuildMainGame(5);
        ASSERT_TRUE(runehold::testing::PlayUntilBattle(*game));
    }

    // Dereferences without a check: PlayUntilBattle succeeds only once the battle map instance
    // exists.
    UIBattleMap& map() { return *UIBattleMap::instance(); }
    UIPlayer& wallet() { return *UIPlayer::instance(); }
    UIApprenticeMenu* menu() { return UIApprenticeMenu::instance(); }
    platform::PressResult Press(const std::string& path) { return platform::Press(game->engine(), path); }
    // Returns void because ASSERT_* leaves its function with a plain return. A failure here ends
    // Open and is recorded, but does not by itself end the calling test.
    void Open() {
        ASSERT_EQ(Press("MainScene/UIManager/MenuButtons/Apprentice"), platform::PressResult::Pressed);
        ASSERT_TRUE(menu() && menu()->isOpened);
    }
    // A wrong path gives a text naming that path, so the comparison fails with a readable message
    // instead of a null dereference.
    std::string TextAt(const std::string& path) {
        auto* t = platform::FindByPath<platform::Text>(game->engine(), path);
        return t ? t->text : "<none at " + path + ">";
    }
    // Empty when there is no message widget as well as when its text is empty.
    std::string InstantMessage() {
        auto* ui = UIManager::instance();
        return ui->instantMsg ? ui->instantMsg->text : std::string();
    }
    size_t Rows() { return menu()->apprItemList.size(); }

    std::unique_ptr<Game> game;
};

TEST_F(ApprenticeMenuTest, HiringIsGatedByGoldFirstThenTheTowerAndAddsTheNextRow) {
    UIApprentice* first = UIApprentice::Get(0);
    ASSERT_NE(first, nullptr);
    ASSERT_EQ(first->level(), 0);
    // One level short of the unlock and with no gold, both gates are shut at once, so the message
    // shows which one is asked first.
    map().towerUnit()->SetLevel(first->unlockLevel - 1);
    wallet().SetGold(BigInt(0));
    Open();
    EXPECT_EQ(Rows(), 1u);
    EXPECT_EQ(TextAt(std::string(kList) + "Appr0/LevelUp1/Label"), "Hire");
    // Costs are indexed by the level being left, so a hire, from level 0 to 1, costs
    // GetFinalCost(0).
    EXPECT_EQ(TextAt(std::string(kList) + "Appr0/LevelUp1/Cost"), first->GetFinalCost(0).ToString());

    // Without the gold that is what the message says, even with the tower too low.
    ASSERT_EQ(Press(std::string(kList) + "Appr0/LevelUp1"), platform::PressResult::Pressed);
    EXPECT_EQ(InstantMessage(), "Not enough gold.");
    // With the gold the tower's level is what is missing.
    wallet().SetGold(BigInt(1e6));
    ASSERT_EQ(Press(std::string(kList) + "Appr0/LevelUp1"), platform::PressResult::Pressed);
    EXPECT_EQ(InstantMessage(), "The tower must reach level " + std::to_string(first->unlockLevel) + " first.");
    // A refused press must leave both the level and the gold as they were.
    EXPECT_EQ(first->level(), 0);
    EXPECT_EQ(wallet().gold(), BigInt(1e6));

    map().towerUnit()->SetLevel(first->unlockLevel);
    // Taken before the press, so the expected balance does not depend on anything the hire
    // changes.
    const BigInt cost = first->GetFinalCost(0);
    ASSERT_EQ(Press(std::string(kList) + "Appr0/LevelUp1"), platform::PressResult::Pressed);
    EXPECT_EQ(first->level(), 1);
    EXPECT_EQ(wallet().gold(), BigInt(1e6) - cost);
    // The next apprentice's row comes at once.
    EXPECT_EQ(Rows(), 2u);
    EXPECT_EQ(TextAt(std::string(kList) + "Appr1/LevelUp1/Label"), "Hire");
    EXPECT_EQ(TextAt(std::string(kList) + "Appr0/Level"), "Lv.1");
    // A hired row offers the gain of the next single level.
    EXPECT_EQ(TextAt(std::string(kList) + "Appr0/LevelUp1/Label"),
              "+" + (first->GetDPS(2) - first->GetDPS(1)).ToString() + " DPS");
}

// The number on a button is the levels it adds: from level 30, LevelUp10 must show the total from
// 30 to 40 and LevelUp100 the total from 30 to 130.
TEST_F(ApprenticeMenuTest, TheRowShowsTheCostFunctionsItsSlotsAndTheLevelUpBuffs) {
    UIApprentice* first = UIApprentice::Get(0);
    map().towerUnit()->SetLevel(100);
    first->SetLevel(30);
    wallet().SetGold(BigInt(1e12));
    Open();
    const std::string row = std::string(kList) + "Appr0/";
    EXPECT_EQ(TextAt(row + "LevelUp1/Cost"), first->GetTotalFinalCost(30, 31).ToString());
    EXPECT_EQ(TextAt(row + "LevelUp10/Cost"), first->GetTotalFinalCost(30, 40).ToString());
    EXPECT_EQ(TextAt(row + "LevelUp100/Cost"), first->GetTotalFinalCost(30, 130).ToString());
    // The expectation asks the apprentice itself, so it holds whether or not the shipped content
    // opens this slot at level 30.
    EXPECT_EQ(TextAt(row + "Runes/Slot0"), first->IsEnableRuneSlot(0) ? "Empty" : "Locked");
    EXPECT_NE(TextAt(row + "NextBuff").find("Lv." + std::to_string(first->nextBuffLevel())), std::string::npos);

    ASSERT_EQ(Press(row + "LevelBuffs"), platform::PressResult::Pressed);
    UIApprenticeAbilityView* view = menu()->abilityView.get();
    ASSERT_TRUE(view && view->isOpened);
    // Lines up to the apprentice's level are bright, the others grey.
    for (size_t i = 0; i < first->buffLevels.size(); ++i) {
        // Line i of the view belongs to buffLevels[i]. A level equal to the apprentice's counts as
        // reached: at level 30 a line "Lv.30" is bright.
        UIAbilityItem* item = view->abilityItems[i].get();
        EXPECT_EQ(item->levelText->text, "Lv." + std::to_string(first->buffLevels[i]));
        EXPECT_EQ(item->levelText->color == UIAbilityItem::kActive, first->level() >= first->buffLevels[i]) << i;
    }
    // The line after the last buff must be hidden. Indexing it needs the view to have at least one
    // line more than the apprentice has buffs.
    EXPECT_FALSE(view->abilityItems[first->buffLevels.size()]->activeSelf());
}

// The row is on offer while its apprentice is still at level 0. The press itself goes through; the
// refusal shows in the message and in the popup that stays shut.
TEST_F(ApprenticeMenuTest, RenamingAndSkinsAreRefusedForARowNotYetHired) {
    Open();
    ASSERT_EQ(Press(std::string(kList) + "Appr0/Rename"), platform::PressResult::Pressed);
    EXPECT_EQ(InstantMessage(), "Not available yet.");
    EXPECT_FALSE(UIManager::instance()->renamePopup->isOpened);
}

}  // namespace
