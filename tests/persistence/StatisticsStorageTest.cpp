/*
 * Saves, damages and reloads statistics files in a real folder to pin down what StatisticsStorage
 * returns and what it leaves on disk. A save has two steps: SaveStatistics writes the file and
 * sets DataVersion, and CryptedPlayerPrefs::Save then completes the store save the file belongs
 * to; a load picks the file generation that agrees with the store. Saving is ignored until
 * statisticsAreLoaded is true, so tests that write without loading set it by hand. Writing and
 * reading mostly go through separate storage objects, so that results come from disk and not from
 * memory.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>

#include "persistence/PrefsFixture.h"
#include "persistence/StatisticsFile.h"
#include "persistence/StatisticsStorage.h"
#include "persistence/TestFolder.h"
#include "platform/BinaryIO.h"
#include "platform/Crypto.h"
#include "platform/FileKeyValueStore.h"
#include "platform/Log.h"

namespace runehold {
namespace {

// Covers a named part, an empty part, non-ASCII text and a negative number. The -5 is forced, so
// it does not depend on the raise-only rule of an unforced SetValue.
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
        // Both views are copied into strings because the log outlives the call that delivers them.
        platform::SetLogSink([this](platform::LogLevel, std::string_view tag, std::string_view m) {
            log.push_back(std::string(tag) + ": " + std::string(m));
        });
    }
    void TearDown() override {
        // The sink holds this fixture's address, so it must go before the fixture does; a later
        // log line would otherwise push into a destroyed vector.
        platform::SetLogSink({});
        PrefsTest::TearDown();
    }
    std::string File() const { return folder.File("TotalData.stat"); }
    // Uses a writer of its own, so the fixture's storage still has its guard closed and the test's
    // own load is what opens it.
    void SaveSample() {
        StatisticsStorage writer(folder.path());
        writer.statisticsAreLoaded = true;
        Statistics s = Sample();
        writer.SaveStatistics(&s);
        CryptedPlayerPrefs::Save();  // the store save the statistics go with
    }

    // Must stay declared before storage, whose initialiser calls folder.path().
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

// A first start is not a recovery: with no file and no earlier generation the load stays silent,
// unlike the deleted case further down, where TotalData.stat.1 exists and one line is logged.
TEST_F(StatisticsStorageTest, MissingFileGivesEmptyRecordAndEnablesSaving) {
    Statistics s = storage.LoadStatistics("");
    EXPECT_EQ(s, Statistics{});
    EXPECT_TRUE(storage.statisticsAreLoaded);
    EXPECT_TRUE(log.empty());
}

// Checks the two guards one at a time: first a valid record with the flag still false, then the
// flag set with a null record. Neither call may leave a file or a DataVersion behind.
TEST_F(StatisticsStorageTest, SaveBeforeLoadOrWithoutRecordDoesNothing) {
    Statistics s = Sample();
    storage.SaveStatistics(&s);
    storage.statisticsAreLoaded = true;
    storage.SaveStatistics(nullptr);
    EXPECT_FALSE(std::filesystem::exists(File()));
    EXPECT_FALSE(CryptedPlayerPrefs::HasKey("DataVersion"));
}

// Files of a folder whose names contain `part`.
std::vector<std::string> FilesWith(const std::string& folder, const std::string& part) {
    std::vector<std::string> found;
    // Directory order is unspecified, so callers may rely on the number of matches, or on the
    // first one only when there is exactly one.
    for (auto& e : std::filesystem::directory_iterator(folder))
        if (e.path().filename().string().find(part) != std::string::npos) found.push_back(e.path().string());
    return found;
}

// Each case saves Sample and then a record with PlayTime 100, so TotalData.stat holds the second
// and TotalData.stat.1 the first. With the newest file spoiled, the load must return Sample,
// losing just that last save.
TEST_F(StatisticsStorageTest, DamagedOrMissingNewestFileFallsBackToTheNewestReadableOne) {
    struct Case {
        const char* what;
        std::function<std::string(const std::string&)> damage;  // the bytes to put in place; none: delete
        // Must be true wherever damage is null, since calling an empty std::function throws.
        bool deleted = false;
    };
    auto flip = [](std::string b) {
        b[b.size() / 2] ^= 0x10;
        return b;
    };
    auto newer = [](std::string b) {
        // Byte 4 follows the four-byte tag RHOB, where the files built by hand further down write
        // a 16-bit 1.
        b[4] = 9;
        return b;
    };
    const Case cases[] = {
        {"empty", [](const std::string&) { return std::string(); }},
        {"cut short", [](const std::string& g) { return g.substr(0, g.size() - 7); }},
        {"one bit flipped", flip},
        {"zero-filled", [](const std::string& g) { return std::string(g.size(), '\0'); }},
        {"a newer layout", newer},
        {"text", [](const std::string&) { return std::string("KillMonster=12\n"); }},
        {"deleted", nullptr, true},
    };
    for (const Case& c : cases) {
        // Starts each case in an empty folder; a damaged file left from the case before would
        // spoil the count of files kept aside.
        std::filesystem::remove_all(folder.path());
        std::filesystem::create_directories(folder.path());
        log.clear();
        SaveSample();
        {
            StatisticsStorage writer(folder.path());
            writer.statisticsAreLoaded = true;
            Statistics later = Sample();
            later.AddValue("PlayTime", "", 100);
            writer.SaveStatistics(&later);
            CryptedPlayerPrefs::Save();
        }
        const std::string bytes = c.deleted ? std::string() : c.damage(testing::TestFolder::Read(File()));
        if (c.deleted)
            std::filesystem::remove(File());
        else
            testing::TestFolder::Write(File(), bytes);

        StatisticsStorage s(folder.path());
        EXPECT_EQ(s.LoadStatistics(""), Sample()) << c.what;
        EXPECT_TRUE(s.statisticsAreLoaded) << c.what;
        // Fatal on purpose, because the next check reads log[0].
        ASSERT_EQ(log.size(), 1u) << c.what;
        EXPECT_NE(log[0].find("TotalData.stat.1"), std::string::npos) << log[0];
        // The damaged file is kept aside as it was, and saving goes on.
        const auto aside = FilesWith(folder.path(), ".damaged-");
        ASSERT_EQ(aside.size(), c.deleted ? 0u : 1u) << c.what;
        if (!c.deleted) {
            EXPECT_EQ(testing::TestFolder::Read(aside[0]), bytes) << c.what;
        }
        // PlayTime 7 differs from both earlier saves, so reading it back proves that this save
        // reached the disk after the recovery.
        Statistics changed = Sample();
        changed.AddValue("PlayTime", "", 7);
        s.SaveStatistics(&changed);
        CryptedPlayerPrefs::Save();
        log.clear();
        StatisticsStorage again(folder.path());
        EXPECT_EQ(again.LoadStatistics(""), changed) << c.what;
        // The message, with its log.front(), is built only when the check fails, and then the log
        // has at least one line.
        EXPECT_TRUE(log.empty()) << c.what << ": " << log.front();
    }
}

TEST_F(StatisticsStorageTest, NothingReadableLeftGivesAnEmptyRecordAndSavingGoesOn) {
    testing::TestFolder::Write(folder.File("Dungeon.stat"), "junk");
    Statistics s = storage.LoadStatistics("Dungeon");
    EXPECT_EQ(s.statisticsId, "Dungeon");
    EXPECT_EQ(s.size(), 0u);
    EXPECT_TRUE(storage.statisticsAreLoaded);
    EXPECT_EQ(FilesWith(folder.path(), "Dungeon.stat.damaged-").size(), 1u);
}

TEST_F(StatisticsStorageTest, StatisticsAheadOfTheStoreGiveWayToTheOnesOfItsSave) {
    // A full save writes the statistics first and then the store; a crash between the two leaves the
    // statistics one save ahead.
    auto file = std::make_shared<platform::FileKeyValueStore>(folder.File("prefs.store"));
    // A file-backed store is needed so that opening it again shows only what Save wrote.
    CryptedPlayerPrefs::SetStore(file);
    Statistics first = Sample();
    StatisticsStorage writer(folder.path());
    writer.statisticsAreLoaded = true;
    writer.SaveStatistics(&first);
    ASSERT_TRUE(CryptedPlayerPrefs::Save());
    Statistics ahead = first;
    ahead.AddValue("PlayTime", "", 10);
    writer.SaveStatistics(&ahead);  // ... and the store save never happens

    // A new store object on the same path stands for the restart. The store is at save 1 and the
    // newest file at 2, so the load takes the generation numbered 1.
    CryptedPlayerPrefs::SetStore(std::make_shared<platform::FileKeyValueStore>(folder.File("prefs.store")));
    EXPECT_EQ(CryptedPlayerPrefs::store().saveSequence(), 1u);
    StatisticsStorage reader(folder.path());
    EXPECT_EQ(reader.LoadStatistics(""), first);
    EXPECT_TRUE(reader.statisticsAreLoaded);
    // The file that was ahead is neither renamed nor deleted by the load; both generations stay
    // where they were.
    EXPECT_EQ(StatisticsFile::Decode(testing::TestFolder::Read(File())).saveSequence, 2u);
    EXPECT_EQ(StatisticsFile::Decode(testing::TestFolder::Read(File() + ".1")).saveSequence, 1u);
}

// The browser has no other processes, so no writer can die in the middle of a write.
#ifndef __EMSCRIPTEN__
TEST_F(StatisticsStorageTest, TemporariesOfDeadWritersAreRemoved) {
    SaveSample();
    // No process runs with a number this large.
    const std::string stale = File() + ".tmp.2147480000";
    // Written after SaveSample, so it is the load that has to clear it away.
    testing::TestFolder::Write(stale, "half a file");
    storage.LoadStatistics("");
    EXPECT_FALSE(std::filesystem::exists(stale));
}
#endif

TEST_F(StatisticsStorageTest, AnotherObjectReadsAsEmptyAndSavingStaysEnabled) {
    // An intact object file of another type.
    platform::ByteWriter w;
    w.Raw("RHOB");
    w.U16(1);
    w.U16(0);
    w.Text("QuestProgress");
    w.U32(0);
    // The checksum covers everything written so far and must be appended last. It is valid here,
    // so the type name alone makes this another object.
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
    // The save left 0.0 in the store. With a different version there, even an intact file is
    // passed over, yet saving is still enabled.
    CryptedPlayerPrefs::SetString("DataVersion", "0.1");
    EXPECT_EQ(storage.LoadStatistics(""), Statistics{});
    EXPECT_TRUE(storage.statisticsAreLoaded);
}

TEST_F(StatisticsStorageTest, RemoveWritesAnEmptyRecordAndClearsTheGuard) {
    SaveSample();
    storage.LoadStatistics("");
    storage.RemoveStatistics("");
    // With the guard closed, a record still held in memory cannot be written over the reset until
    // a load opens it again.
    EXPECT_FALSE(storage.statisticsAreLoaded);
    StatisticsStorage again(folder.path());
    EXPECT_EQ(again.LoadStatistics(""), Statistics{});
    EXPECT_TRUE(again.statisticsAreLoaded);
    // The record before the reset is kept as the earlier generation.
    EXPECT_EQ(StatisticsFile::Decode(testing::TestFolder::Read(File() + ".1")).record, Sample());
}

TEST_F(StatisticsStorageTest, WriteErrorsPassUp) {
    StatisticsStorage s(folder.File("not-a-folder/inside"));
    // A plain file where a parent folder is needed makes the write fail. DataVersion must then
    // stay unset, so the store never announces statistics that were not written.
    testing::TestFolder::Write(folder.File("not-a-folder"), "a file");
    s.statisticsAreLoaded = true;
    Statistics record = Sample();
    EXPECT_THROW(s.SaveStatistics(&record), std::runtime_error);
    EXPECT_FALSE(CryptedPlayerPrefs::HasKey("DataVersion"));
}

TEST_F(StatisticsStorageTest, FileNames) {
    EXPECT_EQ(StatisticsFile::FileName(""), "TotalData.stat");
    EXPECT_EQ(StatisticsFile::FileName("Dungeon"), "Dungeon.stat");
    // The id becomes part of a path, so ids that would lead out of the folder are refused by an
    // exception.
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
    // The byte after a field name tells the shape of its value: 1 before a single text, 2 before a
    // counted list of texts, 3 before a counted list of 32-bit numbers.
    w.U8(1);
    w.Text("");
    w.Text("dataIds");
    w.U8(2);
    w.U32(1);
    w.Text("A");
    w.Text("dataParts");
    w.U8(2);
    // The only defect: no parts against one id and one value. Type name and checksum are right, so
    // the result must be Damaged and not OtherObject.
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
