#pragma once
#include <cstdint>
#include <functional>

#include "magic/BuffType.h"
#include "magic/UIRuneBuff.h"
#include "platform/Ref.h"
#include "platform/widgets/Widget.h"

namespace platform {
class Image;
class Text;
}  // namespace platform

namespace runehold {

class UIUnit;
class UIRune;

// What an equip attempt did.
enum class EquipResult {
    Done,
    NoRune,
    Locked,           // the slot is not unlocked
    Occupied,         // the slot holds a rune already
    WrongColor,       // the slot asks for another colour
    WizardAttackSpeed,  // the wizard cannot use attack-speed runes
};

// One of a unit's rune slots: locked or open, maybe bound to one colour, holding at most one rune.
// A rune in it is equipped: its buff (and the slot's bonus) count while it stays.
//
// The same class is the slot the menus show (isRealSlot false): it mirrors a unit's real slot or
// shows an inventory rune through its own widgets, and hands taps to whoever shows it (onSelect).
class UIRuneSlot : public platform::Widget {
  public:
    // ---- template data
    RuneColor slotColor = RuneColor::White;  // White takes every colour
    platform::Ref<UIRuneBuff> equipBonus;    // granted while a rune is equipped here
    // The view's widgets (menu slots only; each may be absent).
    platform::Ref<platform::Image> slotBorder, runeImg, activeLayer;
    platform::Ref<platform::Text> levelText, gradeText;
    platform::Ref<platform::Node> locker, selectLayer, newIcon;

    // ---- state
    platform::Ref<UIUnit> owner;
    int32_t slotIndex = 0;
    bool isUsable = false;  // unlocked
    bool isRealSlot = true;
    platform::Ref<UIRune> rune;
    // The tap on a menu slot; the menu showing it decides what it means.
    std::function<void(UIRuneSlot&)> onSelect;

    bool isEmpty() const;
    // Why `r` cannot go here, or Done; changes nothing.
    EquipResult CanEquip(const UIRune* r) const;
    // Equips `r` through the owner (out of the inventory, buffs in force).
    EquipResult Equip(UIRune* r);
    // Back into the inventory, buffs out of force. False for an empty slot or a full inventory.
    bool UnequipRune();

    // ---- menu slots
    // Mirrors slot `idx` of `unit` (owner, index, lock, colour and its rune); returns the rune.
    UIRune* InitSlot(UIUnit* unit, int idx);
    // Shows `r` (none clears the slot). Showing the same rune again refreshes level, grade and marker.
    void ShowRune(UIRune* r);
    void SetNew(bool isNew);
    void SetUsable(bool usable);
    void SetSlotColor(RuneColor color);
    bool isSelected() const { return isSelected_; }
    void SetSelected(bool selected);
    bool isActivated() const { return isActivated_; }
    void SetActivated(bool activated);
    bool selectMode() const { return selectMode_; }
    void SetSelectMode(bool mode);

    bool ReceivesPointer() const override { return !isRealSlot; }
    void OnTapped() override;

  private:
    void RefreshLayers();
    bool isSelected_ = false;
    bool isActivated_ = true;
    bool selectMode_ = false;
};

}  // namespace runehold
