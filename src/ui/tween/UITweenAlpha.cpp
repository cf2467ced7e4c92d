/*
 * Computes an alpha for each progress step and writes it to the canvas group or, failing that,
 * into a remembered copy of the graphic's colour.
 */
#include "ui/tween/UITweenAlpha.h"

namespace runehold {

void UITweenAlpha::OnCreated() {
    if (!canvas && !gui && parent()) {
        canvas = dynamic_cast<platform::CanvasGroup*>(parent());
        if (!canvas) gui = dynamic_cast<platform::Graphic*>(parent());
    }
    ReadColor();
}

void UITweenAlpha::ReadColor() {
    if (gui) guiColor_ = gui->color;
}

void UITweenAlpha::ResetToBeginning(bool isForward) {
    // Read again before each run, so a tint changed since the last one is not overwritten with the
    // old colour.
    ReadColor();
    UITweener::ResetToBeginning(isForward);
}

void UITweenAlpha::ResetToFinishing(bool isForward) {
    ReadColor();
    UITweener::ResetToFinishing(isForward);
}

void UITweenAlpha::ApplyProgress(float progress, bool isForward) {
    const float alpha = ValueAt(from, to, progress, isForward);
    if (canvas)
        canvas->SetAlpha(alpha);
    else if (gui)
        gui->color = guiColor_.WithAlpha(alpha);
}

}  // namespace runehold
