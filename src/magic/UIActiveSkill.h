#pragma once
#include <cstdint>
#include <string>

#include "core/ActionResult.h"
#include "core/BigInt.h"
#include "platform/Ref.h"
#include "platform/Sequence.h"
#include "platform/widgets/Widget.h"

namespace platform {
class Button;
class Slider;
class Text;
}  // namespace platform

namespace runehold {

class UISkill;

// A button of the battle screen that casts its skill on demand: a copy of actionSkill owned by the
// wizard, paid with the tower's mana, then a cooldown (with a bar and the seconds left) while a layer
// shows the effect for `duration`. Bought and levelled with gold; level and cooldown are saved.
class UIActiveSkill : public platform::Widget {
  public:
    UIActiveSkill();
    ~UIActiveSkill() override;

    // ---- template data
    std::string skillImage;
    std::string skillNameKey;    // "skillName": key of the name
    std::string descriptionKey;  // "description": key of the description ("##" = the value)
    float cooltime = 0;          // seconds after each use
    int32_t manaCost = 0;
    int32_t maxLevel = 0;  // 0 or less: no limit
    platform::Ref<UISkill> actionSkill;
    platform::Ref<platform::Button> skillButton;
    platform::Ref<platform::Slider> cooltimeBar;
    platform::Ref<platform::Text> cooltimeText;
    platform::Ref<platform::Node> activeLayer;
    float duration = 0;  // seconds the active layer shows after a use
    double initValue = 0, valueIncreaseRate = 0,
           addValue = 0;                                     // kept with the data; the value is the skill's
    double initCost = 0, costIncreaseRate = 0, addCost = 0;  // gold

    // ---- run time
    float remainTime = 0;  // cooldown left (saved)
    platform::SequenceHandle cooltimeWaiter, durationWaiter;
    BigInt skillValue = BigInt(-1.0);
    BigInt levelUpCost = BigInt(-1.0);
    bool isInited = false;  // loaded: saving waits for it

    // The localised name; the save keys are built from it.
    std::string skillName() const;
    // The localised description with every "##" replaced by the value at max(level, 1).
    std::string description();

    // 0 = not acquired. A first acquisition makes the button usable with no cooldown.
    int level() const { return level_; }
    void SetLevel(int value);

    // The action skill's value (cached at the current level).
    BigInt GetFinalValue(int lvl);
    // Gold for the next level (cached; no buff applies).
    BigInt GetFinalCost();
    bool isUpgradable();
    bool isCoolingDown() const;

    // The player's level-up (acquiring at level 0): the next level for GetFinalCost gold
    // ("SkillLevelUp"); refused at maxLevel.
    ActionResult BuyLevel();
    // The player's cast, the button's action: when ready and the tower has the mana. Refused before
    // acquiring and with no battle to cast into.
    ActionResult PlaySkill();
    // No cooldown and no duration layer (rebirth, together with level 0).
    void ResetCooldown();

    platform::Sequence CooltimeWaiter();
    platform::Sequence DurationWaiter();

    void OnCreated() override;
    // Loads level and cooldown and shows them; a saved cooldown goes on.
    void OnStart() override;
    // Brings the cooldown bar to the time left (parents sync first, so the bar is placed after).
    void SyncDisplay() override;

  private:
    void SetButtonUsable(bool usable);
    void ShowCooldown(float value, bool withText);

    int32_t level_ = 0;
    int buttonListener_ = 0;
    // The whole seconds the cooldown text shows, -1 while it is empty, -2 before it is first written.
    long long shownSeconds_ = -2;
};

}  // namespace runehold
