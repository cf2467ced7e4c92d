// The simulator's automatic player on the real game: it pays for levels through the wallet exactly
// what the tower menu would charge, never more than it has, and starts play from the intro.
#include <gtest/gtest.h>

#ifdef RUNEHOLD_HAVE_SIM
#include <map>
#include <memory>

#include "game/MainScene.h"
#include "support/MainGame.h"
#include "battle/ObjectManager.h"
#include "battle/UIApprentice.h"
#include "battle/UIBattleMap.h"
#include "battle/UITower.h"
#include "battle/UIWizard.h"
#include "battle/StageManager.h"
#include "core/GAMEManager.h"
#include "game/GameBuilder.h"
#include "game/GameTypes.h"
#include "economy/UIChest.h"
#include "economy/UIPlayer.h"
#include "magic/UIActiveSkill.h"
#include "magic/UISkill.h"
#include "persistence/StatisticsManager.h"
#include "runes/RuneManager.h"
#include "runes/UIRune.h"
#include "runes/UIRuneSlot.h"
#include "sim/AutoPlayer.h"

using namespace runehold;
using runehold::sim::AutoPlayer;
using runehold::sim::AutoPlayerConfig;

namespace {

// Drives the built game and an automatic player side by side. The player is not part of the game:
// it acts when a test calls AfterFrame, so tests must pair it with each game step.
class AutoPlayerOnTheGame : public ::testing::Test {
  protected:
    void SetUp() override {
        RegisterGameTypes();
        game = runehold::testing::BuildMainGame(7);
    }

    // Frames until the automatic player has tapped the intro and the battle map runs.
    void StartWith(AutoPlayer& p) {
        // Gives up after 600 frames. A failure here ends this helper and not the calling test.
        for (int i = 0; i < 60 * 10; ++i) {
            game->Step();
            // The player acts after the frame is complete, and is given both the fixed frame step
            // and the clock's own delta for that frame.
            p.AfterFrame(Game::kStep, game->engine().clock().deltaTime());
            if (UIBattleMap* m = UIBattleMap::instance(); m && !m->isFirst) return;
        }
        FAIL() << "play did not start";
    }

    // Looks the map up on each call, since a rebirth may replace it. It must not be called before
    // the map exists, as the pointer is not checked.
    UIBattleMap& map() { return *UIBattleMap::instance(); }
    UIPlayer& wallet() { return *UIPlayer::instance(); }
    // Uses the same step and AfterFrame pair as StartWith, so the player misses no frame in
    // between.
    void Play(AutoPlayer& p, int frames) {
        for (int i = 0; i < frames; ++i) {
            game->Step();
            p.AfterFrame(Game::kStep, game->engine().clock().deltaTime());
        }
    }
    // Finds a magic by its index field and not by its place in the list. Empty entries are
    // skipped, and null is returned when there is no match.
    UISkill* Magic(int index) {
        for (auto& m : map().magicSkillList)
            if (m && m->index == index) return m.get();
        return nullptr;
    }

