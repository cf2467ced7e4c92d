#pragma once
#include <string>

#include "platform/Event.h"
#include "platform/widgets/Selectable.h"
#include "platform/widgets/Text.h"

namespace platform {

enum class ContentType { Standard, IntegerNumber, DecimalNumber, Alphanumeric };

// A one-line text the player types. A tap focuses it (keyboard input then comes to it); Enter, a
// press elsewhere or DeactivateInputField end the edit and raise onEndEdit with the text; Escape
// ends it too, putting back the text it had when the edit began. `characterLimit` counts
// characters (code points), not bytes; 0 means no limit. Characters the content type does not
// allow are dropped. The text widget shows the text; the placeholder shows while it is empty.
class InputField : public Selectable {
  public:
    std::string text;
    int characterLimit = 0;
    ContentType contentType = ContentType::Standard;
    bool readOnly = false;
    Ref<Text> textComponent;
    Ref<Graphic> placeholder;

    Event<const std::string&> onValueChanged;
    Event<const std::string&> onEndEdit;

    // Applies the limit and the content type; raises onValueChanged when the text changes.
    void SetText(std::string t);
    void SetTextWithoutNotify(std::string t);
    bool isFocused() const;
    void ActivateInputField();
    void DeactivateInputField();

    // Number of characters (code points) of a UTF-8 text.
    static size_t CharacterCount(std::string_view utf8);

    void OnCreated() override;
    void OnDisabled() override;
    void OnPointerClick(const PointerEvent& e) override;
    void OnTextInput(std::string_view utf8) override;
    void OnKeyDown(int key) override;
    void OnFocusLost() override;

  private:
    std::string Clean(std::string_view t) const;
    void Show();
    void EndEdit(bool revert);
    bool editing_ = false;
    std::string textBeforeEdit_;
};

}  // namespace platform
