#pragma once
#include <string>
#include <vector>

#include "battle/UIMapObject.h"
#include "core/ActionResult.h"
#include "core/BigInt.h"
#include "core/MapHost.h"
#include "persistence/StatisticsListener.h"
#include "platform/Ref.h"
#include "platform/Sequence.h"

namespace runehold {

class UIWizard;
class UITower;
class UIUnit;
class UISkill;
class UIActiveSkill;
class UIPotion;
class UIItem;
class UIBigGaugeBar;
class UITweenPosition;
class StatisticsManager;

// The battle screen and the conductor of play: holds the player's units and the magic lists, runs
// the stage loop (start, stage set-up, clear, next stage, fall back after a defeat, rebirth), turns
// taps into wizard attacks, runs the map timer, the mana potion and the map shake, and shows date
// rewards. One per loaded main scene; new map objects are placed under it.
class UIBattleMap : public MapHost, public StatisticsListener {
  public:
    UIBattleMap();
    ~UIBattleMap() override;

    // The window manager's battle map when it is one of these, else null.
    static UIBattleMap* instance();

    // ---- template data
    // Templates of the player's units and the magics, placed on the map when it is created and the
    // matching field below is still empty (children of a template cannot name other templates).
    std::string prefWizard, prefTower;
    std::vector<std::string> prefMagics;
    std::vector<std::string> prefActiveSkills;  // the skill buttons, in display order
    std::vector<std::string> prefApprentices;   // the roster, in apprentice order
    MapSpace space;                             // "originPos", "yDirection"
    int32_t stageInterval = 10;
    platform::Ref<platform::Node> stageName;        // a Text: "<n><days>"
    platform::Ref<platform::Node> backgroundImage;  // an Image: the stage background
    platform::Ref<UIWizard> wizardRef;              // "wizard"
    platform::Ref<UITower> towerRef;                // "tower"
    std::vector<platform::Ref<UIUnit>> apprentices;
    std::vector<platform::Ref<UIActiveSkill>> activeSkills;  // magic slots of the tower menu
    std::vector<platform::Ref<UISkill>> magicSkillList;      // "magicSkills": every magic
    platform::Ref<platform::Node> dungeonOutBtn, stageRewardBtn, dungeonRemainTimer;
    platform::Ref<UIBigGaugeBar> bossHealthBarRef;  // "bossHealthBar"
    platform::Ref<platform::Node> permObjectRoot;
    platform::Ref<platform::Node> objectRoot;  // "mapRoot": parent of new map objects (this node when unset)
    platform::Ref<platform::Node> rewardNewIcon, adsSkipIcon, doubleGoldIcon;
    platform::Ref<UITweenPosition> mapShaker;  // the shake: starts and ends at the map's rest position
    platform::Ref<UIPotion> manaPotionView;

    // ---- run time
    float remainTime = 0;  // seconds left in a dungeon or the piggy stage
    bool isAutoTouch = false;
    float autoRemainTime = 180;
    int32_t touchCount = 0;  // taps not yet turned into attacks
    int32_t touchIdx = 0;    // step of the tap ticker, 0..7
    bool isFinished = false;
    bool isInDungeon = false;
    bool nextIsPiggy = false;
    float wormRemainTime = 120;
    platform::Ref<UIMapObject> currWorm;
    platform::SequenceHandle initializer, potionWaiter, shaker, touchListener;
    std::vector<platform::Ref<UIItem>> dateRewards;

    // ---- stage number: writing clamps it to 1..StageManagerBase::finalStageNo
    int stageNo() const override { return stageNo_; }
    void SetStageNo(int value);

    // ---- derived
    BigInt currBossReward() const override;
    UIUnit* nextApprentice() const;    // first apprentice of level 0 or less
    UIActiveSkill* nextSkill() const;  // first magic slot of level 0
    bool hasNewMagic() const;
    UIWizard* wizardUnit() const;
    UITower* towerUnit() const;

