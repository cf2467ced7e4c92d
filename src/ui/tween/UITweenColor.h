#pragma once
#include "platform/Ref.h"
#include "platform/widgets/Graphic.h"
#include "ui/tween/UITweener.h"

namespace runehold {

// Moves the colour of a graphic (`gui`; the parent when left empty), all four channels.
class UITweenColor : public UITweener {
  public:
    platform::Ref<platform::Graphic> gui;
    platform::Color from;
    platform::Color to;

    void OnCreated() override;

  protected:
    bool HasTarget() const override { return static_cast<bool>(gui); }
    void ApplyProgress(float progress, bool isForward) override;
};

}  // namespace runehold
