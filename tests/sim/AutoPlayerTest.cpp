// The simulator's automatic player on the real game: it pays for levels through the wallet exactly
// what the tower menu would charge, never more than it has, and starts play from the intro.
#include <gtest/gtest.h>

#ifdef RUNEHOLD_HAVE_SIM
#include <memory>

#include "battle/MainScene.h"
#include "battle/UIBattleMap.h"
#include "battle/UITower.h"
#include "battle/UIWizard.h"
#include "core/GAMEManager.h"
#include "core/GameBuilder.h"
#include "core/GameTypes.h"
#include "economy/UIPlayer.h"
#include "magic/UISkill.h"
#include "persistence/StatisticsManager.h"
#include "sim/AutoPlayer.h"

using namespace runehold;
using runehold::sim::AutoPlayer;
using runehold::sim::AutoPlayerConfig;

namespace {

class AutoPlayerOnTheGame : public ::testing::Test {
  protected:
    void SetUp() override {
        RegisterGameTypes();
        GameBuilder b;
        b.FirstPlay(false).Seed(7);
        UseMainScene(b, DefaultAssetsDir());
        game = b.Build();
    }

    // Frames until the automatic player has tapped the intro and the battle map runs.
    void StartWith(AutoPlayer& p) {
        for (int i = 0; i < 60 * 10; ++i) {
            game->Step();
            p.AfterFrame(Game::kStep, game->engine().clock().deltaTime());
            if (UIBattleMap* m = UIBattleMap::instance(); m && !m->isFirst) return;
        }
        FAIL() << "play did not start";
    }

    UIBattleMap& map() { return *UIBattleMap::instance(); }
    UIPlayer& wallet() { return *UIPlayer::instance(); }

    std::unique_ptr<Game> game;
};

TEST_F(AutoPlayerOnTheGame, TapsTheIntroToStartPlay) {
    AutoPlayerConfig c;
    c.tapRate = 0;
    c.spend = false;
    AutoPlayer p(c);
    StartWith(p);
    EXPECT_FALSE(map().isFirst);
}

TEST_F(AutoPlayerOnTheGame, ALevelUpCostsWhatTheMenuChargesAndNeedsTheGold) {
    AutoPlayerConfig c;
    c.tapRate = 0;
    c.spend = false;
    AutoPlayer p(c);
    StartWith(p);
    UIWizard& wizard = *map().wizardUnit();
    UITower& tower = *map().towerUnit();
    const int w0 = wizard.level(), t0 = tower.level();
    const BigInt tenLevels = wizard.GetTotalFinalCost(w0, w0 + 10);

    wallet().SetGold(tenLevels - BigInt(1.0));
    EXPECT_FALSE(AutoPlayer::LevelUp(wizard, 10, "WizardLevelUp", "UpgradeWizard"));
    EXPECT_EQ(wizard.level(), w0);
    EXPECT_EQ(wallet().gold(), tenLevels - BigInt(1.0));

    wallet().SetGold(tenLevels);
    auto* stats = GAMEManager::instance()->statMgr();
    const int upgrades = stats->GetStatistics("UpgradeWizard", "");
    EXPECT_TRUE(AutoPlayer::LevelUp(wizard, 10, "WizardLevelUp", "UpgradeWizard"));
    EXPECT_EQ(wizard.level(), w0 + 10);
    EXPECT_EQ(wallet().gold().value, 0.0);
    EXPECT_EQ(stats->GetStatistics("UpgradeWizard", ""), upgrades + 10);

    const BigInt one = tower.GetFinalCost(t0);
    wallet().SetGold(one);
    EXPECT_TRUE(AutoPlayer::LevelUp(tower, 1, "TowerLevelUp", "UpgradeTower"));
    EXPECT_EQ(tower.level(), t0 + 1);
    EXPECT_EQ(wallet().gold().value, 0.0);
}

TEST_F(AutoPlayerOnTheGame, SpendsTheGoldOnBothUnitsAndKeepsWhatBuysNothing) {
    AutoPlayerConfig c;
    c.tapRate = 0;
    AutoPlayer p(c);
    StartWith(p);
    UIWizard& wizard = *map().wizardUnit();
    UITower& tower = *map().towerUnit();
    const int w0 = wizard.level(), t0 = tower.level();
    const BigInt start = wizard.GetTotalFinalCost(w0, w0 + 15) + tower.GetTotalFinalCost(t0, t0 + 15);
    wallet().SetGold(start);
    for (int i = 0; i < 60; ++i) {
        game->Step();
        p.AfterFrame(Game::kStep, game->engine().clock().deltaTime());
    }
    EXPECT_GT(wizard.level(), w0 + 5);
    EXPECT_GT(tower.level(), t0 + 5);
    // What it spent is exactly the price of the levels it got, and what is left buys neither.
    const BigInt paid =
        wizard.GetTotalFinalCost(w0, wizard.level()) + tower.GetTotalFinalCost(t0, tower.level());
    EXPECT_NEAR(p.goldSpent().value, paid.value, paid.value * 1e-9);
    EXPECT_GE(wallet().gold().value, 0.0);
    EXPECT_LT(wallet().gold(), wizard.GetFinalCost(wizard.level()));
    EXPECT_LT(wallet().gold(), tower.GetFinalCost(tower.level()));
}

TEST_F(AutoPlayerOnTheGame, EveryOpenMagicSlotGetsALearnedMagic) {
    AutoPlayerConfig c;
    c.tapRate = 0;
    AutoPlayer p(c);
    StartWith(p);
    UIWizard& wizard = *map().wizardUnit();
    wizard.SetMagic(nullptr, 0);
    for (int i = 0; i < 30; ++i) {
        game->Step();
        p.AfterFrame(Game::kStep, game->engine().clock().deltaTime());
    }
    ASSERT_NE(wizard.GetMagic(0), nullptr);
    EXPECT_GE(wizard.GetMagic(0)->level(), 1);
    EXPECT_EQ(wizard.GetMagic(1), nullptr) << "slot 1 opens at day 50";
}

}  // namespace
#endif