    std::unique_ptr<Game> game;
};

TEST_F(AutoPlayerOnTheGame, TapsTheIntroToStartPlay) {
    AutoPlayerConfig c;
    // No taps on monsters and no spending, so starting play from the intro is all that is left for
    // the player to do.
    c.tapRate = 0;
    c.spend = false;
    AutoPlayer p(c);
    StartWith(p);
    EXPECT_FALSE(map().isFirst);
}

TEST_F(AutoPlayerOnTheGame, AUnitLevelUpCostsWhatTheMenuChargesAndNeedsTheGold) {
    AutoPlayerConfig c;
    c.tapRate = 0;
    c.spend = false;
    AutoPlayer p(c);
    StartWith(p);
    UIWizard& wizard = *map().wizardUnit();
    UITower& tower = *map().towerUnit();
    const int w0 = wizard.level(), t0 = tower.level();
    // The price of ten levels, from w0 up to but not including w0 + 10, taken before anything is
    // bought.
    const BigInt tenLevels = wizard.GetTotalFinalCost(w0, w0 + 10);

    // One gold short of the price. The purchase is refused as a whole: no cheaper part of the ten
    // levels is bought and no gold is taken.
    wallet().SetGold(tenLevels - BigInt(1.0));
    EXPECT_EQ(wizard.BuyLevels(10), ActionResult::NotEnoughGold);
    EXPECT_EQ(wizard.level(), w0);
    EXPECT_EQ(wallet().gold(), tenLevels - BigInt(1.0));

    wallet().SetGold(tenLevels);
    auto* stats = GAMEManager::instance()->statMgr();
    // Read beforehand because the statistic may already have a count. Ten levels bought in one
    // call must add ten, not one.
    const int upgrades = stats->GetStatistics("UpgradeWizard", "");
    EXPECT_EQ(wizard.BuyLevels(10), ActionResult::Done);
    EXPECT_EQ(wizard.level(), w0 + 10);
    EXPECT_EQ(wallet().gold().value, 0.0);
    EXPECT_EQ(stats->GetStatistics("UpgradeWizard", ""), upgrades + 10);

    const BigInt one = tower.GetFinalCost(t0);
    // Exactly the price of one level, so a balance of 0 afterwards shows that the charge equals
    // the quoted cost.
    wallet().SetGold(one);
    EXPECT_EQ(tower.BuyLevels(1), ActionResult::Done);
    EXPECT_EQ(tower.level(), t0 + 1);
    EXPECT_EQ(wallet().gold().value, 0.0);
}

TEST_F(AutoPlayerOnTheGame, SpendsTheGoldOnBothUnitsAndKeepsWhatBuysNothing) {
    AutoPlayerConfig c;
    c.tapRate = 0;
    c.helperShare = 0;  // wizard and tower only
    AutoPlayer p(c);
    StartWith(p);
    UIWizard& wizard = *map().wizardUnit();
    UITower& tower = *map().towerUnit();
    const int w0 = wizard.level(), t0 = tower.level();
    // Enough for fifteen levels of each unit. How the player divides it is its own business, so
    // the test asks for more than five levels on both and then checks the accounts.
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
    // The player adds up many separate payments in floating point, so the comparison allows a
    // relative error of one in a billion.
    EXPECT_NEAR(p.goldSpent().value, paid.value, paid.value * 1e-9);
    EXPECT_GE(wallet().gold().value, 0.0);
    // What is left must be below the next level's price for both units; otherwise the player
    // stopped while it could still buy.
    EXPECT_LT(wallet().gold(), wizard.GetFinalCost(wizard.level()));
    EXPECT_LT(wallet().gold(), tower.GetFinalCost(tower.level()));
}

TEST_F(AutoPlayerOnTheGame, EveryOpenMagicSlotGetsALearnedMagic) {
    AutoPlayerConfig c;
    c.tapRate = 0;
    AutoPlayer p(c);
    StartWith(p);
    UIWizard& wizard = *map().wizardUnit();
    // Empties the slot so that a magic found there later was put in by the player.
    wizard.SetMagic(nullptr, 0);
    for (int i = 0; i < 30; ++i) {
        game->Step();
        p.AfterFrame(Game::kStep, game->engine().clock().deltaTime());
    }
    ASSERT_NE(wizard.GetMagic(0), nullptr);
    // Level 0 means not learned, so an equipped magic must be at level 1 or higher.
    EXPECT_GE(wizard.GetMagic(0)->level(), 1);
    EXPECT_EQ(wizard.GetMagic(1), nullptr) << "slot 1 opens at day 50";
}

TEST_F(AutoPlayerOnTheGame, EachSlotTakesTheBestKnownMagicOfItsOwnType) {
    AutoPlayerConfig c;
    c.tapRate = 0;
    AutoPlayer p(c);
    StartWith(p);
    UIWizard& wizard = *map().wizardUnit();
    wallet().SetMaxStageNo(200);  // every menu slot open
    // Clears the slots after they have been opened, so the player has to fill them all anew.
    for (int i = 0; i < wizard.GetMagicCount(); ++i) wizard.SetMagic(nullptr, i);
    UISkill* magic1 = Magic(1);
    ASSERT_NE(magic1, nullptr);
    // The player must not be content with a filled slot: this magic has to leave slot 0 and end up
    // in slot 1, as checked at the end.
    wizard.SetMagic(magic1, 0);  // of the wrong type for slot 0
    UISkill* strong = nullptr;   // a learned magic of a higher rank than the starters of its type
    for (auto& m : map().magicSkillList)
        if (m && m->level() == 0 && m->magicTypeNo() == 2 && m->rank > SkillRank::Middle) strong = m.get();
    ASSERT_NE(strong, nullptr);
    // Moves the magic from level 0 to 1, which makes it learned. It is now the best known one of
    // type 2 and must be chosen for slot 2.
    strong->SetLevel(1);
    Play(p, 30);
    for (int slot = 0; slot < 3; ++slot) {
        ASSERT_NE(wizard.GetMagic(slot), nullptr) << slot;
        // Slot numbers and magic types match one to one: slot 0 holds type 0, slot 1 type 1 and
        // slot 2 type 2.
        EXPECT_EQ(wizard.GetMagic(slot)->magicTypeNo(), slot) << slot;
    }
    EXPECT_EQ(wizard.GetMagic(1), magic1);
    EXPECT_EQ(wizard.GetMagic(2), strong);
}

TEST_F(AutoPlayerOnTheGame, ClaimsAndOpensChestsAndLevelsMagicsWithScrollsAndRedGems) {
    AutoPlayerConfig c;
    c.tapRate = 0;
    AutoPlayer p(c);
    StartWith(p);
    StageManager& stages = *StageManager::instance();
    stages.AddClearCount(1000);  // a milestone step to claim
    UIChest* bought = UIChest::Create("NormalChest", 2);
    ASSERT_NE(bought, nullptr);
    // Puts the two chests into the wallet, where the player finds them.
    ASSERT_TRUE(bought->Get());
    Play(p, 30);
    EXPECT_EQ(p.milestonesClaimed(), 1);
    EXPECT_EQ(stages.GetRewardState(1000, 1), RewardState::IsFinished);
    // The two chests made above plus those the claimed milestone gives, read from the stage
    // manager so the test follows its setting.
    EXPECT_EQ(p.chestsOpened(), 2 + stages.chestCounts[0]);
    EXPECT_TRUE(wallet().chestList.empty());

    // Levels as far as the scrolls go, each paid with exactly its red gems.
    UISkill* magic0 = Magic(0);
    ASSERT_NE(magic0, nullptr);
    // Forty extra scrolls for this magic and plenty of red gems, so the scrolls are what runs out
    // first.
    magic0->SetHasScroll(magic0->hasScroll() + 40);
    wallet().SetRedGem(BigInt(1e6));
    // Remembers the level of every magic, because the player may raise others besides magic0 and
    // they draw on the same red gems.
    std::map<UISkill*, int> before;
    for (auto& m : map().magicSkillList) before[m.get()] = m->level();
    // Level-ups from the first part of the test are already counted, so the later check works with
    // the difference.
    const int64_t levelUps = p.magicLevelUps();
    Play(p, 30);
    EXPECT_GT(magic0->level(), before[magic0]);
    // The player stopped because the scrolls no longer cover the next level.
    EXPECT_LT(magic0->hasScroll(), magic0->GetScrollCost(magic0->level())) << "levelled while scrolls lasted";
    double price = 0;
    int gained = 0;
    for (auto& [m, from] : before) {
        // Adds the price of each level gained, starting with the old one: a magic that went from 1
        // to 3 adds the costs at levels 1 and 2.
        for (int l = from; l < m->level(); ++l) price += m->GetFinalCost(l, true).value;
        m->GetFinalCost(m->level(), true);
        gained += m->level() - from;
    }
    EXPECT_EQ(p.magicLevelUps() - levelUps, gained);
    // The gems missing from the million must equal the sum of those prices, so nothing was charged
    // twice or given away.
    EXPECT_NEAR(1e6 - wallet().redGem().value, price, 1e-6);
}

TEST_F(AutoPlayerOnTheGame, HiresApprenticesAndCastsActiveSkillsAsGoldAndManaAllow) {
    AutoPlayerConfig c;
    c.tapRate = 0;
    c.helperShare = 1e9;  // helpers whenever affordable
    AutoPlayer p(c);
    StartWith(p);
    UIApprentice* first = UIApprentice::Get(0);
    ASSERT_NE(first, nullptr);
    // The first apprentice unlocks by tower level, so the tower is raised straight to the level it
    // asks for.
    map().towerUnit()->SetLevel(first->unlockLevel);
    ASSERT_FALSE(map().activeSkills.empty());
    UIActiveSkill* skill = map().activeSkills[0].get();
    ASSERT_NE(skill, nullptr);
    wallet().SetGold(BigInt(1e6));
    Play(p, 30);
    EXPECT_GE(first->level(), 1);
    EXPECT_GE(p.apprenticesHired(), 1);
    EXPECT_GE(skill->level(), 1);
    EXPECT_GE(wallet().gold().value, 0.0);
    // The first day's monsters come; the skill is cast once the tower has the mana.
    for (int i = 0; i < 60 * 60 && !skill->isCoolingDown(); ++i) Play(p, 1);
    // A running cooldown is the sign that the skill was cast. The loop above waits at most 3600
    // frames and stops as soon as it sees one.
    EXPECT_TRUE(skill->isCoolingDown());
    EXPECT_GE(p.skillsCast(), 1);
}

}  // namespace
#endif

