#pragma once
#include "platform/Ref.h"
#include "platform/widgets/CanvasGroup.h"
#include "platform/widgets/Graphic.h"
#include "ui/tween/UITweener.h"

namespace runehold {

// Fades a canvas group (`canvas`), or else a graphic (`gui`) by its colour's alpha alone. With
// neither set, the parent is taken when it is a canvas group or a graphic.
class UITweenAlpha : public UITweener {
  public:
    platform::Ref<platform::CanvasGroup> canvas;
    platform::Ref<platform::Graphic> gui;
    float from = 0;
    float to = 1;

    void OnCreated() override;
    void ResetToBeginning(bool isForward) override;
    void ResetToFinishing(bool isForward) override;

  protected:
    bool HasTarget() const override { return canvas || gui; }
    void ApplyProgress(float progress, bool isForward) override;

  private:
    // The graphic's red, green and blue, kept while only its alpha moves.
    void ReadColor();
    platform::Color guiColor_;
};

}  // namespace runehold
