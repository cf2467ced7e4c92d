// The magics, apprentices, active skills and items playing together on the real main scene: the
// magic catalogue as the menus and chests need it, every magic hitting when the wizard casts it,
// milestone chests opened to scrolls and red gems that teach and level magics, a day cleared by an
// apprentice and an active skill, the mana potion, and all of it coming back from a save.
#include <algorithm>
#include <map>
#include <set>

#include "battle/UIApprentice.h"
#include "core/DataManagerBase.h"
#include "economy/UIChest.h"
#include "economy/UIPotion.h"
#include "magic/ElementType.h"
#include "magic/SkillRank.h"
#include "magic/UIActiveSkill.h"
#include "magic/UIBuff.h"
#include "magic/UISkill.h"
#include "persistence/StatisticsManager.h"
#include "scenario/StageFlowFixture.h"

namespace runehold::scenario {
namespace {

// The helpers read the game's parts anew through map(), tower() and the like at each call, so they
// serve both the first game and the one built by Reload. Pointers a test took before Reload belong
// to the previous game and must be fetched again afterwards.
class F5Play : public StageFlow {
  protected:
    UISkill* MagicByIndex(int index) {
        for (auto& m : map().magicSkillList)
            if (m && m->index == index) return m.get();
        return nullptr;
    }

    // The magic menu's level-up: the scrolls and red gems of one level, then the level.
    bool LevelUpMagic(UISkill& m) { return m.BuyLevel() == ActionResult::Done; }

    // Buys the first level of an active skill with gold, as its row in the tower menu does.
    void Acquire(UIActiveSkill& skill) { ASSERT_EQ(skill.BuyLevel(), ActionResult::Done); }
    // Casts once the tower has the mana (so the shortage message does not show meanwhile).
    bool CastWhenReady(UIActiveSkill& skill) {
        // A false return is not an error here: callers put this in a RunUntil condition and try
        // again until the mana has grown to the cost.
        if (tower().currManaPoint() < BigInt(static_cast<double>(skill.manaCost))) return false;
        // Results other than Done count as no cast, so a caller that adds up the true returns
        // counts successful casts only.
        return skill.PlaySkill() == ActionResult::Done;
    }

