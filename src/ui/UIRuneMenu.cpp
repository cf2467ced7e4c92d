/*
 * Builds the rune screen from the battle map's units and the rune manager's list, then routes each
 * slot tap by the current state. Opening reorders the runes, fills the unit rows and then the
 * inventory grid. Taps arrive in OnSlotTapped: with no rune in selectedRune they lead to
 * SelectRune, which feeds the info or upgrade window, and with one they lead to EquipRune. Runes
 * are changed through RuneActions, and after a success the slots are filled again from the model
 * instead of being patched. Inventory slots are reused between fills, so a slot stands for a
 * position, not for a rune.
 */
#include "ui/UIRuneMenu.h"

#include <algorithm>

#include "battle/UIBattleMap.h"
#include "battle/UIUnit.h"
#include "battle/UIWizard.h"
#include "battle/UnitEnums.h"
#include "core/Managers.h"
#include "core/StageManagerBase.h"
#include "economy/UIPlayer.h"
#include "platform/Engine.h"
#include "runes/RuneActions.h"
#include "runes/RuneManager.h"
#include "runes/UIRune.h"
#include "runes/UIRuneSlot.h"
#include "ui/MenuText.h"
#include "ui/UIManager.h"
#include "ui/UIRuneInfo.h"
#include "ui/UIRuneSlotItem.h"
#include "ui/UIRuneUpgrade.h"

