/*
 * Tests the single-file export of a whole save: the raw store entries, a fingerprint of the
 * secrets they were written with, and optionally the statistics file. The fixture fills a store
 * and a statistics file in one folder; Collect gathers them, Encode and Decode turn them into
 * bytes and back, and Restore puts them into a second folder that already holds another save.
 * Damaged input is built by hand and given a matching checksum, so that each check behind the
 * checksum is reached. Refused or failed restores must leave the target's entries as they were.
 */
#include "persistence/SaveExport.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "persistence/PrefsFixture.h"
#include "persistence/StatisticsFile.h"
#include "persistence/StatisticsStorage.h"
#include "persistence/TestFolder.h"
#include "platform/BinaryIO.h"
#include "platform/Crypto.h"
#include "platform/FileKeyValueStore.h"

namespace runehold {
namespace {

using testing::TestFolder;

// Built afresh on each call, so tests can compare a loaded record with it by value.
Statistics SampleStatistics() {
    Statistics s;
    s.AddValue("KillMonster", "Slime", 12);
    s.AddValue("PlayTime", "", 3600);
    return s;
}

// Appends the checksum an intact file carries.
std::string Sealed(std::string body) {
    // The checksum is the 32 raw bytes of SHA-256 over everything before it. Without it, altered
    // test bytes would be refused for their checksum and never reach the check under test.
    auto sum = platform::crypto::Sha256(platform::crypto::AsBytes(body));
    body.append(reinterpret_cast<const char*>(sum.data()), sum.size());
    return body;
}

// Takes off the 32 checksum bytes. The input must be at least that long, since the subtraction is
// unsigned and would wrap round.
std::string Unsealed(const std::string& file) {
    return file.substr(0, file.size() - 32);
}

class SaveExportTest : public testing::PrefsTest {
  protected:
    // The base class runs first, because the lines below write through the store it provides.
    void SetUp() override {
        PrefsTest::SetUp();
        CryptedPlayerPrefs::SetInt("StageNo", 42);
        CryptedPlayerPrefs::SetBigInt("Gold", BigInt(1.5e20));
        CryptedPlayerPrefs::SetString("Language", "Deutsch");
        // Written past the encryption, to show that an export carries entries it cannot read. The
        // length of 3 is given because a plain C string would end at the zero byte.
        store->SetString("written by someone else", std::string("\0\n\xff", 3));
        TestFolder::Write(StatsPath(from), StatisticsFile::Encode(SampleStatistics()));
    }

    static std::string StatsPath(const TestFolder& f) { return f.File("TotalData.stat"); }

    // Marks the test as failed and returns an empty export when collecting fails, so callers need
    // no check of their own. Each call collects again and returns a copy that may be altered
    // freely.
    SaveExport Collected() {
        std::string error;
        auto save = SaveExport::Collect(*store, StatsPath(from), error);
        EXPECT_TRUE(save) << error;
        return save ? *save : SaveExport{};
    }

    // A file store in the `to` folder, with something of its own already saved.
    std::shared_ptr<platform::FileKeyValueStore> TargetStore() {
        auto target = std::make_shared<platform::FileKeyValueStore>(to.File("prefs.store"));
        // This entry marks the save being replaced: it must survive a failed restore and turn up
        // in the backup after a good one.
        target->SetString("old", "entry");
        EXPECT_TRUE(target->Save());
        return target;
    }

