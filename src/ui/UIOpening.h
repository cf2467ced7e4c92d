#pragma once
#include "platform/Ref.h"
#include "ui/UIBase.h"

namespace runehold {

class UISpeechController;

// The story told on the very first start, line by line; its end or the skip control hands over to
// the game manager's start-up.
class UIOpening : public UIWindow {
  public:
    // ---- template data
    platform::Ref<UISpeechController> openingText;
    int openingLength = 4;  // story lines "Opening0" ...

    bool isFinished() const { return finished_; }

    void Play();
    // The end of the last line, or the skip control.
    void FinishOrSkip();

  protected:
    bool OnOpen() override;

  private:
    bool finished_ = false;
};

}  // namespace runehold
