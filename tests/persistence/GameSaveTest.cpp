// Saves of the real game (main scene, wizard, tower and magic templates): what a first start holds,
// and a full save read back by the next start.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "game/MainScene.h"
#include "battle/UIBattleMap.h"
#include "battle/UITower.h"
#include "battle/UIWizard.h"
#include "battle/StageManager.h"
#include "core/GAMEManager.h"
#include "game/GameBuilder.h"
#include "core/IntroBase.h"
#include "core/TimeManager.h"
#include "core/UIManagerBase.h"
#include "economy/UIPlayer.h"
#include "economy/UIPotion.h"
#include "magic/UIAbility.h"
#include "magic/UISkill.h"
#include "persistence/CryptedPlayerPrefs.h"
#include "persistence/DataManager.h"
#include "persistence/SaveFolder.h"
#include "persistence/TestFolder.h"
#include "platform/BinaryIO.h"
#include "platform/Crypto.h"
#include "platform/FileKeyValueStore.h"
#include "platform/MemoryKeyValueStore.h"
#include "support/RecordingStore.h"
#include "support/PlayUntilBattle.h"

namespace runehold::testing {
namespace {

using Entries = platform::KeyValueStore::Entries;

const platform::WallTime kStartTime = platform::WallTime::FromCivil(2026, 1, 1, 12, 0, 0);

class GameSaveTest : public ::testing::Test {
  protected:
    // Builds the game on `entries` and plays until the battle map has started.
    void Start(Entries entries = {}, platform::WallTime startTime = kStartTime) {
        game.reset();
        GameBuilder b;
        b.FirstPlay(false).StoreEntries(std::move(entries)).StartTime(startTime);
        UseMainScene(b, DefaultAssetsDir());
        game = b.Build();
        ASSERT_TRUE(PlayUntilBattle(*game));
    }
    // The same on the save kept in a data folder.
    void StartIn(const std::string& folder) {
        game.reset();
        GameBuilder b;
        b.FirstPlay(false).DataFolder(folder).StartTime(kStartTime);
        UseMainScene(b, DefaultAssetsDir());
        game = b.Build();
        ASSERT_TRUE(PlayUntilBattle(*game));
    }
    Entries Stored() { return game->store().entries(); }

    UIBattleMap* map() { return UIBattleMap::instance(); }
    UIWizard& wizard() { return *map()->wizardUnit(); }
    UITower& tower() { return *map()->towerUnit(); }
    UISkill* Magic(int index) {
        for (auto& m : map()->magicSkillList)
            if (m && m->index == index) return m.get();
        return nullptr;
    }

