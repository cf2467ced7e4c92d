/*
 * Makes potion stacks, draws them and applies their effects. A stack is built from the object
 * manager's template; Get() then hands its effect to the time manager or the player's wallet
 * according to potionType, while Use() drinks one and starts the cooldown that Show() draws. The
 * wallet owns the mana stock, so a mana potion's itemCount is overwritten with the wallet's number
 * whenever it is shown.
 */
#include "economy/UIPotion.h"

#include <cmath>
#include <string>

#include "battle/ObjectManager.h"
#include "battle/UIUnit.h"
#include "core/BigInt.h"
#include "core/Managers.h"
#include "core/MapHost.h"
#include "core/TimeManager.h"
#include "economy/UIPlayer.h"
#include "platform/widgets/Slider.h"
#include "platform/widgets/Text.h"

namespace runehold {

UIPotion* UIPotion::Create(std::string_view potionId, int count) {
    ObjectManager* om = &Objects();
    UIPotion* potion = om->CreatePotion(potionId);
    if (potion) potion->itemCount = count;
    return potion;
}

void UIPotion::Show(platform::Node* parent) {
    UIItem::Show(parent);
    if (potionType == PotionType::Mana)
        itemCount = Wallet().manaPotionCount();
    if (cooltimeBar) {
        cooltimeBar->minValue = 0;
        cooltimeBar->maxValue = cooltime;
        // With no potions left the bar stands at the full cooltime, as if a cooldown had just
        // begun: with cooltime 30 and remainTime 12 it shows 12 while stock remains and 30 once it
        // is empty.
        cooltimeBar->SetValue(itemCount > 0 ? remainTime : cooltime);
    }
    if (cooltimeText) cooltimeText->SetText(remainTime > 0 ? FormatFixed(remainTime, 0) : std::string());
    if (countText) countText->SetText(showCount ? std::to_string(itemCount) : std::string());
}

bool UIPotion::Get() {
    // Handled before the wallet is looked up because this effect lives in the time manager, so it
    // works without a game wallet too.
    if (potionType == PotionType::FullAccel) {
        Time().SetEnableFullAccelTimer(true);
        return true;
    }
    // Taken into the real wallet only: without a game the potion is not taken.
    UIPlayer* wallet = UIPlayer::instance();
    if (!wallet) return false;
    switch (potionType) {
        case PotionType::Mana:
            wallet->AddPotion(this);
            break;
        case PotionType::TripleGold:
            wallet->SetTripleGold(true);
            break;
        case PotionType::AutoTouch:
            // Adds to what is left instead of replacing it: 3 uses become 13.
            wallet->SetFreeAutoCount(wallet->freeAutoCount() + kAutoTouchUses);
            break;
        case PotionType::FullAccel:
            break;
    }
    return true;
}

bool UIPotion::Use() {
    if (isUsed) return false;
    if (itemCount <= 0) return false;
    if (potionType == PotionType::Mana) {
        if (UIUnit* tower = Map().tower()) tower->SetCurrManaPoint(tower->maxManaPoint());
    }
    // The player's own stock is counted down by RemovePotion alone, not twice.
    UIPlayer* wallet = UIPlayer::instance();
    if (!wallet || wallet->manaPotion.get() != this) itemCount -= 1;
    if (wallet) wallet->RemovePotion(this, 1);
    remainTime = cooltime;
    return true;
}

}  // namespace runehold
