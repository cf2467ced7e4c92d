#pragma once
#include "platform/Event.h"
#include "ui/UICustomButton.h"

namespace runehold {

// A custom button that flips between on and off and shows the state by its usable look: on shows
// the unusable look (the disabled picture), off the normal one.
class UICustomToggle : public UICustomButton {
  public:
    // ---- template data
    bool startValue = false;

    platform::Event<bool> onToggle;

    bool isOn() const { return isOn_; }
    // Stores the state and its look without raising onToggle.
    void SetIsOn(bool on);
    void SetView() { SetUsable(!isOn_); }
    void SetOnOff(bool onOff, bool notify);

    void OnCreated() override;

  private:
    void Flip();
    bool isOn_ = false;
};

}  // namespace runehold
