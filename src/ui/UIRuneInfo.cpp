/*
 * Shows one rune with its buff, upgrade cost and equip state, and carries out its level-up, equip
 * and unequip buttons. A selected slot passes its rune to SetRune, which stores it and calls
 * Refresh; Refresh derives the texts and button states from the rune, the wallet and the rune
 * manager. The actions go through RuneActions or the rune menu and then refresh the view, or close
 * it when the work continues elsewhere. runeMenu may be absent or closed, and the unequip and
 * upgrade paths handle that case separately.
 */
#include "ui/UIRuneInfo.h"

#include "core/BigInt.h"
#include "core/Managers.h"
#include "economy/UIPlayer.h"
#include "magic/UIRuneBuff.h"
#include "runes/RuneActions.h"
#include "runes/RuneManager.h"
#include "runes/UIRune.h"
#include "runes/UIRuneSlot.h"
#include "ui/UICustomButton.h"
#include "ui/UIManager.h"
#include "ui/UIRuneMenu.h"
#include "ui/UIRuneUpgrade.h"

namespace runehold {

namespace {
// These three helpers skip a null reference, so a template may leave out a button or text.
void Show(const platform::Ref<UICustomButton>& b, bool shown) {
    if (b) b->SetActive(shown);
}
void Usable(const platform::Ref<UICustomButton>& b, bool usable) {
    if (b) b->SetUsable(usable);
}
void Put(const platform::Ref<platform::Text>& t, std::string s) {
    if (t) t->SetText(std::move(s));
}
constexpr platform::Color kBonusOn{0.4f, 1, 0.4f, 1};
constexpr platform::Color kBonusOff{0.6f, 0.6f, 0.6f, 1};
}  // namespace

// Moves the highlight from the old slot to the new one. Selecting the same slot again does not
// switch it off first, and a null slot clears the selection but leaves the shown rune in place.
void UIRuneInfo::SetSelectRuneSlot(UIRuneSlot* slot) {
    if (UIRuneSlot* old = selectRuneSlot.get(); old && old != slot) old->SetSelected(false);
    selectRuneSlot = slot;
    if (slot) {
        SetRune(slot->rune.get());
        slot->SetSelected(true);
    }
}

void UIRuneInfo::SetRune(UIRune* r) {
    rune = r;
    if (UIRuneSlot* view = runeSlot.get()) {
        view->isRealSlot = false;
        view->ShowRune(r);
    }
    Put(runeName, r ? r->ItemName() : std::string());
    Refresh();
}

void UIRuneInfo::Refresh() {
    UIRune* r = rune.get();
    // Without a rune or its buff the remaining texts and buttons stay as they were.
    if (!r || !r->buff) return;
    UIRuneBuff& buff = *r->buff;
    // The buff, then in grey the values the lowest and the highest roll of its rank give at this level.
    const std::string low = FormatFixed(buff.ComputeBuffValue(buff.GetMinDecimalValue()), 1);
    const std::string high = FormatFixed(buff.ComputeBuffValue(buff.GetMaxDecimalValue()), 1);
    buff.GetFinalBuffValue(buff.level(), true);
    Put(runeDesc, buff.buffName() + " " + buff.buffValueStr() + "<color=grey> (" + low + "%~" + high + "%)</color>");
    if (platform::Text* t = equipBuffDesc.get()) {
        UIRuneBuff* bonus = RuneManager::instance() ? RuneManager::instance()->GetEquipBuff(r) : nullptr;
        t->SetText(Text("EquipBonus") + ": " + (bonus ? bonus->buffName() + " " + bonus->buffValueStr() : std::string()));
        t->color = r->isEquipped() ? kBonusOn : kBonusOff;
    }
    const int64_t cost = r->GetFinalUpgradeCost();
    Put(runeUpCost, std::to_string(cost));
    UIPlayer* wallet = UIPlayer::instance();
    // Upgrade and promote are never shown together. A rune that cannot level up offers promotion
    // below Brilliant, and at Brilliant only the transcendent step if it is enabled; otherwise
    // both buttons are hidden.
    if (r->enableLevelUp()) {
        Show(runeUpBtn, true);
        Usable(runeUpBtn, wallet && wallet->greenGem() >= BigInt(static_cast<double>(cost)));
        Show(promoteBtn, false);
    } else {
        Show(runeUpBtn, false);
        const bool shown = r->rank != RuneRank::Brilliant || r->enableTranscendent();
        Show(promoteBtn, shown);
        Put(promoteText, Text(r->rank != RuneRank::Brilliant ? "Promote" : "Transcendent"));
    }
    if (r->isEquipped()) {
        Show(equipBtn, false);
        Show(unequipBtn, true);
        const int c = RuneManager::instance() ? RuneManager::instance()->GetUnequipCost() : 0;
        // Remembered for ToggleToEquip, which picks the free or the paid path by it. A missing
        // rune manager gives a cost of 0 and so counts as free.
        unequipFree = c <= 0;
        Put(unequipCost, unequipFree ? Text("Free") : std::to_string(c));
        Usable(unequipBtn, unequipFree || (wallet && wallet->blueGem() >= BigInt(static_cast<double>(c))));
    } else {
        Show(equipBtn, true);
        Show(unequipBtn, false);
        // Unusable while this rune is already the one the menu has selected.
        Usable(equipBtn, !(runeMenu && runeMenu->selectedRune.get() == r));
    }
}

void UIRuneInfo::UpgradeRune() {
    UIRune* r = rune.get();
    if (!r) return;
    if (!r->enableLevelUp()) {
        // Taken before Close, because OnClose clears selectRuneSlot and the upgrade window still
        // needs that slot.
        platform::Ref<UIRuneSlot> slot = selectRuneSlot;
        platform::Ref<UIRuneMenu> menu = runeMenu;
        Close();
        if (!menu) return;
        if (!menu->isOpened)
            if (UIManager* ui = UIManager::instance()) ui->OpenMenu(UIManager::Rune);
        if (UIRuneUpgrade* up = menu->runeUpgrade.get()) {
            up->SetRuneSlot(slot.get());
            up->SetMaterialSlot(nullptr);
            up->Open();
        }
        menu->ActivateMaterials(r);
        return;
    }
    // A refused level-up leaves the view untouched; after a successful one both slot views are
    // redrawn along with the texts.
    if (RuneActions::LevelUp(r) != ActionResult::Done) return;
    if (UIRuneSlot* view = runeSlot.get()) view->ShowRune(r);
    if (UIRuneSlot* sel = selectRuneSlot.get()) sel->ShowRune(r);
    Refresh();
}

void UIRuneInfo::ToggleToEquip() {
    UIRune* r = rune.get();
    if (!r) return;
    if (!r->isEquipped()) {
        if (runeMenu) runeMenu->SelectToEquipRune(r);
        Refresh();
        return;
    }
    UIManager* ui = UIManager::instance();
    if (!ui) return;
    // The answer comes later, when this window may be gone, so the callback holds a reference and
    // tests it before use. The free flag is copied too: the answer follows the state at the time
    // of asking, even if Refresh changes unequipFree meanwhile.
    platform::Ref<UIRuneInfo> self(this);
    const bool free = unequipFree;
    ui->OpenPopup(Text("UnequipRuneDesc"), [self, free] {
        if (!self) return;
        free ? self->UnequipComplete() : self->UseUnequipCost();
    }, nullptr);
}

void UIRuneInfo::UseUnequipCost() {
    // The rune action checks and pays the day's cost; with too few blue gems nothing happens.
    UIRune* r = rune.get();
    RuneManager* runes = RuneManager::instance();
    UIPlayer* wallet = UIPlayer::instance();
    if (!r || !runes || !wallet) return;
    if (wallet->blueGem() < BigInt(static_cast<double>(runes->GetUnequipCost()))) return;
    UnequipComplete();
}

void UIRuneInfo::UnequipComplete() {
    UIRune* r = rune.get();
    UIRuneMenu* menu = runeMenu.get();
    // Goes through the menu when there is one, otherwise straight to the rune action; on failure
    // the view and selection stay unchanged.
    const bool done = menu ? menu->UnequipRune(r) : RuneActions::Unequip(r) == ActionResult::Done;
    if (!done) return;
    // With no open rune menu there is no slot list to move the selection in, so whichever menu is
    // active is refreshed and this window closes.
    if (!menu || !menu->isOpened) {
        if (UIManager* ui = UIManager::instance()) ui->RefreshActiveMenu();
        Close();
        return;
    }
    Refresh();
    // The selection follows the rune to the slot the menu now has for it; SetSelectRuneSlot also
    // shows the rune again.
    if (UIRuneSlot* s = menu->GetSlotByRune(r)) SetSelectRuneSlot(s);
    menu->selectedRune.reset();
}

void UIRuneInfo::OnClose() {
    if (UIRuneSlot* s = selectRuneSlot.get()) s->SetSelected(false);
    selectRuneSlot.reset();
    UIWindow::OnClose();
    // An open rune menu drops its pending selection and has its slots and inventory set up again;
    // a closed one is left alone.
    if (UIRuneMenu* menu = runeMenu.get(); menu && menu->isOpened) {
        menu->selectedRune.reset();
        menu->InitRuneSlots();
        menu->InitRuneInventory();
    }
}

}  // namespace runehold
