#pragma once
#include "battle/UIBattleMap.h"
#include "battle/UITower.h"
#include "platform/Ref.h"

namespace runehold::sim {

// Watches the stage loop from outside, as a player sees it: a day cleared when the stage number moves
// on by one, a fall when the tower goes down. Call Update once a frame.
class StageWatcher {
  public:
    struct Events {
        bool fell = false;   // the tower went down this frame
        int clearedDay = 0;  // the day cleared this frame, 0 for none
        UIBattleMap* map = nullptr;
    };

    Events Update() {
        Events ev;
        UIBattleMap* map = map_.get();
        if (!map) {
            map_ = UIBattleMap::instance();
            map = map_.get();
            if (!map) return ev;
            tower_.reset();
            towerDown_ = false;
        }
        // A fresh battle map reads its stage from the save when it starts; until then it says 1.
        if (map->isFirst) return ev;
        ev.map = map;
        UITower* tower = tower_.get();
        if (!tower) tower_ = tower = map->towerUnit();
        if (tower) {
            const bool down = tower->state() == UnitState::Dead;
            ev.fell = down && !towerDown_;
            towerDown_ = down;
        }
        const int stage = map->stageNo();
        if (stage_ > 0 && stage == stage_ + 1) ev.clearedDay = stage_;
        stage_ = stage;
        return ev;
    }

    // Forgets the battle map (a restart builds a new one); the last stage seen is kept.
    void Forget() {
        map_.reset();
        tower_.reset();
        towerDown_ = false;
    }

    int stage() const { return stage_; }

  private:
    platform::Ref<UIBattleMap> map_;
    platform::Ref<UITower> tower_;
    bool towerDown_ = false;
    int stage_ = 0;
};

}  // namespace runehold::sim