    void SaveAll() { GAMEManager::instance()->dataMgr()->SaveAllData(); }
    // A new game on what the last one saved, started like the first.
    void Reload() {
        // Held by value, so the entries do not depend on the old game's store while Build sets up
        // the next game.
        const platform::KeyValueStore::Entries saved = game->store().entries();
        Build([&](GameBuilder& b) { b.StoreEntries(saved); });
        StartPlaying();
    }
};

TEST_F(F5Play, TheMagicCatalogueFitsTheMenuSlotsAndEveryChest) {
    Build();
    StartPlaying();
    ASSERT_GE(map().magicSkillList.size(), 12u);
    // The loop below checks the magics one by one and fills these sets along the way; what
    // concerns the catalogue as a whole is checked after it.
    std::set<int> indices, types;
    std::set<std::string> kinds;
    std::set<ElementType> elements;
    std::map<SkillRank, int> perRank;
    for (auto& ref : map().magicSkillList) {
        UISkill* m = ref.get();
        ASSERT_NE(m, nullptr);
        const std::string name = m->name();
        EXPECT_EQ(name, "Magic" + std::to_string(m->index));
        // The second part of insert's result is false when the index was already in the set, which
        // is how a duplicate shows.
        EXPECT_TRUE(indices.insert(m->index).second) << "saved twice under index " << m->index;
        // Magics 0, 1 and 8 must be at level 1 and no longer marked new when a game starts; the
        // others must be at level 0.
        const bool starter = m->index == 0 || m->index == 1 || m->index == 8;
        EXPECT_EQ(m->level(), starter ? 1 : 0) << name;
        if (starter) {
            EXPECT_FALSE(m->isNew) << name;
        }
        // Each of the magic menu's three slots takes the magics of one tap count.
        const int type = m->magicTypeNo();
        // Fatal when it fails, because the next line uses the type as an index into slotTabCounts.
        ASSERT_LT(type, 3) << name;
        EXPECT_EQ(wizard().slotTabCounts[static_cast<size_t>(type)], m->maxSkillCount) << name;
        types.insert(type);
        // A buff and the level for it sit in two vectors, so their lengths must agree. The levels
        // must not go down from one entry to the next; equal neighbours still pass.
        ASSERT_EQ(m->levelUpBuffs.size(), m->buffLevels.size()) << name;
        for (auto& b : m->levelUpBuffs) EXPECT_NE(b.get(), nullptr) << name;
        EXPECT_TRUE(std::is_sorted(m->buffLevels.begin(), m->buffLevels.end())) << name;
        EXPECT_NE(m->rank, SkillRank::Undefined) << name;
        kinds.insert(m->typeName());
        elements.insert(m->elemType);
        // A rank met for the first time starts at 0 in the map, so its first magic makes the count
        // 1.
        ++perRank[m->rank];
    }
    EXPECT_EQ(types.size(), 3u);
    EXPECT_GE(kinds.size(), 5u);
    // Comparing whole sets works both ways: a missing element fails the test, and so does an
    // additional one.
    EXPECT_EQ(elements, (std::set<ElementType>{ElementType::Fire, ElementType::Ice, ElementType::Nature,
                                               ElementType::Physics}));
    // Every chest finds as many different magics of each rank as it hands out scrolls for.
    auto* om = ObjectManager::instance();
    ASSERT_FALSE(om->prefChest.empty());
    for (const std::string& chestName : om->prefChest) {
        UIChest* chest = om->CreateChest(chestName, 1);
        ASSERT_NE(chest, nullptr) << chestName;
        // Position r stands for the rank with the value r + 1, so position 0 is looked up as rank
        // 1. The loop ends with the shorter of the two vectors.
        for (size_t r = 0; r < chest->scrollCount.size() && r < chest->scrollKind.size(); ++r)
            if (chest->scrollCount[r] > 0) {
                // With 2 magics of a rank and a scrollKind of 3 the check fails. A rank that no
                // magic has reads as 0 from the map and fails in the same way.
                EXPECT_GE(perRank[static_cast<SkillRank>(r + 1)], chest->scrollKind[r])
                    << chestName << ", rank " << r + 1;
            }
        chest->Destroy();
    }
}

TEST_F(F5Play, EveryMagicHitsAMonsterWhenTheWizardCastsIt) {
    Build();
    StartPlaying();
    auto* om = ObjectManager::instance();
    om->InitMapObjects(false);  // the day's own wave out of the way
    wizard().SetLevel(30);
    for (auto& ref : map().magicSkillList) {
        UISkill* magic = ref.get();
        ASSERT_NE(magic, nullptr);
        const std::string what = magic->name() + " (" + magic->typeName() + ")";
        // Lifts unlearnt magics from level 0 to 1 and leaves a higher level as it is.
        magic->SetLevel(std::max(magic->level(), 1));
        // A new monster for each magic, so damage done by the one before cannot pass for a hit.
        std::vector<UIUnit*> spawned = om->CreateMonsters("Monster1", 1, 1);
        ASSERT_EQ(spawned.size(), 1u);
        spawned[0]->initHealth = 1e15;  // it must live through every hit
        // Frames run between the uses of this reference and the monster may go away meanwhile, so
        // it is tested before it is read.
        platform::Ref<UIUnit> target(spawned[0]);
        RunSeconds(0.3);  // past its entry: targettable
        ASSERT_TRUE(target);
        // Read after the entry has played, as the mark that the first loss of health is measured
        // against.
        const BigInt full = target->maxHealthPoint();
        ASSERT_TRUE(magic->SetTarget()) << what;
        // What a full tap counter starts.
        wizard().StartSequence(wizard().PlaySkill(platform::Ref<UISkill>(magic), false));
        // The hit comes in the frames after the cast has started, not within the call, so the test
        // runs on for up to 5 seconds until the health drops.
        EXPECT_TRUE(RunUntil([&] { return target && target->currHealthPoint() < full; }, 5)) << what;
        // The next magic looks for its own target, so this monster must not be left for it to
        // find.
        if (target) target->RemoveObject();
        RunSeconds(0.7);  // lingering copies end
    }
}

TEST_F(F5Play, MilestoneChestsOpenToScrollsAndRedGemsThatTeachAndLevelMagicsAndASaveKeepsThem) {
    Build();
    StartPlaying();
    stages().AddClearCount(1000);
    ASSERT_EQ(stages().GetFirstRewardStage(), 1000);
    const int step = stages().GetFirstRewardCount(1000);
    ASSERT_EQ(step, 1);
    // The chest also goes into the player's list: the checks below want one entry there, and it
    // must be this same object.
    UIChest* chest = stages().GetClearReward(1000, step, true);
    ASSERT_NE(chest, nullptr);
    EXPECT_EQ(chest->name(),
              ObjectManager::instance()->prefChest[static_cast<size_t>(stages().chestIndexes[0])]);
    // Several chests of one kind are a single list entry whose itemCount tells how many there are.
    EXPECT_EQ(chest->itemCount, stages().chestCounts[0]);
    ASSERT_EQ(player().chestList.size(), 1u);
    EXPECT_EQ(player().chestList.back().get(), chest);
    ASSERT_EQ(chest->scrollCount.size(), 1u) << "a chest of one rank";
    const SkillRank rank = SkillRank::Low;

    // Which magics the scrolls fall on is left open, so the test compares the sum over the rank
    // rather than single magics.
    auto scrollsOfRank = [&] {
        int n = 0;
        for (auto& m : map().magicSkillList)
            if (m && m->rank == rank) n += m->hasScroll();
        return n;
    };
    // Copied out before the loop, because opening the last chest empties the list and the chest
    // pointer should not be read after that.
    const int count = chest->itemCount;
    const int perChest = chest->scrollCount[0];
    const int minGems = chest->minRedGem, maxGems = chest->maxRedGem;
    const int scrollsBefore = scrollsOfRank();
    const double gemsBefore = player().redGem().value;
    const size_t viewsBefore = ui().rewardViews.size();
    int opened = 0;
    // The entry is looked up again for each opening. The limit of 10 ends the loop should the list
    // never become empty; the comparison of opened with count then tells.
    while (!player().chestList.empty() && player().chestList.back() && opened < 10) {
        ASSERT_TRUE(player().chestList.back()->Use());
        ++opened;
    }
    RunSeconds(0.1);
    EXPECT_EQ(opened, count);
    EXPECT_TRUE(player().chestList.empty());
    // Opening 2 chests of 5 scrolls, for example, must add exactly 10 to the rank.
    EXPECT_EQ(scrollsOfRank() - scrollsBefore, perChest * count);
    const double gems = player().redGem().value - gemsBefore;
    // The gems of a chest vary between its two limits, so the total is checked against both limits
    // times the count: 2 chests of 3 to 5 gems give 6 to 10.
    EXPECT_GE(gems, minGems * count);
    EXPECT_LE(gems, maxGems * count);
    EXPECT_EQ(ui().rewardViews.size(), viewsBefore + static_cast<size_t>(count));
    // A scroll teaches the magic it falls on.
    for (auto& m : map().magicSkillList) {
        if (m && m->hasScroll() > 0) {
            EXPECT_GE(m->level(), 1) << m->name();
        }
    }

    // The magic with the most scrolls goes up as far as scrolls and gems allow, and into its slot.
    UISkill* best = nullptr;
    // The comparison is strict, so among magics with equally many scrolls the first in the list is
    // kept.
    for (auto& m : map().magicSkillList)
        if (m && (!best || m->hasScroll() > best->hasScroll())) best = m.get();
    ASSERT_NE(best, nullptr);
    const int from = best->level();
    // BuyLevel does the work in the condition, and the first result other than Done ends the loop.
    // The check below it wants at least one level gained.
    while (LevelUpMagic(*best)) {
    }
    EXPECT_GT(best->level(), from) << best->name();
    const int slot = best->magicTypeNo();
    player().SetMaxStageNo(200);  // every menu slot open
    ASSERT_TRUE(wizard().GetMagicIsEnable(slot));
    wizard().SetMagic(best, slot);

    struct Kept {
        int level, scrolls;
        bool isNew;
    };
    std::map<int, Kept> kept;
    // Taken after the level-ups and right before saving, so the copy and the save describe the
    // same state. The index is the key by which a magic is found again in the new game.
    for (auto& m : map().magicSkillList) kept[m->index] = {m->level(), m->hasScroll(), m->isNew};
    const double keptGems = player().redGem().value;
    const int keptIndex = best->index;
    SaveAll();
    Reload();

    for (auto& m : map().magicSkillList) {
        // Checked first, since the lookup on the next line would quietly create an empty entry for
        // an unknown index.
        ASSERT_TRUE(kept.count(m->index)) << m->name();
        const Kept& k = kept[m->index];
        EXPECT_EQ(m->level(), k.level) << m->name();
        EXPECT_EQ(m->hasScroll(), k.scrolls) << m->name();
        EXPECT_EQ(m->isNew, k.isNew) << m->name();
    }
    EXPECT_EQ(player().redGem().value, keptGems);
    EXPECT_TRUE(player().chestList.empty());
    ASSERT_NE(wizard().GetMagic(slot), nullptr);
    EXPECT_EQ(wizard().GetMagic(slot)->index, keptIndex);
    EXPECT_EQ(stages().GetRewardState(1000, 1), RewardState::EnableReward)
        << "the chest was given, the claim is the popup's";
}

TEST_F(F5Play, ADayIsClearedByAnApprenticeAndAnActiveSkillAndBothComeBackFromASave) {
    Build();
    StartPlaying();
    player().SetGold(BigInt(1e9));
    UIApprentice* knight = UIApprentice::Get(0);
    ASSERT_NE(knight, nullptr);
    EXPECT_EQ(map().nextApprentice(), knight);
    // The gold is already plentiful at this point, so the refusal can be put down to the tower's
    // level alone. Raising that level is what lets the same apprentice be bought next.
    EXPECT_EQ(knight->BuyLevels(1), UIApprentice::BuyResult::NeedTowerLevel);
    tower().SetLevel(knight->unlockLevel);
    ASSERT_EQ(knight->BuyLevels(20), UIApprentice::BuyResult::Done);
    EXPECT_EQ(knight->level(), 20);
    EXPECT_EQ(map().hiredApprentices(), (std::vector<UIUnit*>{knight}));
    ASSERT_FALSE(map().activeSkills.empty());
    UIActiveSkill* skill = map().activeSkills[0].get();
    ASSERT_NE(skill, nullptr);
    Acquire(*skill);
    ASSERT_EQ(skill->level(), 1);

    // Nobody taps: what kills is the apprentice and the skill.
    ASSERT_EQ(map().stageNo(), 1);
    // The condition below acts as well as asks: it tries a cast each time it is called and counts
    // those that succeed.
    int casts = 0;
    bool apprenticeAttacked = false;
    platform::Node* root = map().mapRoot();
    ASSERT_TRUE(RunUntil(
        [&] {
            if (CastWhenReady(*skill)) ++casts;
            // An attack shows as a UISkill under the map's root with the apprentice as its owner.
            // Once one is found the loop is skipped, so the flag cannot fall back to false.
            for (size_t i = 0; i < root->childCount() && !apprenticeAttacked; ++i)
                if (auto* s = dynamic_cast<UISkill*>(root->child(i)))
                    apprenticeAttacked = s->owner() == knight;
            return map().stageNo() >= 2;
        },
        300));
    EXPECT_GE(casts, 1);
    EXPECT_TRUE(apprenticeAttacked);
    // Must stay ahead of the next cast, which is not added to casts and would make the two numbers
    // differ.
    EXPECT_EQ(GAMEManager::instance()->statMgr()->GetStatistics("UseSkill", skill->skillName()), casts);

    // Saved with the skill cooling down.
    ASSERT_TRUE(RunUntil([&] { return CastWhenReady(*skill); }, 120));
    RunSeconds(1.0);
    ASSERT_TRUE(skill->isCoolingDown());
    const float remain = skill->remainTime;
    const int stage = map().stageNo();
    SaveAll();
    Reload();

    EXPECT_EQ(map().stageNo(), stage);
    UIApprentice* back = UIApprentice::Get(0);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->level(), 20);
    EXPECT_TRUE(back->activeSelf()) << "a hired apprentice stands beside the tower";
    EXPECT_EQ(map().hiredApprentices().size(), 1u);
    UIActiveSkill* loaded = map().activeSkills[0].get();
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(loaded->level(), 1);
    EXPECT_TRUE(loaded->isCoolingDown()) << "a saved cooldown goes on";
    // Starting the new game may use up some of the cooldown, so the loaded time is checked as a
    // range: above 0 and no more than what was left at the save.
    EXPECT_GT(loaded->remainTime, 0.0f);
    EXPECT_LE(loaded->remainTime, remain);
    // Starts at 1 because skill 0 is the one bought; a level on another skill would mean the save
    // mixed them up.
    for (size_t i = 1; i < map().activeSkills.size(); ++i) {
        if (auto* other = map().activeSkills[i].get()) {
            EXPECT_EQ(other->level(), 0) << i;
        }
    }
}

TEST_F(F5Play, AManaPotionGivesBackTheManaAnActiveSkillSpentAndASaveKeepsTheRestAndTheCooldown) {
    Build();
    StartPlaying();
    UIPotion* bought = UIPotion::Create("ManaPotion", 2);
    ASSERT_NE(bought, nullptr);
    ASSERT_TRUE(bought->Get());
    // The potions now count as the player's, so the item that brought them can go without lowering
    // the count of 2.
    bought->Remove();
    EXPECT_EQ(player().manaPotionCount(), 2);
    UIPotion* view = map().manaPotionView.get();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->itemCount, 2);

