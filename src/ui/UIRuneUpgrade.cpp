/*
 * Pairs a rune with a material, previews the outcome and carries out the upgrade. Each of the two
 * is held both as the slot it came from, for the selection mark, and as the rune itself, for the
 * rules and the price. A change of either ends in RefreshButton, which sets the cost, the button
 * and, once both are there, the preview. Upgrade hands the pair to RuneActions and then has the
 * open rune menu fill its slots again.
 */
#include "ui/UIRuneUpgrade.h"

#include "core/BigInt.h"
#include "core/Managers.h"
#include "economy/UIPlayer.h"
#include "runes/RuneActions.h"
#include "runes/UIExpectedRune.h"
#include "runes/UIRune.h"
#include "runes/UIRuneSlot.h"
#include "ui/UICustomButton.h"
#include "ui/UIRuneMenu.h"

namespace runehold {

namespace {
void ShowIn(const platform::Ref<UIRuneSlot>& view, const platform::Ref<platform::Text>& name, UIRune* r) {
    if (UIRuneSlot* v = view.get()) {
        v->isRealSlot = false;
        v->ShowRune(r);
    }
    if (platform::Text* t = name.get()) t->SetText(r ? r->ItemName() : std::string());
}
}  // namespace

void UIRuneUpgrade::SetRuneSlot(UIRuneSlot* slot) {
    if (UIRuneSlot* old = runeSlot.get(); old && old != slot) old->SetSelected(false);
    runeSlot = slot;
    SetRune(slot ? slot->rune.get() : nullptr);
    if (slot) slot->SetSelected(true);
}

bool UIRuneUpgrade::SetMaterialSlot(UIRuneSlot* slot) {
    UIRune* m = slot ? slot->rune.get() : nullptr;
    // Tested before anything is touched, so a refusal leaves the old material and its mark in
    // place. A null slot passes and clears the choice; with no rune set yet, a material is taken
    // untested.
    if (rune && m && RuneActions::CheckMaterial(rune.get(), m) != ActionResult::Done) return false;
    if (UIRuneSlot* old = materialSlot.get(); old && old != slot) old->SetSelected(false);
    materialSlot = slot;
    SetMaterial(m);
    if (slot) slot->SetSelected(true);
    return true;
}

void UIRuneUpgrade::SetRune(UIRune* r) {
    if (r == rune.get()) return;
    rune = r;
    ShowIn(selectedRune, selectedRuneName, r);
    RefreshButton();
}

void UIRuneUpgrade::SetMaterial(UIRune* m) {
    if (m == material.get()) return;
    material = m;
    ShowIn(materialRune, materialRuneName, m);
    RefreshButton();
}

void UIRuneUpgrade::ClearResult() {
    if (UIExpectedRune* old = resultRune.get()) old->Remove();
    resultRune.reset();
}

void UIRuneUpgrade::RefreshButton() {
    UIRune* r = rune.get();
    UIRune* m = material.get();
    UIPlayer* wallet = UIPlayer::instance();
    if (!r || !m) {
        if (costText) costText->SetText("0");
        if (upgradeBtn) upgradeBtn->SetUsable(false);
        return;
    }
    const int64_t cost = r->GetFinalUpgradeCost();
    if (costText) costText->SetText(BigInt(static_cast<double>(cost)).ToString());
    // The price becomes a BigInt to be compared with the player's gems; having exactly the price
    // is enough.
    if (upgradeBtn) upgradeBtn->SetUsable(wallet && BigInt(static_cast<double>(cost)) <= wallet->greenGem());
    // Each preview is a new object, so the last one is removed first or they would pile up.
    ClearResult();
    // The colour is kept only when both runes share it; a mixed pair gives White. The rank goes up
    // by one, so rank number 3 previews as 4.
    const RuneColor c = m->color == r->color ? r->color : RuneColor::White;
    resultRune = UIExpectedRune::Create(r->rankNumber() + 1, c, 1, r->rank == RuneRank::Brilliant);
    if (UIExpectedRune* preview = resultRune.get()) preview->Show(resultView.get());
}

// The rune menu calls this after filling its inventory, when a slot may hold another rune than
// before. The material is therefore given up, while the rune itself stays.
void UIRuneUpgrade::Refresh() {
    ShowIn(selectedRune, selectedRuneName, rune.get());
    material.reset();
    materialSlot.reset();
    ShowIn(materialRune, materialRuneName, nullptr);
    ClearResult();
    RefreshButton();
}

void UIRuneUpgrade::Upgrade() {
    UIRune* r = rune.get();
    UIRune* m = material.get();
    if (!m) {
        Ui().ShowInstantMessage("NeedMaterial");
        return;
    }
    if (!r) return;
    UIRune* promoted = nullptr;
    const ActionResult result = RuneActions::Upgrade(r, m, &promoted);
    if (result == ActionResult::NotEnoughGems) {
        Ui().ShowInstantMessage("NeedGreenGem");
        return;
    }
    if (result != ActionResult::Done) return;
    material.reset();
    materialSlot.reset();
    // Kept in a local, as it is still needed after the window has closed.
    platform::Ref<UIRuneMenu> menu = runeMenu;
    // With a new rune in promoted, the window lets go of the old one and closes. Otherwise it
    // stays open on the same rune, ready for another material.
    if (promoted) {
        rune.reset();
        runeSlot.reset();
        Close();
    } else {
        Refresh();
    }
    if (menu && menu->isOpened) {
        menu->InitRuneSlots();
        menu->InitRuneInventory();
    }
}

void UIRuneUpgrade::OnClose() {
    // The marks come off while the slots are still known; after the resets they could not be
    // reached.
    if (UIRuneSlot* s = runeSlot.get()) s->SetSelected(false);
    if (UIRuneSlot* s = materialSlot.get()) s->SetSelected(false);
    runeSlot.reset();
    materialSlot.reset();
    rune.reset();
    material.reset();
    ClearResult();
    UIWindow::OnClose();
    if (UIRuneMenu* menu = runeMenu.get()) menu->ActivateMaterials(nullptr);
}

}  // namespace runehold
