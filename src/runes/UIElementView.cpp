/*
 * Builds the texts of the element view from the player's wallet and keeps the stored marker for
 * new elements. Refresh drives it all: it updates the open button, then, if the view is open,
 * clears the marker and rewrites the displays of the four kinds and the total. Levels and counts
 * are read from the wallet at each refresh, so a change there shows after the next one. The marker
 * is the one value cached here, read from the encrypted preferences on first use.
 */
#include "runes/UIElementView.h"

#include <cmath>
#include <cstdio>

#include "core/BigInt.h"
#include "core/GAMEManager.h"
#include "core/Managers.h"
#include "economy/UIItemSlot.h"
#include "economy/UIPlayer.h"
#include "persistence/CryptedPlayerPrefs.h"
#include "platform/Culture.h"
#include "platform/widgets/Text.h"
#include "runes/UIElement.h"
#include "services/LocalizationManagerBase.h"

namespace runehold {

namespace {

constexpr const char* kHasNewKey = "HasNewElement";
// This order fixes which entry of the display lists belongs to which kind, so the template lists
// must follow it.
constexpr ElementType kKinds[] = {ElementType::Fire, ElementType::Ice, ElementType::Nature,
                                  ElementType::Physics};

int Level(ElementType e) {
    UIPlayer* wallet = &Wallet();
    return wallet->GetElementLevel(e);
}

int Count(ElementType e) {
    UIPlayer* wallet = &Wallet();
    return wallet->GetElementCount(e);
}

int MinLevel() {
    UIPlayer* wallet = &Wallet();
    return wallet->GetElementMinLevel();
}

void Put(const std::vector<platform::Ref<platform::Text>>& list, size_t i, std::string text) {
    // Short lists and empty entries are skipped, so a layout may leave out displays.
    if (i < list.size() && list[i]) list[i]->SetText(std::move(text));
}

}  // namespace

std::string UIElementView::NoDecimals(double v) {
    return FormatFixed(v, 0);
}

std::string UIElementView::Plain(double v) {
    char buf[64];
    // Up to 15 significant digits without trailing zeros: 2.0 becomes "2" and 1.25 stays "1.25",
    // or "1,25" where the player's separator is a comma.
    std::snprintf(buf, sizeof buf, "%.15g", v);
    // The general form, with the player's decimal separator.
    std::string out;
    for (const char* c = buf; *c; ++c) {
        if (*c == '.')
            out += platform::CurrentCulture().decimalSeparator;
        else
            out += *c;
    }
    return out;
}

bool UIElementView::hasNew() {
    // -1 means not read yet, so the store is asked once. Any stored number other than 1 counts as
    // false.
    if (hasNew_ == -1) hasNew_ = CryptedPlayerPrefs::GetInt(kHasNewKey, 0) == 1 ? 1 : 0;
    return hasNew_ == 1;
}

void UIElementView::SetHasNew(bool value) {
    hasNew_ = value ? 1 : 0;
    CryptedPlayerPrefs::SetInt(kHasNewKey, hasNew_);
    CryptedPlayerPrefs::Save();
}

void UIElementView::SetNew(bool isNew) {
    // The store is written only on a change, which spares a save at each refresh; the icon is set
    // regardless, as it may not match the stored state yet.
    if (hasNew() != isNew) SetHasNew(isNew);
    if (newIcon) newIcon->SetActive(isNew);
}

void UIElementView::Open() {
    isOpen = true;
    Refresh();
}

void UIElementView::Refresh(bool isNew) {
    // If the view is open, the Refresh that follows clears the marker again, so a new element
    // stays marked only while the view is closed.
    SetNew(isNew);
    Refresh();
}

std::string UIElementView::NameText(ElementType e) const {
    const int level = Level(e);
    return Text(std::string(ElementTypeName(e)) + "Element") + " " + std::to_string(level) +
           " <color=#F0762C>X" + NoDecimals(UIPlayer::GetElementValueByLevel(level)) + "</color>";
}

std::string UIElementView::LevelText(ElementType e) const {
    return "(" + Text("NextLevel") + ": <color=#F0762C>X" +
           Plain(UIPlayer::GetElementValueByLevel(Level(e) + 1)) + "</color>)";
}

std::string UIElementView::CountText(ElementType e) const {
    return std::to_string(Count(e)) + " / " + std::to_string(UIPlayer::GetElementLevelCount(Level(e)));
}

std::string UIElementView::BonusText(ElementType e) const {
    const double v = UIPlayer::GetElementValueByLevel(Level(e));
    const double m = UIPlayer::GetElementValueByLevel(MinLevel());
    // The kind's own multiplier and that of the lowest level work together, and the 1 taken off
    // leaves the gain: 2 times 1.5 is 3, shown as +200%.
    return Text(std::string(ElementTypeName(e)) + "ElementBuff") + " <color=#F0762C>+" +
           NoDecimals((v * m - 1) * 100) + "%</color>";
}

std::string UIElementView::TotalText() const {
    const int m = MinLevel();
    return Text("TotalElements") + " " + std::to_string(m) + "  <color=#F0762C>X" +
           NoDecimals(UIPlayer::GetElementValueByLevel(m)) + "</color>   (" + Text("NextLevel") +
           ": <color=#F0762C>X" + Plain(UIPlayer::GetElementValueByLevel(m + 1)) + "</color>)";
}

void UIElementView::Refresh() {
    UIPlayer* wallet = &Wallet();
    // Done before the open check, because the button has to appear while the view is still closed.
    // Stage 100 itself is not enough without elements.
    if (elemBtn) elemBtn->SetActive((wallet->maxStageNo() > 100 || wallet->haveElements()));
    if (!isOpen) return;
    SetNew(false);
    for (size_t i = 0; i < 4; ++i) {
        const ElementType e = kKinds[i];
        if (i < elements.size() && elements[i]) {
            UIElement* shown = elements[i].get();
            shown->itemCount = Count(e);
            if (i < elemSlots.size() && elemSlots[i]) {
                // The item is set again only if the slot holds a different one; the slot's Refresh
                // then picks up the new count.
                if (elemSlots[i]->item() != shown) elemSlots[i]->SetItem(shown);
                elemSlots[i]->Refresh();
            }
        }
        Put(elemNames, i, NameText(e));
        Put(elemLevels, i, LevelText(e));
        Put(elemCounts, i, CountText(e));
        Put(elemBonuses, i, BonusText(e));
    }
    if (totalBonus) totalBonus->SetText(TotalText());
}

}  // namespace runehold
