// The object manager's factories for inventory items.
#include <algorithm>

#include "battle/ObjectManager.h"
#include "economy/UIChest.h"
#include "economy/UIMoney.h"
#include "economy/UIPlayer.h"
#include "economy/UIPotion.h"
#include "platform/Engine.h"

namespace runehold {

namespace {

bool Listed(const std::vector<std::string>& list, std::string_view name) {
    return !name.empty() && std::find(list.begin(), list.end(), name) != list.end();
}

// A copy of the named template under the player (the scene root without one), named after the
// template; null when it is not a T, and then nothing of it stays.
template <class T>
T* MakeItem(platform::Engine& engine, std::string_view name) {
    if (name.empty()) return nullptr;
    platform::Node* n = engine.Instantiate(name, UIPlayer::instance());
    if (!n) return nullptr;
    auto* item = dynamic_cast<T*>(n);
    if (!item) {
        n->Destroy();
        return nullptr;
    }
    item->SetName(std::string(name));
    return item;
}

}  // namespace

UIChest* ObjectManager::CreateChest(std::string_view chestId, int count) {
    if (!Listed(prefChest, chestId)) return nullptr;
    UIChest* chest = MakeItem<UIChest>(engine(), chestId);
    if (chest) chest->itemCount = count;
    return chest;
}

UIChest* ObjectManager::CreateChest(int chestIdx, int count) {
    if (chestIdx < 0 || chestIdx >= static_cast<int>(prefChest.size())) return nullptr;
    return CreateChest(prefChest[static_cast<size_t>(chestIdx)], count);
}

UIMoney* ObjectManager::CreateMoney(MoneyType mType, BigInt count) {
    UIMoney* money = MakeItem<UIMoney>(engine(), prefMoney);
    if (!money) return nullptr;
    money->SetName(UIMoney::MoneyTypeName(mType));
    money->itemName = UIMoney::MoneyTypeName(mType);
    money->SetMoneyType(mType);
    money->SetValue(count);
    return money;
}

UIPotion* ObjectManager::CreatePotion(std::string_view potionId) {
    if (!Listed(prefPotions, potionId)) return nullptr;
    return MakeItem<UIPotion>(engine(), potionId);
}

}  // namespace runehold
