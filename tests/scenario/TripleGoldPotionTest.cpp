// Triple gold on the real main scene: the potion (which the premium package holds) triples what kills
// pay, and keeps doing so after the game has been saved and started again.
#include "battle/ObjectManager.h"
#include "core/DataManagerBase.h"
#include "economy/ItemType.h"
#include "economy/UIItem.h"
#include "economy/UIPackage.h"
#include "persistence/StatisticsListener.h"
#include "persistence/StatisticsManager.h"
#include "scenario/StageFlowFixture.h"

namespace runehold::scenario {
namespace {

class TripleGold : public StageFlow {
  protected:
    void SaveAndRestart() {
        GAMEManager::instance()->dataMgr()->SaveAllData();
        const uint64_t loads = game->engine().sceneLoadCount();
        GAMEManager::instance()->RestartGame();
        ASSERT_TRUE(RunUntil([&] { return game->engine().sceneLoadCount() > loads; }, 5));
        // Until the reloaded map's own first stage is under way.
        ASSERT_TRUE(RunUntil(
            [&] {
                UIBattleMap* m = UIBattleMap::instance();
                return m && !m->isFirst && !m->IsSequenceRunning(m->initializer) && m->portal();
            },
            10));
    }

    // Sums the gold that kills pay, as the wallet reports it for the achievements.
    struct KillGoldCounter : StatisticsListener {
        double total = 0;
        void OnAchievementAdd(std::string_view stat, std::string_view part, BigInt value) override {
            if (stat == "GetGold" && part == "Monster") total += value.value;
        }
    };
    KillGoldCounter counter;

    double KillGold() {
        // The manager outlives scene reloads; listening twice is harmless to ask for.
        auto* stats = GAMEManager::instance()->statMgr();
        stats->RemoveListener(&counter);
        stats->AddListener(&counter);
        return counter.total;
    }
    void TearDown() override {
        if (game && game->gameManager()) game->gameManager()->statMgr()->RemoveListener(&counter);
    }

    // Gold that one kill pays: a monster of day 5's first wave, struck down by the wizard.
    double GoldOfOneKill() {
        std::vector<UIUnit*> made = ObjectManager::instance()->CreateMonsters(5, 0);
        EXPECT_FALSE(made.empty());
        if (made.empty()) return 0;
        platform::Ref<UIUnit> monster = made.front();
        EXPECT_TRUE(RunUntil([&] { return monster && monster->attackable(); }, 5));  // entered
        if (!monster) return 0;
        const double before = KillGold();
        monster->SetDamage(BigInt(1e300), &wizard());
        game->Run(2);  // it pays as it dies, a frame later
        return KillGold() - before;
    }
};

TEST_F(TripleGold, ThePotionTriplesKillGoldAndKeepsDoingSoAfterARestart) {
    Build();
    StartPlaying();
    wizard().SetLevel(60);
    tower().SetLevel(60);
    // Every measure is taken after a saved restart, so all of them see the same loaded game.
    SaveAndRestart();

    const double plain = GoldOfOneKill();
    ASSERT_GT(plain, 0);
    EXPECT_EQ(GoldOfOneKill(), plain);  // the measure repeats

    // The potion alone: the rest of the premium package (a chest of scrolls among it) changes
    // other gold buffs.
    UIItem* potion = ObjectManager::instance()->CreateItem(ItemType::Potion, "TripleGoldPotion", 1);
    ASSERT_NE(potion, nullptr);
    ASSERT_TRUE(potion->Get());
    EXPECT_TRUE(player().tripleGold());
    EXPECT_DOUBLE_EQ(GoldOfOneKill(), 3 * plain);

    // The restart loads the save and resets the buffs; triple gold is owned, so it stays.
    SaveAndRestart();
    EXPECT_TRUE(player().tripleGold());
    EXPECT_EQ(CryptedPlayerPrefs::GetInt("TripleGold", 0), 1);
    EXPECT_DOUBLE_EQ(GoldOfOneKill(), 3 * plain);
    SaveAndRestart();
    EXPECT_DOUBLE_EQ(GoldOfOneKill(), 3 * plain);

    // The package hands the same potion on.
    UIPackage* package = ObjectManager::instance()->CreateItemPackage("PremiumPackage");
    ASSERT_NE(package, nullptr);
    EXPECT_TRUE(package->Get());
    EXPECT_TRUE(player().tripleGold());
}

}  // namespace
}  // namespace runehold::scenario
