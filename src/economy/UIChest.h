#pragma once
#include <cstdint>
#include <string_view>
#include <vector>

#include "core/ActionResult.h"
#include "economy/UIItem.h"

namespace runehold {

// A stack of chests of one kind waiting to be opened. Its kind is its object name. Opening one
// pays red gems and magic scrolls of the ranks its table names.
class UIChest : public UIItem {
  public:
    // ---- template data
    int32_t minRedGem = 0, maxRedGem = 0;  // both ends included
    // One entry per magic rank from Low upward: how many different magics, and how many scrolls of
    // that rank in all.
    std::vector<int32_t> scrollKind, scrollCount;

    // A chest from the object manager's chest template at an index or of a name; null without one.
    static UIChest* Create(int chestIdx, int count);
    static UIChest* Create(std::string_view chestId, int count);
    // Order of the chest kinds, lowest first; unknown kinds rank lowest.
    static int GetChestPriority(std::string_view chestId);

    std::string ItemName() const override;
    // Without a parent the chest goes to the main screen, else under the parent at its origin.
    void Show(platform::Node* parent) override;
    void Hide() override;
    // Joins the player's chests.
    bool Get() override;
    // Opens one chest of the stack: its rewards are given and shown; the stack shrinks by one and
    // goes when empty. False (and the chest is removed) when it was already being opened.
    bool Use() override;
    // The player's opening of one chest of the stack (Use): Done, or NothingToUse for an empty stack
    // or one already being opened.
    ActionResult Open() { return Use() ? ActionResult::Done : ActionResult::NothingToUse; }
    // Leaves the player's chests and is destroyed.
    void Remove() override;

    // The rewards one opening gives, not yet given (red gems first, then scrolls by rank).
    std::vector<UIItem*> MakeRewards();
};

}  // namespace runehold
