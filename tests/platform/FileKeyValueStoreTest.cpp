/*
 * Checks that the file store gets its entries back after reopening, and what it does when files on
 * disk are damaged, missing, of an unknown format or impossible to move. The damage tests follow
 * one pattern: SaveRounds writes numbered generations, the test alters files behind the store's
 * back, and a new FileKeyValueStore loads what is left. Its load report, the captured log and the
 * bytes on disk then tell which generation was used and what became of the damaged file. The last
 * test works on encoded bytes alone, without a folder.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

#include "persistence/TestFolder.h"
#include "platform/AtomicFile.h"
#include "platform/FileKeyValueStore.h"
#include "platform/Log.h"

namespace platform {
namespace {

using runehold::testing::TestFolder;

class FileStoreTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The sink holds this fixture's address, so TearDown has to clear it before the fixture is
        // gone. Messages below Info are dropped, which lets tests count the remaining ones
        // exactly.
        SetLogSink([this](LogLevel level, std::string_view tag, std::string_view message) {
            if (level >= LogLevel::Info) log.push_back(std::string(tag) + ": " + std::string(message));
        });
    }
    void TearDown() override { SetLogSink({}); }

    std::string Path() const { return folder.File("prefs.store"); }
    // Saves `rounds` generations holding {"round": r, "same": r}.
    void SaveRounds(int rounds) {
        // Each round opens the store anew, so it loads the previous save and moves it one
        // generation back when it saves. After SaveRounds(3) the newest file holds 3, generation 1
        // holds 2 and generation 2 holds 1.
        for (int r = 1; r <= rounds; ++r) {
            FileKeyValueStore s(Path());
            s.SetString("round", std::to_string(r));
            s.SetString("same", std::to_string(r));
            ASSERT_TRUE(s.Save()) << s.lastError();
        }
        log.clear();
    }
    // Returns the file names that begin with stem, sorted because a directory is listed in no
    // fixed order.
    std::vector<std::string> FilesLike(const std::string& stem) const {
        std::vector<std::string> out;
        for (auto& e : std::filesystem::directory_iterator(folder.path()))
            if (e.path().filename().string().rfind(stem, 0) == 0) out.push_back(e.path().filename().string());
        std::sort(out.begin(), out.end());
        return out;
    }

    TestFolder folder;
    std::vector<std::string> log;
};

TEST_F(FileStoreTest, ContentsSurviveReopening) {
    {
        FileKeyValueStore s(Path());
        // A generation of -1 means that no file was loaded; 0 is the newest file and higher
        // numbers are older ones.
        EXPECT_EQ(s.loadReport().generation, -1);
        s.SetString("a", "1");
        // The lengths are given because a plain literal would end at its zero byte: the name has 7
        // bytes, the value 3.
        s.SetString(std::string("bin\0ary", 7), std::string("\0\xff\n", 3));
        s.SetString("", "empty name");
        ASSERT_TRUE(s.Save()) << s.lastError();
    }
    FileKeyValueStore s(Path());
    EXPECT_EQ(s.loadReport().generation, 0);
    EXPECT_EQ(s.GetString("a"), "1");
    EXPECT_EQ(s.GetString(std::string("bin\0ary", 7)), std::string("\0\xff\n", 3));
    EXPECT_EQ(s.GetString(""), "empty name");
    EXPECT_EQ(s.GetString("absent"), "");
    EXPECT_FALSE(s.HasKey("absent"));
    EXPECT_TRUE(log.empty());
}

TEST_F(FileStoreTest, MakesTheDataFolderAndKeepsFilesPrivate) {
    const std::string deep = folder.File("a/b/prefs.store");
    FileKeyValueStore s(deep);
    s.SetString("k", "v");
    ASSERT_TRUE(s.Save()) << s.lastError();
    struct stat st {};
    ASSERT_EQ(stat(deep.c_str(), &st), 0);
    // 077 selects the permission bits of group and others, so none of those may be set.
    EXPECT_EQ(st.st_mode & 077, 0u);
}

TEST_F(FileStoreTest, KeepsEarlierGenerationsAndNoTemporaries) {
    SaveRounds(6);
    // Six saves leave the newest file and three older ones, holding rounds 6, 5, 4 and 3; rounds 1
    // and 2 are gone.
    EXPECT_EQ(FilesLike("prefs.store"),
              (std::vector<std::string>{"prefs.store", "prefs.store.1", "prefs.store.2", "prefs.store.3"}));
    for (int g = 0; g <= 3; ++g) {
        auto d = FileKeyValueStore::Decode(TestFolder::Read(GenerationPath(Path(), g)));
        ASSERT_TRUE(d.ok) << d.error;
        EXPECT_EQ(d.entries["round"], std::to_string(6 - g));
    }
}

TEST_F(FileStoreTest, UnreadableNewestFallsBackToTheNewestReadableGeneration) {
    struct Case {
        const char* what;
        std::function<void(const std::string&)> damage;
    };
    const Case cases[] = {
        {"cut short",
         [](const std::string& p) { std::filesystem::resize_file(p, std::filesystem::file_size(p) - 5); }},
        {"cut to nothing", [](const std::string& p) { std::filesystem::resize_file(p, 0); }},
        {"bit flipped",
         [](const std::string& p) {
             std::string b = TestFolder::Read(p);
             // Flips one bit in the middle and keeps the size, so the length alone cannot give the
             // damage away.
             b[b.size() / 2] ^= 0x04;
             TestFolder::Write(p, b);
         }},
        {"zero-filled",
         [](const std::string& p) { TestFolder::Write(p, std::string(TestFolder::Read(p).size(), '\0')); }},
        {"deleted", [](const std::string& p) { std::filesystem::remove(p); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Clears out files set aside in an earlier case. TestFolder keeps just the path, so the
        // folder can be made again under the same name.
        std::filesystem::remove_all(folder.path());
        std::filesystem::create_directories(folder.path());
        SaveRounds(3);
        c.damage(Path());
        // Taken before the store opens, because opening moves the damaged file away.
        const std::string afterDamage = TestFolder::Read(Path());
        const bool deleted = !std::filesystem::exists(Path());

        FileKeyValueStore s(Path());
        // Three rounds were saved and the newest is unusable, so generation 1 with round 2 is
        // loaded.
        EXPECT_EQ(s.loadReport().generation, 1);
        EXPECT_EQ(s.GetString("round"), "2");
        ASSERT_EQ(log.size(), 1u);
        EXPECT_NE(log[0].find("prefs.store.1"), std::string::npos) << log[0];
        if (!deleted) {
            // Set aside with its bytes as they were, and never written over.
            ASSERT_EQ(s.loadReport().setAside.size(), 1u);
            EXPECT_EQ(TestFolder::Read(s.loadReport().setAside[0]), afterDamage);
        }
        // The next save writes a fresh newest file; the fallback's contents stay readable.
        EXPECT_TRUE(s.dirty());
        s.SetString("round", "4");
        ASSERT_TRUE(s.Save()) << s.lastError();
        if (!deleted) {
            EXPECT_EQ(TestFolder::Read(s.loadReport().setAside[0]), afterDamage);
        }
        FileKeyValueStore again(Path());
        EXPECT_EQ(again.loadReport().generation, 0);
        EXPECT_EQ(again.GetString("round"), "4");
        // Nothing set this key after the fallback, so its 2 shows that the save wrote the loaded
        // entries too, not just the changed one.
        EXPECT_EQ(again.GetString("same"), "2");
    }
}

TEST_F(FileStoreTest, SkipsSeveralDamagedGenerations) {
    SaveRounds(4);
    TestFolder::Write(Path(), "garbage");
    TestFolder::Write(GenerationPath(Path(), 1), "more garbage");
    FileKeyValueStore s(Path());
    // Four rounds put 4, 3, 2 and 1 into generations 0 to 3. With 0 and 1 damaged, generation 2 is
    // the newest left, and it holds round 2.
    EXPECT_EQ(s.loadReport().generation, 2);
    EXPECT_EQ(s.GetString("round"), "2");
    EXPECT_EQ(s.loadReport().setAside.size(), 2u);
    EXPECT_EQ(log.size(), 1u);
}

TEST_F(FileStoreTest, NothingReadableStartsEmptyAndKeepsTheDamage) {
    SaveRounds(1);
    TestFolder::Write(Path(), "garbage");
    FileKeyValueStore s(Path());
    // Unlike on a first start, -1 comes here with a log message and a file set aside.
    EXPECT_EQ(s.loadReport().generation, -1);
    EXPECT_TRUE(s.entries().empty());
    ASSERT_EQ(log.size(), 1u);
    EXPECT_NE(log[0].find("starting empty"), std::string::npos);
    ASSERT_EQ(s.loadReport().setAside.size(), 1u);
    EXPECT_EQ(TestFolder::Read(s.loadReport().setAside[0]), "garbage");
}

TEST_F(FileStoreTest, NewerFormatIsNotOverwritten) {
    SaveRounds(2);
    std::string b = TestFolder::Read(Path());
    b[4] = 3;  // a format version this build does not know
    TestFolder::Write(Path(), b);
    FileKeyValueStore s(Path());
    EXPECT_EQ(s.GetString("round"), "1");
    ASSERT_EQ(log.size(), 1u);
    EXPECT_NE(log[0].find("format version 3"), std::string::npos) << log[0];
    ASSERT_TRUE(s.Save());
    EXPECT_EQ(TestFolder::Read(s.loadReport().setAside.at(0)), b);
}

TEST_F(FileStoreTest, RefusesToSaveOverAFileItCouldNotMoveAside) {
    if (geteuid() == 0) GTEST_SKIP() << "root may write into a read-only folder";
    SaveRounds(2);
    TestFolder::Write(Path(), "garbage");
    // Without write permission on the folder its files cannot be renamed, so the damaged one stays
    // in place.
    chmod(folder.path().c_str(), 0500);
    FileKeyValueStore s(Path());
    // Restored before saving, so that the refusal comes from what the store noted while loading
    // and not from the permissions. Removing the folder at the end needs them too.
    chmod(folder.path().c_str(), 0700);
    EXPECT_FALSE(s.canSave());
    EXPECT_EQ(s.GetString("round"), "1");
    s.SetString("round", "3");
    EXPECT_FALSE(s.Save());
    EXPECT_NE(s.lastError().find("could not be read"), std::string::npos) << s.lastError();
    EXPECT_EQ(TestFolder::Read(Path()), "garbage");
}

TEST_F(FileStoreTest, SaveWithoutChangesWritesNothing) {
    SaveRounds(1);
    FileKeyValueStore s(Path());
    auto before = std::filesystem::last_write_time(Path());
    s.SetString("round", "1");  // the same value
    EXPECT_FALSE(s.dirty());
    EXPECT_TRUE(s.Save());
    EXPECT_EQ(std::filesystem::last_write_time(Path()), before);
    // A real save would have moved the old file to generation 1, so its absence shows that nothing
    // was written even where file times are too coarse to tell.
    EXPECT_FALSE(std::filesystem::exists(GenerationPath(Path(), 1)));
}

TEST_F(FileStoreTest, StaleTemporariesOfDeadWritersAreRemoved) {
#ifdef __EMSCRIPTEN__
    GTEST_SKIP() << "a browser page is its store's only writer: no other process leaves temporaries";
#endif
    SaveRounds(1);
    // No process has id 0x7ffffff0 on a normal system.
    const std::string stale = Path() + ".tmp.2147483632";
    TestFolder::Write(stale, "half a save");
    // Opening the store is what removes the file; no save follows.
    FileKeyValueStore s(Path());
    EXPECT_FALSE(std::filesystem::exists(stale));
    EXPECT_EQ(s.GetString("round"), "1");
}

TEST(FileStoreFormat, DecodeRefusesEveryDamage) {
    // The second value is longer than 255 bytes, so its length does not fit in a single byte.
    KeyValueStore::Entries e{{"alpha", "1"}, {"beta", std::string(300, 'x')}};
    const std::string good = FileKeyValueStore::Encode(e);
    ASSERT_TRUE(FileKeyValueStore::Decode(good).ok);
    EXPECT_EQ(FileKeyValueStore::Decode(good).entries, e);
    // The cuts run from the empty string to one byte short of the whole.
    for (size_t cut = 0; cut < good.size(); ++cut)
        EXPECT_FALSE(FileKeyValueStore::Decode(good.substr(0, cut)).ok);
    for (size_t i = 0; i < good.size(); ++i) {
        std::string b = good;
        // Each position gets its own flip, so no byte of the encoding may go unchecked.
        b[i] ^= 0x01;
        EXPECT_FALSE(FileKeyValueStore::Decode(b).ok) << "bit flip at " << i;
    }
    EXPECT_FALSE(FileKeyValueStore::Decode(good + "x").ok);
}

}  // namespace
}  // namespace platform
