#pragma once
#include <string>

#include "platform/widgets/Graphic.h"
#include "platform/widgets/Widget.h"

namespace platform {

class Image;

// How a selectable shows its state on its target graphic.
enum class Transition { None, ColorTint, SpriteSwap };
enum class SelectionState { Normal, Highlighted, Pressed, Disabled };

struct ColorBlock {
    static constexpr bool kTemplateStruct = true;
    Color normalColor{1, 1, 1, 1};
    Color highlightedColor{0.96f, 0.96f, 0.96f, 1};
    Color pressedColor{0.78f, 0.78f, 0.78f, 1};
    Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
    float colorMultiplier = 1;
    bool operator==(const ColorBlock&) const = default;
};

struct SpriteState {
    static constexpr bool kTemplateStruct = true;
    std::string highlightedSprite;
    std::string pressedSprite;
    std::string disabledSprite;
    bool operator==(const SpriteState&) const = default;
};

// Base of the widgets the player works (button, slider, input field). Its own rectangle takes the
// pointer. It can be used only while `interactable` is set and every canvas group above allows
// interaction; a selectable that cannot be used still takes (and so blocks) the pointer.
//
// The look follows the state: a colour tint multiplies the target graphic's colour with the
// state's colour (the graphic's own colour stays), a sprite swap shows the state's picture on the
// target image instead of its own (normal shows its own). Without a target set in the template, the
// first graphic among the direct children is the target.
class Selectable : public Widget {
  public:
    Selectable() { raycastTarget = true; }

    // Whether selectables made from now on keep their look up every frame. A run where nothing draws
    // (the headless simulator) switches it off: the look then follows only the changes that come
    // through the selectable itself (presses, SetInteractable, enabling), and no frame is spent on it.
    static inline bool pollLooks = true;

    bool interactable = true;
    Transition transition = Transition::ColorTint;
    Ref<Graphic> targetGraphic;
    ColorBlock colors;
    SpriteState spriteState;

    // Own flag and the canvas groups above.
    bool IsInteractable() const;
    void SetInteractable(bool on);
    SelectionState currentState() const;
    bool isPointerInside() const { return pointerInside_; }
    bool isPointerDown() const { return pointerDown_; }
    // Applies the look of the current state now (it is also kept up every frame).
    void RefreshLook();

    bool ReceivesPointer() const override { return true; }
    void OnCreated() override;
    void OnEnabled() override;
    void OnDisabled() override;
    void OnUpdate() override;
    void OnPointerDown(const PointerEvent& e) override;
    void OnPointerUp(const PointerEvent& e) override;
    void OnPointerEnter(const PointerEvent& e) override;
    void OnPointerExit(const PointerEvent& e) override;

  private:
    bool pointerInside_ = false;
    bool pointerDown_ = false;
};

}  // namespace platform
