// The tower menu on the real main scene, driven through its buttons: the costs it shows are the
// units' cost functions, the level cap, the level-ups and the quick buttons, the rebirth gate at
// day 200 and the time accelerator.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "battle/StageManager.h"
#include "battle/UIBattleMap.h"
#include "battle/UITower.h"
#include "battle/UIWizard.h"
#include "core/Commons.h"
#include "core/GAMEManager.h"
#include "economy/UIPlayer.h"
#include "magic/BuffManager.h"
#include "magic/UIBuff.h"
#include "persistence/CryptedPlayerPrefs.h"
#include "services/LocalizationManager.h"
#include "game/GameBuilder.h"
#include "game/GameTypes.h"
#include "game/MainScene.h"
#include "support/MainGame.h"
#include "platform/Engine.h"
#include "platform/WidgetPath.h"
#include "platform/widgets/Text.h"
#include "core/IntroBase.h"
#include "support/PlayUntilBattle.h"
#include "ui/UICheckMessagePopup.h"
#include "ui/UICustomButton.h"
#include "ui/UIManager.h"
#include "ui/UITowerMenu.h"

using namespace runehold;

namespace {

// Ends in a slash so that widget paths can be appended directly. The menu buttons, quick buttons
// and confirmation popups lie outside this window and are given by their full paths.
constexpr const char* kMenu = "MainScene/UIManager/Windows/TowerMenu/";

class TowerMenuTest : public ::testing::Test {
  protected:
    // The game is played on until a battle runs, because the helpers below dereference the map,
    // its units and the wallet without checking. If that fails, the fatal assert in SetUp keeps
    // the test body from running.
    void SetUp() override {
        RegisterGameTypes();
        game = runehold::testing::BuildMainGame(3);
        ASSERT_TRUE(runehold::testing::PlayUntilBattle(*game));
    }

    UIManager& ui() { return *UIManager::instance(); }
    UIBattleMap& map() { return *UIBattleMap::instance(); }
    UIWizard& wizard() { return *map().wizardUnit(); }
    UITower& tower() { return *map().towerUnit(); }
    UIPlayer& wallet() { return *UIPlayer::instance(); }
    UITowerMenu* menu() { return UITowerMenu::instance(); }

    platform::PressResult Press(const std::string& path) { return platform::Press(game->engine(), path); }
    // Goes through the real menu button, so each opening takes the same path as a player's. The
    // ASSERT macros return from the function they stand in, which is why this must stay void.
    void Open() {
        ASSERT_EQ(Press("MainScene/UIManager/MenuButtons/Tower"), platform::PressResult::Pressed);
        ASSERT_TRUE(menu() && menu()->isOpened);
    }
    // A missing widget gives a text that names its path, so a failed comparison says what was not
    // found instead of crashing.
    std::string TextAt(const std::string& path) {
        auto* t = platform::FindByPath<platform::Text>(game->engine(), path);
        return t ? t->text : "<none at " + path + ">";
    }
    UICustomButton* ButtonAt(const std::string& path) {
        return platform::FindByPath<UICustomButton>(game->engine(), path);
    }
    std::string InstantMessage() { return ui().instantMsg ? ui().instantMsg->text : std::string(); }
    // Steps frame by frame, for tests that depend on how many frames have passed.
    void Frames(int n) {
        for (int i = 0; i < n; ++i) game->Step();
    }