TEST_F(AutoPlayerOnTheGame, EquipsRunesIntoOpenSlotsAndLevelsThemWithGreenGems) {
    AutoPlayerConfig c;
    c.tapRate = 0;
    AutoPlayer p(c);
    StartWith(p);
    UIWizard& wizard = *map().wizardUnit();
    // The rune menu opens after the first rebirth past the time-stone stage.
    wallet().SetMaxStageNo(201);
    wallet().SetRebirthCount(1);
    // Opens the wizard's first rune slot directly, giving the player a place to put the rune.
    wizard.SetEnableRuneSlot(0, true);
    UIRune* rune = UIRune::Create(RuneRank::Triangle, RuneColor::Red, BuffType::AttackUp, BuffTarget::OneTarget, 20, 1);
    ASSERT_NE(rune, nullptr);
    // Puts the rune into the player's possession; creating it is a separate step.
    ASSERT_TRUE(rune->Get());
    // Exactly the price of three levels, so the balance must end at 0.
    wallet().AddGreenGem(BigInt(10.0 + 20 + 30), "Test");
    Play(p, 30);
    // Compares addresses: the slot must hold this same rune, not another with equal values.
    EXPECT_EQ(wizard.GetRuneSlot(0)->rune.get(), rune);
    EXPECT_EQ(p.runesEquipped(), 1);
    // The rune starts at level 1. Paying 10, 20 and 30 takes it to 2, 3 and 4, and the 60 gems are
    // then used up.
    EXPECT_EQ(rune->level(), 4);  // three levels for 10 + 20 + 30
    EXPECT_EQ(p.runeLevelUps(), 3);
    EXPECT_EQ(wallet().greenGem().value, 0);
}

