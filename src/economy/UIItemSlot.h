#pragma once
#include "platform/Node.h"
#include "platform/Ref.h"

namespace platform {
class Text;
}  // namespace platform

namespace runehold {

class UIItem;

// A place that shows one item with its name and count. Putting another item in removes the one held.
class UIItemSlot : public platform::Node {
  public:
    // ---- template data; the texts may be missing
    platform::Ref<platform::Text> itemNameText, itemCountText;

    UIItem* item() const { return item_.get(); }
    // The same item again changes nothing. Otherwise the held item is removed and the texts cleared;
    // a new item is shown under the slot with its name and count.
    void SetItem(UIItem* newItem);
    // Writes the held item's name and count again.
    void Refresh();

  private:
    platform::Ref<UIItem> item_;
};

}  // namespace runehold
