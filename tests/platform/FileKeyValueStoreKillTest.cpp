// A writer killed at random moments while it saves in a loop: every time, the store must load with
// the state of the last save that finished before the kill, never a mix, and without
// falling back or finding damage.
//
// The same for the whole save (statistics file, then store): the statistics loaded with the store are
// always those of its save, even when a kill fell between the two writes.
//
// RUNEHOLD_KILL_ROUNDS sets the number of rounds (a few hundred by default; thousands for a long run).
#ifndef __EMSCRIPTEN__
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <random>
#include <thread>

#include "persistence/CryptedPlayerPrefs.h"
#include "persistence/StatisticsFile.h"
#include "persistence/StatisticsStorage.h"
#include "persistence/TestFolder.h"
#include "platform/AtomicFile.h"
#include "platform/FileKeyValueStore.h"
#include "platform/Log.h"

namespace platform {
namespace {

constexpr int kEntries = 300;

std::string EntryName(int i) {
    return "entry" + std::to_string(i);
}

// Starts `writer` in a child process, waits until it says (one byte on its pipe) that it has loaded,
// lets it run for `delayUs`, then kills and reaps it. Fails when the writer died before it loaded or
// stopped by itself.
::testing::AssertionResult KillWriterAfter(const std::function<void(int ready)>& writer, int delayUs) {
    int pipeFds[2];
    if (pipe(pipeFds) != 0) return ::testing::AssertionFailure() << "no pipe";
    pid_t child = fork();
    if (child < 0) return ::testing::AssertionFailure() << "no fork";
    if (child == 0) {
        close(pipeFds[0]);
        writer(pipeFds[1]);
        _exit(6);
    }
    close(pipeFds[1]);
    char byte = 0;
    const bool loaded = read(pipeFds[0], &byte, 1) == 1;
    if (loaded) std::this_thread::sleep_for(std::chrono::microseconds(delayUs));
    kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
    close(pipeFds[0]);
    if (!loaded) return ::testing::AssertionFailure() << "the writer died before it loaded";
    if (!WIFSIGNALED(status))
        return ::testing::AssertionFailure() << "the writer stopped by itself (status " << status << ")";
    return ::testing::AssertionSuccess();
}

// The longest kill delay: a few saves' time as measured here (at least `atLeastUs`), so that on a slow
// or loaded machine too some kills land in the middle of a write and some saves finish first.
int KillDelayRangeUs(const std::string& folder, int atLeastUs, int savesPerRound) {
    FileKeyValueStore scratch(folder + "/scratch.store");
    for (int i = 0; i < kEntries; ++i) scratch.SetString(EntryName(i), "0");
    const auto start = std::chrono::steady_clock::now();
    if (!scratch.Save()) return atLeastUs;
    const double us = std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count();
    std::filesystem::remove(folder + "/scratch.store");
    return std::max(atLeastUs, static_cast<int>(3 * savesPerRound * us));
}

// Loads the store, says so with one byte on `ready`, then saves in a loop.
[[noreturn]] void SaveForever(const std::string& path, int ready) {
    FileKeyValueStore store(path);
    char byte = 1;
    if (write(ready, &byte, 1) != 1) _exit(4);
    long round = std::strtol(store.GetString("round").c_str(), nullptr, 10);
    for (;;) {
        ++round;
        // Values of varying length, so that a mix of two saves would also show in the file's size.
        const std::string value = std::to_string(round) + std::string(static_cast<size_t>(round % 17), '.');
        for (int i = 0; i < kEntries; ++i) store.SetString(EntryName(i), value);
        store.SetString("round", std::to_string(round));
        if (!store.Save()) _exit(3);
    }
}

TEST(FileStoreKill, KilledWriterLeavesOldOrNewNeverAMix) {
    int rounds = 250;
    if (const char* env = std::getenv("RUNEHOLD_KILL_ROUNDS")) rounds = std::max(1, std::atoi(env));
    runehold::testing::TestFolder folder;
    const std::string path = folder.File("prefs.store");
    {
        FileKeyValueStore store(path);
        for (int i = 0; i < kEntries; ++i) store.SetString(EntryName(i), "0");
        store.SetString("round", "0");
        ASSERT_TRUE(store.Save());
    }
    const int delayRangeUs = KillDelayRangeUs(folder.path(), 6000, 1);
    std::vector<std::string> log;
    SetLogSink([&log](LogLevel, std::string_view tag, std::string_view m) {
        log.push_back(std::string(tag) + ": " + std::string(m));
    });

    std::mt19937 rng(12345);
    // A save of this size takes a few milliseconds (most of it flushing): kill during the first save, the
    // second, or between them.
    std::uniform_int_distribution<int> delayUs(0, delayRangeUs);
    long last = 0;
    int midWrite = 0, advanced = 0;
    for (int r = 0; r < rounds; ++r) {
        ASSERT_TRUE(KillWriterAfter([&](int ready) { SaveForever(path, ready); }, delayUs(rng)));
        for (auto& e : std::filesystem::directory_iterator(folder.path()))
            if (e.path().filename().string().find(".tmp.") != std::string::npos) {
                ++midWrite;
            }

        FileKeyValueStore store(path);
        ASSERT_EQ(store.loadReport().generation, 0) << "round " << r;
        ASSERT_TRUE(log.empty()) << log.front();
        const long now = std::strtol(store.GetString("round").c_str(), nullptr, 10);
        ASSERT_GE(now, last) << "round " << r << " went back to an older save";
        const std::string expected = std::to_string(now) + std::string(static_cast<size_t>(now % 17), '.');
        ASSERT_EQ(store.entries().size(), static_cast<size_t>(kEntries + 1));
        for (int i = 0; i < kEntries; ++i)
            ASSERT_EQ(store.GetString(EntryName(i)), now == 0 ? "0" : expected);
        if (now > last) ++advanced;
        last = now;
    }
    SetLogSink({});
    // Killed writers leave half-written temporaries; opening the store removes them.
    if (rounds >= 50) {
        EXPECT_GT(midWrite, 0) << "no kill landed in the middle of a write";
        EXPECT_GT(advanced, 0) << "no save finished before a kill";
    }
    int temporaries = 0;
    for (auto& e : std::filesystem::directory_iterator(folder.path()))
        if (e.path().filename().string().find(".tmp.") != std::string::npos) {
            ++temporaries;
        }
    EXPECT_EQ(temporaries, 0);
    std::printf("%d rounds: %d killed in the middle of a write, %d found a newer save\n", rounds, midWrite,
                advanced);
}

// The whole save: the statistics file and then the store, as the game writes them, in a loop.
[[noreturn]] void SaveTheGameForever(const std::string& folder, int ready) {
    auto store = std::make_shared<FileKeyValueStore>(folder + "/prefs.store");
    runehold::CryptedPlayerPrefs::SetStore(store);
    runehold::StatisticsStorage statistics(folder);
    runehold::Statistics record = statistics.LoadStatistics("");
    if (!statistics.statisticsAreLoaded) _exit(5);
    char byte = 1;
    if (write(ready, &byte, 1) != 1) _exit(4);
    int32_t round = runehold::CryptedPlayerPrefs::GetInt("round", 0);
    for (;;) {
        ++round;
        for (int i = 0; i < 50; ++i) runehold::CryptedPlayerPrefs::SetInt(EntryName(i), round);
        runehold::CryptedPlayerPrefs::SetInt("round", round);
        record.SetValue("round", "", round, true);
        statistics.SaveStatistics(&record);
        if (!runehold::CryptedPlayerPrefs::Save()) _exit(3);
    }
}

TEST(FileStoreKill, TheStoreAndTheStatisticsLoadedTogetherComeFromTheSameSave) {
    int rounds = 150;
    if (const char* env = std::getenv("RUNEHOLD_KILL_ROUNDS")) rounds = std::max(1, std::atoi(env));
    runehold::CryptedPlayerPrefs::Configure(runehold::PrefsSecrets::BuiltIn());
    runehold::testing::TestFolder folder;
    const int delayRangeUs = KillDelayRangeUs(folder.path(), 8000, 2);
    std::vector<std::string> log;
    SetLogSink([&log](LogLevel level, std::string_view tag, std::string_view m) {
        if (level >= LogLevel::Warning) log.push_back(std::string(tag) + ": " + std::string(m));
    });
    std::mt19937 rng(6789);
    std::uniform_int_distribution<int> delayUs(0, delayRangeUs);
    int32_t last = 0;
    int ahead = 0, advanced = 0;
    for (int r = 0; r < rounds; ++r) {
        ASSERT_TRUE(KillWriterAfter([&](int ready) { SaveTheGameForever(folder.path(), ready); }, delayUs(rng)));

        auto store = std::make_shared<FileKeyValueStore>(folder.File("prefs.store"));
        runehold::CryptedPlayerPrefs::SetStore(store);
        const std::string newest = runehold::testing::TestFolder::Read(folder.File("TotalData.stat"));
        if (!newest.empty() &&
            runehold::StatisticsFile::Decode(newest).saveSequence > store->saveSequence())
            ++ahead;
        runehold::StatisticsStorage statistics(folder.path());
        const runehold::Statistics record = statistics.LoadStatistics("");
        ASSERT_TRUE(statistics.statisticsAreLoaded) << "round " << r;
        ASSERT_TRUE(log.empty()) << log.front();
        const int32_t now = runehold::CryptedPlayerPrefs::GetInt("round", 0);
        ASSERT_EQ(record.GetValue("round", ""), now) << "round " << r << ": statistics of another save";
        ASSERT_GE(now, last) << "round " << r << " went back to an older save";
        if (now > last) ++advanced;
        last = now;
    }
    runehold::CryptedPlayerPrefs::SetStore(nullptr);
    SetLogSink({});
    if (rounds >= 50) {
        EXPECT_GT(ahead, 0) << "no kill landed between the statistics and the store";
        EXPECT_GT(advanced, 0) << "no save finished before a kill";
    }
    int temporaries = 0;
    for (auto& e : std::filesystem::directory_iterator(folder.path()))
        if (e.path().filename().string().find(".tmp.") != std::string::npos) ++temporaries;
    EXPECT_EQ(temporaries, 0) << "stale temporaries of the statistics are removed";
    std::printf("%d rounds: %d left the statistics one save ahead, %d found a newer save\n", rounds, ahead,
                advanced);
}

}  // namespace
}  // namespace platform
#endif
