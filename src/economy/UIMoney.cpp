/*
 * Builds money items and pays them into the wallet. Create sets the type and amount on a node from
 * the first source that yields one, and Use later passes the amount to the wallet's Add method for
 * that type. An item pays once, guarded by isUsed.
 */
#include "economy/UIMoney.h"

#include <cmath>
#include <limits>

#include "battle/ObjectManager.h"
#include "core/GAMEManager.h"
#include "core/Managers.h"
#include "economy/UIPlayer.h"
#include "platform/Engine.h"
#include "services/LocalizationManagerBase.h"
#include "platform/Math.h"

namespace runehold {

const char* UIMoney::MoneyTypeName(MoneyType mType) {
    switch (mType) {
        case MoneyType::Gold:
            return "Gold";
        case MoneyType::RedGem:
            return "RedGem";
        case MoneyType::BlueGem:
            return "BlueGem";
        case MoneyType::GreenGem:
            return "GreenGem";
        case MoneyType::Undefined:
            break;
    }
    return "Undefined";
}

UIMoney* UIMoney::Create(MoneyType mType, BigInt count) {
    auto* engine = platform::Engine::Current();
    if (!engine) return nullptr;
    UIMoney* money = nullptr;
    // The object manager's money template gives the item its look; without one a plain item does.
    if (const std::string& look = Objects().prefMoney; !look.empty()) money = engine->Instantiate<UIMoney>(look);
    // The cast gives null for a node of another class, which leads on to the plain item below.
    if (!money) money = dynamic_cast<UIMoney*>(engine->Create("UIMoney"));
    if (!money) money = static_cast<UIMoney*>(engine->sceneRoot().AddChild(std::make_unique<UIMoney>()));
    money->SetName(MoneyTypeName(mType));
    money->itemName = MoneyTypeName(mType);
    // The type must be set before the value, because SetValue reads it to decide whether itemCount
    // follows.
    money->SetMoneyType(mType);
    money->SetValue(count);
    return money;
}

UIMoney* UIMoney::Create(std::string_view mTypeStr, BigInt count) {
    // Undefined is left out of the list, so the text "Undefined" gives null like an unknown name.
    for (MoneyType m : {MoneyType::Gold, MoneyType::RedGem, MoneyType::BlueGem, MoneyType::GreenGem})
        if (mTypeStr == MoneyTypeName(m)) return Create(m, count);
    return nullptr;
}

void UIMoney::SetValue(BigInt v) {
    value_ = v;
    // An amount of 2.9 gems gives an itemCount of 2, while value_ keeps 2.9 and that is what Use
    // pays. Gold leaves itemCount alone, as its amounts can exceed an int.
    if (moneyType_ != MoneyType::Gold) itemCount = platform::TruncateToInt(v.value);
}

std::string UIMoney::ItemName() const {
    return Text(MoneyTypeName(moneyType_));
}

void UIMoney::Show(platform::Node* parent) {
    UIItem::Show(parent);
}

bool UIMoney::Use() {
    // Without a wallet nothing can be paid, so the item stays unused.
    UIPlayer* player = UIPlayer::instance();
    if (!player || isUsed) return false;
    UIItem::Use();
    switch (moneyType_) {
        case MoneyType::Gold:
            player->AddGold(value_, "Item");
            break;
        case MoneyType::RedGem:
            player->AddRedGem(value_, "Item");
            break;
        case MoneyType::BlueGem:
            player->AddBlueGem(value_, "Item");
            break;
        case MoneyType::GreenGem:
            player->AddGreenGem(value_, "Item");
            break;
        case MoneyType::Undefined:
            break;
    }
    return true;
}

}  // namespace runehold
