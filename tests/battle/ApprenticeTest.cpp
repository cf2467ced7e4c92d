// Apprentices: the tower-level gate, level-up buffs by thresholds, hiring through the wallet, the fall
// with the tower, damage per second, skins on the skeletal look, and their saved state (alone and in
// the real game).
#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "core/GAMEManager.h"
#include "ActorTestWorld.h"
#include "game/MainScene.h"
#include "battle/UIApprentice.h"
#include "battle/UIBattleMap.h"
#include "battle/UITower.h"
#include "runes/UIRune.h"
#include "runes/UIRuneSlot.h"
#include "core/Commons.h"
#include "core/IntroBase.h"
#include "core/UIManagerBase.h"
#include "magic/UIBuff.h"
#include "magic/UISkill.h"
#include "persistence/CryptedPlayerPrefs.h"
#include "persistence/DataManager.h"
#include "platform/SkeletonLook.h"

namespace runehold::testing {
namespace {

// GoogleTest builds a new fixture object for each test, so the tower, the roster and the wallet
// start anew and a level set in one test does not carry over into the next.
class ApprenticeTest : public ::testing::Test {
  protected:
    ActorWorld w;
    UITower* tower = nullptr;

    // The skill and apprentice templates are loaded before a test places an apprentice by its
    // template name. No battle set-up runs in this small world, so the map's tower reference is
    // filled by hand.
    void SetUp() override {
        for (const char* f : {"skills.json", "apprentices.json"})
            w.engine().templates().LoadText(ReadTemplateFile(f), f);
        tower = w.Place<UITower>("Tower");
        w.map->towerRef = tower;
        tower->Init(true, true);
    }
    // A roster entry of the map, initialised as the battle set-up does.
    UIApprentice* Appr(const std::string& templateName) {
        // The apprentice joins the map's roster before Init. Tests that only read saved state skip
        // this helper and place the object directly, so those copies are not in the roster.
        auto* a = w.Place<UIApprentice>(templateName);
        w.map->apprentices.emplace_back(a);
        a->Init(true, true);
        return a;
    }
    bool Active(UIBuff* b) { return w.buffs()->IsActiveBuff(b); }
};

TEST_F(ApprenticeTest, TheTowerLevelGatesEveryPositiveLevel) {
    UIApprentice* a = Appr("Apprentice0");
    // Set after Init, so it replaces the template's value and the cases below do not depend on the
    // data file.
    a->unlockLevel = 10;
    w.wallet()->SetGold(BigInt(1e9));
    struct Case {
        int towerLevel, request, expected;
        bool upgradable;
    };
    // The cases build on each other. Under tower level 9 the hire is refused and the level stays
    // 0; at exactly 10 it goes through, so the bound is inclusive; at 12 the level jumps from 1
    // straight to 5.
    for (const Case& c : {Case{9, 1, 0, false}, Case{10, 1, 1, true}, Case{12, 5, 5, true}}) {
        tower->SetLevel(c.towerLevel);
        EXPECT_EQ(a->isUpgradable(), c.upgradable) << "tower " << c.towerLevel;
        a->SetLevel(c.request);
        EXPECT_EQ(a->level(), c.expected) << "tower " << c.towerLevel;
    }
    // Dismissing is never refused.
    tower->SetLevel(1);
    // The last case left the apprentice at 5, so the 0 below can come only from this call taking
    // effect with the tower at 1, well under the unlock level of 10.
    a->SetLevel(0);
    EXPECT_EQ(a->level(), 0);
}

TEST_F(ApprenticeTest, LevelUpBuffsUnlockByThresholdAndStay) {
    tower->SetLevel(50);
    UIApprentice* a = Appr("Apprentice0");
    // Its first three buffs: +50 attack for its kind, +10 critical rate, +30 attack for all apprentices.
    a->buffLevels = {25, 50, 100};
    // The two lists are matched by index: threshold i unlocks buff i. Cutting the buffs to three
    // keeps them level with the three thresholds above.
    a->levelUpBuffs.resize(3);
    // One level change and what must hold after it. A nextIdx of -1 together with a nextLevel of 0
    // means that no threshold is left.
    struct Step {
        int level;
        std::array<bool, 3> active;
        int nextLevel;
        int nextIdx;
        double attackUp;
    };
    // Crossing 50 adds only critical rate, so the attack bonus stays at 50; crossing 100 adds 30
    // and makes it 80. Back at level 10 the bonus remains 80, yet the next threshold reads 25
    // again, because it is worked out from the current level and not from which buffs are active.
    const Step steps[] = {
        {24, {false, false, false}, 25, 0, 0}, {26, {true, false, false}, 50, 1, 50},
        {60, {true, true, false}, 100, 2, 50}, {110, {true, true, true}, 0, -1, 80},
        {10, {true, true, true}, 25, 0, 80},  // never taken back
    };
    for (const Step& s : steps) {
        // Level 110 is accepted under a tower of level 50: the tower's level decides whether an
        // apprentice may be hired, and does not cap how far it can rise.
        a->SetLevel(s.level);
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(Active(a->levelUpBuffs[i].get()), s.active[i]) << "level " << s.level << " buff " << i;
        EXPECT_EQ(a->nextBuffLevel(), s.nextLevel) << "level " << s.level;
        EXPECT_EQ(a->nextLevelUpBuff(), s.nextIdx < 0 ? nullptr : a->levelUpBuffs[s.nextIdx].get())
            << "level " << s.level;
        // The unit and the skill it owns both see the buffs of its kind.
        EXPECT_DOUBLE_EQ(w.buffs()->GetBuffValue(a, BuffType::AttackUp, 0), s.attackUp)
            << "level " << s.level;
        // The owner is set by hand so that the lookup for the skill can go through the apprentice
        // it belongs to.
        a->attackSkill->SetOwner(a);
        EXPECT_DOUBLE_EQ(w.buffs()->GetBuffValue(a->attackSkill.get(), BuffType::AttackUp, 0), s.attackUp)
            << "level " << s.level;
    }
}

TEST_F(ApprenticeTest, KindBuffsReachOnlyTheirKind) {
    tower->SetLevel(100);
    UIApprentice* knight = Appr("Apprentice0");  // Battle
    UIApprentice* mage = Appr("Apprentice3");    // Magical
    // Level 30 passes the first threshold of the template, which brings the bonus for the knight's
    // own kind. It has to stay below the threshold of the third buff, since that one counts for
    // all apprentices and would reach the mage too.
    knight->SetLevel(30);
    mage->SetLevel(1);
    EXPECT_DOUBLE_EQ(w.buffs()->GetBuffValue(knight, BuffType::AttackUp, 0), 50);
    EXPECT_DOUBLE_EQ(w.buffs()->GetBuffValue(mage, BuffType::AttackUp, 0), 0);
}

TEST_F(ApprenticeTest, HiringAndLevelsArePaidThroughTheWallet) {
    UIApprentice* a = Appr("Apprentice1");  // needs tower level 20
    // The argument is the level being left, so 0 asks for the price of the step from 0 to 1, which
    // is the hire itself.
    const BigInt hire = a->GetFinalCost(0);
    ASSERT_GT(hire.value, 0);
    // The range includes its first level and excludes its last: (0, 1) covers the single step from
    // 0 and must equal the hire price.
    EXPECT_EQ(hire, a->GetTotalFinalCost(0, 1));
    // In the first case both gold and tower level fall short and the missing gold is reported. The
    // second has the exact price but a tower of level 1, where 20 is needed. The third has the
    // tower and lacks one coin.
    struct Case {
        int towerLevel;
        double gold;
        UIApprentice::BuyResult result;
    };
    // Gold is checked before the tower.
    for (const Case& c : {Case{1, hire.value - 1, UIApprentice::BuyResult::NotEnoughGold},
                          Case{1, hire.value, UIApprentice::BuyResult::NeedTowerLevel},
                          Case{20, hire.value - 1, UIApprentice::BuyResult::NotEnoughGold}}) {
        tower->SetLevel(c.towerLevel);
        w.wallet()->SetGold(BigInt(c.gold));
        EXPECT_EQ(a->BuyLevels(1), c.result) << "tower " << c.towerLevel << " gold " << c.gold;
        // A refused purchase leaves both wallet and level as they were. That also lets each case
        // start from level 0 at the unchanged hire price.
        EXPECT_EQ(w.wallet()->gold().value, c.gold);
        EXPECT_EQ(a->level(), 0);
    }
    tower->SetLevel(20);
    // Exactly the price is enough, so the gold check is inclusive and the wallet ends at zero.
    w.wallet()->SetGold(hire);
    EXPECT_EQ(a->BuyLevels(1), UIApprentice::BuyResult::Done);
    EXPECT_EQ(a->level(), 1);
    EXPECT_EQ(w.wallet()->gold().value, 0);
    EXPECT_TRUE(a->activeSelf());
    EXPECT_EQ(a->state(), UnitState::Enter);

    // Ten steps, from level 1 up to but not including 11, are what BuyLevels(10) must charge at
    // level 1. The 5 extra coins show that it takes this sum and no more.
    const BigInt ten = a->GetTotalFinalCost(1, 11);
    w.wallet()->SetGold(ten + BigInt(5));
    EXPECT_EQ(a->BuyLevels(10), UIApprentice::BuyResult::Done);
    EXPECT_EQ(a->level(), 11);
    EXPECT_DOUBLE_EQ(w.wallet()->gold().value, 5);
    // The statistic is kept under the apprentice's name and reads 11 after one level and then ten
    // were bought.
    EXPECT_EQ(w.stats()->GetStatistics("UpgradeApprentice", a->name()), 11);
    // A request for zero levels has its own result, apart from those for missing gold or a low
    // tower.
    EXPECT_EQ(a->BuyLevels(0), UIApprentice::BuyResult::Refused);
}

TEST_F(ApprenticeTest, ADismissedApprenticeQuotesTheHirePriceAgain) {
    UIApprentice* a = Appr("Apprentice0");
    tower->SetLevel(5);
    const BigInt hire = a->GetFinalCost(0);
    a->SetLevel(40);
    // Makes sure that the price really rises with the level. If it were flat, the comparison after
    // the dismissal would prove nothing.
    ASSERT_GT(a->GetFinalCost(40).value, hire.value);
    a->SetLevel(0);
    EXPECT_EQ(a->GetFinalCost(a->level()), hire);
}

TEST_F(ApprenticeTest, NotHiredIsHiddenAndHiringShowsItEntering) {
    tower->SetLevel(5);
    UIApprentice* a = Appr("Apprentice0");
    EXPECT_EQ(a->level(), 0);
    EXPECT_FALSE(a->activeSelf());
    EXPECT_FALSE(a->isPurchased());
    a->SetLevel(3);
    EXPECT_TRUE(a->activeSelf());
    EXPECT_EQ(a->state(), UnitState::Enter);
    // The apprentice has to leave Enter first. Otherwise the same state after the second hire
    // could be left over from the first one.
    w.Run(0.1);
    EXPECT_NE(a->state(), UnitState::Enter);
    a->SetLevel(0);
    EXPECT_FALSE(a->activeSelf());
    a->SetLevel(2);
    EXPECT_TRUE(a->activeSelf());
    EXPECT_EQ(a->state(), UnitState::Enter);
}

TEST_F(ApprenticeTest, FallsWithTheTowerAndStandsUpASecondLater) {
    tower->SetLevel(20);
    UIApprentice* hired = Appr("Apprentice1");
    UIApprentice* idle = Appr("Apprentice0");
    hired->SetLevel(4);
    idle->SetLevel(0);
    w.Run(0.5);
    // Only the tower's health is touched. The apprentices have to notice the fall by themselves,
    // and two frames are allowed for it to reach them.
    tower->SetCurrHealthPoint(BigInt(0));
    w.Frame();
    w.Frame();
    EXPECT_EQ(hired->state(), UnitState::Dead);
    // An apprentice that is not hired takes no part in the fall: it does not turn Dead and stays
    // hidden.
    EXPECT_NE(idle->state(), UnitState::Dead);
    EXPECT_FALSE(idle->activeSelf());
    // These two runs bracket the one-second delay: after 0.9 s the apprentice still lies there,
    // and after 1.1 s it stands in Idle.
    w.Run(0.9);
    EXPECT_EQ(hired->state(), UnitState::Dead);
    w.Run(0.2);
    EXPECT_EQ(hired->state(), UnitState::Idle);
    // Dismissed while down and hired again, it does not stay dead.
    tower->SetCurrHealthPoint(BigInt(0));
    w.Frame();
    w.Frame();
    ASSERT_EQ(hired->state(), UnitState::Dead);
    hired->SetLevel(0);
    // Going from level 0 to a positive level enters the field anew, and this replaces the Dead
    // state left from before the dismissal.
    hired->SetLevel(1);
    EXPECT_EQ(hired->state(), UnitState::Enter);
}

TEST_F(ApprenticeTest, DamagePerSecondFollowsLevelCriticalsAndBuffs) {
    tower->SetLevel(100);
    UIApprentice* a = Appr("Apprentice3");
    a->SetLevel(12);
    // Both rates are percentages, so the average gain is chance times bonus. With a rate of 10 and
    // a bonus of 150 the factor would be 1 + 0.1 * 1.5 = 1.15.
    const double crit = 1 + a->criticalRate / 100 * a->criticalAttackRate / 100;
    // Damage per hit times attacks per second is scaled to level 12 as one number, and criticals
    // and buffs are multiplied on top.
    const double base =
        Commons::ComputeLevelValue(12, a->initDamage * a->attackSpeed, a->damageIncreaseRate, a->addDamage)
            .value;
    EXPECT_DOUBLE_EQ(a->GetDPS(12).value, base * crit);
    EXPECT_EQ(a->descValue1(), a->GetDPS(12).ToString());
    EXPECT_GT(a->GetDPS(13).value, a->GetDPS(12).value);

    struct Case {
        BuffType type;
        double value, factor;
    };
    // Buff values are percentages as well: 50 more attack gives a factor of 1.5, and 20 more
    // attack speed gives 1.2.
    for (const Case& c : {Case{BuffType::AttackUp, 50, 1.5}, Case{BuffType::AttackSpeedUp, 20, 1.2}}) {
        auto* b = a->AddChild<UIBuff>();
        b->type = c.type;
        // Magical is the kind of this apprentice. A buff aimed at another kind would leave its
        // damage unchanged.
        b->target = BuffTarget::Magical;
        b->initBuffValue = c.value;
        b->SetLevel(1);
        w.buffs()->SetActiveBuff(b);
        EXPECT_NEAR(a->GetDPS(12).value, base * crit * c.factor, base * 1e-9);
        // The first buff has to go before the second case, or the factors would multiply to 1.5 *
        // 1.2 = 1.8.
        w.buffs()->SetDeactiveBuff(b);
    }
}

TEST_F(ApprenticeTest, DescriptionsNameThePriorityAndTheKind) {
    struct Case {
        const char* name;
        const char* priority;
        const char* kind;
    };
    // Apprentice1 is the one with a random target priority, so a description that gave the same
    // priority for everyone would fail here. The expected texts go through the same key lookup as
    // the game's.
    for (const Case& c : {Case{"Apprentice0", "PriorityNear", "ApprTypeBattle"},
                          Case{"Apprentice1", "PriorityRandom", "ApprTypeEnchant"},
                          Case{"Apprentice2", "PriorityNear", "ApprTypeSummon"},
                          Case{"Apprentice3", "PriorityNear", "ApprTypeMagical"}}) {
        UIApprentice* a = Appr(c.name);
        EXPECT_EQ(a->descValue2(), Text(c.priority)) << c.name;
        EXPECT_EQ(a->descValue3(), Text(c.kind)) << c.name;
    }
}

TEST_F(ApprenticeTest, SkinsSwitchTheLookAndTheSecondOneBringsItsBuff) {
    UIApprentice* a = Appr("Apprentice0");
    platform::SkeletonLook* look = a->skeletonLook();
    ASSERT_NE(look, nullptr);
    EXPECT_EQ(a->skinNo(), 0) << "a first start wears the normal skin";
    EXPECT_EQ(a->GetUnitImage(), a->skinImage[0]);
    struct Case {
        int sNo;
        bool ok;
        const char* skin;
    };
    // Order matters: 1 puts on "lev", the out-of-range numbers 2 and -1 are refused and must leave
    // "lev" in place, and 0 returns to "normal".
    for (const Case& c :
         {Case{1, true, "lev"}, Case{2, false, "lev"}, Case{-1, false, "lev"}, Case{0, true, "normal"}}) {
        // A successful change resets the skeleton to its setup pose exactly once, and a refused
        // one does not touch the pose.
        const int resets = look->setupPoseCount;
        EXPECT_EQ(a->ChangeSkin(c.sNo), c.ok) << c.sNo;
        EXPECT_EQ(look->skin, c.skin) << c.sNo;
        EXPECT_EQ(look->setupPoseCount, resets + (c.ok ? 1 : 0)) << c.sNo;
    }
    // A look without the second skin refuses it and the number stays.
    look->skins = {"normal"};
    a->SetSkinNo(1);
    EXPECT_EQ(a->skinNo(), 0);
    look->skins = {"normal", "lev"};
    // The number is accepted although the skin has not been enabled yet. Ownership is checked when
    // saved state is loaded, as the next test shows.
    a->SetSkinNo(1);
    EXPECT_EQ(a->skinNo(), 1);
    EXPECT_EQ(a->GetUnitImage(), a->skinImage[1]);

    // Wearing the second skin does not bring its buff. The buff comes with owning the skin,
    // through SetEnableSkin(true).
    EXPECT_FALSE(Active(a->skinBuff.get()));
    a->SetEnableSkin(false);
    EXPECT_FALSE(a->enableSkin());
    a->SetEnableSkin(true);
    EXPECT_TRUE(a->enableSkin());
    EXPECT_TRUE(Active(a->skinBuff.get()));
    // Ownership goes one way: false has no effect once the skin is owned, while before that it
    // simply leaves the skin disabled.
    a->SetEnableSkin(false);
    EXPECT_TRUE(a->enableSkin()) << "an owned skin stays owned";
}

TEST_F(ApprenticeTest, SavedStateComesBackAndBadValuesReadAsDefaults) {
    tower->SetLevel(20);
    UIApprentice* a = Appr("Apprentice1");
    a->SetLevel(37);
    a->SetUnitName("Bram");
    a->SetEnableSkin(true);
    a->SetSkinNo(1);
    DataManager* data = DataManager::instance();
    ASSERT_NE(data, nullptr);
    // The apprentice's index becomes part of the storage keys, which is why the keys written by
    // hand further down end in 1.
    data->SaveApprentice(a, a->apprIndex);

    // A second object from the same template shares nothing with the first but the store. What it
    // shows after Init must therefore have been read back.
    UIApprentice* back = w.Place<UIApprentice>("Apprentice1");
    back->Init(true, true);
    EXPECT_EQ(back->level(), 37);
    EXPECT_EQ(back->unitName(), "Bram");
    EXPECT_TRUE(back->enableSkin());
    EXPECT_EQ(back->skinNo(), 1);
    EXPECT_EQ(back->skeletonLook()->skin, "lev");
    EXPECT_TRUE(Active(back->levelUpBuffs[0].get())) << "the level's buffs are in force again";
    EXPECT_TRUE(Active(back->skinBuff.get()));

    // Never saved: not hired, normal look. Stored nonsense costs only that value.
    struct Bad {
        int level, skinNo, skinEnable;
        int expectLevel, expectSkin;
    };
    // A negative level reads as 0. Skin 7 does not exist and falls back to 0 while level 12
    // survives. Skin 1 without ownership also falls back, and only skin 1 with the enable flag is
    // kept.
    for (const Bad& b :
         {Bad{-5, 0, 0, 0, 0}, Bad{12, 7, 1, 12, 0}, Bad{12, 1, 0, 12, 0}, Bad{12, 1, 1, 12, 1}}) {
        CryptedPlayerPrefs::SetInt("ApprenticeLevel1", b.level);
        CryptedPlayerPrefs::SetInt("ApprenticeSkinNo1", b.skinNo);
        CryptedPlayerPrefs::SetInt("ApprenticeSkinEnable1", b.skinEnable);
        // Saved values are read during Init, so each case needs a newly placed apprentice after
        // its keys are written.
        UIApprentice* r = w.Place<UIApprentice>("Apprentice1");
        r->Init(true, true);
        EXPECT_EQ(r->level(), b.expectLevel) << b.level << "/" << b.skinNo;
        EXPECT_EQ(r->skinNo(), b.expectSkin) << b.level << "/" << b.skinNo;
    }
    UIApprentice* fresh = w.Place<UIApprentice>("Apprentice2");
    fresh->Init(true, true);
    EXPECT_EQ(fresh->level(), 0);
    EXPECT_EQ(fresh->skinNo(), 0);
    EXPECT_FALSE(fresh->enableSkin());
}

TEST_F(ApprenticeTest, StoredRuneSlotsAreKeptUntilRunesCanHoldThem) {
    tower->SetLevel(20);
    // Slot 0 holds a stored rune, slot 1 is open and empty, slot 2 was never unlocked.
    CryptedPlayerPrefs::SetInt("Apprentice1_Rune0", 1);
    CryptedPlayerPrefs::SetInt("Apprentice1_Rune0Rank", 3);
    CryptedPlayerPrefs::SetInt("Apprentice1_Rune0Level", 9);
    CryptedPlayerPrefs::SetInt("Apprentice1_Rune1", 0);
    auto* a = w.Place<UIApprentice>("Apprentice1");
    // The slots have to be attached before Init, because that is when the stored slot records are
    // read into them.
    for (int j = 0; j < 3; ++j) a->runeSlots.emplace_back(a->AddChild<UIRuneSlot>());
    a->Init(true, true);
    EXPECT_TRUE(a->IsEnableRuneSlot(0));
    EXPECT_TRUE(a->IsEnableRuneSlot(1));
    EXPECT_FALSE(a->IsEnableRuneSlot(2));
    // The stored rank is changed behind the apprentice's back. The save must put back the 3 that
    // was read at Init, which shows that the record is held in memory and not just left alone in
    // the store.
    CryptedPlayerPrefs::SetInt("Apprentice1_Rune0Rank", 1);
    DataManager::instance()->SaveApprentice(a, 1);
    EXPECT_EQ(CryptedPlayerPrefs::GetInt("Apprentice1_Rune0", -9), 1);
    EXPECT_EQ(CryptedPlayerPrefs::GetInt("Apprentice1_Rune0Rank", -9), 3)
        << "the record is written back as read";
    EXPECT_EQ(CryptedPlayerPrefs::GetInt("Apprentice1_Rune0Level", -9), 9);
    EXPECT_EQ(CryptedPlayerPrefs::GetInt("Apprentice1_Rune1", -9), 0);
    // A slot that was never unlocked is written as -1. The fallback of -9 tells this written value
    // from a key that is absent.
    EXPECT_EQ(CryptedPlayerPrefs::GetInt("Apprentice1_Rune2", -9), -1);
}

// The real game: the battle map places the roster, a full save writes it and the next start reads it.
TEST(ApprenticeGameTest, TheRosterIsPlacedHiredSavedAndLoadedBack) {
    std::unique_ptr<Game> game;
    // The entries are taken by value: the second start passes the store of the running game, which
    // game.reset() destroys before the builder uses them. The old game goes first, so instance()
    // then answers for the new one.
    auto start = [&game](platform::KeyValueStore::Entries entries) {
        game.reset();
        GameBuilder b;
        b.FirstPlay(false).StoreEntries(std::move(entries));
        UseMainScene(b, DefaultAssetsDir());
        game = b.Build();
        // Steps until the map exists and has left its first state, with 600 steps as the limit.
        // The intro is closed at step 10, since nobody is there to dismiss it.
        for (int i = 0; i < 600 && !(UIBattleMap::instance() && !UIBattleMap::instance()->isFirst); ++i) {
            game->Step();
            if (i == 10 && UIBattleMap::instance() && UIBattleMap::instance()->isFirst)
                game->gameManager()->uiMgr()->introRef->Close();
        }
        ASSERT_TRUE(UIBattleMap::instance() && !UIBattleMap::instance()->isFirst);
    };
    start({});
    UIBattleMap* map = UIBattleMap::instance();
    ASSERT_GE(map->apprentices.size(), 4u);
    for (int i = 0; i < static_cast<int>(map->apprentices.size()); ++i) {
        UIApprentice* a = UIApprentice::Get(i);
        ASSERT_NE(a, nullptr) << i;
        EXPECT_EQ(a->apprIndex, i);
        EXPECT_TRUE(a->isInited);
        EXPECT_EQ(a->level(), 0);
        EXPECT_FALSE(a->activeSelf());
    }
    // An index one past the end gives null, so callers can probe the roster without knowing its
    // size.
    EXPECT_EQ(UIApprentice::Get(static_cast<int>(map->apprentices.size())), nullptr);
    // The next apprentice is the first one not yet hired. It is the first entry now and becomes
    // the second after the hire below.
    EXPECT_EQ(map->nextApprentice(), UIApprentice::Get(0));

    UIApprentice* first = UIApprentice::Get(0);
    map->towerUnit()->SetLevel(first->unlockLevel);
    UIPlayer::instance()->SetGold(first->GetTotalFinalCost(0, 30));
    ASSERT_EQ(first->BuyLevels(30), UIApprentice::BuyResult::Done);
    // Ownership comes before the skin number, as a saved skin 1 that is not owned would load as
    // the normal look.
    first->SetEnableSkin(true);
    first->SetSkinNo(1);
    EXPECT_EQ(map->nextApprentice(), UIApprentice::Get(1));
    // It fights: hired apprentices are what the tower's fall knocks down.
    ASSERT_EQ(map->hiredApprentices().size(), 1u);
    DataManager::instance()->SaveAllData();

    start(game->store().entries());
    // Everything is fetched again, because the pointers taken before the restart belong to the
    // destroyed game.
    UIApprentice* back = UIApprentice::Get(0);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->level(), 30);
    EXPECT_TRUE(back->activeSelf());
    EXPECT_EQ(back->skinNo(), 1);
    EXPECT_TRUE(game->gameManager()->buffMgr()->IsActiveBuff(back->levelUpBuffs[0].get()))
        << "loaded after the buff reset, so the level's buffs stay in force";
    EXPECT_TRUE(game->gameManager()->buffMgr()->IsActiveBuff(back->skinBuff.get()));
    EXPECT_EQ(UIApprentice::Get(1)->level(), 0);
}

// Without a single tap the hired roster clears the first day on its own, each kind with its own attack.
TEST(ApprenticeGameTest, TheRosterAloneClearsTheFirstDay) {
    GameBuilder b;
    b.FirstPlay(false);
    UseMainScene(b, DefaultAssetsDir());
    std::unique_ptr<Game> game = b.Build();
    for (int i = 0; i < 600 && !(UIBattleMap::instance() && !UIBattleMap::instance()->isFirst); ++i) {
        game->Step();
        if (i == 10 && UIBattleMap::instance() && UIBattleMap::instance()->isFirst)
            game->gameManager()->uiMgr()->introRef->Close();
    }
    UIBattleMap* map = UIBattleMap::instance();
    ASSERT_TRUE(map && !map->isFirst);
    // High enough to open the gate for the whole roster. The isPurchased check below would catch
    // an apprentice that stayed locked.
    map->towerUnit()->SetLevel(100);
    // A control run of 20 seconds at 60 steps a second. If the day could pass without fighters,
    // the result below would say nothing about the roster.
    for (int i = 0; i < 60 * 20; ++i) game->Step();
    ASSERT_EQ(map->stageNo(), 1) << "nobody fights for the player without taps or apprentices";
    for (auto& r : map->apprentices) {
        auto* a = dynamic_cast<UIApprentice*>(r.get());
        ASSERT_NE(a, nullptr);
        // SetLevel bypasses the wallet, so no gold is needed and only the tower gate applies.
        a->SetLevel(10);
        ASSERT_TRUE(a->isPurchased()) << a->name();
    }
    // Ends as soon as the stage changes, or after 7200 steps, which are two minutes of play.
    for (int i = 0; i < 60 * 120 && map->stageNo() == 1; ++i) game->Step();
    EXPECT_EQ(map->stageNo(), 2) << "the first day was not cleared in two minutes";
}

}  // namespace
}  // namespace runehold::testing
