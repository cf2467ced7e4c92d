// The rune menu: its refresh when opened with a full inventory (500 runes) and the wizard's slots
// filled, on the real main scene.
#include <benchmark/benchmark.h>

#include <memory>

#include "battle/UIBattleMap.h"
#include "battle/UIWizard.h"
#include "core/GAMEManager.h"
#include "core/IntroBase.h"
#include "economy/UIPlayer.h"
#include "game/GameBuilder.h"
#include "game/GameTypes.h"
#include "game/MainScene.h"
#include "platform/widgets/Selectable.h"
#include "runes/RuneActions.h"
#include "runes/RuneManager.h"
#include "runes/UIRune.h"
#include "ui/UIManager.h"
#include "ui/UIRuneMenu.h"

using namespace runehold;

namespace {

// A game playing day 1 after a first rebirth past the time-stone stage, with a full inventory and
// three runes in the wizard's slots.
std::unique_ptr<Game> RuneGame() {
    platform::Selectable::pollLooks = false;
    RegisterGameTypes();
    GameBuilder b;
    b.Seed(1).FirstPlay(false);
    UseMainScene(b, DefaultAssetsDir());
    std::unique_ptr<Game> game = b.Build();
    for (int frame = 0; frame < 60 * 60; ++frame) {
        game->Step();
        UIBattleMap* map = UIBattleMap::instance();
        if (map && !map->isFirst) break;
        IntroBase* intro = game->gameManager()->uiMgr()->introRef.get();
        if (intro && intro->activeSelf() && intro->introState == IntroState::Finish) intro->Close();
    }
    UIPlayer::instance()->SetMaxStageNo(1000);
    UIPlayer::instance()->SetRebirthCount(1);
    RuneManager* runes = RuneManager::instance();
    while (runes->runeCount() < RuneManager::maxRuneCount) {
        UIRune* r = UIRune::Create(static_cast<RuneRank>(1 + runes->runeCount() % 5), RuneColor::White);
        if (!r || !r->Get()) break;
    }
    UIWizard* wizard = UIBattleMap::instance()->wizardUnit();
    for (int slot = 0; slot < wizard->runeSlotCount(); ++slot)
        for (int i = 0; i < runes->runeCount(); ++i)
            if (RuneActions::Equip(wizard, slot, runes->GetRune(i)) == EquipResult::Done) break;
    while (runes->runeCount() < RuneManager::maxRuneCount) {
        UIRune* r = UIRune::Create(RuneRank::Triangle, RuneColor::White);
        if (!r || !r->Get()) break;
    }
    return game;
}

// Closing and opening again: the re-sort, the unit rows and the 500 inventory slots.
void RuneMenuRefreshOnOpen(benchmark::State& state) {
    auto game = RuneGame();
    UIManager* ui = UIManager::instance();
    UIMenu* menu = ui->OpenMenu(UIManager::Rune);  // the first opening builds the slots
    if (!menu || RuneManager::instance()->runeCount() != RuneManager::maxRuneCount) {
        state.SkipWithError("no rune menu with a full inventory");
        return;
    }
    for (auto _ : state) {
        menu->Close();
        menu = ui->OpenMenu(UIManager::Rune);
        benchmark::DoNotOptimize(menu);
    }
    state.counters["slots"] = static_cast<double>(static_cast<UIRuneMenu*>(menu)->slotList.size());
}
BENCHMARK(RuneMenuRefreshOnOpen)->Unit(benchmark::kMicrosecond);

}  // namespace
