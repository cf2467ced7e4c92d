/*
 * Writes each step's interpolated colour to the graphic; a parent that is no Graphic leaves it
 * without a target.
 */
#include "ui/tween/UITweenColor.h"

namespace runehold {

void UITweenColor::OnCreated() {
    if (!gui && parent()) gui = dynamic_cast<platform::Graphic*>(parent());
}

void UITweenColor::ApplyProgress(float progress, bool isForward) {
    if (gui) gui->color = ValueAt(from, to, progress, isForward);
}

}  // namespace runehold
