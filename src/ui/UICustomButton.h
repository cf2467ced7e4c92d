#pragma once
#include <string>

#include "platform/Math.h"
#include "platform/Sequence.h"
#include "platform/widgets/Button.h"

namespace runehold {

// A button with a click sound, a usable look that is independent of whether it can be pressed,
// and an optional hold-to-repeat. A button that is not usable still takes clicks: callers that must
// refuse a press also switch `interactable` off or check the state themselves.
class UICustomButton : public platform::Button {
  public:
    static constexpr const char* defaultSoundName = "ButtonSound";
    static constexpr int kTintLook = 1;
    static constexpr int kSpriteLook = 2;

    // ---- template data
    bool playSound = true;
    std::string soundName;  // empty: defaultSoundName
    int usableTrans = kSpriteLook;  // 1 colour tint, 2 sprite swap, else no usable look
    std::string defaultSprite;      // the picture shown while usable (remembered on becoming unusable)
    bool doPressAction = false;     // holding repeats the click
    float onPressMinInterval = 0.1f;

    bool isUsable() const { return isUsable_; }
    // Nothing when unchanged; otherwise shows the usable or unusable look.
    void SetUsable(bool usable);
    // Stops a hold-to-repeat in progress.
    void StopPressing();
    bool isRepeating() const { return IsSequenceRunning(onPressAction_); }

    void OnCreated() override;
    void OnDisabled() override;
    void OnPointerDown(const platform::PointerEvent& e) override;
    void OnPointerUp(const platform::PointerEvent& e) override;
    void OnPointerExit(const platform::PointerEvent& e) override;

  private:
    void PlayClickSound();
    platform::Sequence OnPressAction();

    bool isUsable_ = true;
    platform::Color defaultColor_;
    bool hasDefaultColor_ = false;
    platform::SequenceHandle onPressAction_;
};

}  // namespace runehold