    player().SetGold(BigInt(1e9));
    UIActiveSkill* skill = map().activeSkills[0].get();
    ASSERT_NE(skill, nullptr);
    Acquire(*skill);
    ASSERT_TRUE(RunUntil([&] { return CastWhenReady(*skill); }, 120));
    // Without this the check for full mana after the potion would prove nothing.
    ASSERT_LT(tower().currManaPoint().value, tower().maxManaPoint().value);

    // Emptied so that the exact comparison below sees only what using the potion says.
    ui().messages.clear();
    EXPECT_EQ(map().UsePotion(view), ActionResult::Done);
    EXPECT_EQ(tower().currManaPoint().value, tower().maxManaPoint().value);
    EXPECT_EQ(ui().messages, std::vector<std::string>{"ManaIsFull"});
    EXPECT_EQ(player().manaPotionCount(), 1);
    EXPECT_EQ(view->itemCount, 1);
    // Using a potion starts its cooldown at full length.
    EXPECT_FLOAT_EQ(view->remainTime, view->cooltime);
    // Lets part of the cooldown pass before saving. A load that started it over at full length
    // would then exceed remain and fail the last check.
    RunSeconds(2.0);
    const float remain = view->remainTime;
    EXPECT_LT(remain, view->cooltime);

    SaveAll();
    Reload();
    EXPECT_EQ(player().manaPotionCount(), 1);
    UIPotion* loaded = map().manaPotionView.get();
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(loaded->itemCount, 1);
    EXPECT_GT(loaded->remainTime, 0.0f);
    EXPECT_LE(loaded->remainTime, remain);
}

}  // namespace
}  // namespace runehold::scenario
