/*
 * Moves runes between the inventory and a unit's slots, and draws those slots in the menus. A real
 * slot checks the rune itself and then lets its owner do the equipping; a menu slot passes the
 * request to the owner's slot at the same index and redraws itself only on success. InitSlot gives
 * a menu slot its owner and index, so it has to run before Equip or UnequipRune can reach a real
 * slot. Drawing goes through ShowRune for the rune and RefreshLayers for selection and activation.
 */
#include "runes/UIRuneSlot.h"

#include "battle/UIUnit.h"
#include "battle/UnitEnums.h"
#include "platform/widgets/Image.h"
#include "platform/widgets/Text.h"
#include "runes/RuneManager.h"
#include "runes/UIRune.h"

namespace runehold {

namespace {
constexpr platform::Color kGradeYellow{1, 0.85f, 0.2f, 1};
constexpr platform::Color kGradeGrey{0.6f, 0.6f, 0.6f, 1};
}  // namespace

bool UIRuneSlot::isEmpty() const {
    return !rune;
}

// The order of the tests decides which reason is reported: a locked slot that also holds a rune
// answers Locked, not Occupied.
EquipResult UIRuneSlot::CanEquip(const UIRune* r) const {
    if (!r) return EquipResult::NoRune;
    if (!isUsable) return EquipResult::Locked;
    if (rune) return EquipResult::Occupied;
    // Tested before the colour, so an attack-speed rune of the wrong colour still gets the
    // wizard's own reason. A rune without a buff passes this test.
    if (owner && owner->unitKind() == UnitKind::Wizard && r->buff && r->buff->type == BuffType::AttackSpeedUp)
        return EquipResult::WizardAttackSpeed;
    if (slotColor != RuneColor::White && slotColor != r->color) return EquipResult::WrongColor;
    return EquipResult::Done;
}

EquipResult UIRuneSlot::Equip(UIRune* r) {
    // A menu slot equips through the unit's own slot it mirrors.
    if (!isRealSlot) {
        UIRuneSlot* real = owner ? owner->GetRuneSlot(slotIndex) : nullptr;
        // The comparison with this stops endless recursion if the lookup leads back to this menu
        // slot.
        if (!real || real == this) return r ? EquipResult::Locked : EquipResult::NoRune;
        const EquipResult why = real->Equip(r);
        if (why == EquipResult::Done) ShowRune(r);
        return why;
    }
    const EquipResult why = CanEquip(r);
    if (why != EquipResult::Done) return why;
    // The slot does not set its own rune here; that is left to the owner. A missing owner or a
    // refusal by it comes back as Occupied.
    if (!owner || !owner->EquipRune(r, slotIndex)) return EquipResult::Occupied;
    return EquipResult::Done;
}

bool UIRuneSlot::UnequipRune() {
    if (!isRealSlot) {
        UIRuneSlot* real = owner ? owner->GetRuneSlot(slotIndex) : nullptr;
        const bool done = real && real != this && real->UnequipRune();
        if (done) ShowRune(nullptr);
        return done;
    }
    // Held as a plain pointer because the slot lets go of the rune below, while Hide still needs
    // it.
    UIRune* r = rune.get();
    if (!r) return false;
    // A full inventory keeps the rune where it is rather than losing it.
    RuneManager* runes = RuneManager::instance();
    if (!runes || !runes->AddRune(r)) return false;
    if (owner)
        owner->RemoveRune(slotIndex);
    else
        rune.reset();
    r->Hide();  // back under the player with the other inventory runes
    return true;
}

// ---- menu slots

UIRune* UIRuneSlot::InitSlot(UIUnit* unit, int idx) {
    isRealSlot = false;
    owner = unit;
    slotIndex = idx;
    UIRuneSlot* real = unit ? unit->GetRuneSlot(idx) : nullptr;
    // Without a real slot at that index the view becomes locked, white and empty.
    SetUsable(real && real->isUsable);
    SetSlotColor(real ? real->slotColor : RuneColor::White);
    ShowRune(real ? real->rune.get() : nullptr);
    return rune.get();
}

void UIRuneSlot::ShowRune(UIRune* r) {
    // Compared before the assignment: another rune drops the selection, while a refresh of the
    // same one keeps it.
    if (r != rune.get()) SetSelected(false);
    rune = r;
    if (runeImg) {
        RuneManager* runes = RuneManager::instance();
        runeImg->sprite = r && runes ? runes->GetRuneImage(r) : std::string();
        runeImg->SetActive(r != nullptr);
    }
    if (levelText) levelText->SetText(r ? "Lv." + std::to_string(r->level()) : std::string());
    if (gradeText) {
        const std::string grade = r && r->buff ? r->buff->GetRuneGrade() : std::string();
        gradeText->SetText(grade);
        gradeText->color = grade == "S" ? kGradeYellow : grade == "C" ? kGradeGrey : platform::Color::White();
    }
    if (newIcon) newIcon->SetActive(r && r->isNew);
}

void UIRuneSlot::SetNew(bool isNew) {
    // Showing the same rune again updates the marker without losing the selection.
    if (UIRune* r = rune.get()) {
        r->isNew = isNew;
        ShowRune(r);
    }
}

void UIRuneSlot::SetUsable(bool usable) {
    isUsable = usable;
    if (locker) locker->SetActive(!usable);
}

void UIRuneSlot::SetSlotColor(RuneColor color) {
    slotColor = color;
    if (slotBorder)
        if (RuneManager* runes = RuneManager::instance()) slotBorder->sprite = runes->GetRuneSlotImage(color);
}

void UIRuneSlot::RefreshLayers() {
    if (selectLayer) selectLayer->SetActive(isSelected_);
    // Selection outweighs deactivation: a slot that is selected but not activated is drawn at
    // alpha 1.0, and only one that is neither gets 0.5.
    if (activeLayer) activeLayer->color = platform::Color::White().WithAlpha(isActivated_ || isSelected_ ? 1.0f : 0.5f);
}

void UIRuneSlot::SetSelected(bool selected) {
    if (selected == isSelected_) return;
    isSelected_ = selected;
    RefreshLayers();
}

void UIRuneSlot::SetActivated(bool activated) {
    isActivated_ = activated;
    RefreshLayers();
}

void UIRuneSlot::SetSelectMode(bool mode) {
    if (mode == selectMode_) return;
    selectMode_ = mode;
    // Leaving select mode clears the choice and restores full brightness; entering it keeps both
    // flags as they are.
    if (!mode) {
        isSelected_ = false;
        isActivated_ = true;
    }
    RefreshLayers();
}

void UIRuneSlot::OnTapped() {
    if (isRealSlot) return;
    // In select mode a tap only toggles the choice.
    if (selectMode_) {
        SetSelected(!isSelected_);
        return;
    }
    if (onSelect) onSelect(*this);
}

}  // namespace runehold
