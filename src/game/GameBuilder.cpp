/*
 * Assembles a complete running game in one process and takes it apart again. The builder's setters
 * only record choices; Build then works in a fixed order: preference store and statistics storage,
 * engine with clock and templates, main scene, and last the game manager with its managers, joined
 * to the scene root in one piece. The resulting Game owns all of this, and the preferences reach
 * its store through a static setting, so one game should be gone before the next is built.
 */
#include "game/GameBuilder.h"

#include <cstdlib>
#include <filesystem>
#include <stdexcept>

#include "battle/ObjectManager.h"
#include "core/DataManagerBase.h"
#include "core/GAMEManager.h"
#include "core/QuestManagerBase.h"
#include "core/StageManagerBase.h"
#include "core/TimeManager.h"
#include "core/TutorialManagerBase.h"
#include "economy/UIPlayer.h"
#include "game/GameTypes.h"
#include "magic/BuffManager.h"
#include "persistence/CryptedPlayerPrefs.h"
#include "persistence/DataManager.h"
#include "persistence/StatisticsManager.h"
#include "persistence/StatisticsStorage.h"
#include "platform/DataFolder.h"
#include "platform/FileKeyValueStore.h"
#include "platform/MemoryKeyValueStore.h"
#include "runes/RuneManagerBase.h"
#include "services/AdsManagerBase.h"
#include "services/LocalizationManager.h"
#include "services/SocialManagerBase.h"
#include "services/SoundManager.h"

namespace runehold {

namespace {

// The main scene of a game without windows: the stand-in window manager holding a battle map
// stand-in and an intro that accepts the terms by itself.
constexpr const char* kHeadlessSceneJson = R"({
  "HeadlessMainScene": {
    "type": "Node",
    "children": [
      { "name": "UIManager", "type": "UIManagerBase",
        "fields": { "battleMap": "UIManager/BattleMap", "intro": "UIManager/Intro" },
        "children": [
          { "name": "BattleMap", "type": "MapHost" },
          { "name": "Intro", "type": "IntroBase", "active": false }
        ] }
    ]
  }
})";

// Ties a kind of manager to its fallback: covers tells whether a given node already serves as that
// kind, and make builds the node to use when none does.
struct Slot {
    std::function<bool(platform::Node*)> covers;
    GameBuilder::NodeFactory make;
    const char* name;
};

// Kind is what a caller's node is tested against and Default is what gets built, so any node
// derived from DataManagerBase fills the DataManager slot, whether or not it is a DataManager.
template <class Kind, class Default = Kind>
Slot MakeSlot(const char* name) {
    return {[](platform::Node* n) { return dynamic_cast<Kind*>(n) != nullptr; },
            [] { return std::unique_ptr<platform::Node>(new Default()); }, name};
}

}  // namespace

// ---- Game

Game::~Game() {
    // Nodes go before the services and the stores they may call into.
    engine_.reset();
    // The store was set statically and would outlast this object. It is cleared only after the
    // engine is gone, so that nodes can still reach their preferences while being destroyed.
    CryptedPlayerPrefs::SetStore(nullptr);
    // Only a temporary folder made by Build is deleted; one named by the caller stays. The
    // error_code form keeps a failed removal from throwing out of the destructor.
    if (ownsDataFolder_) {
        std::error_code ec;
        std::filesystem::remove_all(dataFolder_, ec);
    }
}

GAMEManager* Game::gameManager() {
    return gameManager_.get();
}

// Like ComeBack and Quit, this does nothing once the game manager is gone, because the reference
// then yields null.
void Game::GoToBackground() {
    if (auto* gm = gameManager()) gm->OnApplicationPause(true);
}

void Game::ComeBack() {
    if (auto* gm = gameManager()) gm->OnApplicationPause(false);
}

void Game::Quit() {
    // The game manager's quit flag makes a second call do nothing.
    if (auto* gm = gameManager()) gm->OnApplicationQuit();
}

// ---- GameBuilder

GameBuilder::GameBuilder() : start_(platform::WallTime::FromCivil(2026, 1, 1, 12, 0, 0)) {}

