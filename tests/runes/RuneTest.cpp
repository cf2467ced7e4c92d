/*
 * Plays the rune rules on a started game and checks what they do to the inventory, the slots, the
 * player's gems and the buffs. A rune comes from UIRune::Create, enters the RuneManager's sorted
 * inventory through Get, and is then equipped, levelled, promoted or extracted by RuneActions. A
 * slot must be enabled before a rune can be put in it. The save tests copy the store's entries out
 * of one game and hand them to a second Start, so rune pointers from the first game must not be
 * used after that.
 */
#include <gtest/gtest.h>

#include <vector>

#include "battle/ObjectManager.h"
#include "battle/UIApprentice.h"
#include "economy/ItemType.h"
#include "magic/BuffManager.h"
#include "persistence/CryptedPlayerPrefs.h"
#include "persistence/DataManager.h"
#include "persistence/StatisticsManager.h"
#include "runes/RuneActions.h"
#include "runes/RuneManager.h"
#include "runes/UIRune.h"
#include "runes/UIRuneSlot.h"
#include "scenario/StageFlowFixture.h"

namespace runehold {
namespace {

// The real game with its rune content, started and playing stage 1.
class RuneWorld : public scenario::StageFlow {
  protected:
    // The callback changes the builder before the game is made, for example to give it stored
    // entries or a later start time. A test may call Start again to get a new game, and must first
    // copy out whatever it wants to compare.
    void Start(std::function<void(GameBuilder&)> adjust = {}) {
        Build(std::move(adjust));
        StartPlaying();
    }
    RuneManager& runes() { return *RuneManager::instance(); }
    // A rune of the red list's AttackUp with a given roll and level.
    UIRune* Red(RuneRank r, int lvl, int value = 20) {
        return UIRune::Create(r, RuneColor::Red, BuffType::AttackUp, BuffTarget::OneTarget, value, lvl);
    }
    // Needs room in the inventory, because a refused Get destroys the rune and the returned
    // pointer would then be stale. It uses EXPECT since ASSERT returns from the function without a
    // value and cannot be used in one that returns a pointer.
    UIRune* Held(UIRune* rune) {
        EXPECT_TRUE(rune->Get());
        return rune;
    }
    void GiveGreen(double n) { player().AddGreenGem(BigInt(n), "Test"); }
    void GiveBlue(double n) { player().AddMoney(MoneyType::BlueGem, BigInt(n), "Test"); }
    // The result is in percent: 2.5 stands for 2.5% more attack.
    double WizardAttackUp() {
        return BuffManager::instance()->GetBuffValue(static_cast<const UIUnit*>(&wizard()), BuffType::AttackUp, 0);
    }
};

TEST_F(RuneWorld, CreationRollsTheRankRangeOfTheColoursBuffs) {
    Start();
    ASSERT_NE(RuneManager::instance(), nullptr);
    std::vector<int> rolls;
    for (int i = 0; i < 40; ++i) {
        // White asks for any colour; the finished rune must carry a real one, numbered 1 to 5.
        UIRune* r = UIRune::Create(RuneRank::Square, RuneColor::White);
        ASSERT_NE(r, nullptr);
        ASSERT_NE(r->buff.get(), nullptr);
        EXPECT_GE(static_cast<int>(r->color), 1);
        EXPECT_LE(static_cast<int>(r->color), 5);
        EXPECT_EQ(r->level(), 1);
        EXPECT_EQ(r->buff->parent(), r);
        EXPECT_GE(r->buff->initDecimalValue, r->buff->GetMinDecimalValue());
        EXPECT_LE(r->buff->initDecimalValue, r->buff->GetMaxDecimalValue());
        // The buff carries its rune's rank as a number: Triangle is 1 and Square is 2.
        EXPECT_EQ(r->buff->rank, 2);
        rolls.push_back(r->buff->initDecimalValue);
        // These runes never enter the inventory, so the loop removes each one itself.
        r->Remove();
    }
    // A yellow rune always carries the third yellow buff.
    for (int i = 0; i < 5; ++i) {
        UIRune* y = UIRune::Create(RuneRank::Triangle, RuneColor::Yellow);
        EXPECT_EQ(y->buff->name(), runes().yellowRuneBuffs[2]);
        y->Remove();
    }
    // The same seed rolls the same runes.
    Start();
    // Repeats the calls of the first loop from the start of the new game. The yellow runes were
    // made after those 40, so they did not shift the rolls being compared.
    for (int i = 0; i < 40; ++i) {
        UIRune* r = UIRune::Create(RuneRank::Square, RuneColor::White);
        EXPECT_EQ(r->buff->initDecimalValue, rolls[static_cast<size_t>(i)]) << i;
        r->Remove();
    }
}

TEST_F(RuneWorld, InventoryKeepsItsOrderAndItsCapacity) {
    Start();
    const int starting = runes().runeCount();
    ASSERT_EQ(starting, 0);
    UIRune* square = Held(Red(RuneRank::Square, 1));
    UIRune* brilliant = Held(Red(RuneRank::Brilliant, 1));
    UIRune* intact = Held(Red(RuneRank::Intact, 1));
    UIRune* blue = Held(UIRune::Create(RuneRank::Square, RuneColor::Blue));
    UIRune* higher = Held(Red(RuneRank::Square, 2));
    UIRune* betterRoll = Held(Red(RuneRank::Square, 1, 29));
    // Higher ranks come first. Among the Squares, the level 2 rune leads, then the roll of 29
    // comes before the roll of 20, and the blue one is last although it was added before two of
    // the red ones.
    const std::vector<UIRune*> order = {brilliant, intact, higher, betterRoll, square, blue};
    ASSERT_EQ(runes().runeCount(), 6);
    for (int i = 0; i < 6; ++i) EXPECT_EQ(runes().GetRune(i), order[static_cast<size_t>(i)]) << i;
    EXPECT_TRUE(square->isNew);
    // Counts the Squares taken in: square, blue, higher and betterRoll.
    EXPECT_EQ(GAMEManager::instance()->statMgr()->GetStatistics("GetRune", "Square"), 4);

    while (runes().runeCount() < RuneManager::maxRuneCount) Held(Red(RuneRank::Triangle, 1));
    platform::Ref<UIRune> extra(Red(RuneRank::Triangle, 1));
    // At full capacity Get returns false and destroys the rune. The test holds it by a Ref, which
    // turns empty at that point, where a plain pointer would be left dangling.
    EXPECT_FALSE(extra->Get());
    EXPECT_FALSE(extra);  // destroyed
    EXPECT_EQ(runes().runeCount(), RuneManager::maxRuneCount);
}

TEST_F(RuneWorld, CostsAndExtraction) {
    Start();
    UIRune* t1 = Red(RuneRank::Triangle, 1);
    ASSERT_EQ(t1->maxLevel(), 10);
    struct Case {
        int k;
        int64_t cost;
    };
    // The expected costs fit 10 for each level plus 200 for each full ten levels: 10 gives 100 +
    // 200 = 300, and 25 gives 250 + 400 = 650. Level 0 costs the same 10 as level 1.
    for (const Case& c : {Case{0, 10}, Case{1, 10}, Case{10, 300}, Case{25, 650}})
        EXPECT_EQ(t1->GetUpgradeCost(c.k), c.cost) << c.k;
    struct Total {
        RuneRank rank;
        int level;
        int64_t total, extract;
    };
    // The total adds up the costs spent to reach a rune, and extraction returns half. A level 3
    // Triangle is 10 + 10 + 20 = 40 and returns 20. A level 1 Square is 10 for the first Triangle,
    // 450 for its nine level-ups and 300 for the promotion, so 760, and returns 380.
    for (const Total& c : {Total{RuneRank::Triangle, 1, 10, 5}, Total{RuneRank::Triangle, 3, 40, 20},
                           Total{RuneRank::Square, 1, 10 + 450 + 300, 380}}) {
        UIRune* r = Red(c.rank, c.level);
        EXPECT_EQ(r->GetTotalCost(), c.total) << c.level;
        EXPECT_EQ(r->GetFinalExtractReward(), c.extract) << c.level;
        EXPECT_EQ(RuneActions::GetExtractedGreenGem(r), c.extract);
        r->Remove();
    }
    // What a surplus reward rune is worth: a level-1 rune of its rank.
    EXPECT_EQ(runes().GetRuneTotalCost(RuneRank::Square), 760);

    const double before = player().greenGem().value;
    UIRune* held = Held(Red(RuneRank::Triangle, 3));
    EXPECT_EQ(RuneActions::Extract(held), 20);
    EXPECT_EQ(player().greenGem().value, before + 20);
    EXPECT_EQ(runes().runeCount(), 0);
    // Equipped runes are never extracted.
    wizard().SetEnableRuneSlot(0, true);
    // The same kind of rune that paid 20 from the inventory must now pay 0, so the slot alone
    // makes the difference.
    UIRune* worn = Held(Red(RuneRank::Triangle, 3));
    ASSERT_EQ(RuneActions::Equip(&wizard(), 0, worn), EquipResult::Done);
    EXPECT_EQ(RuneActions::GetExtractedGreenGem(worn), 0);
    EXPECT_EQ(RuneActions::Extract(worn), 0);
    EXPECT_TRUE(worn->isEquipped());
    t1->Remove();
}

TEST_F(RuneWorld, LevelUpPaysAndStopsAtTheLastLevel) {
    Start();
    UIRune* r = Held(Red(RuneRank::Triangle, 1));
    EXPECT_EQ(RuneActions::LevelUp(r), ActionResult::NotEnoughGems);
    // Going from level n to n + 1 costs 10 * n, so nine steps take exactly 450 gems. The zero
    // balance checked after the loop shows that no step charged more or less.
    GiveGreen(10 + 20 + 30 + 40 + 50 + 60 + 70 + 80 + 90);
    for (int lvl = 2; lvl <= 10; ++lvl) EXPECT_EQ(RuneActions::LevelUp(r), ActionResult::Done) << lvl;
    EXPECT_EQ(r->level(), 10);
    EXPECT_EQ(player().greenGem().value, 0);
    GiveGreen(1000);
    // The player has 1000 gems here, so the refusal comes from the level limit and not from the
    // price.
    EXPECT_EQ(RuneActions::LevelUp(r), ActionResult::Refused);
    EXPECT_EQ(r->level(), 10);
    EXPECT_TRUE(r->enablePromote());
    EXPECT_FALSE(r->enableTranscendent());
}

TEST_F(RuneWorld, PromotionAndTranscendenceTakeAFullMaterialOfTheSameRank) {
    Start();
    UIRune* rune = Held(Red(RuneRank::Triangle, 10));
    UIRune* young = Held(Red(RuneRank::Triangle, 9));
    UIRune* square = Held(Red(RuneRank::Square, 10));
    UIRune* material = Held(Red(RuneRank::Triangle, 10));
    // Each refused material breaks one rule: young is one level short of the maximum, square has
    // another rank, and a rune cannot be its own material.
    EXPECT_EQ(RuneActions::CheckMaterial(rune, young), ActionResult::Refused);
    EXPECT_EQ(RuneActions::CheckMaterial(rune, square), ActionResult::Refused);
    EXPECT_EQ(RuneActions::CheckMaterial(rune, rune), ActionResult::Refused);
    EXPECT_EQ(RuneActions::CheckMaterial(rune, material), ActionResult::Done);
    ASSERT_EQ(rune->GetFinalUpgradeCost(), 300);
    // One gem short of the price. The failed try must leave both runes and the gems alone, as the
    // same pair is upgraded once the last gem is added.
    GiveGreen(299);
    EXPECT_EQ(RuneActions::Upgrade(rune, material), ActionResult::NotEnoughGems);
    GiveGreen(1);
    UIRune* promoted = nullptr;
    // Promotion destroys both runes and makes a new one, so the old pointers are watched through
    // Refs and the result is read from promoted.
    platform::Ref<UIRune> gone(rune), usedUp(material);
    EXPECT_EQ(RuneActions::Upgrade(rune, material, &promoted), ActionResult::Done);
    ASSERT_NE(promoted, nullptr);
    EXPECT_FALSE(gone);
    EXPECT_FALSE(usedUp);
    EXPECT_EQ(promoted->rank, RuneRank::Square);
    EXPECT_EQ(promoted->color, RuneColor::Red);  // a same-colour material keeps the colour
    EXPECT_EQ(promoted->level(), 1);
    EXPECT_TRUE(runes().Contains(promoted));
    EXPECT_EQ(player().greenGem().value, 0);
    EXPECT_EQ(GAMEManager::instance()->statMgr()->GetStatistics("PromoteRune", "Triangle"), 1);

    // A Brilliant rune at its maximum transcends: one level past it each time, no upper limit.
    UIRune* top = Held(Red(RuneRank::Brilliant, 10));
    EXPECT_FALSE(top->enablePromote());
    EXPECT_TRUE(top->enableTranscendent());
    const int64_t cost = top->GetFinalUpgradeCost();
    // Level 10 at 50 each plus 200 for each of 5 ranks: 500 + 1000 = 1500.
    EXPECT_EQ(cost, 10 * 50 + 5 * 200);
    GiveGreen(static_cast<double>(cost));
    EXPECT_EQ(RuneActions::Upgrade(top, Held(Red(RuneRank::Brilliant, 10))), ActionResult::Done);
    // Unlike promotion, transcendence keeps the same rune object and raises its level, so top
    // stays valid.
    EXPECT_EQ(top->level(), 11);
    EXPECT_EQ(top->rank, RuneRank::Brilliant);
    EXPECT_EQ(GAMEManager::instance()->statMgr()->GetStatistics("TranscendentRune", ""), 1);
    // Clears the buff's own permission and puts the level back to 10. With a proper material and
    // plenty of gems, that flag is the only reason left to refuse.
    top->buff->enableTranscendent = false;
    top->buff->SetLevel(10);
    GiveGreen(1e6);
    EXPECT_EQ(RuneActions::Upgrade(top, Held(Red(RuneRank::Brilliant, 10))), ActionResult::Refused);
}

TEST_F(RuneWorld, SlotRulesAndBuffsCountOnlyWhileEquipped) {
    Start();
    UIApprentice* appr = dynamic_cast<UIApprentice*>(map().apprentices[0].get());
    ASSERT_NE(appr, nullptr);
    ASSERT_EQ(wizard().runeSlotCount(), 3);
    UIRune* red = Held(Red(RuneRank::Triangle, 1, 20));
    EXPECT_EQ(RuneActions::Equip(&wizard(), 0, red), EquipResult::Locked);
    EXPECT_EQ(RuneActions::Equip(&wizard(), 7, red), EquipResult::Locked);  // no such slot
    wizard().SetEnableRuneSlot(0, true);
    UIRune* speed = Held(UIRune::Create(RuneRank::Triangle, RuneColor::Red, BuffType::AttackSpeedUp,
                                        BuffTarget::OneTarget, 10, 1));
    ASSERT_EQ(speed->buff->type, BuffType::AttackSpeedUp);
    // The slot is open by now, so the refusal is about the buff: the wizard may not wear an
    // attack-speed rune, while the apprentice takes this same rune below.
    EXPECT_EQ(RuneActions::Equip(&wizard(), 0, speed), EquipResult::WizardAttackSpeed);

    for (int j = 0; j < 3; ++j) appr->SetEnableRuneSlot(j, true);
    UIRune* blue = Held(UIRune::Create(RuneRank::Triangle, RuneColor::Blue));
    EXPECT_EQ(RuneActions::Equip(appr, 0, blue), EquipResult::WrongColor);  // a Red-only slot
    EXPECT_EQ(RuneActions::Equip(appr, 1, blue), EquipResult::Done);
    EXPECT_EQ(RuneActions::Equip(appr, 0, speed), EquipResult::Done);  // apprentices may
    // Of the three runes made, blue and speed have left the inventory for the apprentice's slots,
    // which leaves red.
    EXPECT_EQ(runes().runeCount(), 1);

    const double bare = WizardAttackUp();
    ASSERT_EQ(RuneActions::Equip(&wizard(), 0, red), EquipResult::Done);
    EXPECT_FALSE(runes().Contains(red));
    EXPECT_TRUE(red->isEquipped());
    // The rune's 2.5% multiplies with what the wizard already has and is not added to it. With a
    // bare value of 10, the result would be 100 * (1.1 * 1.025 - 1) = 12.75, not 12.5.
    EXPECT_NEAR(WizardAttackUp(), 100 * ((1 + bare / 100) * (1 + 2.5 / 100) - 1), 1e-9);
    // Bound to the wizard: the apprentice does not get it.
    EXPECT_EQ(red->buff->oneTarget.get(), &wizard());
    ASSERT_EQ(RuneActions::Unequip(red), ActionResult::Done);  // the day's first is free
    EXPECT_DOUBLE_EQ(WizardAttackUp(), bare);
    EXPECT_TRUE(runes().Contains(red));
    EXPECT_FALSE(red->isEquipped());
}

TEST_F(RuneWorld, UnequipCostRisesThroughTheDayAndStartsAgainTheNext) {
    Start();
    wizard().SetEnableRuneSlot(0, true);
    UIRune* r = Held(Red(RuneRank::Triangle, 1));
    GiveBlue(100);
    const double blue = player().blueGem().value;
    std::vector<double> paid;
    for (int i = 0; i < 3; ++i) {
        ASSERT_EQ(RuneActions::Equip(&wizard(), 0, r), EquipResult::Done);
        // Read after Equip, so the difference holds only what Unequip charged.
        const double b = player().blueGem().value;
        ASSERT_EQ(RuneActions::Unequip(r), ActionResult::Done) << i;
        paid.push_back(b - player().blueGem().value);
    }
    // The first removal of the day is free and each later one costs 5 more, 15 in all. The next
    // would cost 15, until the date changes and the count starts again.
    EXPECT_EQ(paid, (std::vector<double>{0, 5, 10}));
    EXPECT_EQ(player().blueGem().value, blue - 15);
    EXPECT_EQ(runes().GetUnequipCost(), 15);
    game->calendar().Advance(platform::WallDuration::Hours(24));
    EXPECT_EQ(runes().GetUnequipCost(), 0);
    ASSERT_EQ(RuneActions::Equip(&wizard(), 0, r), EquipResult::Done);
    EXPECT_EQ(RuneActions::Unequip(r), ActionResult::Done);
    EXPECT_EQ(player().blueGem().value, blue - 15);
    // Not enough blue gems for the next: nothing changes.
    ASSERT_EQ(RuneActions::Equip(&wizard(), 0, r), EquipResult::Done);
    // Empties the purse. The new day's free removal has been used above, so the next one has a
    // price and must fail with the rune still in its slot.
    player().UseBlueGem(player().blueGem(), "Test");
    EXPECT_EQ(RuneActions::Unequip(r), ActionResult::NotEnoughGems);
    EXPECT_TRUE(r->isEquipped());
}

TEST_F(RuneWorld, TheDaysUnequipCountIsSavedWithItsDate) {
    Start();
    wizard().SetEnableRuneSlot(0, true);
    UIRune* r = Held(Red(RuneRank::Triangle, 1));
    GiveBlue(100);
    for (int i = 0; i < 2; ++i) {
        ASSERT_EQ(RuneActions::Equip(&wizard(), 0, r), EquipResult::Done);
        ASSERT_EQ(RuneActions::Unequip(r), ActionResult::Done);
    }
    Data().SaveAllData();
    // A copy, because the entries must outlive the game they come from: Start below builds another
    // one from them.
    const platform::KeyValueStore::Entries saved = game->store().entries();
    const platform::WallTime now = game->calendar().Now();
    struct Case {
        double hoursLater;
        int cost;
    };
    // Two removals were saved, so an hour later the third still costs 10. After 30 hours the
    // stored date is a past day and the price is 0 again.
    for (const Case& c : {Case{1, 10}, Case{30, 0}}) {
        Start([&](GameBuilder& b) {
            b.StoreEntries(saved).StartTime(now + platform::WallDuration::Seconds(c.hoursLater * 3600));
        });
        EXPECT_EQ(runes().GetUnequipCost(), c.cost) << c.hoursLater;
    }
}

TEST_F(RuneWorld, SaveAndLoadRoundTrip) {
    Start();
    // Slot 1 is opened and slot 0 left closed, so loading must restore the right slot and not just
    // the first one.
    wizard().SetEnableRuneSlot(1, true);
    UIRune* worn = Held(Red(RuneRank::Intact, 4, 70));
    ASSERT_EQ(RuneActions::Equip(&wizard(), 1, worn), EquipResult::Done);
    Held(Red(RuneRank::Square, 2, 33));
    UIRune* green = Held(UIRune::Create(RuneRank::Shiny, RuneColor::Green));
    // A rune taken in is marked new, so the flag is turned off here to prove that the stored value
    // is read back and not the initial one.
    green->isNew = false;
    const BuffType greenType = green->buff->type;
    const int greenValue = green->buff->initDecimalValue;
    Data().SaveAllData();
    platform::KeyValueStore::Entries saved = game->store().entries();

    Start([&](GameBuilder& b) { b.StoreEntries(saved); });
    // The worn rune is stored with its slot and does not count here. The order is rebuilt too:
    // Shiny ranks above Square and comes first.
    ASSERT_EQ(runes().runeCount(), 2);
    UIRune* shiny = runes().GetRune(0);
    EXPECT_EQ(shiny->rank, RuneRank::Shiny);
    EXPECT_EQ(shiny->color, RuneColor::Green);
    EXPECT_EQ(shiny->buff->type, greenType);
    EXPECT_EQ(shiny->buff->initDecimalValue, greenValue);
    EXPECT_FALSE(shiny->isNew);
    EXPECT_EQ(runes().GetRune(1)->level(), 2);
    EXPECT_EQ(runes().GetRune(1)->buff->initDecimalValue, 33);
    EXPECT_FALSE(wizard().IsEnableRuneSlot(0));
    ASSERT_TRUE(wizard().IsEnableRuneSlot(1));
    UIRune* back = wizard().GetRuneSlot(1)->rune.get();
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->rank, RuneRank::Intact);
    EXPECT_EQ(back->level(), 4);
    EXPECT_EQ(back->buff->initDecimalValue, 70);
    EXPECT_TRUE(back->isEquipped());
    // A loaded rune must have its buff switched on again; being in the slot is not enough.
    EXPECT_TRUE(BuffManager::instance()->IsActiveBuff(back->buff.get()));

