#pragma once
#include <vector>

#include "platform/Math.h"
#include "platform/Ref.h"
#include "platform/Sequence.h"
#include "platform/widgets/Canvas.h"
#include "platform/widgets/Widget.h"

namespace runehold {

// Keeps the screen's layout rectangles inside the device's safe area (notches, rounded corners):
// applied when it becomes active and checked again every second while it stays active.
class UISafeAreaController : public platform::Widget {
  public:
    // ---- template data
    std::vector<platform::Ref<platform::Widget>> safeAreaList;
    platform::Ref<platform::Canvas> canvasScaler;

    // The last applied safe area and screen size (zero at first).
    platform::Rect safeArea;
    platform::Vec2 screenSize;

    // The player's window size (1, 1.25, 1.5): the layout is scaled by it on top of the safe area.
    float uiScale = 1;

    void ApplySafeArea();
    void SetUiScale(float scale);

    void OnEnabled() override;
    void OnDisabled() override;

  private:
    platform::Sequence SafeAreaControl();
    platform::SequenceHandle safeAreaControl_;
    platform::Vec2 referenceResolution_;  // the scaler's own, before the safe area's share
    bool hasReference_ = false;
};

}  // namespace runehold