GameBuilder& GameBuilder::Seed(uint64_t seed) {
    seed_ = seed;
    return *this;
}
GameBuilder& GameBuilder::StartTime(platform::WallTime t) {
    start_ = t;
    return *this;
}
GameBuilder& GameBuilder::TestMode(bool on) {
    testMode_ = on;
    return *this;
}
GameBuilder& GameBuilder::DataFolder(std::string folder) {
    dataFolder_ = std::move(folder);
    return *this;
}
GameBuilder& GameBuilder::StoreEntries(platform::KeyValueStore::Entries entries) {
    entries_ = std::move(entries);
    return *this;
}
GameBuilder& GameBuilder::FirstPlay(bool first) {
    // Calling this at all moves the setting off -1, so Build writes the key: true becomes 1, false
    // becomes 0.
    firstPlay_ = first ? 1 : 0;
    return *this;
}
GameBuilder& GameBuilder::Templates(std::string json) {
    templates_.push_back(std::move(json));
    return *this;
}
GameBuilder& GameBuilder::TemplateDirectory(std::string dir) {
    templateDirs_.push_back(std::move(dir));
    return *this;
}
GameBuilder& GameBuilder::SceneTemplate(std::string name) {
    scene_ = std::move(name);
    return *this;
}
GameBuilder& GameBuilder::Manager(NodeFactory make) {
    // The factory is kept, not run: Build calls it later, when the engine and its templates exist.
    // It must not return null, as Build names and adds the result unchecked.
    managers_.push_back(std::move(make));
    return *this;
}
GameBuilder& GameBuilder::Mixer(platform::Mixer* mixer) {
    mixer_ = mixer;
    return *this;
}
GameBuilder& GameBuilder::Configure(std::function<void(GAMEManager&)> fn) {
    configure_.push_back(std::move(fn));
    return *this;
}

