/*
 * Makes the tween node types available to templates. UITweener comes first and holds the timing
 * and playback fields once; the five concrete tweens name it as their base and add just a target
 * and the two end values.
 */
#include "ui/tween/UITweenAlpha.h"
#include "ui/tween/UITweenColor.h"
#include "ui/tween/UITweenPosition.h"
#include "ui/tween/UITweenRotation.h"
#include "ui/tween/UITweenScale.h"
#include "ui/tween/UITweener.h"
#include "ui/tween/UiRegistration.h"

namespace runehold {

void RegisterTweenTypes(platform::TypeRegistry& registry) {
    registry.Register<UITweener>("UITweener", "Node")
        .Field("mode", &UITweener::mode)
        .Field("tweenCurve", &UITweener::tweenCurve)
        .Field("delay", &UITweener::delay)
        .Field("duration", &UITweener::duration)
        .Field("ignoreTimeScale", &UITweener::ignoreTimeScale)
        .Field("playOnActive", &UITweener::playOnActive);
    // from and to are registered for each tween type instead of on the base because their types
    // differ: plain floats here, colours in UITweenColor.
    registry.Register<UITweenAlpha>("UITweenAlpha", "UITweener")
        .Field("canvas", &UITweenAlpha::canvas)
        .Field("gui", &UITweenAlpha::gui)
        .Field("from", &UITweenAlpha::from)
        .Field("to", &UITweenAlpha::to);
    registry.Register<UITweenColor>("UITweenColor", "UITweener")
        .Field("gui", &UITweenColor::gui)
        .Field("from", &UITweenColor::from)
        .Field("to", &UITweenColor::to);
    // This tween, rotation and scale share the key tweenTransform, but each binds its own class's
    // member. Left unset, it is filled by OnCreated with the parent, unless that is a root.
    registry.Register<UITweenPosition>("UITweenPosition", "UITweener")
        .Field("tweenTransform", &UITweenPosition::tweenTransform)
        .Field("from", &UITweenPosition::from)
        .Field("to", &UITweenPosition::to);
    registry.Register<UITweenRotation>("UITweenRotation", "UITweener")
        .Field("tweenTransform", &UITweenRotation::tweenTransform)
        .Field("from", &UITweenRotation::from)
        .Field("to", &UITweenRotation::to);
    registry.Register<UITweenScale>("UITweenScale", "UITweener")
        .Field("tweenTransform", &UITweenScale::tweenTransform)
        .Field("from", &UITweenScale::from)
        .Field("to", &UITweenScale::to);
}

}  // namespace runehold
