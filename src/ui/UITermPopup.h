#pragma once
#include "platform/Ref.h"
#include "ui/UIBase.h"

namespace runehold {

class UIIntro;
class UICustomButton;

// The terms that must be accepted once: OK is usable only with both boxes checked, and any close
// records the acceptance.
class UITermPopup : public UIWindow {
  public:
    // ---- template data
    platform::Ref<UIIntro> introUI;
    platform::Ref<UICustomButton> okBtn;

    bool firstIsChecked = false;
    bool secondIsChecked = false;

    void SetFirstCheck(bool check);
    void SetSecondCheck(bool check);
    // Closes only with both boxes checked.
    void OnOK();

  protected:
    bool OnOpen() override;
    void OnClose() override;

  private:
    void RefreshOK();
};

}  // namespace runehold