// Throws when the folder, the store, a template or the scene is unusable. The half-built Game is
// then destroyed on the way out, which clears the store and removes a temporary folder already
// made.
std::unique_ptr<Game> GameBuilder::Build() {
    RegisterGameTypes();
    GAMEManager::ResetProcessState();
    TimeManager::ResetClassState();

    std::unique_ptr<Game> game(new Game());
    game->services_ = std::make_unique<platform::HeadlessAppServices>();
    if (dataFolder_.empty()) {
        game->store_ = std::make_shared<platform::MemoryKeyValueStore>(entries_);
        // mkdtemp creates the folder and overwrites the six X characters in place, so the string
        // holds the real path afterwards.
        std::string pattern = (std::filesystem::temp_directory_path() / "runehold-game-XXXXXX").string();
        if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot make a temporary data folder");
        game->dataFolder_ = pattern;
        game->ownsDataFolder_ = true;
    } else {
        std::string error;
        if (!platform::DataFolder::Ensure(dataFolder_, error))
            throw std::runtime_error("data folder " + dataFolder_ + ": " + error);
        // With a folder given, the starting entries from StoreEntries are not used; the
        // preferences come from the file there.
        game->store_ = std::make_shared<platform::FileKeyValueStore>(
            dataFolder_ + "/" + std::string(platform::FileKeyValueStore::kDefaultFileName));
        game->dataFolder_ = dataFolder_;
    }
    // Needs the folder path, which both branches above have set by now.
    game->statisticsStorage_ = std::make_unique<StatisticsStorage>(game->dataFolder_);
    CryptedPlayerPrefs::SetStore(game->store_);
    // A save this game cannot read is never played on: nothing may write over it.
    if (const std::string& problem = CryptedPlayerPrefs::storeProblem(); !problem.empty())
        throw std::runtime_error(problem);
    // FirstPlay(false) writes IsFirstPlay 0 and, if TermsCheck is absent, TermsCheck 1; a stored
    // TermsCheck is kept. FirstPlay(true) writes 1 and leaves the terms alone. Without a call,
    // neither key is touched.
    if (firstPlay_ >= 0) CryptedPlayerPrefs::SetInt("IsFirstPlay", firstPlay_);
    // Someone who has played before has accepted the terms.
    if (firstPlay_ == 0 && !CryptedPlayerPrefs::HasKey("TermsCheck")) CryptedPlayerPrefs::SetInt("TermsCheck", 1);

    game->engine_ = std::make_unique<platform::Engine>();
    platform::Engine& engine = *game->engine_;
    engine.random().Seed(seed_);
    auto calendar = std::make_unique<platform::ManualCalendar>(start_);
    // The plain pointer is taken before ownership moves to the engine, and stays valid for as long
    // as the engine keeps this calendar.
    game->calendar_ = calendar.get();
    engine.SetCalendar(std::move(calendar));

    engine.templates().LoadText(kHeadlessSceneJson, "headless scene");
    for (const std::string& dir : templateDirs_) engine.templates().LoadDirectory(dir);
    for (size_t i = 0; i < templates_.size(); ++i)
        engine.templates().LoadText(templates_[i], "builder templates " + std::to_string(i + 1));
    // Comes after the last load, so the check sees the built-in scene, the folders and the extra
    // texts together.
    engine.templates().CheckTemplateNames();
    const std::string scene = scene_.empty() ? std::string(kHeadlessScene) : scene_;
    if (!engine.templates().Has(scene)) throw std::runtime_error("no scene template named " + scene);
    engine.SetSceneTemplate(scene);
    engine.Instantiate(scene);

    // The root and its managers are put together first and join the tree at once, as a template
    // would bring them.
    auto root = std::make_unique<GAMEManager>();
    root->SetName("GAMEManager");
    root->testMode = testMode_;
    root->SetAppServices(game->services_.get());
    // These run after the test mode and services are set, so they can override them, but before
    // any manager is a child of the root.
    for (auto& fn : configure_) fn(*root);

    std::vector<std::unique_ptr<platform::Node>> custom;
    // Run only now because a factory may build its node from the engine's templates, as those of
    // the main scene do.
    for (auto& make : managers_) custom.push_back(make());
    const Slot slots[] = {
        MakeSlot<DataManagerBase, DataManager>("DataManager"),
        MakeSlot<ObjectManager>("ObjectManager"),
        MakeSlot<BuffManager>("BuffManager"),
        MakeSlot<StatisticsManager>("StatisticsManager"),
        MakeSlot<AdsManagerBase>("AdsManager"),
        MakeSlot<SocialManagerBase>("SocialManager"),
        MakeSlot<TimeManager>("TimeManager"),
        MakeSlot<SoundManagerBase, SoundManager>("SoundManager"),
        MakeSlot<QuestManagerBase>("QuestManager"),
        MakeSlot<RuneManagerBase>("RuneManager"),
        MakeSlot<LocalizationManagerBase, LocalizationManager>("LocalizationManager"),
        MakeSlot<StageManagerBase>("StageManager"),
        MakeSlot<TutorialManagerBase>("TutorialManager"),
        MakeSlot<UIPlayer>("Player"),
    };
    // Fallbacks are added in table order, ahead of the caller's nodes. One custom node can cover
    // several slots, and two of the same kind are both added.
    for (const Slot& slot : slots) {
        bool covered = false;
        for (auto& c : custom) covered = covered || slot.covers(c.get());
        if (covered) continue;
        auto node = slot.make();
        node->SetName(slot.name);
        root->AddChild(std::move(node));
    }
    for (auto& c : custom) {
        // A name set by the factory wins, then the type name, then plain "Manager".
        if (c->name().empty()) c->SetName(c->typeName().empty() ? "Manager" : c->typeName());
        root->AddChild(std::move(c));
    }

    // A custom sound manager that is not a SoundManager is left without the mixer. With no mixer
    // chosen, null is passed.
    if (auto* sound = root->GetComponentInChildren<SoundManager>(true)) sound->SetMixer(mixer_);

    // Statistics go to the game's data folder, not the player's.
    if (auto* stats = root->GetComponentInChildren<StatisticsManager>(true))
        stats->SetStorage(game->statisticsStorage_.get());

    // Ownership passes to the scene root here; the cast is sound because the node handed over is
    // the GAMEManager made above.
    auto* gm = static_cast<GAMEManager*>(engine.sceneRoot().AddChild(std::move(root)));
    game->gameManager_ = gm;
    Game* raw = game.get();
    // Quitting is deferred to the engine instead of running inside the service call that asked for
    // it. The captured pointer holds because the Game stays at its heap address when the
    // unique_ptr is returned.
    game->services_->onQuit = [raw] { raw->engine().Defer([raw] { raw->Quit(); }); };
    return game;
}

}  // namespace runehold