    TestFolder from, to;
};

TEST_F(SaveExportTest, EncodeDecodeRoundTrip) {
    for (bool withStatistics : {true, false}) {
        SaveExport save = Collected();
        // Leaves the optional empty, so the second pass covers an export that carries no
        // statistics.
        if (!withStatistics) save.statisticsFile.reset();
        SaveExport::Decoded d = SaveExport::Decode(SaveExport::Encode(save));
        ASSERT_TRUE(d.ok) << d.error;
        EXPECT_EQ(d.save.entries, store->entries());
        EXPECT_EQ(d.save.keyFingerprint, CryptedPlayerPrefs::KeyFingerprint());
        EXPECT_EQ(d.save.statisticsFile, save.statisticsFile);
    }
}

TEST_F(SaveExportTest, EveryFlippedByteAndEveryCutIsRefused) {
    const std::string good = SaveExport::Encode(Collected());
    for (size_t i = 0; i < good.size(); ++i) {
        std::string bad = good;
        // Changes one bit in each byte in turn, the checksum's own bytes included, so the stored
        // and computed sums no longer agree.
        bad[i] ^= 0x01;
        SaveExport::Decoded d = SaveExport::Decode(bad);
        EXPECT_FALSE(d.ok) << "byte " << i;
        EXPECT_FALSE(d.error.empty()) << "byte " << i;
        // A refused export must not hand back entries that were read before the error was found.
        EXPECT_TRUE(d.save.entries.empty()) << "byte " << i;
    }
    // Tries each shorter length from 0 up to one byte less than the whole.
    for (size_t n = 0; n < good.size(); ++n) EXPECT_FALSE(SaveExport::Decode(good.substr(0, n)).ok) << n;
}

TEST_F(SaveExportTest, RefusalsSayWhy) {
    const std::string body = Unsealed(SaveExport::Encode(Collected()));
    std::string newer = body;
    // The header is four letters, then a 16-bit version at byte 4 and 16-bit flags at byte 6, low
    // byte first. Setting byte 4 to 2 therefore reads as version 2, and byte 6 to 1 as a flag.
    newer[4] = 2;
    std::string flagged = body;
    flagged[6] = 1;
    // One entry, then the same name again.
    platform::ByteWriter repeat;
    repeat.Raw("RHSX");
    repeat.U16(1);
    repeat.U16(0);
    repeat.Text(CryptedPlayerPrefs::KeyFingerprint());
    // The count has to match the two entries written below, or the export would be refused for
    // another reason than the repeated name.
    repeat.U32(2);
    for (int i = 0; i < 2; ++i) {
        repeat.Text("name");
        repeat.Text("value");
    }
    repeat.U8(0);
    SaveExport withoutStats = Collected();
    withoutStats.statisticsFile.reset();
    std::string badMarker = Unsealed(SaveExport::Encode(withoutStats));
    // Without statistics the last byte of the body is the marker, normally 0. A 2 is neither
    // "none" nor "present".
    badMarker.back() = 2;
    // Intact outside, broken statistics inside.
    SaveExport brokenStats = Collected();
    // Damaged before encoding, so the outer checksum covers the damage and is right. Only a check
    // of the inner statistics file can notice it.
    brokenStats.statisticsFile->back() ^= 1;

    // Exports of a given entry list and statistics, the checksum made to match.
    auto exportOf = [](const std::vector<std::pair<std::string, std::string>>& entries, size_t statsBytes,
                       uint32_t claimedCount) {
        platform::ByteWriter w;
        w.Raw("RHSX");
        w.U16(1);
        w.U16(0);
        w.Text(CryptedPlayerPrefs::KeyFingerprint());
        // A claimed count of 0 means the true one. Any other number is written as it stands, so an
        // export can promise 3500000 entries and hold one.
        w.U32(claimedCount ? claimedCount : static_cast<uint32_t>(entries.size()));
        for (const auto& [name, value] : entries) {
            w.Text(name);
            w.Text(value);
        }
        w.U8(statsBytes ? 1 : 0);
        if (statsBytes) w.Text(std::string(statsBytes, 'x'));
        return w.Take();
    };
    // One byte over the limit, the smallest value that must be refused.
    const std::string bigValue(SaveExport::kMaxValueBytes + 1, 'A');

    struct Case {
        const char* what;
        std::string bytes;
        const char* error;
    };
    // Each case is meant to fail at one particular check. Cases whose bytes pass through Sealed
    // have a right checksum; those left unsealed are refused for their first bytes or for the
    // checksum itself.
    const Case cases[] = {
        {"a huge value", Sealed(exportOf({{"a", bigValue}}, 0, 0)), "more than a save of this game ever has"},
        {"millions of entries", Sealed(exportOf({{"a", "b"}}, 0, 3500000)), "3500000 entries"},
        {"huge statistics", Sealed(exportOf({{"a", "b"}}, SaveExport::kMaxStatisticsBytes + 1, 0)),
         "more than this game ever writes"},
        {"names out of order", Sealed(exportOf({{"b", "1"}, {"a", "2"}}, 0, 0)), "out of order"},
        {"empty", "", "not a save export"},
        {"a store file", platform::FileKeyValueStore::Encode(store->entries()), "not a save export"},
        {"a statistics file", StatisticsFile::Encode(SampleStatistics()), "not a save export"},
        {"damaged", body + std::string(32, '\0'), "checksum"},
        {"newer format", Sealed(newer), "format version 2"},
        {"unknown flags", Sealed(flagged), "flags"},
        {"bytes after the end", Sealed(body + "x"), "after the end"},
        {"repeated name", Sealed(repeat.Take()), "repeats a name"},
        {"statistics marker", Sealed(badMarker), "statistics marker"},
        {"broken statistics", SaveExport::Encode(brokenStats), "statistics are damaged"},
    };
    for (const Case& c : cases) {
        SaveExport::Decoded d = SaveExport::Decode(c.bytes);
        EXPECT_FALSE(d.ok) << c.what;
        // Compares only a telling part of the message, enough to show that the intended check
        // refused it.
        EXPECT_NE(d.error.find(c.error), std::string::npos) << c.what << ": " << d.error;
    }
}

TEST_F(SaveExportTest, CollectTakesTheStatisticsFileAsItIs) {
    EXPECT_EQ(Collected().statisticsFile, TestFolder::Read(StatsPath(from)));

    std::filesystem::remove(StatsPath(from));
    // A missing file is an ordinary state and gives an export without statistics, unlike the
    // damaged file further down.
    EXPECT_FALSE(Collected().statisticsFile);

    // A damaged newest file: the statistics the game would load, from the earlier one.
    const std::string good = StatisticsFile::Encode(SampleStatistics());
    // The name with .1 added is the earlier copy, used when the newest file cannot be read.
    TestFolder::Write(StatsPath(from) + ".1", good);
    TestFolder::Write(StatsPath(from), "junk");
    EXPECT_EQ(Collected().statisticsFile, good);
    std::filesystem::remove(StatsPath(from) + ".1");

    // An export without the statistics would not restore the save.
    TestFolder::Write(StatsPath(from), "junk");
    std::string error;
    // With the earlier copy gone too, Collect has to fail and not quietly leave the statistics
    // out.
    EXPECT_FALSE(SaveExport::Collect(*store, StatsPath(from), error));
    EXPECT_NE(error.find("damaged"), std::string::npos) << error;
}

TEST_F(SaveExportTest, RestorePutsTheWholeSaveInPlace) {
    const SaveExport save = Collected();
    auto target = TargetStore();
    Statistics older;
    older.AddValue("PlayTime", "", 5);
    TestFolder::Write(StatsPath(to), StatisticsFile::Encode(older));

    std::string error;
    ASSERT_TRUE(SaveExport::Restore(save, *target, StatsPath(to), error)) << error;

    // What a fresh start of the game in that folder sees.
    auto reopened = std::make_shared<platform::FileKeyValueStore>(to.File("prefs.store"));
    // Compares the raw entries, so the one not written by the game must arrive as well, and the
    // target's old entry must be gone.
    EXPECT_EQ(reopened->entries(), store->entries());
    // From here the preferences read the restored file and no longer the fixture's store.
    CryptedPlayerPrefs::SetStore(reopened);
    EXPECT_EQ(CryptedPlayerPrefs::GetInt("StageNo", 1), 42);
    EXPECT_EQ(CryptedPlayerPrefs::GetBigInt("Gold", 600).value, 1.5e20);
    StatisticsStorage stats(to.path());
    EXPECT_EQ(stats.LoadStatistics(""), SampleStatistics());
    EXPECT_TRUE(stats.statisticsAreLoaded);

    // The replaced save is kept.
    EXPECT_EQ(platform::FileKeyValueStore(to.File("prefs.store.1")).GetString("old"), "entry");
    // Both files are replaced by way of a .1 copy, so the save from before the import can still be
    // found.
    EXPECT_EQ(StatisticsFile::Decode(TestFolder::Read(StatsPath(to) + ".1")).record, older);
}

TEST_F(SaveExportTest, SaveWithoutStatisticsEmptiesAFileThatIsThereAndMakesNoneOtherwise) {
    SaveExport save = Collected();
    save.statisticsFile.reset();
    std::string error;

    auto target = TargetStore();
    ASSERT_TRUE(SaveExport::Restore(save, *target, StatsPath(to), error)) << error;
    // There was no statistics file and the export has none, so none may appear.
    EXPECT_FALSE(std::filesystem::exists(StatsPath(to)));

    TestFolder::Write(StatsPath(to), StatisticsFile::Encode(SampleStatistics()));
    ASSERT_TRUE(SaveExport::Restore(save, *target, StatsPath(to), error)) << error;
    StatisticsFile::Decoded now = StatisticsFile::Decode(TestFolder::Read(StatsPath(to)));
    EXPECT_EQ(now.kind, StatisticsFile::Kind::Record);
    // A file that was there becomes an empty record. Left alone, the old save's statistics would
    // be mixed with the restored entries.
    EXPECT_EQ(now.record, Statistics{});
}

TEST_F(SaveExportTest, RefusedOrFailedRestoreChangesNothing) {
    const SaveExport good = Collected();
    SaveExport foreign = good;
    {
        PrefsSecrets other = PrefsSecrets::BuiltIn();
        // One changed bit in the salt is enough to give another fingerprint.
        other.salt[0] ^= 1;
        CryptedPlayerPrefs::Configure(other);
        foreign.keyFingerprint = CryptedPlayerPrefs::KeyFingerprint();
        // The secrets are shared by the whole process, so the built-in ones must be back before
        // anything else uses them.
        CryptedPlayerPrefs::Configure(PrefsSecrets::BuiltIn());
    }
    SaveExport brokenStats = good;
    brokenStats.statisticsFile = "junk";

    auto target = TargetStore();
    const std::string storeBefore = TestFolder::Read(to.File("prefs.store"));
    Statistics older;
    older.AddValue("PlayTime", "", 5);
    TestFolder::Write(StatsPath(to), StatisticsFile::Encode(older));
    const std::string statsBefore = TestFolder::Read(StatsPath(to));
    // Checks the two files and also the store object in memory, since a restore could undo one and
    // forget the other.
    auto unchanged = [&](const char* what) {
        EXPECT_EQ(TestFolder::Read(to.File("prefs.store")), storeBefore) << what;
        EXPECT_EQ(TestFolder::Read(StatsPath(to)), statsBefore) << what;
        EXPECT_EQ(target->GetString("old"), "entry") << what;
        EXPECT_EQ(target->entries().size(), 1u) << what;
    };

    std::string error;
    EXPECT_FALSE(SaveExport::Restore(foreign, *target, StatsPath(to), error));
    EXPECT_NE(error.find("other pass phrases or salt"), std::string::npos) << error;
    unchanged("foreign");

    EXPECT_FALSE(SaveExport::Restore(brokenStats, *target, StatsPath(to), error));
    // Broken statistics must be noticed before the store is replaced, or the folder would end up
    // with half a restore.
    unchanged("broken statistics");

    // The store refuses to save: its memory holds the old entries again.
    platform::MemoryKeyValueStore failing(target->entries());
    // A separate store holding the same entries, so that only saving fails and the real target can
    // serve as the expected state.
    failing.FailSaves("disk full");
    EXPECT_FALSE(SaveExport::Restore(good, failing, StatsPath(to), error));
    EXPECT_NE(error.find("disk full"), std::string::npos) << error;
    EXPECT_EQ(failing.entries(), target->entries());
    unchanged("store cannot save");

    // The statistics cannot be written: the store is put back.
    TestFolder::Write(to.File("a-file"), "x");
    // a-file is an ordinary file, so nothing can be created beneath it. By the time this write
    // fails, the store has already been replaced and must be rolled back.
    EXPECT_FALSE(SaveExport::Restore(good, *target, to.File("a-file/TotalData.stat"), error));
    EXPECT_NE(error.find("put back"), std::string::npos) << error;
    // Putting it back is a save of its own (one more in the sequence), with the same entries.
    EXPECT_EQ(platform::FileKeyValueStore(to.File("prefs.store")).entries(), target->entries());
    EXPECT_EQ(TestFolder::Read(StatsPath(to)), statsBefore);
    EXPECT_EQ(target->GetString("old"), "entry");
    EXPECT_EQ(target->entries().size(), 1u);
}

}  // namespace
}  // namespace runehold
