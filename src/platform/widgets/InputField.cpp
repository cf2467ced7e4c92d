/*
 * Holds one line of UTF-8 text that typing, keys and callers change. SetText and
 * SetTextWithoutNotify filter new text through Clean, and Show then copies it to the child
 * widgets. An edit begins in ActivateInputField, which takes the input focus, and finishes in
 * EndEdit, reached through Enter, Escape, disabling or loss of focus. The editing_ flag makes a
 * second EndEdit for the same edit do nothing.
 */
#include "platform/widgets/InputField.h"

#include "platform/Engine.h"
#include "platform/Input.h"

namespace platform {

namespace {
// Length of the UTF-8 sequence starting with `lead` (1 for a stray byte, so bad input still moves on).
size_t SequenceLength(unsigned char lead) {
    // The top bits of the lead byte give the length: 0xE2 shifted right by 4 is 0xE, so three
    // bytes.
    if (lead < 0x80) return 1;
    if ((lead >> 5) == 0x6) return 2;
    if ((lead >> 4) == 0xE) return 3;
    if ((lead >> 3) == 0x1E) return 4;
    return 1;
}
}  // namespace

size_t InputField::CharacterCount(std::string_view s) {
    size_t n = 0;
    for (size_t i = 0; i < s.size(); i += SequenceLength(static_cast<unsigned char>(s[i]))) ++n;
    return n;
}

std::string InputField::Clean(std::string_view t) const {
    std::string out;
    size_t count = 0;
    bool hasPoint = false;
    for (size_t i = 0; i < t.size();) {
        size_t len = SequenceLength(static_cast<unsigned char>(t[i]));
        if (i + len > t.size()) break;  // a cut-off sequence at the end
        std::string_view ch = t.substr(i, len);
        i += len;
        unsigned char c = static_cast<unsigned char>(ch[0]);
        bool ok = true;
        if (len == 1 && (c < 0x20 || c == 0x7F)) ok = false;  // control characters, new lines
        switch (contentType) {
            case ContentType::Standard:
                break;
            case ContentType::IntegerNumber:
                // The minus is tested against the kept text, not the input position: "a-5" becomes
                // "-5", while "5-3" becomes "53".
                ok = ok && len == 1 && ((c >= '0' && c <= '9') || (c == '-' && out.empty()));
                break;
            case ContentType::DecimalNumber:
                ok = ok && len == 1 &&
                     ((c >= '0' && c <= '9') || (c == '-' && out.empty()) || (c == '.' && !hasPoint));
                if (ok && c == '.') hasPoint = true;
                break;
            case ContentType::Alphanumeric:
                ok = ok && len == 1 &&
                     ((c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'));
                break;
        }
        if (!ok) continue;
        // Only kept characters count towards the limit: with a limit of 3, the integer input
        // "1a234" gives "123".
        if (characterLimit > 0 && count >= static_cast<size_t>(characterLimit)) break;
        out += ch;
        ++count;
    }
    return out;
}

void InputField::Show() {
    if (Text* t = textComponent.get()) t->text = text;
    if (Graphic* p = placeholder.get()) p->SetActive(text.empty());
}

void InputField::SetTextWithoutNotify(std::string t) {
    text = Clean(t);
    Show();
}

void InputField::SetText(std::string t) {
    std::string cleaned = Clean(t);
    // Text that is equal after cleaning raises no event, but the widgets are still refreshed.
    if (cleaned == text) {
        Show();
        return;
    }
    text = std::move(cleaned);
    Show();
    onValueChanged.Invoke(text);
}

bool InputField::isFocused() const {
    return editing_;
}

void InputField::ActivateInputField() {
    if (readOnly || !IsInteractable() || !activeInHierarchy()) return;
    // Activating again during an edit must not overwrite the saved text, or Escape would return to
    // a half-typed state.
    if (!editing_) {
        editing_ = true;
        textBeforeEdit_ = text;
    }
    engine().input().SetFocus(this);
}

void InputField::DeactivateInputField() {
    if (engine().input().focused() == this)
        engine().input().ClearFocus();  // calls OnFocusLost, which ends the edit
    else
        EndEdit(false);
}

void InputField::EndEdit(bool revert) {
    if (!editing_) return;
    // Cleared before any event is raised, so a handler that ends the edit again returns early
    // instead of raising onEndEdit twice.
    editing_ = false;
    if (revert && text != textBeforeEdit_) SetText(textBeforeEdit_);
    onEndEdit.Invoke(text);
}

void InputField::OnCreated() {
    Selectable::OnCreated();
    // Text assigned directly to the field before creation is filtered here, without an event.
    text = Clean(text);
    Show();
}

void InputField::OnDisabled() {
    Selectable::OnDisabled();
    if (editing_) DeactivateInputField();
}

void InputField::OnPointerClick(const PointerEvent&) {
    ActivateInputField();
}

void InputField::OnTextInput(std::string_view utf8) {
    if (!editing_ || readOnly) return;
    // The joined text is cleaned as a whole, so the limit and the single decimal point hold across
    // separate inputs.
    SetText(text + std::string(utf8));
}

void InputField::OnKeyDown(int key) {
    if (!editing_) return;
    if (key == keys::Backspace && !readOnly && !text.empty()) {
        // Steps back over continuation bytes to remove a whole code point: in "aé", three bytes,
        // cut moves from 2 to 1 and "a" remains.
        size_t cut = text.size() - 1;
        while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;
        SetText(text.substr(0, cut));
    } else if (key == keys::Enter) {
        DeactivateInputField();
    } else if (key == keys::Escape) {
        // Focus is read first because handlers run by EndEdit may move it. The reverting EndEdit
        // must precede ClearFocus, whose OnFocusLost would otherwise end the edit and keep the new
        // text.
        bool wasFocused = engine().input().focused() == this;
        EndEdit(true);
        if (wasFocused) engine().input().ClearFocus();
    }
}

void InputField::OnFocusLost() {
    EndEdit(false);
}

}  // namespace platform
