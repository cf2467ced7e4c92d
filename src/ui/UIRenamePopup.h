#pragma once
#include <functional>
#include <string>
#include <string_view>

#include "platform/Ref.h"
#include "platform/widgets/InputField.h"
#include "platform/widgets/Text.h"
#include "ui/UIBase.h"

namespace runehold {

class UIUnit;
class UICustomButton;

// Renames the wizard or an apprentice: free the first time, then 50 blue gems.
class UIRenamePopup : public UIWindow {
  public:
    // Names are at most this many characters (code points).
    static constexpr size_t kMaxNameLength = 12;

    // ---- template data
    platform::Ref<platform::Text> currNameText;
    platform::Ref<platform::InputField> nameInput;
    platform::Ref<UICustomButton> renameBtn;
    platform::Ref<platform::Text> renameCostText;

    platform::Ref<UIUnit> namingUnit;
    std::function<void()> renameCallback;
    std::string defaultStr;  // the placeholder put into the input

    // What the input keeps of a typed text: letters and digits of any script and underscores.
    static std::string FilterName(std::string_view text);
    // Whether a name may be given: not empty, not too long, nothing the filter would remove.
    static bool IsValidName(std::string_view name);

    // Each change of the input text.
    void OnInputChanged(const std::string& text);
    // The rename button. False (with a message when the name is the reason) when refused.
    bool Rename();
    void OnRename() { Rename(); }

    void OnCreated() override;

  protected:
    bool OnOpen() override;

  private:
    bool filtering_ = false;
};

}  // namespace runehold
