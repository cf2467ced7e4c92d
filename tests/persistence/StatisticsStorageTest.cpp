#include <gtest/gtest.h>

#include <filesystem>

#include "persistence/PrefsFixture.h"
#include "persistence/StatisticsFile.h"
#include "persistence/StatisticsStorage.h"
#include "persistence/TestFolder.h"
#include "platform/BinaryIO.h"
#include "platform/Crypto.h"
#include "platform/Log.h"

namespace runehold {
namespace {

Statistics Sample() {
    Statistics s;
    s.AddValue("KillMonster", "Slime", 12);
    s.AddValue("KillMonster", "", 1);
    s.AddValue("UseSkill", "Meteor Ünïcödé", 3);
    s.SetValue("MaxStage", "", -5, true);
    return s;
}

class StatisticsStorageTest : public testing::PrefsTest {
  protected:
    void SetUp() override {
        PrefsTest::SetUp();
        platform::SetLogSink([this](platform::LogLevel, std::string_view tag, std::string_view m) {
            log.push_back(std::string(tag) + ": " + std::string(m));
        });
    }
    void TearDown() override {
        platform::SetLogSink({});
        PrefsTest::TearDown();
    }
    std::string File() const { return folder.File("TotalData.stat"); }
    void SaveSample() {
        StatisticsStorage writer(folder.path());
        writer.statisticsAreLoaded = true;
        Statistics s = Sample();
        writer.SaveStatistics(&s);
    }

