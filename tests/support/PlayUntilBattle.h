#pragma once
#include <gtest/gtest.h>

#include "battle/UIBattleMap.h"
#include "core/GAMEManager.h"
#include "core/IntroBase.h"
#include "core/UIManagerBase.h"
#include "game/GameBuilder.h"

namespace runehold::testing {

// Steps a built game until its battle map has started and the game is playable, tapping the intro away
// as a player would (a game that is not a first play waits on the intro). Also after a whole-game
// restart, whose new intro is tapped again.
inline ::testing::AssertionResult PlayUntilBattle(Game& game, int frames = 900) {
    auto started = [&game] {
        UIBattleMap* map = UIBattleMap::instance();
        return map && !map->isFirst && game.gameManager()->isPlayable;
    };
    for (int i = 0; i < frames && !started(); ++i) {
        game.Step();
        UIBattleMap* map = UIBattleMap::instance();
        UIManagerBase* ui = game.gameManager()->uiMgr();
        if (map && map->isFirst && ui && ui->introRef && i % 20 == 10) ui->introRef->Close();
    }
    if (started()) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "the battle did not start";
}

}  // namespace runehold::testing
