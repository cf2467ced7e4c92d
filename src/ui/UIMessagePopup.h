#pragma once
#include <functional>
#include <string>
#include <vector>

#include "platform/Ref.h"
#include "platform/widgets/Text.h"
#include "ui/UIBase.h"

namespace runehold {

// Kinds of popup (the window manager picks a popup by the operation called, not by this).
enum class UIPopupType { Message = 0, Alert = 1, OKCancel = 2 };

// A confirmation or message popup. With autoClose its buttons close it, and the chosen action runs
// once it has closed (after its close animation); without, the action runs at once and it stays.
class UIMessagePopup : public UIWindow {
  public:
    // ---- template data
    bool autoClose = true;
    platform::Ref<platform::Text> titleText;
    platform::Ref<platform::Text> messageText;
    std::vector<platform::Ref<platform::Text>> buttonTexts;  // OK, cancel

    std::function<void()> onOK;
    std::function<void()> onCancel;
    bool isOK = false;

    // A non-empty text replaces the button's text.
    void SetOnOK(std::function<void()> callback, const std::string& okText = {});
    void SetOnCancel(std::function<void()> callback, const std::string& cancelText = {});
    void SetTitle(const std::string& title);
    void SetMessage(const std::string& message);
    std::string message() const { return messageText ? messageText->text : std::string(); }

    // The two buttons.
    virtual void OnOK();
    virtual void OnCancel();

  protected:
    bool OnOpen() override;
    void OnClose() override;
    void SetButtonText(size_t index, const std::string& text);
    // Runs the action of the way the popup was closed.
    virtual void RunCloseAction();
};

}  // namespace runehold
