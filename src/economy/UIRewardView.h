#pragma once
#include <vector>

#include "platform/Node.h"
#include "platform/Ref.h"

namespace runehold {

class UIItem;

// The window that shows what was just received. It tidies up when it closes: items that were
// used are destroyed, the others only hidden. The window's looks come with the window manager.
class UIRewardView : public platform::Node {
  public:
    // ---- template data: where the items go, by index
    std::vector<platform::Ref<platform::Node>> itemSlots;

    std::vector<platform::Ref<UIItem>> itemList;
    bool isOpen = false;

    void SetItems(const std::vector<UIItem*>& items);
    // Shows each item in the slot of its index, as far as there are slots.
    void Open();
    // Tidies the items up and forgets them; then the rune tutorial right after the first rebirth,
    // or else the battle map's pending date rewards in a new view.
    void Close();
};

}  // namespace runehold
