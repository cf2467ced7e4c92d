#pragma once
#include <cstdint>
#include <memory>

#include "game/GameBuilder.h"
#include "game/MainScene.h"

namespace runehold::testing {

// The real game on the main scene with the shipped content, past its first play, with a fixed seed
// (not yet run: PlayUntilBattle steps it into play).
inline std::unique_ptr<Game> BuildMainGame(uint64_t seed) {
    GameBuilder b;
    b.FirstPlay(false).Seed(seed);
    UseMainScene(b, DefaultAssetsDir());
    return b.Build();
}

}  // namespace runehold::testing
