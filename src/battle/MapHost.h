#pragma once
#include <vector>

#include "battle/UIMapObject.h"

namespace runehold {

class UISkill;
class UIUnit;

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
};

}  // namespace runehold
