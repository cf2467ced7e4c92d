#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "economy/ItemType.h"
#include "economy/UIItem.h"
#include "platform/Ref.h"

namespace runehold {

// Several items given together. The contents are template data; the items are made the first
// time they are asked for.
class UIPackage : public UIItem {
  public:
    // ---- template data: entry i is (itemTypes[i], itemIds[i], itemCounts[i])
    std::vector<ItemType> itemTypes;
    std::vector<std::string> itemIds;
    std::vector<int32_t> itemCounts;

    // The package template of that name; null without one.
    static UIPackage* Create(std::string_view packId);

    // The contents, made on first use through the object manager, in order (entries that make no
    // item are left out).
    const std::vector<platform::Ref<UIItem>>& itemList();

    void Hide() override { SetActive(false); }
    // Gives each item in order; false at the first that fails (those before it keep their effect).
    bool Get() override;
    // Once only; uses each item in order, false at the first that fails.
    bool Use() override;
    // Destroys the package and its items, except chests the player now holds.
    void Remove() override;

  private:
    bool made_ = false;
    std::vector<platform::Ref<UIItem>> itemList_;
};

}  // namespace runehold
