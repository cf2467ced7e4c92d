#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "platform/Ref.h"
#include "platform/widgets/Widget.h"
#include "ui/UIMenu.h"

namespace runehold {

class UIRune;
class UIRuneSlot;
class UIRuneSlotItem;
class UIRuneInfo;
class UIRuneUpgrade;

// The screen where runes are managed: the wizard's slots and a row per apprentice with an open slot
// at the top, the inventory grid below. A tap selects a rune (the rune info), equips the rune chosen
// for equipping into a unit's slot, or picks a promotion material; the extract button switches to a
// multi-select mode and extracts the selected runes. Every rule is the rune actions'.
class UIRuneMenu : public UIMenu {
  public:
    static constexpr int defaultInvenCount = 36;

    // ---- template data
    platform::Ref<UIRuneSlotItem> wizardSlot;
    platform::Ref<platform::Widget> apprSlotGrid;
    std::vector<std::string> prefApprSlotItem;  // one template name: an apprentice's row
    platform::Ref<platform::Widget> invenGrid;
    std::vector<std::string> prefRuneSlot;  // one template name: an inventory slot
    platform::Ref<UIRuneInfo> runeInfo;
    platform::Ref<UIRuneUpgrade> runeUpgrade;
    int32_t invenColumns = 6;
    platform::Vec2 invenCellSize{140, 140};
    float apprRowHeight = 170;

    // ---- state
    std::vector<platform::Ref<UIRuneSlotItem>> apprSlotList;
    std::vector<platform::Ref<UIRuneSlot>> slotList;  // inventory slots, in inventory order
    platform::Ref<UIRune> selectedRune;              // chosen for equipping
    bool selectMode = false;

    // The rune menu of the live window manager when it is open (or in the scene), else null.
    static UIRuneMenu* Current();
    // Locked until the first rebirth and past the time-stone stage (the layout's unlock day and
    // rebirth condition say the same).
    static bool IsMenuLocked();
    // A tap on a unit slot shown by another menu: its rune's info in the rune menu, or the rune
    // menu itself for an empty slot; a locked slot says which one.
    static void TapOnUnitSlot(UIRuneSlot& slot);

    void Refresh() override;
    void InitRuneSlots();
    void InitRuneInventory();
    // A tap on a slot while no rune is chosen for equipping.
    void SelectRune(UIRuneSlot* runeSlot);
    // Chooses `rune` for equipping, or drops the choice when it is already chosen.
    void SelectToEquipRune(UIRune* rune);
    // Equips the chosen rune into the unit slot `slot` shows; "CannotEquip" when refused.
    bool EquipRune(UIRuneSlot& slot);
    // Takes `rune` off its unit for the day's unequip cost; false when refused.
    bool UnequipRune(UIRune* rune);
    UIRuneSlot* GetSlotByRune(const UIRune* rune) const;
    UIRuneSlot* GetInventoryItem(int idx) const;
    // Brightens the inventory slots usable as material for `rune` (all of them for none).
    void ActivateMaterials(const UIRune* rune);
    void SetSelectMode(bool mode);
    // The extract button: enters select mode, or asks to extract what is selected.
    void SelectAndExtract();
    void ExtractAllSelectedRunes();
    int64_t ExtractAllComplete();
    int64_t ExtractRune(UIRune* rune, bool initInventory);

    // The slot the player tapped (a view slot of this menu).
    void OnSlotTapped(UIRuneSlot& slot);

    void OnCreated() override;

  protected:
    bool OnOpen() override;
    void OnClose() override;

  private:
    UIRuneSlot* MakeInventorySlot();
    void PlaceInventorySlot(UIRuneSlot& slot, int idx) const;
    void Watch(UIRuneSlot& slot);
};

}  // namespace runehold
