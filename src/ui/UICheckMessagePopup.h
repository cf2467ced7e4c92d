#pragma once
#include <functional>

#include "ui/UIMessagePopup.h"

namespace runehold {

// A confirmation with a check box: an OK close hands the box's state to the OK action.
class UICheckMessagePopup : public UIMessagePopup {
  public:
    std::function<void(bool)> onCheckOK;
    bool isChecked = true;

    void SetOnOK(std::function<void(bool)> callback, const std::string& okText = {});
    // The check box reports its state.
    void SetCheck(bool check) { isChecked = check; }

  protected:
    void RunCloseAction() override;
};

}  // namespace runehold
