#pragma once
#include <vector>

#include "core/BigInt.h"
#include "platform/Math.h"
#include "platform/Node.h"

namespace runehold {

class UISkill;
class UIUnit;
class UIBigGaugeBar;

// Map space -> display space. x runs along the lane, y is depth (away from the viewer), z is height.
// The display position keeps the draw depth in its z: larger is farther away.
struct MapSpace {
    static constexpr bool kTemplateStruct = true;
    static constexpr float kMinX = 0;
    static constexpr float kMaxX = 1920;

    platform::Vec3 originPos;
    platform::Vec2 yDirection{0.3f, 0.7f};

    // (origin.x + x + dx*y, origin.y + z + dy*y, origin.z + y)
    platform::Vec3 ConvertToRealPosition(platform::Vec3 mapPos) const {
        return {originPos.x + mapPos.x + yDirection.x * mapPos.y,
                originPos.y + mapPos.z + yDirection.y * mapPos.y, originPos.z + mapPos.y};
    }
    // A map direction as a 2-D display direction.
    platform::Vec2 ConvertToRealDirection(platform::Vec3 mapDir) const;
    // Inside the lane (0..1920) and not below the ground; depth is free.
    static bool ContainsPosition(platform::Vec3 mapPos) {
        return mapPos.x >= kMinX && mapPos.x <= kMaxX && mapPos.z >= 0;
    }
    // Clamps x into the lane and lifts a negative height to the ground.
    static platform::Vec3 RepositionInMap(platform::Vec3 mapPos);
};

// The battle map as everything else sees it: the core and the wallet, map objects, skills, buffs,
// items and the object manager. Game code reaches it through `Map()` (core/Managers.h). The battle
// map (`UIBattleMap`) overrides what it does; this node itself is the stand-in a game without a
// battle map is built with (and tests derive from): no root, no portal, no units, it starts nothing
// but the player's load, and pays the first stage's boss reward.
class MapHost : public platform::Node {
  public:
    // True until this battle map has been started.
    bool isFirst = true;

    // False only for the stand-in `Map()` answers with while there is no battle map at all.
    virtual bool exists() const { return true; }

    // ---- what the core and the wallet ask
    // Starts play on this battle map (after the intro and after every whole-game restart).
    // The stand-in loads the player, as the real map does first.
    virtual void StartGame();
    // Shows pending date rewards.
    virtual void CheckDateReward() {}
    // The gold a boss pays on the current stage.
    virtual BigInt currBossReward() const;
    // Handler of the speed toggle.
    virtual void AccelerateTime(bool accel);
    // The wizard's rune slot `index` becomes usable.
    virtual void OpenWizardRuneSlot(int index) { (void)index; }
    // Views of the battle map that show wallet holdings.
    virtual void RefreshPotionView() {}

    // ---- what map objects and the object manager ask
    // The node that map objects are placed under (its world transform places the display), or null.
    virtual platform::Node* mapRoot() { return nullptr; }
    virtual const MapSpace& mapSpace() const { return defaultSpace_; }
    // The current stage's monster portal, or null; ClearPortal forgets it.
    virtual UIUnit* portal() const { return nullptr; }
    virtual void ClearPortal() {}
    // The player's wizard (skins are made for it), or null.
    virtual UIUnit* wizard() const { return nullptr; }
    // Removes the worm when one is on the map and has not been used.
    virtual void RemoveUnusedWorm() {}
    // All magic skills of the battle map.
    virtual std::vector<UISkill*> magicSkills() const { return {}; }

    // ---- what the stage's units ask of the stage loop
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

  private:
    MapSpace defaultSpace_;
};

}  // namespace runehold
