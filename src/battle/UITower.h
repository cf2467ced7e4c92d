#pragma once
#include <string>
#include <vector>

#include "battle/UIUnit.h"
#include "core/BigInt.h"
#include "platform/Ref.h"
#include "platform/Sequence.h"

namespace runehold {

class UIMapObject;

// The player's fortress: the health the monsters attack, regeneration of health and mana, the mana
// pool of the active skills, a look that grows with its level, and the fall that knocks the wizard
// and the apprentices down for a second and restarts the stage block. It never attacks.
class UITower : public UIUnit {
  public:
    static constexpr int maxViewLevel = 2000;  // above this the tower shows its last looks

    UITower();
    ~UITower() override;

    // The battle map's tower; null when there is none.
    static UITower* instance();

    // The player's level-up: `count` levels for gold ("TowerLevelUp"), counted as "UpgradeTower".
    ActionResult BuyLevels(int count) { return BuyUnitLevels(count, "TowerLevelUp", "UpgradeTower"); }

    // ---- template data (pictures are sprite names)
    platform::Ref<platform::Node> towerView;  // main picture; its map object anchors level-up effects
    platform::Ref<platform::Node> towerLayer1, towerLayer2;
    std::vector<std::string> towerImgs;       // main pictures by growth stage
    std::vector<std::string> towerLayerImgs;  // two per growth stage
    std::vector<platform::Ref<platform::Node>> subTowerViews;
    std::vector<std::string> subTowerImgs;  // by 200-level era, plus one
    double initRecovery = 0, recoveryRate = 0;
    float recoveryInterval = 1;  // seconds between regeneration steps, health and mana
    double initMana = 0, manaIncreaseRate = 0, addMana = 0;
    double initManaRecovery = 0, manaRecoveryRate = 0;
    float manaRecoveryInterval = 1;  // kept with the data; one interval serves both pools

    // ---- run time
    BigInt recoveryValue = BigInt(-1.0);      // cache: health per step, before buffs
    BigInt manaPoint = BigInt(-1.0);          // cache: maximum mana, before buffs
    BigInt manaRecoveryValue = BigInt(-1.0);  // cache: mana per step, before buffs
    platform::SequenceHandle recovery;
    // What the pictures show now (sprite names; "" is the empty image).
    std::string shownTowerImg, shownLayer1Img, shownLayer2Img;
    std::vector<std::string> shownSubTowerImgs;

    BigInt GetFinalRecoveryValue(int lvl, bool forcedUpdate = false);
    BigInt GetFinalManaRecoveryValue(int lvl, bool forcedUpdate = false);
    // Recomputes health, mana and both regenerations at the current level (after buffs change).
    void RefreshTower();
    void SetTowerView(int lvl);
    platform::Sequence Recovery();

    UnitKind unitKind() const override { return UnitKind::Tower; }
    void SetLevel(int value) override;
    void Init(bool isFirst, bool setVisible) override;
    // The battle map's own tower waits for the battle set-up instead of starting itself.
    void OnStart() override;
    BigInt GetFinalManaPoint(int lvl, bool forcedUpdate = false) override;
    BigInt SetDamage(BigInt damage, UIMapObject* attacker) override;
    // The tower stays: stops its sequences and stands in Idle again.
    void RemoveObject() override;

    platform::Sequence Idle() override;
    platform::Sequence Die() override;

  private:
    void ShowPicture(platform::Ref<platform::Node>& view, std::string& shown, const std::string& img);
    void LevelUpEffectAt(platform::Node* view, bool doubled);
};

}  // namespace runehold