    testing::TestFolder folder;
    StatisticsStorage storage{folder.path()};
    std::vector<std::string> log;
};

TEST_F(StatisticsStorageTest, RoundTripGivesAnEqualRecord) {
    SaveSample();
    Statistics back = storage.LoadStatistics("");
    EXPECT_EQ(back, Sample());
    EXPECT_TRUE(storage.statisticsAreLoaded);
    EXPECT_EQ(CryptedPlayerPrefs::GetString("DataVersion", ""), "0.0");
}

TEST_F(StatisticsStorageTest, MissingFileGivesEmptyRecordAndEnablesSaving) {
    Statistics s = storage.LoadStatistics("");
    EXPECT_EQ(s, Statistics{});
    EXPECT_TRUE(storage.statisticsAreLoaded);
    EXPECT_TRUE(log.empty());
}

TEST_F(StatisticsStorageTest, SaveBeforeLoadOrWithoutRecordDoesNothing) {
    Statistics s = Sample();
    storage.SaveStatistics(&s);
    storage.statisticsAreLoaded = true;
    storage.SaveStatistics(nullptr);
    EXPECT_FALSE(std::filesystem::exists(File()));
    EXPECT_FALSE(CryptedPlayerPrefs::HasKey("DataVersion"));
}

TEST_F(StatisticsStorageTest, DamagedFilesLeaveStatisticsUnloadedAndTheFileUntouched) {
    SaveSample();
    const std::string good = testing::TestFolder::Read(File());
    struct Case {
        const char* what;
        std::string bytes;
    };
    std::string flipped = good;
    flipped[flipped.size() / 2] ^= 0x10;
    std::string newer = good;
    newer[4] = 9;
    const Case cases[] = {
        {"empty", ""},
        {"cut short", good.substr(0, good.size() - 7)},
        {"one bit flipped", flipped},
        {"zero-filled", std::string(good.size(), '\0')},
        {"a newer layout", newer},
        {"text", "KillMonster=12\n"},
    };
    for (const Case& c : cases) {
        testing::TestFolder::Write(File(), c.bytes);
        StatisticsStorage s(folder.path());
        Statistics record = s.LoadStatistics("");
        EXPECT_FALSE(s.statisticsAreLoaded) << c.what;
        EXPECT_EQ(record, Statistics{}) << c.what;
        EXPECT_FALSE(s.loadError().empty()) << c.what;
        // The saves of this run leave it alone.
        Statistics changed = Sample();
        changed.AddValue("PlayTime", "", 100);
        s.SaveStatistics(&changed);
        EXPECT_EQ(testing::TestFolder::Read(File()), c.bytes) << c.what;
    }
}

TEST_F(StatisticsStorageTest, FailedLoadKeepsTheAskedId) {
    testing::TestFolder::Write(folder.File("Dungeon.stat"), "junk");
    Statistics s = storage.LoadStatistics("Dungeon");
    EXPECT_EQ(s.statisticsId, "Dungeon");
    EXPECT_FALSE(storage.statisticsAreLoaded);
}

TEST_F(StatisticsStorageTest, AnotherObjectReadsAsEmptyAndSavingStaysEnabled) {
    // An intact object file of another type.
    platform::ByteWriter w;
    w.Raw("RHOB");
    w.U16(1);
    w.U16(0);
    w.Text("QuestProgress");
    w.U32(0);
    auto sum = platform::crypto::Sha256(platform::crypto::AsBytes(w.bytes()));
    w.Raw(std::string_view(reinterpret_cast<const char*>(sum.data()), sum.size()));
    testing::TestFolder::Write(File(), w.bytes());
    EXPECT_EQ(StatisticsFile::Decode(w.bytes()).kind, StatisticsFile::Kind::OtherObject);

    Statistics s = storage.LoadStatistics("");
    EXPECT_EQ(s, Statistics{});
    EXPECT_TRUE(storage.statisticsAreLoaded);
}

TEST_F(StatisticsStorageTest, OtherDataVersionSkipsTheFile) {
    SaveSample();
    CryptedPlayerPrefs::SetString("DataVersion", "0.1");
    EXPECT_EQ(storage.LoadStatistics(""), Statistics{});
    EXPECT_TRUE(storage.statisticsAreLoaded);
}

TEST_F(StatisticsStorageTest, RemoveWritesAnEmptyRecordAndClearsTheGuard) {
    SaveSample();
    storage.LoadStatistics("");
    storage.RemoveStatistics("");
    EXPECT_FALSE(storage.statisticsAreLoaded);
    StatisticsStorage again(folder.path());
    EXPECT_EQ(again.LoadStatistics(""), Statistics{});
    EXPECT_TRUE(again.statisticsAreLoaded);
    // The record before the reset is kept as the earlier generation.
    EXPECT_EQ(StatisticsFile::Decode(testing::TestFolder::Read(File() + ".1")).record, Sample());
}

TEST_F(StatisticsStorageTest, WriteErrorsPassUp) {
    StatisticsStorage s(folder.File("not-a-folder/inside"));
    testing::TestFolder::Write(folder.File("not-a-folder"), "a file");
    s.statisticsAreLoaded = true;
    Statistics record = Sample();
    EXPECT_THROW(s.SaveStatistics(&record), std::runtime_error);
    EXPECT_FALSE(CryptedPlayerPrefs::HasKey("DataVersion"));
}

TEST_F(StatisticsStorageTest, FileNames) {
    EXPECT_EQ(StatisticsFile::FileName(""), "TotalData.stat");
    EXPECT_EQ(StatisticsFile::FileName("Dungeon"), "Dungeon.stat");
    EXPECT_THROW(StatisticsFile::FileName("../escape"), std::invalid_argument);
    EXPECT_THROW(StatisticsFile::FileName(".."), std::invalid_argument);
}

TEST(StatisticsFile, BrokenRecordsAreDamagedNotOtherObjects) {
    // Lists of different lengths, built by hand.
    platform::ByteWriter w;
    w.Raw("RHOB");
    w.U16(1);
    w.U16(0);
    w.Text("Statistics");
    w.U32(4);
    w.Text("statisticsId");
    w.U8(1);
    w.Text("");
    w.Text("dataIds");
    w.U8(2);
    w.U32(1);
    w.Text("A");
    w.Text("dataParts");
    w.U8(2);
    w.U32(0);
    w.Text("dataValues");
    w.U8(3);
    w.U32(1);
    w.I32(1);
    auto sum = platform::crypto::Sha256(platform::crypto::AsBytes(w.bytes()));
    w.Raw(std::string_view(reinterpret_cast<const char*>(sum.data()), sum.size()));
    EXPECT_EQ(StatisticsFile::Decode(w.bytes()).kind, StatisticsFile::Kind::Damaged);
}

}  // namespace
}  // namespace runehold