namespace runehold {

namespace {

// The locked-slot message of slot `idx` of the wizard or an apprentice.
void ShowSlotLocked(const UIUnit& unit, int idx) {
    const bool wizard = unit.unitKind() == UnitKind::Wizard;
    Ui().ShowInstantMessage(wizard ? (idx == 0 ? "WizardSlotLocked0" : idx == 1 ? "WizardSlotLocked1" : "WizardSlotLocked2")
                                   : (idx == 0 ? "ApprenticeSlotLocked0"
                                               : idx == 1 ? "ApprenticeSlotLocked1" : "ApprenticeSlotLocked2"));
}

bool IsOpen(const platform::Ref<UIRuneInfo>& w) {
    return w && w->isOpened;
}
bool IsOpen(const platform::Ref<UIRuneUpgrade>& w) {
    return w && w->isOpened;
}

}  // namespace

UIRuneMenu* UIRuneMenu::Current() {
    UIManager* ui = UIManager::instance();
    return ui ? dynamic_cast<UIRuneMenu*>(ui->GetMenu(UIManager::Rune)) : nullptr;
}

// Without a player the menu counts as locked. The stage must be strictly above unlockTimeStone: a
// best stage equal to it still leaves the menu locked, even after a rebirth.
bool UIRuneMenu::IsMenuLocked() {
    UIPlayer* wallet = UIPlayer::instance();
    return !wallet || wallet->rebirthCount() <= 0 || wallet->maxStageNo() <= StageManagerBase::unlockTimeStone;
}

void UIRuneMenu::TapOnUnitSlot(UIRuneSlot& slot) {
    UIUnit* unit = slot.owner.get();
    if (!unit) return;
    if (!slot.isUsable) {
        ShowSlotLocked(*unit, slot.slotIndex);
        return;
    }
    UIManager* ui = UIManager::instance();
    if (!ui) return;
    UIRuneMenu* menu = dynamic_cast<UIRuneMenu*>(ui->OpenMenu(UIManager::Rune));
    if (!menu || slot.isEmpty()) return;
    // The info follows the rune menu's own view of that unit's slot.
    UIRuneSlot* view = nullptr;
    // The tapped slot belongs to another menu, so its counterpart here is found by unit and slot
    // index. If the unit has no row, view stays null and the menu simply opens without the info.
    auto viewOf = [&](UIRuneSlotItem* row) {
        if (!row || row->unit.get() != unit) return;
        for (auto& s : row->runeSlots)
            if (s && s->slotIndex == slot.slotIndex) view = s.get();
    };
    viewOf(menu->wizardSlot.get());
    for (auto& row : menu->apprSlotList) viewOf(row.get());
    if (view) menu->SelectRune(view);
}

void UIRuneMenu::OnCreated() {
    UIMenu::OnCreated();
    // Both windows reach back through runeMenu. The upgrade window uses it to have the slots
    // filled again after an upgrade and to brighten the inventory when it closes.
    if (UIRuneInfo* info = runeInfo.get()) info->runeMenu = this;
    if (UIRuneUpgrade* up = runeUpgrade.get()) up->runeMenu = this;
}

bool UIRuneMenu::OnOpen() {
    const bool go = UIMenu::OnOpen();
    // Ends a select mode left from the last visit, which also closes either rune window if it is
    // still open.
    SetSelectMode(false);
    // Must come before the inventory is filled, because grid position i shows rune i of the
    // manager.
    if (RuneManager* runes = RuneManager::instance()) runes->ReorderRunes();
    InitRuneSlots();
    InitRuneInventory();
    Refresh();
    return go;
}

void UIRuneMenu::OnClose() {
    if (IsOpen(runeInfo)) runeInfo->Close();
    if (IsOpen(runeUpgrade)) runeUpgrade->Close();
    // A choice that outlived the screen would make the first tap on a unit slot after reopening
    // equip the rune instead of showing one.
    selectedRune.reset();
    for (auto& s : slotList)
        if (s && !s->isEmpty()) s->ShowRune(nullptr);
    UIMenu::OnClose();
}

void UIRuneMenu::Refresh() {
    // Goes first, as the mark set below depends on isLocked: a locked menu never shows it, even
    // with new runes waiting.
    RefreshLock();
    bool anyNew = false;
    if (RuneManager* runes = RuneManager::instance())
        for (auto& r : runes->runeList) anyNew = anyNew || (r && r->isNew);
    SetNew(!isLocked && anyNew);
}

// Assigning replaces the earlier handler, so watching the same slot again on each fill does not
// add a second call. The handler holds a plain pointer to this menu and may only run while the
// menu exists.
void UIRuneMenu::Watch(UIRuneSlot& slot) {
    slot.onSelect = [this](UIRuneSlot& s) { OnSlotTapped(s); };
}

void UIRuneMenu::InitRuneSlots() {
    UIBattleMap* map = UIBattleMap::instance();
    if (UIRuneSlotItem* row = wizardSlot.get()) {
        row->Init(map ? map->wizardUnit() : nullptr);
        for (auto& s : row->runeSlots)
            if (s) Watch(*s);
    }
    // Counts the rows filled so far, not the apprentices passed. If the second of three
    // apprentices has no open slot, the first gets row 0 and the third row 1, so no gap appears.
    // Existing rows are reused before new ones are made.
    size_t used = 0;
    if (map)
        for (auto& ref : map->apprentices) {
            UIUnit* appr = ref.get();
            if (!appr) continue;
            bool anyOpen = false;
            for (int i = 0; i < appr->runeSlotCount(); ++i) anyOpen = anyOpen || appr->IsEnableRuneSlot(i);
            if (!anyOpen) continue;
            if (used >= apprSlotList.size()) {
                if (prefApprSlotItem.empty() || !apprSlotGrid) break;
                auto* row = engine().Instantiate<UIRuneSlotItem>(prefApprSlotItem.front(), apprSlotGrid.get());
                if (!row) break;
                row->SetName("Appr" + std::to_string(used));
                // A new row's index is always the list's current size. Rows go downwards: at a
                // height of 170 the third one sits at y = -340.
                row->localPosition = {0, -apprRowHeight * static_cast<float>(used), 0};
                apprSlotList.emplace_back(row);
            }
            UIRuneSlotItem* row = apprSlotList[used++].get();
            row->Init(appr);
            for (auto& s : row->runeSlots)
                if (s) Watch(*s);
        }
    // Rows from a longer earlier list would otherwise keep showing units that no longer qualify.
    menu::DropRowsFrom(apprSlotList, used);
}

// Columns are centred on x = 0 and rows go down from y = 0. With 6 columns of 140, idx 0 lands at
// x = 140 * (0 - 2.5) = -350, and idx 8 is column 2 of row 1, at x = -70, y = -140. The column
// count is held at 1 or more because it is divided by.
void UIRuneMenu::PlaceInventorySlot(UIRuneSlot& slot, int idx) const {
    const int cols = std::max(1, static_cast<int>(invenColumns));
    slot.localPosition = {invenCellSize.x * (static_cast<float>(idx % cols) - (static_cast<float>(cols) - 1) / 2),
                          -invenCellSize.y * static_cast<float>(idx / cols), 0};
}

// Appends one slot at the end of slotList, or returns null when the template, the grid or the new
// slot is missing. Callers stop growing the grid on null.
UIRuneSlot* UIRuneMenu::MakeInventorySlot() {
    if (prefRuneSlot.empty() || !invenGrid) return nullptr;
    auto* slot = engine().Instantiate<UIRuneSlot>(prefRuneSlot.front(), invenGrid.get());
    if (!slot) return nullptr;
    const int idx = static_cast<int>(slotList.size());
    slot->SetName("Slot" + std::to_string(idx));
    slot->isRealSlot = false;
    slot->SetUsable(true);
    PlaceInventorySlot(*slot, idx);
    Watch(*slot);
    slotList.emplace_back(slot);
    return slot;
}

void UIRuneMenu::InitRuneInventory() {
    // Dead references go first: the loops below use the slots without checking them.
    std::erase_if(slotList, [](const platform::Ref<UIRuneSlot>& s) { return !s; });
    while (static_cast<int>(slotList.size()) < defaultInvenCount)
        if (!MakeInventorySlot()) break;
    RuneManager* runes = RuneManager::instance();
    const int count = runes ? runes->runeCount() : 0;
    // The grid grows only as far as needed: with 40 runes, slots 36 to 39 are made here on top of
    // the default 36.
    for (int i = 0; i < count; ++i) {
        if (i >= static_cast<int>(slotList.size()) && !MakeInventorySlot()) break;
        UIRuneSlot* slot = slotList[static_cast<size_t>(i)].get();
        // A set owner marks a unit's slot for OnSlotTapped and SelectRune, so inventory slots must
        // have none.
        slot->owner.reset();
        slot->ShowRune(runes->GetRune(i));
    }
    // Empties the default slots behind the last rune: with 10 runes, slots 10 to 35 stay but show
    // nothing. Slots past the default count are dropped below instead.
    for (int i = count; i < static_cast<int>(slotList.size()) && i < defaultInvenCount; ++i)
        slotList[static_cast<size_t>(i)]->ShowRune(nullptr);
    // The inventory keeps at least its default slots, empty or not.
    menu::DropRowsFrom(slotList, static_cast<size_t>(std::max(defaultInvenCount, count)));
    // An open window may show a rune that has just changed. For the upgrade window this also gives
    // up the chosen material.
    if (IsOpen(runeInfo)) runeInfo->Refresh();
    if (IsOpen(runeUpgrade)) runeUpgrade->Refresh();
}

void UIRuneMenu::OnSlotTapped(UIRuneSlot& slot) {
    if (!slot.isUsable && slot.owner) {
        ShowSlotLocked(*slot.owner, slot.slotIndex);
        return;
    }
    if (!selectedRune) {
        SelectRune(&slot);
        return;
    }
    // Inventory slots have no owner, so tapping one while a rune is chosen does nothing and the
    // choice stays.
    if (slot.owner) EquipRune(slot);
}

void UIRuneMenu::SelectRune(UIRuneSlot* runeSlot) {
    if (!runeSlot || runeSlot->isEmpty()) return;
    // The menu's own mark is worked out again, since this may have been the last new rune.
    if (runeSlot->rune->isNew) {
        runeSlot->SetNew(false);
        Refresh();
    }
    // While the upgrade window is open, a tap picks its material instead of showing the info.
    // Tapping the rune being upgraded closes the window, and tapping the chosen material drops it.
    // Another inventory rune is tried only while no material is set, so a second one is ignored
    // until the first is dropped. Runes in a unit's slot are turned down.
    if (IsOpen(runeUpgrade)) {
        UIRuneUpgrade& up = *runeUpgrade;
        if (runeSlot == up.runeSlot.get()) {
            up.Close();
        } else if (!runeSlot->owner) {
            if (runeSlot == up.materialSlot.get())
                up.SetMaterialSlot(nullptr);
            else if (!up.material && !up.SetMaterialSlot(runeSlot))
                Ui().ShowInstantMessage("NotProperMaterial");
        } else {
            Ui().ShowInstantMessage("AlreadyEquipped");
        }
        return;
    }
    if (UIRuneInfo* info = runeInfo.get()) {
        info->SetSelectRuneSlot(runeSlot);
        info->Open();
    }
}

void UIRuneMenu::SelectToEquipRune(UIRune* rune) {
    selectedRune = selectedRune.get() == rune ? nullptr : rune;
}

bool UIRuneMenu::EquipRune(UIRuneSlot& slot) {
    UIRune* rune = selectedRune.get();
    if (!rune || !slot.owner) return false;
    const EquipResult r = RuneActions::Equip(slot.owner.get(), slot.slotIndex, rune);
    if (r == EquipResult::Done) {
        // From here on a tap selects again instead of equipping.
        selectedRune.reset();
        InitRuneSlots();
        InitRuneInventory();
        if (IsOpen(runeInfo)) runeInfo->Close();
        if (UIManager* ui = UIManager::instance())
            slot.owner->unitKind() == UnitKind::Wizard ? ui->RefreshTowerMenu() : ui->RefreshApprenticeMenu();
        return true;
    }
    // This refusal gets a message of its own besides the popup shown for each refusal.
    // selectedRune stays set, so another slot can be tried at once.
    if (r == EquipResult::WizardAttackSpeed) Ui().ShowInstantMessage("WizardNotUseAttackSpeed");
    if (UIManager* ui = UIManager::instance()) ui->OpenPopup(Text("CannotEquip"));
    return false;
}

bool UIRuneMenu::UnequipRune(UIRune* rune) {
    if (!rune || !rune->isEquipped()) return false;
    // Read before the rune is taken off, because its link to the slot may be gone afterwards.
    UIUnit* owner = rune->slot->owner.get();
    const ActionResult r = RuneActions::Unequip(rune);
    if (r != ActionResult::Done) return false;
    if (UIManager* ui = UIManager::instance())
        owner && owner->unitKind() == UnitKind::Wizard ? ui->RefreshTowerMenu() : ui->RefreshApprenticeMenu();
    InitRuneSlots();
    InitRuneInventory();
    return true;
}

// Searches the inventory slots only; the unit rows are not looked at.
UIRuneSlot* UIRuneMenu::GetSlotByRune(const UIRune* rune) const {
    if (!rune) return nullptr;
    for (auto& s : slotList)
        if (s && s->rune.get() == rune) return s.get();
    return nullptr;
}

UIRuneSlot* UIRuneMenu::GetInventoryItem(int idx) const {
    return idx >= 0 && idx < static_cast<int>(slotList.size()) ? slotList[static_cast<size_t>(idx)].get() : nullptr;
}

void UIRuneMenu::ActivateMaterials(const UIRune* rune) {
    for (auto& s : slotList) {
        if (!s) continue;
        // An empty slot stays dark while a rune is given, and the rune test also keeps
        // CheckMaterial from getting a null material.
        const UIRune* r = s->rune.get();
        s->SetActivated(!rune || (r && RuneActions::CheckMaterial(rune, r) == ActionResult::Done));
    }
}

void UIRuneMenu::SetSelectMode(bool mode) {
    selectMode = mode;
    // Select mode starts with the slots dimmed. Leaving it brightens them all, including those
    // ActivateMaterials had dimmed.
    for (auto& s : slotList) {
        if (!s) continue;
        if (!mode) s->SetActivated(true);
        s->SetSelectMode(mode);
        if (mode) s->SetActivated(false);
    }
    if (IsOpen(runeInfo)) runeInfo->Close();
    if (IsOpen(runeUpgrade)) runeUpgrade->Close();
}

void UIRuneMenu::SelectAndExtract() {
    if (selectMode)
        ExtractAllSelectedRunes();
    else
        SetSelectMode(true);
}

void UIRuneMenu::ExtractAllSelectedRunes() {
    int n = 0;
    int64_t sum = 0;
    for (auto& s : slotList)
        if (s && s->isSelected() && s->rune) {
            ++n;
            sum += RuneActions::GetExtractedGreenGem(s->rune.get());
        }
    // Pressing the button with nothing selected just leaves select mode, without asking.
    if (n == 0) {
        SetSelectMode(false);
        return;
    }
    UIManager* ui = UIManager::instance();
    if (!ui) return;
    // Three runes worth 10 each put 3 in place of "##" and 30 in place of "@@".
    std::string msg = ReplacePlaceholder(Text("CheckExtractMagicPowder"), "##", std::to_string(n));
    msg = ReplacePlaceholder(msg, "@@", std::to_string(sum));
    // The answer comes later, so the handler keeps a Ref and tests it instead of relying on this.
    platform::Ref<UIRuneMenu> self(this);
    ui->OpenPopup(msg, [self] {
        if (self) self->ExtractAllComplete();
    }, nullptr);
}

int64_t UIRuneMenu::ExtractAllComplete() {
    int64_t sum = 0;
    // The selection is read again here, so what counts is what is selected when the player
    // answers. The inventory must not be filled again per rune, because that could move runes
    // between slots or drop slots from the list being walked.
    for (auto& s : slotList)
        if (s && s->isSelected() && s->rune) sum += ExtractRune(s->rune.get(), false);
    // Only after the loop, which still needs the selection.
    SetSelectMode(false);
    InitRuneInventory();
    if (sum > 0) {
        Ui().ShowInstantMessage(ReplacePlaceholder(Text("ExtractToMagicPowder"), "##", std::to_string(sum)));
        Refresh();
    }
    return sum;
}

int64_t UIRuneMenu::ExtractRune(UIRune* rune, bool initInventory) {
    const int64_t r = RuneActions::Extract(rune);
    if (r > 0 && initInventory) InitRuneInventory();
    return r;
}

}  // namespace runehold
