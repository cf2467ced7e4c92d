#pragma once
#include <vector>

#include "platform/Node.h"
#include "platform/Ref.h"

namespace platform {
class Selectable;
class Text;
}  // namespace platform

namespace runehold {

class UIGaugeBar;
class UIItemSlot;

// The milestone rewards of every 1000th stage: one chest per reward step, claimed in order. The
// popup's looks come with the window manager; this holds its data and the claim.
class UIStageRewardPopup : public platform::Node {
  public:
    // ---- template data; any display may be missing
    platform::Ref<platform::Text> stageNoText;
    platform::Ref<UIGaugeBar> stageProgress;
    std::vector<platform::Ref<UIItemSlot>> rewards;                       // one per step
    std::vector<platform::Ref<platform::Node>> disableLayers, getLayers;  // one per step
    platform::Ref<platform::Selectable> getBtn;

    bool isOpen = false;
    void Open();
    void Close() { isOpen = false; }

    int currStageNo() const { return currStageNo_; }
    // Also writes the title.
    void SetCurrStageNo(int stageNo);
    bool isNew() const { return isNew_; }
    // Shows or hides the battle map's reward-new icon.
    void SetIsNew(bool value);

    // Picks the first milestone with a reward waiting; when open, shows its steps (or, with none
    // waiting, the next milestone with the claim button off).
    void Refresh();
    // The claim button: grants the first waiting step's chest and marks the step finished.
    void GetReward();

  protected:
    // The claim button, when it is a button, claims.
    void OnCreated() override;

  private:
    int currStageNo_ = 1000;
    bool isNew_ = false;
};

}  // namespace runehold