TEST_F(AutoPlayerOnTheGame, IsRebornOnlyPastTheTimeStoneStageWhenTheRunStalls) {
    AutoPlayerConfig c;
    c.tapRate = 0;
    AutoPlayer p(c);
    StartWith(p);
    // Reports tower falls by hand, as many as the configuration needs for a rebirth, so the test
    // need not play until the tower really falls.
    for (int i = 0; i < c.rebirthAfterFalls; ++i) p.OnTowerFell();
    Play(p, 30);
    EXPECT_EQ(p.rebirths(), 0);  // stage 1: no rebirth to be had
    wallet().SetMaxStageNo(260);
    // Moves both the best stage and the current one to 260, past the point where rebirth becomes
    // possible.
    map().SetStageNo(260);
    Play(p, 30);  // a new best stage: the falls before it do not count
    EXPECT_EQ(p.rebirths(), 0);
    // The falls are reported again after the player has seen the new best stage. Now both
    // conditions hold, far enough and stalled, and one rebirth must follow.
    for (int i = 0; i < c.rebirthAfterFalls; ++i) p.OnTowerFell();
    Play(p, 30);
    EXPECT_EQ(p.rebirths(), 1);
    EXPECT_EQ(wallet().rebirthCount(), 1);
    // Allows time for the new run to come up before the map is looked at again.
    Play(p, 120);
    // Must stop the test on failure, because map() below uses the pointer unchecked.
    ASSERT_NE(UIBattleMap::instance(), nullptr);
    EXPECT_EQ(map().stageNo(), 1);
    // A rune the player has already put into the slot is added to the manager's count, so the
    // total does not depend on whether it has equipped one yet.
    EXPECT_GE(RuneManager::instance()->runeCount() + (map().wizardUnit()->GetRuneSlot(0)->rune ? 1 : 0), 6);
}
