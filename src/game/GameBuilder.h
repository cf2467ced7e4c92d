#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/Calendar.h"
#include "platform/Engine.h"
#include "platform/HeadlessAppServices.h"
#include "platform/KeyValueStore.h"

namespace platform {
class Mixer;
}

namespace runehold {

class GAMEManager;
class StatisticsStorage;

// A whole game for tests and the simulator: an engine with a seeded random source and a hand-moved
// calendar, the game manager with its managers, headless services, a preference store (in memory,
// or in a data folder) and the main scene.
class Game {
  public:
    static constexpr double kStep = 1.0 / 60.0;

    ~Game();
    Game(const Game&) = delete;
    Game& operator=(const Game&) = delete;

    platform::Engine& engine() { return *engine_; }
    platform::ManualCalendar& calendar() { return *calendar_; }
    platform::HeadlessAppServices& services() { return *services_; }
    platform::KeyValueStore& store() { return *store_; }
    // Where the statistics file goes: the data folder, or a private temporary one (removed with the game).
    const std::string& dataFolder() const { return dataFolder_; }
    // The game manager; null once the game has quit.
    GAMEManager* gameManager();

    void Step(double realDelta = kStep) { engine_->Step(realDelta); }
    void Run(int frames, double realDelta = kStep) { engine_->Run(frames, realDelta); }
    void RunFor(double realSeconds, double realDelta = kStep) { engine_->RunFor(realSeconds, realDelta); }

    // What the engine reports when the app goes to the background, comes back, or quits.
    void GoToBackground();
    void ComeBack();
    void Quit();

  private:
    friend class GameBuilder;
    Game() = default;

    std::unique_ptr<platform::HeadlessAppServices> services_;
    std::shared_ptr<platform::KeyValueStore> store_;
    std::unique_ptr<StatisticsStorage> statisticsStorage_;
    std::string dataFolder_;
    bool ownsDataFolder_ = false;
    std::unique_ptr<platform::Engine> engine_;
    platform::ManualCalendar* calendar_ = nullptr;
    platform::Ref<GAMEManager> gameManager_;
};

class GameBuilder {
  public:
    using NodeFactory = std::function<std::unique_ptr<platform::Node>()>;

    GameBuilder();

    GameBuilder& Seed(uint64_t seed);
    GameBuilder& StartTime(platform::WallTime t);
    GameBuilder& TestMode(bool on);
    // Keeps the preference store and the statistics file in this folder (created when missing). By
    // default the store lives in memory and the statistics in a temporary folder.
    GameBuilder& DataFolder(std::string folder);
    // Entries the memory store starts with (an earlier run's save).
    GameBuilder& StoreEntries(platform::KeyValueStore::Entries entries);
    // Stored "IsFirstPlay" before start (false skips the opening story, and counts the terms as
    // accepted unless the store says otherwise).
    GameBuilder& FirstPlay(bool first);
    // Extra templates (JSON text, as in assets/templates).
    GameBuilder& Templates(std::string json);
    // Every *.json of a folder (assets/templates), loaded before the texts of Templates.
    GameBuilder& TemplateDirectory(std::string dir);
    // The main scene's template; by default a headless scene with the stand-in window manager, an
    // intro and a battle map stand-in.
    GameBuilder& SceneTemplate(std::string name);
    // A manager under the game manager in place of the stand-in of its kind.
    GameBuilder& Manager(NodeFactory make);
    template <class T>
    GameBuilder& Manager() {
        return Manager([] { return std::unique_ptr<platform::Node>(new T()); });
    }
    // The mixer the sound manager plays through (not owned; it must outlive the game). None: silent.
    GameBuilder& Mixer(platform::Mixer* mixer);
    // Settles what the builder sets on the game manager before it is created.
    GameBuilder& Configure(std::function<void(GAMEManager&)> fn);

    // Builds the game; nothing has run yet (the first Step starts it).
    std::unique_ptr<Game> Build();

    // Name of the headless main scene template.
    static constexpr const char* kHeadlessScene = "HeadlessMainScene";

  private:
    uint64_t seed_ = 1;
    platform::WallTime start_;
    bool testMode_ = false;
    std::string dataFolder_;
    platform::KeyValueStore::Entries entries_;
    int firstPlay_ = -1;  // -1: leave the store as it is
    std::vector<std::string> templateDirs_;
    std::vector<std::string> templates_;
    std::string scene_;
    std::vector<NodeFactory> managers_;
    platform::Mixer* mixer_ = nullptr;
    std::vector<std::function<void(GAMEManager&)>> configure_;
};

}  // namespace runehold
