#pragma once
#include <string>
#include <vector>

#include "magic/ElementType.h"
#include "platform/Node.h"
#include "platform/Ref.h"

namespace platform {
class Text;
}  // namespace platform

namespace runehold {

class UIElement;
class UIItemSlot;

// What the element window shows: each kind's level, count towards the next level and the damage
// bonus it brings, and the total multiplier of the weakest element. The window itself (opening,
// closing, looks) comes with the window manager; this holds its data and texts.
class UIElementView : public platform::Node {
  public:
    // ---- template data; any display may be missing
    platform::Ref<platform::Node> newIcon;
    platform::Ref<platform::Node> elemBtn;  // the button that opens the view
    // One per kind Fire, Ice, Nature, Physics (display index = kind - 1).
    std::vector<platform::Ref<UIElement>> elements;
    std::vector<platform::Ref<UIItemSlot>> elemSlots;
    std::vector<platform::Ref<platform::Text>> elemNames, elemLevels, elemCounts, elemBonuses;
    platform::Ref<platform::Text> totalBonus;

    // Whether the view is open (the window manager sets it).
    bool isOpen = false;
    void Open();
    void Close() { isOpen = false; }

    // A new element waits to be seen (stored as "HasNewElement").
    bool hasNew();
    void SetHasNew(bool value);
    // Stores a change and shows the marker.
    void SetNew(bool isNew);

    // The open button shows past stage 100 or once an element is held; when open, the texts are
    // filled in and the new marker cleared.
    void Refresh();
    // What the window manager's RefreshElementView does: the marker first, then Refresh.
    void Refresh(bool isNew);

    // ---- the texts of one kind and the total (localised keys, rich-text colour tags)
    std::string NameText(ElementType e) const;
    std::string LevelText(ElementType e) const;
    std::string CountText(ElementType e) const;
    std::string BonusText(ElementType e) const;
    std::string TotalText() const;

    // Numbers as the view writes them: no decimals, and the plain form of a value.
    static std::string NoDecimals(double v);
    static std::string Plain(double v);

  private:
    int hasNew_ = -1;  // -1: not read from the store yet
};

}  // namespace runehold