    std::unique_ptr<Game> game;
};

TEST_F(GameSaveTest, AFirstStartHoldsTheDefaults) {
    Start();
    EXPECT_EQ(UIPlayer::instance()->gold().value, 600);
    EXPECT_EQ(map()->stageNo(), 1);
    EXPECT_EQ(UIPlayer::instance()->maxStageNo(), 1);
    EXPECT_EQ(wizard().level(), 1);
    EXPECT_EQ(tower().level(), 1);
    EXPECT_EQ(tower().currHealthPoint(), tower().maxHealthPoint());
    EXPECT_GT(tower().maxHealthPoint().value, 0);
    EXPECT_FLOAT_EQ(map()->wormRemainTime, 120);
    EXPECT_EQ(UIPlayer::instance()->freeAutoCount(), 1);
    for (int k : {0, 1, 8}) {
        UISkill* m = Magic(k);
        ASSERT_NE(m, nullptr) << "magic " << k;
        EXPECT_EQ(m->level(), 1) << "magic " << k;
        EXPECT_FALSE(m->isNew) << "magic " << k;
    }
    ASSERT_NE(wizard().GetMagic(0), nullptr);
    EXPECT_EQ(wizard().GetMagic(0)->index, 0);
    for (int i = 1; i < 4; ++i) EXPECT_EQ(wizard().GetMagic(i), nullptr) << "slot " << i;
}

TEST_F(GameSaveTest, WizardTowerMagicAndStageComeBackAfterAFullSave) {
    Start();
    wizard().SetLevel(35);
    wizard().SetUnitName("Merla");
    wizard().savedAbilityPoint = 4;
    UISkill* second = Magic(1);
    ASSERT_NE(second, nullptr);
    wizard().SetMagic(second, 1);
    wizard().SetMagic(nullptr, 0);  // an empty first slot comes back holding magic 0
    tower().SetLevel(12);
    const BigInt hurt = tower().maxHealthPoint() * BigInt(0.5);
    tower().SetCurrHealthPoint(hurt);
    Magic(8)->SetLevel(7);
    Magic(1)->SetHasScroll(5);
    Magic(1)->isNew = true;
    wizard().SetEnableSkin(2, true);
    wizard().SetSkinNo(2);
    ASSERT_EQ(wizard().skinNo(), 2);
    map()->SetStageNo(57);
    map()->wormRemainTime = 33;
    ASSERT_TRUE(map()->manaPotionView);
    map()->manaPotionView->remainTime = 12.5f;
    UIPlayer::instance()->manaPotion->itemCount = 3;
    UIPlayer::instance()->SetMaxStageNo(58);
    DataManager::instance()->SaveAllData();
    const BigInt hurtSaved = tower().currHealthPoint();
    EXPECT_DOUBLE_EQ(CryptedPlayerPrefs::GetBigInt("TowerHP", -1).value, hurtSaved.value);

    Start(Stored());
    EXPECT_EQ(map()->stageNo(), 57);
    EXPECT_EQ(UIPlayer::instance()->maxStageNo(), 58);
    EXPECT_NEAR(map()->wormRemainTime, 33, 1);
    EXPECT_NEAR(map()->manaPotionView->remainTime, 12.5, 0.5);
    EXPECT_EQ(map()->manaPotionView->itemCount, 3);
    EXPECT_EQ(wizard().level(), 35);
    EXPECT_EQ(wizard().unitName(), "Merla");
    EXPECT_EQ(wizard().savedAbilityPoint, 4);
    ASSERT_NE(wizard().GetMagic(0), nullptr);
    EXPECT_EQ(wizard().GetMagic(0)->index, 0);
    ASSERT_NE(wizard().GetMagic(1), nullptr);
    EXPECT_EQ(wizard().GetMagic(1)->index, 1);
    EXPECT_EQ(tower().level(), 12);
    // Loaded as saved; the regeneration has run a few steps since.
    EXPECT_GE(tower().currHealthPoint().value, hurtSaved.value);
    EXPECT_LT(tower().currHealthPoint().value, tower().maxHealthPoint().value);
    EXPECT_EQ(Magic(8)->level(), 7);
    EXPECT_EQ(Magic(1)->hasScroll(), 5);
    EXPECT_TRUE(Magic(1)->isNew);
    EXPECT_EQ(wizard().GetMagic(2), nullptr);
    EXPECT_EQ(wizard().skinNo(), 2);
    EXPECT_TRUE(wizard().IsEnableSkin(2));
    EXPECT_FALSE(wizard().IsEnableSkin(1));
}

TEST_F(GameSaveTest, AFullSaveWritesTheEntitiesInTheirOrder) {
    Start();
    TimeManager::instance()->AddTimeData("FirstLogin", game->calendar().Now());
    auto recording = std::make_shared<RecordingStore>(Stored());
    CryptedPlayerPrefs::SetStore(recording);
    DataManager::instance()->SaveAllData();
    // Dates, player, wizard, tower, magic, and last the statistics (which record the data version).
    const char* order[] = {"FirstLogin", "RebirthCount", "ElementLevel4", "WizardName",  "WizardLevel",
                           "TowerLevel", "TowerHP",      "MagicLevel0",   "MagicIsNew8", "DataVersion"};
    int last = -1;
    for (const char* key : order) {
        const int at = recording->FirstWrite(key);
        EXPECT_GT(at, last) << key;
        last = at;
    }
}

TEST_F(GameSaveTest, TheBackgroundAndQuittingSave) {
    Start();
    UIPlayer::instance()->SetGold(BigInt(1234));
    game->GoToBackground();
    EXPECT_DOUBLE_EQ(CryptedPlayerPrefs::GetBigInt("Gold", -1).value, 1234);
    UIPlayer::instance()->SetGold(BigInt(4321));
    game->Quit();
    EXPECT_DOUBLE_EQ(CryptedPlayerPrefs::GetBigInt("Gold", -1).value, 4321);
    EXPECT_EQ(DataManager::instance(), nullptr);  // nothing is reachable after quitting
}

// Entries written into a copy of what the game stored.
Entries With(Entries stored, const std::function<void()>& write) {
    auto store = std::make_shared<platform::MemoryKeyValueStore>(std::move(stored));
    CryptedPlayerPrefs::SetStore(store);
    write();
    return store->entries();
}

TEST_F(GameSaveTest, AbilityLevelsSurviveASave) {
    Start();
    DataManager::instance()->SaveAllData();
    Start(With(Stored(), [] {
        CryptedPlayerPrefs::SetInt("AbilityPoint0", 2);
        CryptedPlayerPrefs::SetInt("AbilityPoint3", 1);
    }));
    ASSERT_FALSE(wizard().abilityBuffs.empty());
    if (UIAbility* first = wizard().abilityBuffs[0].get()) {
        EXPECT_EQ(first->level(), 2);
        EXPECT_EQ(wizard().usedAbilityPoint, 3);
    }
    DataManager::instance()->SaveAllData();
    EXPECT_EQ(CryptedPlayerPrefs::GetInt("AbilityPoint0", -1), 2);
    EXPECT_EQ(CryptedPlayerPrefs::GetInt("AbilityPoint3", -1), 1);
    EXPECT_EQ(CryptedPlayerPrefs::GetInt("AbilityPoint1", -1), 0);
}

TEST_F(GameSaveTest, MilestoneRewardStatesComeBack) {
    Start();
    StageManager& stages = *StageManager::instance();
    ASSERT_EQ(stages.chestIndexes.size(), 3u);
    stages.SetRewardState(2000, 1, RewardState::IsFinished);
    stages.SetRewardState(1000, 1, RewardState::IsFinished);
    stages.SetRewardState(1000, 2, RewardState::EnableReward);
    DataManager::instance()->SaveAllData();

    Start(Stored());
    StageManager& again = *StageManager::instance();
    using RS = RewardState;
    EXPECT_EQ(again.rewardStates[1000], (std::vector<RS>{RS::IsFinished, RS::EnableReward, RS::NotCleared}));
    EXPECT_EQ(again.rewardStates[2000], (std::vector<RS>{RS::IsFinished, RS::NotCleared, RS::NotCleared}));
    EXPECT_EQ(again.rewardOrder, (std::vector<int>{1000, 2000}));  // read back milestone by milestone
}

TEST_F(GameSaveTest, RewardStatesStopAtTheFirstMilestoneWithoutAFirstEntry) {
    Start();
    DataManager::instance()->SaveAllData();
    Entries stored = With(Stored(), [] {
        CryptedPlayerPrefs::SetInt("RewardState1000_0", 2);
        CryptedPlayerPrefs::SetInt("RewardState1000_2", 1);  // _1 missing reads as 0
        CryptedPlayerPrefs::SetInt("RewardState3000_0", 2);
        CryptedPlayerPrefs::SetInt("RewardState3000_1", 2);
    });
    Start(stored);
    StageManager& stages = *StageManager::instance();
    using RS = RewardState;
    ASSERT_EQ(stages.rewardStates.size(), 1u);
    EXPECT_EQ(stages.rewardStates[1000], (std::vector<RS>{RS::IsFinished, RS::NotCleared, RS::EnableReward}));
}

TEST_F(GameSaveTest, GoingToTheBackgroundDuringTheIntroLosesNothing) {
    Start();
    Magic(8)->SetLevel(7);
    wizard().SetLevel(20);
    tower().SetLevel(9);
    UIPlayer::instance()->SetGold(BigInt(5000));
    DataManager::instance()->SaveAllData();
    const Entries stored = Stored();

    game.reset();
    GameBuilder b;
    b.FirstPlay(false).StoreEntries(stored);
    UseMainScene(b, DefaultAssetsDir());
    game = b.Build();
    game->Run(5);  // the intro is open, the battle has not started
    ASSERT_TRUE(map() && map()->isFirst);
    game->GoToBackground();
    EXPECT_EQ(CryptedPlayerPrefs::GetInt("MagicLevel8", -1), 7);
    EXPECT_EQ(CryptedPlayerPrefs::GetInt("WizardLevel", -1), 20);
    EXPECT_EQ(CryptedPlayerPrefs::GetInt("TowerLevel", -1), 9);
    EXPECT_DOUBLE_EQ(CryptedPlayerPrefs::GetBigInt("Gold", -1).value, 5000);
}

TEST_F(GameSaveTest, IdleRewardIsPaidOnceForAnAbsenceAndSaved) {
    Start();
    UIPlayer& wallet = *UIPlayer::instance();
    DataManager::instance()->SaveAllData();
    const double before = wallet.gold().value;

    game->calendar().Advance(platform::WallDuration::Hours(1));
    game->ComeBack();
    EXPECT_DOUBLE_EQ(wallet.gold().value, before) << "exactly one hour pays nothing";

    game->calendar().Advance(platform::WallDuration::Hours(1));
    game->ComeBack();
    const double paid = wallet.gold().value - before;
    EXPECT_DOUBLE_EQ(paid, 525.0 * (2.0 / 24.0) * 5.0);
    EXPECT_EQ(CryptedPlayerPrefs::GetString("LastSavedDate", ""), game->calendar().Now().ToText());

    game->calendar().Advance(platform::WallDuration::Seconds(3601));
    game->ComeBack();
    EXPECT_DOUBLE_EQ(wallet.gold().value - before, paid + 525.0 * (3601.0 / 86400.0) * 5.0)
        << "measured from the last save, not from the first absence";
}

TEST_F(GameSaveTest, AStartAfterADayAwayPaysTheIdleRewardAndSaves) {
    Start();
    DataManager::instance()->SaveAllData();
    const double before = UIPlayer::instance()->gold().value;
    const Entries stored = Stored();
    Start(stored, kStartTime + platform::WallDuration::Days(1));
    EXPECT_DOUBLE_EQ(UIPlayer::instance()->gold().value, before + 2625);
    EXPECT_DOUBLE_EQ(CryptedPlayerPrefs::GetBigInt("Gold", -1).value, before + 2625);
}

TEST_F(GameSaveTest, BadUnitValuesReadAsDefaults) {
    Start();
    DataManager::instance()->SaveAllData();
    Entries saved = Stored();
    game.reset();
    {
        // Spoil the unit keys on a copy of the store.
        auto store = std::make_shared<platform::MemoryKeyValueStore>(saved);
        CryptedPlayerPrefs::SetStore(store);
        CryptedPlayerPrefs::SetInt("WizardLevel", -3);
        CryptedPlayerPrefs::SetInt("TowerLevel", 0);
        CryptedPlayerPrefs::SetBigInt("TowerHP", BigInt(0));
        CryptedPlayerPrefs::SetInt("WizardSkinNo", 99);
        CryptedPlayerPrefs::SetInt("MagicLevel8", -1);
        CryptedPlayerPrefs::SetInt("WizardMagic1", 12345);
        // Counts whose arithmetic would overflow.
        CryptedPlayerPrefs::SetInt("AbilityPoint0", 2147483647);
        CryptedPlayerPrefs::SetInt("AbilityPoint1", 2147483647);
        CryptedPlayerPrefs::SetInt("WizardSavedAP", 2147483647);
        saved = store->entries();
        CryptedPlayerPrefs::SetStore(nullptr);
    }
    Start(saved);
    EXPECT_EQ(wizard().level(), 1);
    EXPECT_EQ(tower().level(), 1);
    EXPECT_EQ(tower().currHealthPoint(), tower().maxHealthPoint());  // never stored dead
    EXPECT_EQ(wizard().skinNo(), 0);
    EXPECT_EQ(Magic(8)->level(), 1);
    EXPECT_EQ(wizard().GetMagic(1), nullptr);
    EXPECT_EQ(wizard().savedAbilityPoint, 0);
    EXPECT_EQ(wizard().usedAbilityPoint, 0);
    EXPECT_EQ(wizard().remainAbilityPoint(), wizard().totalAbilityPoint());
}

// ---- a save this game cannot read

// Every file of a folder (not of its subfolders), by name.
std::map<std::string, std::string> Files(const std::string& folder) {
    std::map<std::string, std::string> files;
    for (auto& e : std::filesystem::directory_iterator(folder))
        if (e.is_regular_file()) files[e.path().filename().string()] = TestFolder::Read(e.path().string());
    return files;
}

// A store file as this game wrote it before files named their key set.
std::string FirstLayout(const Entries& entries) {
    platform::ByteWriter w;
    w.Raw("RHKV");
    w.U16(1);
    w.U16(0);
    w.U32(static_cast<uint32_t>(entries.size()));
    for (const auto& [name, value] : entries) {
        w.Text(name);
        w.Text(value);
    }
    auto sum = platform::crypto::Sha256(platform::crypto::AsBytes(w.bytes()));
    w.Raw(std::string_view(reinterpret_cast<const char*>(sum.data()), sum.size()));
    return w.Take();
}

class SaveRefusalTest : public GameSaveTest {
  protected:
    void SetUp() override { CryptedPlayerPrefs::Configure(PrefsSecrets::BuiltIn()); }
    void TearDown() override {
        game.reset();
        CryptedPlayerPrefs::Configure(PrefsSecrets::BuiltIn());
    }
    // A game on day 57 saved a few times, so that every generation is there.
    void PlayAndSave() {
        StartIn(folder.path());
        map()->SetStageNo(57);
        for (int i = 0; i < 4; ++i) {
            game->RunFor(1.5);
            DataManager::instance()->SaveAllData();
        }
        game->Quit();
        game.reset();
    }
    TestFolder folder;
};

TEST_F(SaveRefusalTest, ASaveOfOtherKeysIsNeverPlayedOnAndEveryFileStaysAsItWas) {
    PlayAndSave();
    ASSERT_TRUE(std::filesystem::exists(folder.File("prefs.store.3")));
    ASSERT_TRUE(std::filesystem::exists(folder.File("TotalData.stat.2")));
    struct Case {
        const char* what;
        std::function<void()> spoil;
        const char* message;
    };
    const Entries stored = platform::FileKeyValueStore(folder.File("prefs.store")).entries();
    const Case cases[] = {
        {"another value pass phrase",
         [] {
             PrefsSecrets other = PrefsSecrets::BuiltIn();
             other.valuePhrase = "0123456789abcdef0123";
             CryptedPlayerPrefs::Configure(other);
         },
         "other pass phrases or salt"},
        {"another salt",
         [] {
             PrefsSecrets other = PrefsSecrets::BuiltIn();
             other.salt[3] ^= 0x40;
             CryptedPlayerPrefs::Configure(other);
         },
         "other pass phrases or salt"},
        // An intact file (right checksum, no fingerprint yet) of which no value decodes.
        {"values that do not decode",
         [this, &stored] {
             Entries spoilt;
             for (const auto& [name, value] : stored) spoilt[name] = std::string(value.size(), 'A');
             TestFolder::Write(folder.File("prefs.store"), FirstLayout(spoilt));
         },
         "none of them decodes"},
    };
    const auto original = Files(folder.path());
    for (const Case& c : cases) {
        for (const auto& [name, bytes] : original) TestFolder::Write(folder.File(name), bytes);
        c.spoil();
        const auto before = Files(folder.path());
        for (int run = 0; run < 2; ++run) {
            try {
                StartIn(folder.path());
                ADD_FAILURE() << c.what << ": the game started";
            } catch (const std::runtime_error& e) {
                EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << c.what << ": " << e.what();
                EXPECT_NE(std::string(e.what()).find("set-aside"), std::string::npos) << e.what();
            }
            EXPECT_EQ(Files(folder.path()), before) << c.what;
        }
        CryptedPlayerPrefs::Configure(PrefsSecrets::BuiltIn());
    }

    // The way out: the save goes aside as it is, and the game starts anew.
    const auto before = Files(folder.path());
    std::string error;
    const std::string aside = SaveFolder::SetAside(folder.path(), error);
    ASSERT_FALSE(aside.empty()) << error;
    EXPECT_EQ(Files(aside), before);
    StartIn(folder.path());
    EXPECT_EQ(map()->stageNo(), 1);
}

TEST_F(SaveRefusalTest, AStoreFileWrittenBeforeFingerprintsStillLoads) {
    PlayAndSave();
    const Entries stored = platform::FileKeyValueStore(folder.File("prefs.store")).entries();
    TestFolder::Write(folder.File("prefs.store"), FirstLayout(stored));
    StartIn(folder.path());
    EXPECT_EQ(map()->stageNo(), 57);
    DataManager::instance()->SaveAllData();
    EXPECT_EQ(platform::FileKeyValueStore(folder.File("prefs.store")).storedFingerprint(),
              CryptedPlayerPrefs::KeyFingerprint());
}

}  // namespace
}  // namespace runehold::testing
