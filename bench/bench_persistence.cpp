// The preference store: key derivation at start-up, a full save (a few hundred writes and one save to
// the device) and loading a saved store in a fresh process.
//
// Files go to a fresh folder under RUNEHOLD_BENCH_DIR (default: the system's temporary folder); put it
// on the file system the data folder lives on, since the save's cost is mostly the flushes.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "BenchFolder.h"
#include "persistence/CryptedPlayerPrefs.h"
#include "platform/FileKeyValueStore.h"
#include "platform/Log.h"
#include "platform/MemoryKeyValueStore.h"

using runehold::BigInt;
using runehold::CryptedPlayerPrefs;
using runehold::PrefsSecrets;

namespace {

constexpr int kEntries = 300;

// Names like those of a full save: indexed keys of each kind of entity.
const std::vector<std::string>& KeyNames() {
    static const std::vector<std::string> names = [] {
        std::vector<std::string> n;
        const char* stems[] = {"MagicLevel", "MagicScroll",      "ApprenticeLevel",
                               "Rune",       "AchievementCount", "DungeonLevel"};
        for (int i = 0; i < kEntries; ++i) n.push_back(stems[i % 6] + std::to_string(i / 6));
        return n;
    }();
    return names;
}

// One full save's worth of writes: mostly integers, some big numbers, floats and texts.
void WriteAll(long round) {
    const auto& names = KeyNames();
    for (int i = 0; i < kEntries; ++i) {
        const std::string& key = names[static_cast<size_t>(i)];
        switch (i % 10) {
            case 0:
            case 1:
                CryptedPlayerPrefs::SetBigInt(key,
                                              BigInt(1.2345678901234e15 * static_cast<double>(round + i)));
                break;
            case 2:
                CryptedPlayerPrefs::SetFloat(key, 0.25f * static_cast<float>(round % 1000 + i));
                break;
            case 3:
                CryptedPlayerPrefs::SetString(key, "Rune;" + std::to_string(round) + ";Brilliant;3;17");
                break;
            default:
                CryptedPlayerPrefs::SetInt(key, static_cast<int32_t>(round * 7 + i));
        }
    }
}

void ReadAll(benchmark::State& state) {
    const auto& names = KeyNames();
    for (int i = 0; i < kEntries; ++i) {
        std::string v = CryptedPlayerPrefs::GetSecurityValue(names[static_cast<size_t>(i)]);
        if (v.empty()) state.SkipWithError("an entry did not read back");
        benchmark::DoNotOptimize(v);
    }
}

// The two PBKDF2 runs (1000 rounds each) and the cipher set-up, once per process in the game.
void KeyDerivation(benchmark::State& state) {
    const PrefsSecrets secrets = PrefsSecrets::BuiltIn();
    for (auto _ : state) {
        CryptedPlayerPrefs::Configure(secrets);
        benchmark::DoNotOptimize(CryptedPlayerPrefs::saltForKey());
    }
}
BENCHMARK(KeyDerivation)->Unit(benchmark::kMillisecond);

// 300 writes into memory only: digests and encryption.
void Write300(benchmark::State& state) {
    CryptedPlayerPrefs::Configure(PrefsSecrets::BuiltIn());
    CryptedPlayerPrefs::SetStore(std::make_shared<platform::MemoryKeyValueStore>());
    long round = 0;
    for (auto _ : state) WriteAll(++round);
    CryptedPlayerPrefs::SetStore(nullptr);
}
BENCHMARK(Write300)->Unit(benchmark::kMillisecond);

// A full save: 300 writes, then the store goes to the device (atomic replace with earlier
// generations kept, file and folder flushed).
void FullSave300(benchmark::State& state) {
    runehold::bench::BenchFolder folder("runehold-bench");
    CryptedPlayerPrefs::Configure(PrefsSecrets::BuiltIn());
    CryptedPlayerPrefs::SetStore(std::make_shared<platform::FileKeyValueStore>(folder.File("prefs.store")));
    long round = 0;
    for (auto _ : state) {
        WriteAll(++round);
        if (!CryptedPlayerPrefs::Save()) state.SkipWithError("saving failed");
    }
    state.counters["bytes"] = static_cast<double>(std::filesystem::file_size(folder.File("prefs.store")));
    CryptedPlayerPrefs::SetStore(nullptr);
}
BENCHMARK(FullSave300)->Unit(benchmark::kMillisecond)->UseRealTime();

// What the device alone costs for the same bytes: a file written and flushed, then its folder flushed,
// as every durable save must. FullSave300 minus this is the store's own share.
void DeviceFlushReference(benchmark::State& state) {
    runehold::bench::BenchFolder folder("runehold-bench");
    const std::string path = folder.File("reference");
    const std::string dir = folder.File("");
    const std::string bytes(33 * 1024, 'x');
    for (auto _ : state) {
        int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        if (fd < 0 || ::write(fd, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size()) ||
            ::fsync(fd) != 0)
            state.SkipWithError("writing failed");
        ::close(fd);
        int dfd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY);
        if (dfd < 0 || ::fsync(dfd) != 0) state.SkipWithError("flushing the folder failed");
        ::close(dfd);
    }
}
BENCHMARK(DeviceFlushReference)->Unit(benchmark::kMillisecond)->UseRealTime();

// A full save written to the store file at `path`, the store left set.
void SaveFullStore(benchmark::State& state, const std::string& path) {
    CryptedPlayerPrefs::Configure(PrefsSecrets::BuiltIn());
    CryptedPlayerPrefs::SetStore(std::make_shared<platform::FileKeyValueStore>(path));
    WriteAll(1);
    if (!CryptedPlayerPrefs::Save()) state.SkipWithError("saving failed");
}

// Loading in a fresh process: open the store file (read, checksum, parse), derive the keys and read
// every entry back. The file itself is in the page cache.
void ColdLoad300(benchmark::State& state) {
    runehold::bench::BenchFolder folder("runehold-bench");
    const std::string path = folder.File("prefs.store");
    SaveFullStore(state, path);
    const PrefsSecrets secrets = PrefsSecrets::BuiltIn();
    for (auto _ : state) {
        CryptedPlayerPrefs::SetStore(std::make_shared<platform::FileKeyValueStore>(path));
        CryptedPlayerPrefs::Configure(secrets);
        ReadAll(state);
    }
    CryptedPlayerPrefs::SetStore(nullptr);
}
BENCHMARK(ColdLoad300)->Unit(benchmark::kMillisecond)->UseRealTime();

// The file part of the load alone.
void OpenStore300(benchmark::State& state) {
    runehold::bench::BenchFolder folder("runehold-bench");
    const std::string path = folder.File("prefs.store");
    SaveFullStore(state, path);
    CryptedPlayerPrefs::SetStore(nullptr);
    for (auto _ : state) {
        platform::FileKeyValueStore store(path);
        benchmark::DoNotOptimize(store.entries().size());
    }
}
BENCHMARK(OpenStore300)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
