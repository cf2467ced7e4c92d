// The whole game on the real main scene: one frame of a crowded day, the start-up to the intro, a full
// save of a day-150 game and a full load of it up to play.
//
// The day-150 game is played by the simulator's automatic player (seed 1, 5 taps a second), so every
// figure comes from the same state on every run. Files go to a fresh folder under RUNEHOLD_BENCH_DIR
// (default: the system's temporary folder); put it on the file system the data folder lives on, since
// a durable save's cost is mostly the flushes.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "BenchFolder.h"
#include "game/MainScene.h"
#include "battle/ObjectManager.h"
#include "battle/UIApprentice.h"
#include "battle/UIBattleMap.h"
#include "battle/UIPortal.h"
#include "battle/UITower.h"
#include "battle/UIWizard.h"
#include "core/GAMEManager.h"
#include "game/GameBuilder.h"
#include "core/IntroBase.h"
#include "core/UIManagerBase.h"
#include "economy/UIPlayer.h"
#include "persistence/DataManager.h"
#include "platform/Engine.h"
#include "platform/Random.h"
#include "platform/widgets/Selectable.h"
#include "sim/AutoPlayer.h"

using namespace runehold;

namespace {

constexpr uint64_t kSeed = 1;
constexpr int kSavedDay = 150;
constexpr int kMaxFrames = 60 * 60 * 60;  // an hour of game time: a start that takes longer is a fault

// Headless runs draw nothing: as in runehold-sim, buttons do not refresh their looks every frame and
// effects that only show are not made.
struct Headless {
    Headless() { platform::Selectable::pollLooks = false; }
};

std::unique_ptr<Game> Build(platform::KeyValueStore::Entries entries = {}, const std::string& folder = {}) {
    static Headless headless;
    GameBuilder builder;
    builder.Seed(kSeed).FirstPlay(false);
    if (!folder.empty()) builder.DataFolder(folder);
    if (!entries.empty()) builder.StoreEntries(std::move(entries));
    UseMainScene(builder, DefaultAssetsDir());
    std::unique_ptr<Game> game = builder.Build();
    if (auto* gm = game->gameManager())
        if (auto* objects = gm->objMgr()) objects->showLooks = false;
    return game;
}

IntroBase* Intro(Game& game) {
    GAMEManager* gm = game.gameManager();
    UIManagerBase* ui = gm ? gm->uiMgr() : nullptr;
    return ui ? ui->introRef.get() : nullptr;
}

bool Playing() {
    UIBattleMap* map = UIBattleMap::instance();
    return map && !map->isFirst;
}

// Steps until the intro is ready for its tap; the frames it took, or -1.
int StepToIntro(Game& game) {
    for (int frame = 1; frame <= kMaxFrames; ++frame) {
        game.Step();
        IntroBase* intro = Intro(game);
        if (intro && intro->introState == IntroState::Finish) return frame;
    }
    return -1;
}

// Steps until the battle runs, tapping the intro away once it is ready; the frames it took, or -1.
int StepToPlay(Game& game) {
    for (int frame = 1; frame <= kMaxFrames; ++frame) {
        game.Step();
        if (Playing()) return frame;
        IntroBase* intro = Intro(game);
        if (intro && intro->activeSelf() && intro->introState == IntroState::Finish) intro->Close();
    }
    return -1;
}

// Lets the automatic player play `game` until the battle map shows `day`; false when it never does.
bool PlayTo(Game& game, sim::AutoPlayer& player, int day) {
    platform::Engine& engine = game.engine();
    for (long frame = 0; frame < 40L * kMaxFrames; ++frame) {
        game.Step();
        player.AfterFrame(engine.clock().unscaledDeltaTime(), engine.clock().deltaTime());
        UIBattleMap* map = UIBattleMap::instance();
        if (map && !map->isFirst && map->stageNo() >= day) return true;
    }
    return false;
}

std::unique_ptr<Game> PlayedGame(int day, const std::string& folder = {}) {
    std::unique_ptr<Game> game = Build({}, folder);
    sim::AutoPlayerConfig config;
    config.tapRate = 5;
    sim::AutoPlayer player(config);
    if (!PlayTo(*game, player, day)) return nullptr;
    return game;
}

// The store of a day-150 game after a full save, played once per process.
const platform::KeyValueStore::Entries& SavedEntries() {
    static const platform::KeyValueStore::Entries entries = [] {
        std::unique_ptr<Game> game = PlayedGame(kSavedDay);
        if (!game) return platform::KeyValueStore::Entries{};
        DataManager::instance()->SaveAllData();
        return game->store().entries();
    }();
    return entries;
}

// ---- one frame of a crowded day

constexpr int kCrowd = 40;

// Tops the day's monsters up to `target` with more of the day's first wave, placed in front of the
// portal as it places its own (the portal's last place once it has closed).
int FillCrowd(ObjectManager& objects, int day, int target, platform::Vec3& portalAt) {
    int made = 0;
    if (UIPortal* portal = UIPortal::instance()) portalAt = portal->mapPosition();
    platform::Random& rnd = objects.engine().random();
    while (objects.GetMonsterCount() < target) {
        std::vector<UIUnit*> wave = objects.CreateMonsters(day, 0);
        if (wave.empty()) return made;
        made += static_cast<int>(wave.size());
        for (UIUnit* m : wave) {
            const float dx = static_cast<float>(rnd.Range(-250, -150));
            m->startPosition =
                m->startPosition + portalAt + platform::Vec3(dx, rnd.Range(-100.0f, 100.0f), 0);
        }
    }
    return made;
}

// Day 150 reached by play; then every apprentice hired at level 100 with a gift of gold, the tower
// made too strong to fall, and the day's monsters kept at 40 (more of the day's wave whenever the
// wizard thins them) while the wizard is tapped ten times a second and nothing more is bought, so the
// wizard's and the apprentices' magics are in flight all the time. After ten game seconds to fill up,
// each iteration is one 1/60 s frame: Game::Step plus the taps.
void CrowdedFrame(benchmark::State& state) {
    std::unique_ptr<Game> game = PlayedGame(kSavedDay);
    if (!game) {
        state.SkipWithError("the automatic player did not reach the day");
        return;
    }
    UIBattleMap* map = UIBattleMap::instance();
    UIPlayer* wallet = UIPlayer::instance();
    const BigInt kept = wallet->gold();
    wallet->SetGold(BigInt(1e30));
    int hired = 0;
    for (int i = 0; i < 4; ++i) {
        UIApprentice* a = UIApprentice::Get(i);
        if (a && a->BuyLevels(100) == UIApprentice::BuyResult::Done) ++hired;
    }
    wallet->SetGold(kept);
    map->towerUnit()->SetLevel(map->towerUnit()->level() + 500);
    state.counters["apprentices"] = hired;

    sim::AutoPlayerConfig config;
    config.tapRate = 10;
    config.spend = false;
    sim::AutoPlayer tapper(config);
    platform::Engine& engine = game->engine();
    ObjectManager& objects = *game->gameManager()->objMgr();
    platform::Vec3 portalAt;
    long frames = 0;
    auto frame = [&] {
        game->Step();
        tapper.AfterFrame(engine.clock().unscaledDeltaTime(), engine.clock().deltaTime());
    };
    for (int i = 0; i < 600; ++i) {
        if (i % 16 == 0) FillCrowd(objects, map->stageNo(), kCrowd, portalAt);
        frame();
    }

    double monsters = 0, mapObjects = 0, samples = 0, refilled = 0;
    for (auto _ : state) {
        frame();
        if ((++frames & 15) == 0) {
            state.PauseTiming();
            monsters += objects.GetMonsterCount();
            mapObjects += static_cast<double>(objects.mapObjectList.size());
            ++samples;
            refilled += FillCrowd(objects, map->stageNo(), kCrowd, portalAt);
            state.ResumeTiming();
        }
    }
    if (samples > 0) {
        state.counters["monsters"] = monsters / samples;
        state.counters["mapObjects"] = mapObjects / samples;
    }
    // Monsters replaced per game second: how fast the wizard and the apprentices kill.
    state.counters["kills/s"] = refilled / (static_cast<double>(frames) * Game::kStep);
    state.counters["day"] = map->stageNo();
    state.SetLabel("seed 1, day 150, 10 taps/s");
}
BENCHMARK(CrowdedFrame)
    ->Unit(benchmark::kMicrosecond)
    ->Iterations(1800)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

// ---- start-up

// Build the game on an empty store and step until the intro is ready for its tap.
void StartupToIntro(benchmark::State& state) {
    int frames = 0;
    for (auto _ : state) {
        std::unique_ptr<Game> game = Build();
        frames = StepToIntro(*game);
        if (frames < 0) state.SkipWithError("the intro never became ready");
        state.PauseTiming();
        game.reset();
        state.ResumeTiming();
    }
    state.counters["frames"] = frames;
}
BENCHMARK(StartupToIntro)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

// ---- full save

// DataManager::SaveAllData of the day-150 game with the preference entries in a memory store:
// gathering and encrypting the entries; the statistics file still goes durably to the game's
// temporary folder, so the wall time carries one flush.
void FullSaveMemory(benchmark::State& state) {
    std::unique_ptr<Game> game = PlayedGame(kSavedDay);
    if (!game) {
        state.SkipWithError("the automatic player did not reach the day");
        return;
    }
    for (auto _ : state) DataManager::instance()->SaveAllData();
    state.counters["entries"] = static_cast<double>(game->store().entries().size());
}
BENCHMARK(FullSaveMemory)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

// The same save into a data folder: the store file replaced durably (and the statistics file).
void FullSaveFolder(benchmark::State& state) {
    runehold::bench::BenchFolder folder("runehold-bench-game");
    std::unique_ptr<Game> game = PlayedGame(kSavedDay, folder.path());
    if (!game) {
        state.SkipWithError("the automatic player did not reach the day");
        return;
    }
    for (auto _ : state) DataManager::instance()->SaveAllData();
    std::error_code ec;
    state.counters["bytes"] =
        static_cast<double>(std::filesystem::file_size(folder.path() + "/prefs.store", ec));
}
BENCHMARK(FullSaveFolder)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

// ---- full load

// A new game on the day-150 save (memory store) up to play: build, start-up, intro tapped away, the
// battle map started with everything loaded.
void FullLoadMemory(benchmark::State& state) {
    const platform::KeyValueStore::Entries& saved = SavedEntries();
    if (saved.empty()) {
        state.SkipWithError("the automatic player did not reach the day");
        return;
    }
    int frames = 0, day = 0;
    for (auto _ : state) {
        std::unique_ptr<Game> game = Build(saved);
        frames = StepToPlay(*game);
        if (frames < 0) state.SkipWithError("the battle never started");
        state.PauseTiming();
        day = UIBattleMap::instance() ? UIBattleMap::instance()->stageNo() : 0;
        game.reset();
        state.ResumeTiming();
    }
    state.counters["frames"] = frames;
    state.counters["day"] = day;
}
BENCHMARK(FullLoadMemory)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

// The same from a data folder: the store and statistics files read and checked as well.
void FullLoadFolder(benchmark::State& state) {
    runehold::bench::BenchFolder folder("runehold-bench-game");
    {
        std::unique_ptr<Game> game = PlayedGame(kSavedDay, folder.path());
        if (!game) {
            state.SkipWithError("the automatic player did not reach the day");
            return;
        }
        DataManager::instance()->SaveAllData();
    }
    int frames = 0, day = 0;
    for (auto _ : state) {
        std::unique_ptr<Game> game = Build({}, folder.path());
        frames = StepToPlay(*game);
        if (frames < 0) state.SkipWithError("the battle never started");
        state.PauseTiming();
        day = UIBattleMap::instance() ? UIBattleMap::instance()->stageNo() : 0;
        game.reset();
        state.ResumeTiming();
    }
    state.counters["frames"] = frames;
    state.counters["day"] = day;
}
BENCHMARK(FullLoadFolder)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

}  // namespace
