#pragma once
// The real game (main scene and every template of assets/templates) started up to the battle, for
// tests of the items as they come from their templates.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "game/MainScene.h"
#include "battle/ObjectManager.h"
#include "battle/UIBattleMap.h"
#include "battle/UITower.h"
#include "core/DataManagerBase.h"
#include "core/GAMEManager.h"
#include "game/GameBuilder.h"
#include "core/IntroBase.h"
#include "core/UIManagerBase.h"
#include "economy/UIPlayer.h"
#include "magic/SkillRank.h"
#include "magic/UISkill.h"
#include "platform/KeyValueStore.h"
#include "support/PlayUntilBattle.h"

namespace runehold::testing {

class ItemWorld : public ::testing::Test {
  protected:
    using Entries = platform::KeyValueStore::Entries;

    void SetUp() override { Start(); }

    // Builds the game on `entries` and plays until the battle map has started.
    void Start(Entries entries = {}, uint64_t seed = 7) {
        game.reset();
        GameBuilder b;
        b.FirstPlay(false).Seed(seed).StoreEntries(std::move(entries));
        UseMainScene(b, DefaultAssetsDir());
        game = b.Build();
        ASSERT_TRUE(PlayUntilBattle(*game));
    }
    // Lets destroyed nodes go.
    void Settle() { game->Step(); }

    GAMEManager& gm() { return *game->gameManager(); }
    UIBattleMap* map() { return UIBattleMap::instance(); }
    UIPlayer& player() { return *UIPlayer::instance(); }
    ObjectManager& objects() { return *ObjectManager::instance(); }
    std::vector<UISkill*> MagicsOf(SkillRank rank) {
        std::vector<UISkill*> out;
        for (UISkill* m : map()->magicSkills())
            if (m->rank == rank) out.push_back(m);
        return out;
    }
    UISkill* Magic(int index) {
        for (UISkill* m : map()->magicSkills())
            if (m->index == index) return m;
        return nullptr;
    }

    std::unique_ptr<Game> game;
};

}  // namespace runehold::testing
