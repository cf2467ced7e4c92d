// Windows: opening and closing the setting menu, whose layout is built from its template at every
// open and destroyed at close; the tower menu's level-up buttons and its refresh when opened.
#include <benchmark/benchmark.h>

#include <limits>
#include <memory>
#include <string>

#include "battle/UIBattleMap.h"
#include "battle/UITower.h"
#include "battle/UIWizard.h"
#include "economy/UIPlayer.h"
#include "game/MainScene.h"
#include "magic/UIActiveSkill.h"
#include "platform/Engine.h"
#include "platform/WidgetPath.h"
#include "ui/UITowerMenu.h"
#include "core/GAMEManager.h"
#include "core/IntroBase.h"
#include "game/GameBuilder.h"
#include "game/GameTypes.h"
#include "ui/UIManager.h"
#include "ui/UIMenu.h"

using namespace runehold;

namespace {

constexpr const char* kBenchSceneJson = R"({
  "UiBenchScene": { "type": "Node", "children": [
    { "name": "UIManager", "type": "UIManager",
      "fields": { "battleMap": "UIManager/BattleMap", "root": "UIManager/Screen",
                  "menuTemplates": ["", "", "", "", "", "", "", "SettingMenu"] },
      "children": [ { "name": "BattleMap", "type": "BattleMapBase" }, { "name": "Screen", "type": "Widget" } ] } ] }
})";

std::unique_ptr<Game> BenchGame() {
    RegisterGameTypes();
    GameBuilder b;
    b.FirstPlay(false)
        .TemplateDirectory(DefaultAssetsDir() + "/templates/ui")
        .Templates(kBenchSceneJson)
        .SceneTemplate("UiBenchScene");
    auto game = b.Build();
    game->Run(2);
    return game;
}

// Open, close (the second Close ends the close animation at once), and the frame that frees it.
void SettingMenuOpenClose(benchmark::State& state) {
    auto game = BenchGame();
    UIManager* ui = UIManager::instance();
    for (auto _ : state) {
        UIMenu* menu = ui->OpenMenu(UIManager::Setting);
        benchmark::DoNotOptimize(menu);
        menu->Close();
        menu->Close();
        game->Step();
    }
}
BENCHMARK(SettingMenuOpenClose)->Unit(benchmark::kMicrosecond);

// The frame alone, to tell the menu's share from the rest of the game's frame.
void EmptyFrame(benchmark::State& state) {
    auto game = BenchGame();
    for (auto _ : state) game->Step();
}
BENCHMARK(EmptyFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

// ---- the tower menu on the real main scene

namespace {

// The main scene played up to its battle, the intro tapped away.
std::unique_ptr<Game> BattleGame() {
    RegisterGameTypes();
    GameBuilder b;
    b.FirstPlay(false).Seed(1);
    UseMainScene(b, DefaultAssetsDir());
    auto game = b.Build();
    for (int i = 0; i < 900; ++i) {
        game->Step();
        UIBattleMap* map = UIBattleMap::instance();
        if (map && !map->isFirst && game->gameManager()->isPlayable) break;
        if (map && map->isFirst && i % 20 == 10) UIManager::instance()->introRef->Close();
    }
    return game;
}

// The wizard's "+100" pressed at level 100000 with the menu open: the level-up, its payment and the
// refresh of the costs shown (three of them, from one walk of the levels).
void TowerMenuPressHundredAtLevel100000(benchmark::State& state) {
    auto game = BattleGame();
    UIWizard* wizard = UIWizard::instance();
    UIPlayer* wallet = UIPlayer::instance();
    UIManager::instance()->OpenMenu(UIManager::Tower);
    UITowerMenu* menu = UITowerMenu::instance();
    const BigInt plenty(std::numeric_limits<double>::max());
    platform::Engine& engine = game->engine();
    const std::string path = menu->Path() + "/Panel/Wizard/LevelUp100";
    for (auto _ : state) {
        state.PauseTiming();
        wizard->SetLevel(100000);
        wallet->SetGold(plenty);
        menu->ShowAdditionalButtons();
        state.ResumeTiming();
        benchmark::DoNotOptimize(platform::Press(engine, path));
    }
    if (wizard->level() != 100100) state.SkipWithError("the button did not level up");
}
BENCHMARK(TowerMenuPressHundredAtLevel100000)->Unit(benchmark::kMicrosecond);

// Opening the tower menu (its whole refresh: both groups with their costs and values, the skill rows,
// the rune slots, the time stone) and closing it, at level 5000 with every active skill shown.
void TowerMenuOpenAndClose(benchmark::State& state) {
    auto game = BattleGame();
    UIWizard::instance()->SetLevel(5000);
    UIBattleMap::instance()->towerUnit()->SetLevel(5000);
    for (auto& s : UIBattleMap::instance()->activeSkills) s->SetLevel(10);
    UIManager* ui = UIManager::instance();
    for (auto _ : state) {
        UIMenu* menu = ui->OpenMenu(UIManager::Tower);
        benchmark::DoNotOptimize(menu);
        menu->Close();
    }
}
BENCHMARK(TowerMenuOpenAndClose)->Unit(benchmark::kMicrosecond);

}  // namespace
