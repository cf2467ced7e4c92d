/*
 * Shows the chests of one milestone stage and lets the player claim them. Refresh() is the centre:
 * it asks the stage manager which milestone has a reward waiting, updates the battle map's icon,
 * and redraws the steps if the popup is open. Open() and a successful GetReward() both end in it,
 * so the display follows the stage manager's state and keeps none of its own per step.
 */
#include "economy/UIStageRewardPopup.h"

#include <string>

#include "battle/StageManager.h"
#include "battle/UIBattleMap.h"
#include "battle/UIGaugeBar.h"
#include "core/GAMEManager.h"
#include "core/Managers.h"
#include "core/UIManagerBase.h"
#include "economy/UIChest.h"
#include "economy/UIItemSlot.h"
#include "platform/widgets/Button.h"
#include "platform/widgets/Selectable.h"
#include "platform/widgets/Text.h"
#include "services/LocalizationManagerBase.h"

namespace runehold {

namespace {

// Tolerates a template with fewer layers than steps, or with empty entries.
void Show(const std::vector<platform::Ref<platform::Node>>& layers, size_t i, bool on) {
    if (i < layers.size() && layers[i]) layers[i]->SetActive(on);
}

}  // namespace

void UIStageRewardPopup::OnCreated() {
    // getBtn is declared as a Selectable, which offers no click event here, so only a real Button
    // gets the listener.
    if (auto* b = dynamic_cast<platform::Button*>(getBtn.get()))
        b->onClick.AddListener(this, [this] { GetReward(); });
}

void UIStageRewardPopup::Open() {
    isOpen = true;
    Refresh();
}

void UIStageRewardPopup::SetCurrStageNo(int stageNo) {
    currStageNo_ = stageNo;
    if (stageNoText) stageNoText->SetText(std::to_string(stageNo) + Text("days") + " " + Text("StageReward"));
}

void UIStageRewardPopup::SetIsNew(bool value) {
    isNew_ = value;
    auto* map = UIBattleMap::instance();
    if (map && map->rewardNewIcon) map->rewardNewIcon->SetActive(value);
}

void UIStageRewardPopup::Refresh() {
    StageManager* stages = StageManager::instance();
    if (!stages) return;
    SetCurrStageNo(stages->GetFirstRewardStage());
    // Must come before the fallback below puts the next milestone into currStageNo_; after it the
    // number would be positive and the icon would light up with nothing to claim.
    SetIsNew(currStageNo_ > 0);
    // A closed popup still keeps the map's icon up to date; only the drawing is skipped.
    if (!isOpen) return;
    if (currStageNo_ < 0) {
        auto* map = UIBattleMap::instance();
        SetCurrStageNo(StageManager::GetNextRewardStage(map ? map->stageNo() : 1));
        if (getBtn) getBtn->interactable = false;
    } else if (getBtn) {
        getBtn->interactable = true;
    }
    const int full = stages->GetFullCount(currStageNo_);
    if (stageProgress) stageProgress->SetValue(stages->GetClearCount(currStageNo_), full);
    for (int step = 1; step <= full; ++step) {
        // Steps count from 1, the display lists from 0: step 1 uses index 0.
        const auto i = static_cast<size_t>(step - 1);
        if (i < rewards.size() && rewards[i])
            rewards[i]->SetItem(stages->GetClearReward(currStageNo_, step, false));
        const RewardState s = stages->GetRewardState(currStageNo_, step);
        // A step whose reward is waiting gets neither layer, a step not yet cleared only the
        // disable layer, and a finished one both.
        Show(disableLayers, i, s == RewardState::NotCleared || s == RewardState::IsFinished);
        Show(getLayers, i, s == RewardState::IsFinished);
    }
}

void UIStageRewardPopup::GetReward() {
    StageManager* stages = StageManager::instance();
    if (!stages) return;
    UIChest* chest = nullptr;
    // The chest pointer is used only after Done; any other result leaves without a message or a
    // redraw.
    if (stages->ClaimMilestoneReward(currStageNo_, &chest) != ActionResult::Done) return;
    std::string msg = Text("StageRewardDesc");
    msg = ReplacePlaceholder(msg, "@@", chest->ItemName());
    msg = ReplacePlaceholder(msg, "##", std::to_string(chest->itemCount));
    Ui().ShowInstantMessage(msg);
    // Moves the popup on to the next waiting reward, or switches the button off when none is left.
    Refresh();
}

}  // namespace runehold
