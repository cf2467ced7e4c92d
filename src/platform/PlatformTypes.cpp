/*
 * Describes the platform's node and widget classes to a TypeRegistry, tying quoted names to types,
 * enum values and pointers to members. One function does it all: enums and structs come before the
 * widget types, and each class comes after the base it names, from Node through Widget down to the
 * concrete widgets. Shared fields such as color are listed on the base class, and the entries of
 * derived classes add their own.
 */
#include "platform/PlatformTypes.h"

#include "platform/Animator.h"
#include "platform/Curve.h"
#include "platform/SkeletonLook.h"
#include "platform/widgets/Button.h"
#include "platform/widgets/Canvas.h"
#include "platform/widgets/CanvasGroup.h"
#include "platform/widgets/Image.h"
#include "platform/widgets/InputField.h"
#include "platform/widgets/SafeArea.h"
#include "platform/widgets/ScrollView.h"
#include "platform/widgets/Selectable.h"
#include "platform/widgets/Slider.h"
#include "platform/widgets/Text.h"
#include "platform/widgets/Widget.h"

namespace platform {

void RegisterPlatformTypes(TypeRegistry& registry) {
    // The compiler checks &Node::raycastTarget but not the quoted name: renaming the member breaks
    // the build here, while a typo in the string goes through.
    registry.Register<Node>("Node").Field("raycastTarget", &Node::raycastTarget);

    // The numbers are literals, not taken from the enumerators, so a change to an enum's values
    // must be repeated here. These run row by row, as row times 3 plus column: MiddleRight is 1 *
    // 3 + 2 = 5 and LowerCenter is 2 * 3 + 1 = 7.
    registry.Enum<TextAnchor>({{"UpperLeft", 0},
                               {"UpperCenter", 1},
                               {"UpperRight", 2},
                               {"MiddleLeft", 3},
                               {"MiddleCenter", 4},
                               {"MiddleRight", 5},
                               {"LowerLeft", 6},
                               {"LowerCenter", 7},
                               {"LowerRight", 8}});
    registry.Enum<ImageType>({{"Simple", 0}, {"Sliced", 1}, {"Tiled", 2}, {"Filled", 3}});
    registry.Enum<FillMethod>(
        {{"Horizontal", 0}, {"Vertical", 1}, {"Radial90", 2}, {"Radial180", 3}, {"Radial360", 4}});
    registry.Enum<Transition>({{"None", 0}, {"ColorTint", 1}, {"SpriteSwap", 2}});
    registry.Enum<SliderDirection>(
        {{"LeftToRight", 0}, {"RightToLeft", 1}, {"BottomToTop", 2}, {"TopToBottom", 3}});
    registry.Enum<ContentType>(
        {{"Standard", 0}, {"IntegerNumber", 1}, {"DecimalNumber", 2}, {"Alphanumeric", 3}});
    // ColorBlock and SpriteState name no base, unlike the widget classes below. A new member of
    // either needs its own Field line to be described here.
    registry.Struct<ColorBlock>("ColorBlock")
        .Field("normalColor", &ColorBlock::normalColor)
        .Field("highlightedColor", &ColorBlock::highlightedColor)
        .Field("pressedColor", &ColorBlock::pressedColor)
        .Field("disabledColor", &ColorBlock::disabledColor)
        .Field("colorMultiplier", &ColorBlock::colorMultiplier);
    registry.Struct<SpriteState>("SpriteState")
        .Field("highlightedSprite", &SpriteState::highlightedSprite)
        .Field("pressedSprite", &SpriteState::pressedSprite)
        .Field("disabledSprite", &SpriteState::disabledSprite);

    registry.Register<Widget>("Widget", "Node")
        .Field("anchorMin", &Widget::anchorMin)
        .Field("anchorMax", &Widget::anchorMax)
        .Field("pivot", &Widget::pivot)
        .Field("sizeDelta", &Widget::sizeDelta)
        .Field("clipChildren", &Widget::clipChildren);
    registry.Register<Canvas>("Canvas", "Widget")
        .Field("referenceResolution", &Canvas::referenceResolution)
        .Field("matchWidthOrHeight", &Canvas::matchWidthOrHeight);
    // No fields are listed, yet the entry is what ties the name to the class and its base.
    registry.Register<SafeArea>("SafeArea", "Widget");
    registry.Register<CanvasGroup>("CanvasGroup", "Widget")
        .Field("alpha", &CanvasGroup::alpha)
        .Field("interactable", &CanvasGroup::interactable)
        .Field("blocksRaycasts", &CanvasGroup::blocksRaycasts)
        .Field("ignoreParentGroups", &CanvasGroup::ignoreParentGroups);

    // color is listed here once; Text and Image name Graphic as their base instead of repeating
    // it.
    registry.Register<Graphic>("Graphic", "Widget").Field("color", &Graphic::color);
    registry.Register<Text>("Text", "Graphic")
        .Field("text", &Text::text)
        .Field("fontName", &Text::fontName)
        .Field("fontSize", &Text::fontSize)
        .Field("alignment", &Text::alignment)
        .Field("richText", &Text::richText);
    registry.Register<Animator>("Animator", "Node");
    registry.Register<SkeletonLook>("SkeletonLook", "Node")
        .Field("skins", &SkeletonLook::skins)
        .Field("skin", &SkeletonLook::skin)
        .Field("flipX", &SkeletonLook::flipX);
    registry.Register<Image>("Image", "Graphic")
        .Field("sprite", &Image::sprite)
        .Field("type", &Image::type)
        .Field("fillMethod", &Image::fillMethod)
        .Field("fillOrigin", &Image::fillOrigin)
        .Field("fillClockwise", &Image::fillClockwise)
        .Field("fillAmount", &Image::fillAmount)
        .Field("preserveAspect", &Image::preserveAspect);

    // interactable here is Selectable's own member, separate from the CanvasGroup member
    // registered under the same name.
    registry.Register<Selectable>("Selectable", "Widget")
        .Field("interactable", &Selectable::interactable)
        .Field("transition", &Selectable::transition)
        .Field("targetGraphic", &Selectable::targetGraphic)
        .Field("colors", &Selectable::colors)
        .Field("spriteState", &Selectable::spriteState);
    // Button, Slider and InputField refer to their base by string, so renaming "Selectable" means
    // changing all three entries as well.
    registry.Register<Button>("Button", "Selectable");
    registry.Register<Slider>("Slider", "Selectable")
        .Field("minValue", &Slider::minValue)
        .Field("maxValue", &Slider::maxValue)
        .Field("wholeNumbers", &Slider::wholeNumbers)
        .Field("value", &Slider::value)
        .Field("direction", &Slider::direction)
        .Field("fillRect", &Slider::fillRect)
        .Field("handleRect", &Slider::handleRect);
    registry.Register<InputField>("InputField", "Selectable")
        .Field("text", &InputField::text)
        .Field("characterLimit", &InputField::characterLimit)
        .Field("contentType", &InputField::contentType)
        .Field("readOnly", &InputField::readOnly)
        .Field("textComponent", &InputField::textComponent)
        .Field("placeholder", &InputField::placeholder);
    // The quoted name and the member differ in the last field: normalizedPosition stands for
    // startPosition. Whoever uses the registered name must write normalizedPosition, and renaming
    // the member should leave that string alone.
    registry.Register<ScrollView>("ScrollView", "Widget")
        .Field("content", &ScrollView::content)
        .Field("viewport", &ScrollView::viewport)
        .Field("horizontal", &ScrollView::horizontal)
        .Field("vertical", &ScrollView::vertical)
        .Field("normalizedPosition", &ScrollView::startPosition);
}

}  // namespace platform
