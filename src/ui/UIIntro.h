#pragma once
#include <string>

#include "core/IntroBase.h"
#include "platform/Ref.h"
#include "platform/widgets/Selectable.h"
#include "platform/widgets/Text.h"
#include "ui/UIBase.h"

namespace runehold {

// The screen shown at every start while the game initialises; the player taps it (once it is in
// the Finish state) to start play.
class UIIntro : public UIWindowOf<IntroBase> {
  public:
    // ---- template data
    platform::Ref<platform::Text> stateText;
    platform::Ref<platform::Text> versionText;
    platform::Ref<platform::Selectable> touchBtn;

    void SetState(IntroState state) override;
    // "TermsCheck", read once and then held.
    bool isCheckedTerms() override;
    void SetCheckedTerms(int checked);
    // The app's version and the data version: "1.2.3.0.0".
    std::string VersionText() const;
    void RefreshVersionText();
    void Close() override { UIBase::Close(); }
    // The touch control: starts play once the start-up has finished.
    void OnTouch();

    void OnCreated() override;

  protected:
    void OnClose() override;

  private:
    int isCheckedTerms_ = -1;
};

}  // namespace runehold
