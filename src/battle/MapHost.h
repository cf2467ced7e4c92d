#pragma once
#include <vector>

#include "battle/UIMapObject.h"

namespace runehold {

class UISkill;
class UIUnit;
class UIBigGaugeBar;

// What map objects and the object manager need of the battle map. The battle map node implements it
// and hands itself to ObjectManager::SetBattleMap; tests use a small stand-in.
class MapHost {
  public:
    virtual ~MapHost() = default;

    // The node that map objects are placed under; its world transform places the display.
    virtual platform::Node* mapRoot() = 0;
    virtual const MapSpace& mapSpace() const = 0;
    // The current stage's monster portal, or null; ClearPortal forgets it.
    virtual UIUnit* portal() const = 0;
    virtual void ClearPortal() = 0;
    // The player's wizard (skins are made for it), or null.
    virtual UIUnit* wizard() const { return nullptr; }
    // Removes the worm when one is on the map and has not been used.
    virtual void RemoveUnusedWorm() {}
    // All magic skills of the battle map.
    virtual std::vector<UISkill*> magicSkills() const { return {}; }

    // ---- what the stage's units ask of the stage loop (stand-ins: nothing there, nothing done)
    // The stage number being played.
    virtual int stageNo() const { return 0; }
    // True while a dungeon run is played on the map.
    virtual bool isDungeon() const { return false; }
    // The large bar a boss shows its health on.
    virtual UIBigGaugeBar* bossHealthBar() const { return nullptr; }
    // The player's tower, or null.
    virtual UIUnit* tower() const { return nullptr; }
    // Apprentices whose level is above 0.
    virtual std::vector<UIUnit*> hiredApprentices() const { return {}; }
    // The last enemy is gone: the stage is won.
    virtual void ClearStage() {}
    // The tower fell: the stage block starts again.
    virtual void RestartStage() {}
    // Fades the screen out over `seconds` (the window manager's fader).
    virtual void FadeOut(float seconds) { (void)seconds; }
};

}  // namespace runehold