    // ---- stage flow
    void StartGame() override;
    void InitBattle(bool isFirst);
    // Ignored while a set-up runs.
    void InitStage(int sNo, bool fader);
    platform::Sequence StageInitializer(int sNo, bool fader);
    // The screen back after a stage set-up: with the fader half a second dark, then half a second of
    // fading in; without it at once.
    platform::Sequence FadeInAfterSetUp(bool fader);
    // The last enemy of the stage died.
    void ClearStage() override;
    void GoNextStage();
    // The tower fell: back to the first stage of the block.
    void RestartStage() override;
    void RebirthWizard(bool isReset);
    // The tower menu's rebirth: refused at or below the time-stone stage and while a transition
    // runs; otherwise RebirthWizard.
    ActionResult Rebirth(bool isReset);
    // The time accelerator: the rebirth's reward for blue gems, keeping the stage, the levels and
    // the gold, past the time-stone stage only. The reward is granted at once; `given`, when asked
    // for, receives it to show, else it goes to the reward view. NotEnoughGems when the price is
    // not held.
    ActionResult UseTimeAccelerator(std::vector<UIItem*>* given = nullptr);
    // Unlocks the wizard's rune slot `index` (progress after the first rebirth); nothing without a
    // wizard or such a slot.
    void OpenWizardRuneSlot(int index) override;

    // ---- map services
    // Advances the dungeon countdown or the worm timer by `value` seconds.
    void ProcessMapTimer(float value);
    // One tap on the map.
    void AddTouch() { ++touchCount; }
    platform::Sequence TouchListener();
    // The player's potion: fills the tower's mana unless the potion cools down, the mana is full or
    // none is held; says which with an instant message.
    ActionResult UsePotion(UIPotion* potion);
    void RefreshPotionView() override;
    platform::Sequence PotionWaiter();
    // No shake while the player has turned screen effects down (stored as kReduceEffectsKey, 1 = on).
    void ShakeMap(float duration);
    static constexpr const char* kReduceEffectsKey = "ReduceEffects";
    platform::Sequence Shaking(float duration);
    void CheckDateReward() override;
    void ShowAdsSkip(bool skip);
    void ShowDoubleGold(bool dbGold);
    // Piggy stage hand-over (the piggy dungeon itself comes later): arms it for the next set-up.
    void InitPiggy(int mode);
    void StartPiggy();

    // ---- map space
    platform::Vec3 ConvertToRealPosition(platform::Vec3 mapPos) const {
        return space.ConvertToRealPosition(mapPos);
    }
    platform::Vec2 ConvertToRealDirection(platform::Vec3 mapDir) const {
        return space.ConvertToRealDirection(mapDir);
    }
    static bool ContainsPosition(platform::Vec3 mapPos) { return MapSpace::ContainsPosition(mapPos); }
    static platform::Vec3 RepositionInMap(platform::Vec3 mapPos) { return MapSpace::RepositionInMap(mapPos); }
    // Places a map object (and its display) at a map position.
    static void SetObjectPosition(UIMapObject* obj, platform::Vec3 mapPos) {
        if (obj) obj->SetMapPosition(mapPos);
    }

    // ---- MapHost
    platform::Node* mapRoot() override;
    const MapSpace& mapSpace() const override { return space; }
    UIUnit* portal() const override;
    void ClearPortal() override;
    // The stage's portal (set by the stage set-up).
    void SetPortal(UIUnit* p);
    UIUnit* wizard() const override;
    void RemoveUnusedWorm() override;
    std::vector<UISkill*> magicSkills() const override;
    bool isDungeon() const override { return isInDungeon; }
    UIBigGaugeBar* bossHealthBar() const override;
    UIUnit* tower() const override;
    std::vector<UIUnit*> hiredApprentices() const override;
    // The window manager's fader; the screen counts as faded in without one.
    void FadeOut(float seconds) override;

    // ---- StatisticsListener: every second of play advances the map timer
    void OnPlayTime(int32_t seconds) override;

    // ---- node hooks
    void OnCreated() override;
    void OnStart() override;
    void OnDestroyed() override;
    bool HitTest(platform::Vec2 screenPoint) const override;
    void OnTapped() override { AddTouch(); }

  private:
    // Joins the object manager and the statistics, and places the units and magics of the template.
    void Connect();
    void SetTitle(const std::string& text);
    void ShowNode(platform::Node* n, bool show);

    int stageNo_ = 1;
    platform::Ref<UIUnit> portal_;
    platform::Ref<StatisticsManager> stats_;  // the one this map listens to
};

}  // namespace runehold
