#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "core/BigInt.h"
#include "platform/Ref.h"

namespace runehold {
class UIActiveSkill;
class UIApprentice;
class UIBattleMap;
class UIPlayer;
class UISkill;
class UIUnit;
class UIWizard;
class UITower;
class UIRuneMenu;
}  // namespace runehold

namespace runehold::sim {

struct AutoPlayerConfig {
    double tapRate = 4;            // taps per real second
    bool spend = true;             // levels the wizard and the tower with gold, fills open magic slots
    double decideInterval = 0.25;  // game seconds between two looks at the gold
    // After a fall the tower's next levels count as this much cheaper, so they come first.
    double towerUrgency = 0.35;
    int urgentTowerLevels = 10;  // tower levels bought at that urgency after each fall
    // An apprentice or active-skill level is bought when it costs at most this share of the cheaper of
    // the next wizard and tower levels.
    double helperShare = 0.5;
    // The healing skill waits until the tower is below this share of its health.
    double healBelow = 0.6;
    // Past the time-stone stage, a rebirth once the tower has fallen this often without a new best
    // stage: the run has stalled, and the green gems and runes pay more than more falls.
    int rebirthAfterFalls = 3;
};

// A player who taps the map at a steady rate and spends like someone who wants to get on: every
// look at the gold it buys single levels (as the +1 buttons of the tower menu do, through the
// wallet) of whichever of wizard and tower is cheaper, with the tower first for a while after it has
// fallen, and hires and levels apprentices and active skills when they come cheap beside those. It
// casts the active skills when the tower's mana allows, claims the milestone chests (as the stage
// reward popup does) and opens the chests it holds, levels magics
// with their scrolls and red gems, puts the best known magic of each slot's type into the magic
// slots as they open and spends ability points. Past the time-stone stage it is reborn when the run
// stalls, equips inventory runes into open slots and levels the equipped ones with green gems.
//
// It works through the game's own operations only, so what it buys costs what the menus will charge.
class AutoPlayer {
  public:
    explicit AutoPlayer(AutoPlayerConfig config) : config_(config) {}

    // Called after every frame with the frame's real and game seconds.
    void AfterFrame(double realDelta, double gameDelta);
    // The tower fell (the run's observer saw it): the tower comes first for a while.
    void OnTowerFell() {
        urgentTowerLeft_ = config_.urgentTowerLevels;
        ++fallsWithoutProgress_;
    }

    // ---- what it did
    int64_t taps() const { return taps_; }
    int64_t wizardLevelUps() const { return wizardLevelUps_; }
    int64_t towerLevelUps() const { return towerLevelUps_; }
    BigInt goldSpent() const { return goldSpent_; }
    int64_t apprenticesHired() const { return apprenticesHired_; }
    int64_t apprenticeLevelUps() const { return apprenticeLevelUps_; }  // hires included
    int64_t skillLevelUps() const { return skillLevelUps_; }            // first acquisitions included
    int64_t skillsCast() const { return skillsCast_; }
    int64_t chestsOpened() const { return chestsOpened_; }
    int64_t magicLevelUps() const { return magicLevelUps_; }
    int64_t milestonesClaimed() const { return milestonesClaimed_; }
    int64_t rebirths() const { return rebirths_; }
    int64_t runesEquipped() const { return runesEquipped_; }
    int64_t runeLevelUps() const { return runeLevelUps_; }

  private:
    UIBattleMap* Map();
    void Tap(UIBattleMap& map, int count);
    void Spend(UIBattleMap& map);
    void FillMagicSlots(UIWizard& wizard, UIBattleMap& map);
    void FillSlotted(const UIWizard* wizard);
    std::vector<UISkill*> slotted_;  // scratch of the magic looks: what the slots hold
    std::vector<UISkill*> learned_;  // the learned magics
    std::vector<size_t> learnedAt_;  // where they are in the map's list
    std::vector<int32_t> types_;     // and their types
    bool learnedKnown_ = false;      // learned_ still holds for this look
    std::vector<UISkill*> levelOrder_;
    void FindLearned(UIBattleMap& map);
    void SpendAbilityPoints(UIWizard& wizard);
    void ClaimMilestones();
    void OpenChests(UIPlayer& player);
    void LevelMagics(UIBattleMap& map);
    void CastSkills(UIBattleMap& map, UITower& tower);
    // True when it was reborn (the game restarts; nothing more this look).
    bool RebirthWhenStalled(UIBattleMap& map);
    void ManageRunes(UIBattleMap& map);

    // ---- the rune and magic menus, by widget path
    static constexpr const char* kRuneMenuButton = "UIManager/MenuButtons/Rune";
    static constexpr const char* kRuneMenuPath = "UIManager/Windows/RuneMenu";
    static constexpr const char* kMagicMenuButton = "UIManager/MenuButtons/Magic";
    static constexpr const char* kMagicMenuPath = "UIManager/Windows/MagicMenu";
    static constexpr double kRuneLookInterval = 5;  // game seconds between two visits of the rune menu
    static bool PressWidget(const std::string& path);
    static bool OpenMenuByButton(const char* buttonPath);
    static std::string RuneSlotPath(UIRuneMenu& menu, const UIUnit* unit, int idx);
    void EquipRunesByMenu(UIRuneMenu& menu);
    void LevelRunesByMenu(UIRuneMenu& menu, UIPlayer& wallet);
    bool EquipMagicByMenu(UISkill& magic, int slot);
    void LevelMagicsByMenu(const std::vector<UISkill*>& order, int limit);
    double runeLookDue_ = 0;
    // Buys the cheapest apprentice or active-skill level when it costs at most `limit` gold; false
    // when there is none that cheap or it could not be bought.
    bool BuyHelper(UIBattleMap& map, UITower& tower, const BigInt& limit);
    std::vector<platform::Ref<UIUnit>> apprUnits_;  // the map's apprentices as last seen
    std::vector<UIApprentice*> apprCasts_;          // and each as an apprentice (null: none)
    // Single levels of the wizard and the tower, with helpers in between (the +1 buttons).
    void BuyLevels(UIBattleMap& map, UIWizard* wizard, UITower* tower, UIPlayer* player);
    // Presses `path` in menu `menu` (a window manager index), opening the menu first by its button.
    bool PressInMenu(int menu, const std::string& path);
    void CloseMenus();

    AutoPlayerConfig config_;
    platform::Ref<UIBattleMap> map_;
    double tapDue_ = 0;
    double decideDue_ = 0;
    int urgentTowerLeft_ = 0;
    int64_t taps_ = 0;
    int64_t wizardLevelUps_ = 0, towerLevelUps_ = 0;
    BigInt goldSpent_;
    int64_t apprenticesHired_ = 0, apprenticeLevelUps_ = 0;
    int64_t skillLevelUps_ = 0, skillsCast_ = 0;
    int64_t chestsOpened_ = 0, magicLevelUps_ = 0, milestonesClaimed_ = 0;
    int fallsWithoutProgress_ = 0, bestStage_ = 0;
    int64_t rebirths_ = 0, runesEquipped_ = 0, runeLevelUps_ = 0;
};

}  // namespace runehold::sim
