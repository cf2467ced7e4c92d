// Windows: opening and closing the setting menu, whose layout is built from its template at every
// open and destroyed at close.
#include <benchmark/benchmark.h>

#include <memory>

#include "game/MainScene.h"
#include "core/GAMEManager.h"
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