    std::unique_ptr<Game> game;
};

// What the +1, +10 and +100 buttons offer at a level: open steps, their costs, the title.
struct CapCase {
    int level;
    // Counted from the smallest step: 2 means that +1 and +10 are open and +100 is off.
    int openSteps;
};

class TowerMenuCapTest : public TowerMenuTest, public ::testing::WithParamInterface<CapCase> {};

// Both units are put at the same level and checked with one loop, since their panels use the same
// widget names. For every step the shown cost is compared with the unit's own cost function, and
// the button's state with the table.
TEST_P(TowerMenuCapTest, TheCostsShownAreTheCostFunctionsAndStepsPastTheCapAreOff) {
    const CapCase c = GetParam();
    wizard().SetLevel(c.level);
    tower().SetLevel(c.level);
    // Far more than the steps should cost, so that only the level cap can decide which of them are
    // open.
    wallet().SetGold(BigInt(1e300));
    Open();
    for (auto [unit, group] : {std::pair<UIUnit*, std::string>{&wizard(), "Panel/Wizard/"},
                               std::pair<UIUnit*, std::string>{&tower(), "Panel/Tower/"}}) {
        const int steps[] = {1, 10, 100};
        for (int i = 0; i < 3; ++i) {
            const std::string button = std::string(kMenu) + group + "LevelUp" + std::to_string(steps[i]);
            const bool open = i < c.openSteps;
            // A closed step shows 0, and the cost function is not asked about levels past the cap.
            // At 9999900, for example, +100 would end at 10000000, one above the highest level
            // 9999999, so only +1 and +10 have a cost.
            const BigInt expected = open ? unit->GetTotalFinalCost(c.level, c.level + steps[i]) : BigInt(0);
            EXPECT_EQ(TextAt(button + "/Cost"), expected.ToString()) << group << steps[i] << " at " << c.level;
            ASSERT_NE(ButtonAt(button), nullptr);
            EXPECT_EQ(ButtonAt(button)->interactable, open) << group << steps[i] << " at " << c.level;
        }
    }
    // The first button's cost is also the unit's own next-level cost.
    if (c.openSteps > 0) {
        EXPECT_EQ(menu()->wizardLevelUpCosts[0], wizard().GetFinalCost(c.level));
    }
    // MAX appears only when not even +1 is open, which is at the cap itself; at 9999998 the number
    // is still shown.
    const std::string lv = c.openSteps == 0 ? "Lv.MAX" : "Lv." + std::to_string(c.level);
    EXPECT_EQ(TextAt(std::string(kMenu) + "Panel/Wizard/Level"), lv);
    EXPECT_EQ(TextAt(std::string(kMenu) + "Panel/Wizard/Title"), "Wizard " + lv);
    EXPECT_EQ(TextAt(std::string(kMenu) + "Panel/Tower/Title"), "Tower " + lv);
}

// The levels sit in pairs around each limit: 9999899 + 100 and 9999989 + 10 both land exactly on
// 9999999 and are open, while starting one level higher closes that step. 9999998 has a single
// level left and 9999999 none.
INSTANTIATE_TEST_SUITE_P(Levels, TowerMenuCapTest,
                         ::testing::Values(CapCase{1, 3}, CapCase{57, 3}, CapCase{9999899, 3},
                                           CapCase{9999900, 2}, CapCase{9999989, 2}, CapCase{9999990, 1},
                                           CapCase{9999998, 1}, CapCase{9999999, 0}));

TEST_F(TowerMenuTest, TenLevelsCostTheSumOfTheTenSingleLevelsAndTheButtonChargesWhatItShows) {
    wizard().SetLevel(40);
    BigInt singles(0);
    // Levels 40 to 49 are the ten starting levels of the climb from 40 to 50, so the sum must
    // equal the +10 cost at 40.
    for (int l = 40; l < 50; ++l) singles += wizard().GetFinalCost(l, true);
    wizard().GetFinalCost(40, true);
    // The +1 press comes first and moves the +10 purchase to levels 41 to 51, which is not the sum
    // computed here; three times the sum leaves room for both.
    wallet().SetGold(singles * BigInt(3));
    Open();
    EXPECT_EQ(menu()->wizardLevelUpCosts[1], singles);

    // The +10 button shows only for a moment after a level-up.
    const std::string plusTen = std::string(kMenu) + "Panel/Wizard/LevelUp10";
    EXPECT_EQ(Press(plusTen), platform::PressResult::Hidden);
    ASSERT_EQ(Press(std::string(kMenu) + "Panel/Wizard/LevelUp1"), platform::PressResult::Pressed);
    EXPECT_EQ(wizard().level(), 41);
    // Read before the press, because afterwards the wizard stands at 51 and the menu's costs
    // belong to that level. The amount charged must be the one that was on offer.
    const BigInt shown = menu()->wizardLevelUpCosts[1];
    EXPECT_EQ(shown, wizard().GetTotalFinalCost(41, 51));
    const BigInt before = wallet().gold();
    ASSERT_EQ(Press(plusTen), platform::PressResult::Pressed);
    EXPECT_EQ(wizard().level(), 51);
    EXPECT_EQ(wallet().gold(), before - shown);
    EXPECT_EQ(TextAt(std::string(kMenu) + "Panel/Wizard/Level"), "Lv.51");

    // Gone again after two real seconds, whatever the game speed.
    game->engine().clock().SetTimeScale(3);
    Frames(60);
    EXPECT_EQ(Press(plusTen), platform::PressResult::Pressed);  // restarted by the last level-up
    Frames(130);
    EXPECT_EQ(Press(plusTen), platform::PressResult::Hidden);
}

TEST_F(TowerMenuTest, WithoutTheGoldNothingIsSpentAndTheMessageSaysSo) {
    tower().SetLevel(30);
    wallet().SetGold(BigInt(1));
    Open();
    // The press counts as Pressed although the button is not usable, as the last check shows: it
    // reaches the menu, which answers with the message instead of levelling up.
    ASSERT_EQ(Press(std::string(kMenu) + "Panel/Tower/LevelUp1"), platform::PressResult::Pressed);
    EXPECT_EQ(tower().level(), 30);
    EXPECT_EQ(wallet().gold(), BigInt(1));
    EXPECT_EQ(InstantMessage(), "Not enough gold.");
    EXPECT_FALSE(ButtonAt(std::string(kMenu) + "Panel/Tower/LevelUp1")->isUsable());
}

TEST_F(TowerMenuTest, TheQuickButtonsLevelUpWhileTheMenuIsClosed) {
    wallet().SetGold(BigInt(1e6));
    // Levels are compared with what they were, since the way to the first battle is not assumed to
    // leave a fixed level.
    const int w = wizard().level(), t = tower().level();
    auto* quick = ButtonAt("MainScene/UIManager/QuickButtons/Wizard");
    ASSERT_NE(quick, nullptr);
    EXPECT_TRUE(quick->isUsable());
    ASSERT_EQ(Press("MainScene/UIManager/QuickButtons/Wizard"), platform::PressResult::Pressed);
    ASSERT_EQ(Press("MainScene/UIManager/QuickButtons/Tower"), platform::PressResult::Pressed);
    EXPECT_EQ(wizard().level(), w + 1);
    EXPECT_EQ(tower().level(), t + 1);
    EXPECT_FALSE(menu()->isOpened);
    wallet().SetGold(BigInt(0));
    // Read straight after the gold is set, with no frame in between, so usability has to follow
    // the wallet at once.
    EXPECT_FALSE(quick->isUsable());
}

// The step costs are kept between openings: whatever they come from changes in between, the
// reopened menu shows the costs as they are now.
enum class CostChange { Nothing, Level, CostCurve, Discount };

// Turns the case into the suffix of the test's name. The value is used as an index, so the names
// must stand in the order of the enum, and a new case needs its name at the same position.
std::string CostChangeName(const ::testing::TestParamInfo<CostChange>& info) {
    constexpr const char* kNames[] = {"Nothing", "Level", "CostCurve", "Discount"};
    return kNames[static_cast<int>(info.param)];
}

class TowerMenuCostChangeTest : public TowerMenuTest, public ::testing::WithParamInterface<CostChange> {};

// The first opening makes the menu work out its costs for level 40, then it is closed, one input
// is changed and it is opened again. The change is made while the menu is closed, so the reopening
// is what has to notice it.
TEST_P(TowerMenuCostChangeTest, TheReopenedMenuShowsTheCostsAsTheyAreNow) {
    wizard().SetLevel(40);
    wallet().SetGold(BigInt(1e300));
    Open();
    const std::string cost10 = std::string(kMenu) + "Panel/Wizard/LevelUp10/Cost";
    const std::string before = TextAt(cost10);
    ASSERT_EQ(Press(std::string(kMenu) + "Panel/Close"), platform::PressResult::Pressed);
    switch (GetParam()) {
        case CostChange::Nothing:
            break;
        case CostChange::Level:
            wizard().SetLevel(41);
            break;
        case CostChange::CostCurve:
            // Written straight into the unit, with no call that tells the menu about it.
            wizard().initCost *= 2;
            break;
        case CostChange::Discount: {
            // Type, target and value are filled in before the buff is made active, so the discount
            // is complete by the time the menu asks for costs again.
            auto* buff = game->engine().sceneRoot().AddChild<UIBuff>();
            buff->type = BuffType::UpgradeCostDown;
            buff->target = BuffTarget::Wizard;
            buff->initBuffValue = 20;
            buff->SetLevel(0);
            BuffManager::instance()->SetActiveBuff(buff);
            break;
        }
    }
    Open();
    // Read again because the Level case has moved the wizard: there the expected cost runs from 41
    // to 51, not from 40 to 50.
    const int level = wizard().level();
    EXPECT_EQ(TextAt(cost10), wizard().GetTotalFinalCost(level, level + 10).ToString());
    // Keeps the test honest in both directions: each real change must alter the displayed text,
    // otherwise a stale cost could match by chance, and with no change the text must stay the
    // same.
    EXPECT_EQ(TextAt(cost10) == before, GetParam() == CostChange::Nothing);
    EXPECT_EQ(menu()->wizardLevelUpCosts[0], wizard().GetTotalFinalCost(level, level + 1));
}

INSTANTIATE_TEST_SUITE_P(Changes, TowerMenuCostChangeTest,
                         ::testing::Values(CostChange::Nothing, CostChange::Level, CostChange::CostCurve,
                                           CostChange::Discount),
                         CostChangeName);

// The menu keeps the texts of its keys between openings; after a change of language it shows
// the new language's.
TEST_F(TowerMenuTest, AfterAChangeOfLanguageTheReopenedMenuShowsTheNewTexts) {
    LocalizationManager* loc = LocalizationManager::instance();
    ASSERT_NE(loc, nullptr);
    Open();
    const std::string title = std::string(kMenu) + "Panel/Wizard/Title";
    const std::string english = TextAt(title);
    // Finding the prefix at position 0 means that the title starts with it; the level follows and
    // is not fixed here.
    ASSERT_EQ(english.rfind("Wizard ", 0), 0u) << english;
    ASSERT_EQ(Press(std::string(kMenu) + "Panel/Close"), platform::PressResult::Pressed);
    // The returned code must be the one asked for, since the comparisons below mean nothing unless
    // the language has really changed.
    ASSERT_EQ(loc->ChangeLanguage(std::string("de")), "de");
    Open();
    const std::string lv = " Lv." + std::to_string(wizard().level());
    // The expected word is looked up after the change, so it comes from the new language. The
    // level part is the same in both.
    EXPECT_EQ(TextAt(title), Text("Wizard") + lv);
    EXPECT_NE(TextAt(title), english);
    // The layout's own texts as well.
    EXPECT_EQ(TextAt(std::string(kMenu) + "Panel/Title"), Text("TowerMenuTitle"));
    EXPECT_EQ(TextAt(std::string(kMenu) + "Panel/Reset/Label"), Text("ResetGame"));
    ASSERT_EQ(Press(std::string(kMenu) + "Panel/Close"), platform::PressResult::Pressed);
    ASSERT_EQ(loc->ChangeLanguage(std::string("en")), "en");
    Open();
    // Going back must give the very first title again, so texts kept from the second language may
    // not linger either.
    EXPECT_EQ(TextAt(title), english);
    EXPECT_EQ(TextAt(std::string(kMenu) + "Panel/Title"), Text("TowerMenuTitle"));
}

// The rebirth opens after day 200: at 200 the time stone says so and nothing happens.
TEST_F(TowerMenuTest, RebirthIsRefusedOnDay200AndDoneThroughTheConfirmationOnDay201) {
    map().SetStageNo(200);
    Open();
    EXPECT_EQ(TextAt(std::string(kMenu) + "Panel/TimeStone/Label"), "Opens after day 200");
    ASSERT_EQ(Press(std::string(kMenu) + "Panel/TimeStone"), platform::PressResult::Pressed);
    EXPECT_FALSE(menu()->timeStoneView->isOpened);
    EXPECT_EQ(InstantMessage(), "Opens after day 200");
    // Called directly, past the button: the method has to hold the day limit itself and may not
    // even open the confirmation.
    menu()->RebirthWizard();
    EXPECT_FALSE(ui().timeReveralPopup->isOpened);
    EXPECT_EQ(wallet().rebirthCount(), 0);

    map().SetStageNo(201);
    wizard().SetLevel(120);
    // The menu has stayed open since day 200, and the day was changed behind its back, so it is
    // refreshed before its label is read.
    menu()->Refresh();
    EXPECT_EQ(TextAt(std::string(kMenu) + "Panel/TimeStone/Label"), "Turn back time");
    ASSERT_EQ(Press(std::string(kMenu) + "Panel/TimeStone"), platform::PressResult::Pressed);
    ASSERT_TRUE(menu()->timeStoneView->isOpened);
    EXPECT_NE(TextAt(std::string(kMenu) + "TimeStoneView/Panel/Reward"), "");
    ASSERT_EQ(Press(std::string(kMenu) + "TimeStoneView/Panel/Rebirth"), platform::PressResult::Pressed);
    ASSERT_TRUE(ui().timeReveralPopup->isOpened);
    // Taken before the confirmation, because the reward is already in the wallet when that press
    // returns. Only an increase is required, not an exact amount.
    const BigInt green = wallet().greenGem();
    ASSERT_EQ(Press("MainScene/UIManager/Windows/TimeReveralPopup/Panel/OK"), platform::PressResult::Pressed);
    EXPECT_EQ(wallet().rebirthCount(), 1);
    EXPECT_GT(wallet().greenGem(), green);
    // The rebirth starts the run over, so the game is played up to a battle again before the day
    // and level are read.
    ASSERT_TRUE(runehold::testing::PlayUntilBattle(*game));
    EXPECT_EQ(map().stageNo(), 1);
    EXPECT_EQ(wizard().level(), 1);
    EXPECT_EQ(wizard().savedAbilityPoint, 12);  // banked: level 120 / 10
}

// A starting balance and whether it covers the price of 300.
struct AcceleratorCase {
    double blueGems;
    bool bought;
};

class TimeAcceleratorTest : public TowerMenuTest, public ::testing::WithParamInterface<AcceleratorCase> {};

// Shares the time stone window with the rebirth but keeps the run: the reward, the rebirth count
// and the banked points go up, while day, level and gold are checked to be unchanged.
TEST_P(TimeAcceleratorTest, ThreeHundredBlueGemsBuyTheRewardAndTheDayLevelsAndGoldStay) {
    const AcceleratorCase c = GetParam();
    map().SetStageNo(201);
    wizard().SetLevel(80);
    wallet().SetGold(BigInt(5000));
    wallet().SetBlueGem(BigInt(c.blueGems));
    const BigInt green = wallet().greenGem();
    const int banked = wizard().savedAbilityPoint;
    Open();
    ASSERT_EQ(Press(std::string(kMenu) + "Panel/TimeStone"), platform::PressResult::Pressed);
    EXPECT_EQ(TextAt(std::string(kMenu) + "TimeStoneView/Panel/Accelerator/Price"), "300");
    EXPECT_EQ(StageManager::GetTimeAcceleratorCost(200), BigInt(300));
    // Accepted even with 299 gems: the question is asked in every case, and the balance decides
    // only once OK is pressed.
    ASSERT_EQ(Press(std::string(kMenu) + "TimeStoneView/Panel/Accelerator"), platform::PressResult::Pressed);
    EXPECT_EQ(TextAt("MainScene/UIManager/Windows/OkPopup/Panel/Message"),
              "Take the reward now for 300 blue gems? Your day, levels and gold stay.");
    ASSERT_EQ(Press("MainScene/UIManager/Windows/OkPopup/Panel/OK"), platform::PressResult::Pressed);
    Frames(2);
    // 300 becomes 0 and 1000 becomes 700, while 299 is left whole.
    EXPECT_EQ(wallet().blueGem(), BigInt(c.bought ? c.blueGems - 300 : c.blueGems));
    EXPECT_EQ(wallet().rebirthCount(), c.bought ? 1 : 0);
    EXPECT_EQ(wallet().greenGem() > green, c.bought);
    // Level 80 / 10 gives 8 points on top of those already banked, although the wizard keeps the
    // level.
    EXPECT_EQ(wizard().savedAbilityPoint, banked + (c.bought ? 8 : 0));
    // A purchase closes the menu; a refusal leaves it open.
    EXPECT_EQ(menu()->isOpened, !c.bought);
    EXPECT_EQ(map().stageNo(), 201);
    EXPECT_EQ(wizard().level(), 80);
    EXPECT_EQ(wallet().gold(), BigInt(5000));
}

// The full reset asks first; confirmed, the game quits and its last save is wiped after it is written.
TEST_F(TowerMenuTest, TheResetIsConfirmedAndWipesTheSaveAfterTheLastOne) {
    wizard().SetLevel(30);
    Open();
    ASSERT_EQ(Press(std::string(kMenu) + "Panel/Reset"), platform::PressResult::Pressed);
    // The wipe is hooked in only by the confirmation, so merely opening the question must leave
    // this empty.
    EXPECT_FALSE(game->gameManager()->afterFinalSave);  // asked only
    ASSERT_EQ(Press("MainScene/UIManager/Windows/OkPopup/Panel/OK"), platform::PressResult::Pressed);
    // The app quits (its last save, then the wipe).
    for (int i = 0; i < 10 && !GAMEManager::appIsFinished(); ++i) game->Step();
    ASSERT_TRUE(GAMEManager::appIsFinished());
    // The order is what is tested: had the wipe come before the last save, that save would have
    // written these keys again.
    EXPECT_FALSE(CryptedPlayerPrefs::HasKey("WizardLevel"));
    EXPECT_FALSE(CryptedPlayerPrefs::HasKey("StageNo"));
}

// Exactly the price, well above it, and one gem short.
INSTANTIATE_TEST_SUITE_P(Gems, TimeAcceleratorTest,
                         ::testing::Values(AcceleratorCase{300, true}, AcceleratorCase{1000, true},
                                           AcceleratorCase{299, false}));

}  // namespace
