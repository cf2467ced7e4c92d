#pragma once
#include "platform/Event.h"
#include "platform/widgets/Selectable.h"

namespace platform {

// A button: a tap released over it (or Press) raises onClick, while it can be used.
class Button : public Selectable {
  public:
    Event<> onClick;

    // Raises onClick when the button can be used; returns whether it did.
    bool Press();

    void OnPointerClick(const PointerEvent& e) override;
};

}  // namespace platform