    // Saving fewer runes clears the positions that are gone.
    RuneActions::Extract(runes().GetRune(0));
    Data().SaveAllData();
    EXPECT_EQ(CryptedPlayerPrefs::GetInt("RuneCount", -1), 1);
    // The second position must be overwritten with 0. The fallback of -1 would show a missing key,
    // and 1 would show that the old rune was still marked as stored.
    EXPECT_EQ(CryptedPlayerPrefs::GetInt("Rune1", -1), 0);
}

TEST_F(RuneWorld, BadStoredRunesReadAsDefaultsAndTheRestLoads) {
    Start();
    auto put = [](const std::string& k, int v) { CryptedPlayerPrefs::SetInt(k, v); };
    // 0: unknown rank; 1: unknown colour; 2: unknown buff; 3: level 0; 4: a good one.
    const int ranks[] = {9, 2, 2, 2, 3}, colors[] = {2, 77, 2, 2, 1}, buffs[] = {0, 0, 12345, 0, 0};
    const int levels[] = {1, 1, 1, 0, 5};
    // The number under RuneCount says how many positions to read. Each position has a flag of 1
    // when it holds a rune, and its fields are stored under the same key with a suffix.
    put("RuneCount", 5);
    for (int i = 0; i < 5; ++i) {
        const std::string k = "Rune" + std::to_string(i);
        put(k, 1);
        put(k + "Rank", ranks[i]);
        put(k + "Color", colors[i]);
        put(k + "Buff", buffs[i]);
        put(k + "BuffTarget", 0);
        put(k + "Level", levels[i]);
        put(k + "Value", 15);
    }
    // The wizard's first slot holds an attack-speed rune, which the wizard cannot use.
    put("WizardRune0", 1);
    put("WizardRune0Rank", 1);
    put("WizardRune0Color", 1);
    put("WizardRune0Buff", static_cast<int>(BuffType::AttackSpeedUp));
    put("WizardRune0BuffTarget", 0);
    put("WizardRune0Level", 1);
    put("WizardRune0Value", 10);
    put("WizardRune7", 1);  // a slot the wizard does not have
    // The entries are taken without SaveAllData, which would write the running game's empty
    // inventory over the values put here.
    platform::KeyValueStore::Entries saved = game->store().entries();

    Start([&](GameBuilder& b) { b.StoreEntries(saved); });
    // All five damaged or good runes load, and the rune the wizard's slot refused goes to the
    // inventory instead of being lost.
    ASSERT_EQ(runes().runeCount(), 6);
    int rank1 = 0, red = 0, speed = 0;
    for (int i = 0; i < runes().runeCount(); ++i) {
        UIRune* r = runes().GetRune(i);
        ASSERT_NE(r->buff.get(), nullptr);
        // The rune stored with level 0 must come back with at least level 1.
        EXPECT_GE(r->level(), 1);
        rank1 += r->rank == RuneRank::Triangle;
        red += r->color == RuneColor::Red;
        speed += r->buff->type == BuffType::AttackSpeedUp;
    }
    EXPECT_EQ(rank1, 2);  // the unknown rank and the wizard's refused rune
    EXPECT_EQ(red, 3);    // the unknown colour, the good one and the refused rune
    EXPECT_EQ(speed, 1);
    // Refusing the rune does not close the slot: it stays open and empty.
    EXPECT_TRUE(wizard().IsEnableRuneSlot(0));
    EXPECT_EQ(wizard().GetRuneSlot(0)->rune.get(), nullptr);
}

TEST_F(RuneWorld, FirstRebirthPaysRunesAndOpensTheFirstSlot) {
    Start();
    player().SetMaxStageNo(251);
    PlayStage(251);
    map().RebirthWizard(false);
    // The rebirth replaces the map, so the instance is checked for null before map() is used, and
    // the order of these conditions matters.
    ASSERT_TRUE(RunUntil([&] { return UIBattleMap::instance() && !map().isFirst && !map().isFinished; }, 5));
    EXPECT_EQ(player().rebirthCount(), 1);
    EXPECT_TRUE(wizard().IsEnableRuneSlot(0));
    EXPECT_FALSE(wizard().IsEnableRuneSlot(1));
    // 250 cleared stages: five Triangle runes and one Square; five are given, the sixth paid in
    // gems; then the starter rune.
    EXPECT_EQ(runes().runeCount(), 6);
    ASSERT_FALSE(ui().rewardViews.empty());
    const std::vector<std::string>& shown = ui().rewardViews.back();
    ASSERT_EQ(shown.size(), 6u);
    // The view lists six entries: the five runes given and, in last place, the gems that also hold
    // the payment for the sixth.
    EXPECT_EQ(shown.back(), "GreenGem");
    // The surplus Square rune pays half its cost: 760 / 2.
    EXPECT_EQ(player().greenGem().value, static_cast<double>(stages().greenGemRate * 250.0f) + 380);
}

TEST_F(RuneWorld, RuneItemIdsNameColourAndRank) {
    Start();
    struct Case {
        const char* id;
        bool made;
        RuneRank rank;
        RuneColor color;  // White: any colour
    };
    // The name needs a rank. The colour may come before or after it or be left out, and so may the
    // word Rune; RedRune has no rank and makes nothing.
    const Case cases[] = {{"RedTriangleRune", true, RuneRank::Triangle, RuneColor::Red},
                          {"BrilliantBlue", true, RuneRank::Brilliant, RuneColor::Blue},
                          {"ShinyRune", true, RuneRank::Shiny, RuneColor::White},
                          {"RedRune", false, RuneRank::Triangle, RuneColor::Red}};
    for (const Case& c : cases) {
        auto* item = dynamic_cast<UIRune*>(ObjectManager::instance()->CreateItem(ItemType::Rune, c.id, 1));
        ASSERT_EQ(item != nullptr, c.made) << c.id;
        if (!item) continue;
        EXPECT_EQ(item->rank, c.rank) << c.id;
        if (c.color != RuneColor::White) {
            EXPECT_EQ(item->color, c.color) << c.id;
        }
        EXPECT_NE(item->buff.get(), nullptr) << c.id;
        item->Remove();
    }
}

TEST_F(RuneWorld, SlotBonusIsRolledAtEachEquipAndReorderFollowsLevels) {
    Start();
    wizard().SetEnableRuneSlot(2, true);
    UIRuneSlot* slot = wizard().GetRuneSlot(2);
    ASSERT_NE(slot->equipBonus.get(), nullptr);
    UIRune* r = Held(Red(RuneRank::Shiny, 3));
    // The preview shows the bonus the slot would give for this rune: it takes the rune's rank, 4
    // for Shiny, and its level, while the roll must lie from 40 to 90.
    UIRuneBuff* preview = runes().GetEquipBuff(r);
    ASSERT_NE(preview, nullptr);
    EXPECT_EQ(preview->rank, 4);
    EXPECT_EQ(preview->level(), 3);
    EXPECT_GE(preview->initDecimalValue, 40);
    EXPECT_LE(preview->initDecimalValue, 90);
    auto* bm = BuffManager::instance();
    ASSERT_EQ(RuneActions::Equip(&wizard(), 2, r), EquipResult::Done);
    EXPECT_TRUE(bm->IsActiveBuff(slot->equipBonus.get()));
    EXPECT_EQ(slot->equipBonus->rank, 4);
    EXPECT_EQ(slot->equipBonus->level(), 3);
    ASSERT_EQ(RuneActions::Unequip(r), ActionResult::Done);
    // The bonus belongs to the slot and outlives the rune's stay there, but it must count only
    // while a rune is in place.
    EXPECT_FALSE(bm->IsActiveBuff(slot->equipBonus.get()));

    // Levels change the order at the next re-sort.
    UIRune* low = Held(Red(RuneRank::Shiny, 1));
    ASSERT_EQ(runes().GetRune(0), r);
    low->buff->SetLevel(5);
    // Raising a level does not move the rune by itself. At level 5, low already beats r at level
    // 3, yet it stays second until ReorderRunes runs.
    EXPECT_EQ(runes().GetRune(0), r);
    runes().ReorderRunes();
    EXPECT_EQ(runes().GetRune(0), low);
    EXPECT_EQ(runes().GetRune(1), r);
}

}  // namespace
}  // namespace runehold
