// The object manager's factories for inventory items.
#include <algorithm>
#include <string>

#include "battle/ObjectManager.h"
#include "core/MapHost.h"
#include "economy/ItemType.h"
#include "economy/UIAdsSkip.h"
#include "economy/UIChest.h"
#include "economy/UILevelUpItem.h"
#include "economy/UIMoney.h"
#include "economy/UIPackage.h"
#include "economy/UIPlayer.h"
#include "economy/UIPotion.h"
#include "economy/UIScroll.h"
#include "magic/UISkill.h"
#include "platform/Engine.h"
#include "runes/UIElement.h"
#include "runes/UIRune.h"

namespace runehold {

namespace {

// A copy of the named template under the player (the scene root without one), named after the
// template; null when it is not a T, and then nothing of it stays.
template <class T>
T* MakeItem(platform::Engine& engine, std::string_view name, platform::Node* parent = nullptr) {
    // A template field left unset gives an empty name, so the factories that pass such a field
    // straight in get null here without asking the engine.
    if (name.empty()) return nullptr;
    platform::Node* n = engine.Instantiate(name, parent ? parent : UIPlayer::instance());
    if (!n) return nullptr;
    // The engine hands back a plain node, so the real class is known only at run time. By then the
    // copy already hangs under its parent, which is why a mismatch has to destroy it rather than
    // just return null.
    auto* item = dynamic_cast<T*>(n);
    if (!item) {
        n->Destroy();
        return nullptr;
    }
    // Callers that want another name, such as CreateMoney and CreateScroll, must set it after this
    // call, or it would be overwritten.
    item->SetName(std::string(name));
    return item;
}

}  // namespace

UIChest* ObjectManager::CreateChest(std::string_view chestId, int count) {
    // Keeps an id from reaching templates outside prefChest; an empty id also fails here.
    if (!ObjectManager::Listed(prefChest, chestId)) return nullptr;
    UIChest* chest = MakeItem<UIChest>(engine(), chestId);
    if (chest) chest->itemCount = count;
    return chest;
}

UIChest* ObjectManager::CreateChest(int chestIdx, int count) {
    // The sign is tested before the cast, since -1 as size_t would be a huge index. With three
    // names, 0 to 2 pass while -1 and 3 give null.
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
    if (!ObjectManager::Listed(prefPotions, potionId)) return nullptr;
    return MakeItem<UIPotion>(engine(), potionId);
}

UIItem* ObjectManager::CreateItem(ItemType itemType, std::string_view itemId, int count) {
    // Most kinds go through the item class's own Create, and a null from there is passed on.
    // Packages, the ad-skip item and runes ignore `count`.
    switch (itemType) {
        case ItemType::Chest:
            return UIChest::Create(itemId, count);
        case ItemType::Scroll:
            // The id must equal the index in plain decimal: "7" finds index 7, "07" finds nothing.
            // The first match wins, and without a battle map there is no scroll.
            if (MapHost* host = battleMap())
                for (UISkill* m : host->magicSkills())
                    if (m && std::to_string(m->index) == itemId) return UIScroll::Create(m, count);
            return nullptr;
        case ItemType::Money:
            return UIMoney::Create(itemId, BigInt(static_cast<double>(count)));
        case ItemType::Package:
            return UIPackage::Create(itemId);
        case ItemType::Potion:
            return UIPotion::Create(itemId, count);
        case ItemType::AdsSkip:
            return UIAdsSkip::Create();
        case ItemType::Element:
            return UIElement::Create(itemId, count);
        case ItemType::Rune: {
            // The first colour and the first rank the id names; no rank, no rune.
            RuneColor color = RuneColor::White;
            // Precedence follows this list, not the position in the id: an id holding both the
            // Blue and the Red name gives Red. An id with none of the five stays White.
            for (RuneColor c : {RuneColor::Red, RuneColor::Blue, RuneColor::Purple, RuneColor::Green, RuneColor::Yellow})
                if (itemId.find(RuneColorName(c)) != std::string_view::npos) {
                    color = c;
                    // Leaves only the colour loop; the rank search below still has to run.
                    break;
                }
            // Ranks are tried upwards from 1, so the lowest one found in the id decides.
            for (int r = 1; r <= 5; ++r)
                if (itemId.find(RuneRankName(static_cast<RuneRank>(r))) != std::string_view::npos)
                    return UIRune::Create(static_cast<RuneRank>(r), color);
            return nullptr;
        }
        case ItemType::Skin:  // skins join with their item class
        case ItemType::Undefined:
        case ItemType::Dungeon:  // these two need an owner and are made directly
        case ItemType::LevelUp:
            break;
    }
    return nullptr;
}

UIScroll* ObjectManager::CreateScroll(UISkill* magic, int count) {
    // Must come before MakeItem, which would take a null parent as a request to put the scroll
    // under the player.
    if (!magic) return nullptr;
    UIScroll* scroll = MakeItem<UIScroll>(engine(), prefScroll, magic);
    if (!scroll) return nullptr;
    scroll->SetName(magic->name() + "Scroll");
    scroll->SetMagic(magic);
    scroll->itemCount = count;
    return scroll;
}

UIPackage* ObjectManager::CreateItemPackage(std::string_view itemId) {
    if (!ObjectManager::Listed(prefItemPackages, itemId)) return nullptr;
    return MakeItem<UIPackage>(engine(), itemId);
}

UILevelUpItem* ObjectManager::CreateLevelUpItem() {
    return MakeItem<UILevelUpItem>(engine(), prefLevelUpItem);
}

UIAdsSkip* ObjectManager::CreateAdsSkipItem() {
    return MakeItem<UIAdsSkip>(engine(), prefAdsSkip);
}

UIRune* ObjectManager::CreateRune(RuneColor color) {
    // A negative colour wraps to a huge value, so the single upper bound check rejects both ends.
    const auto idx = static_cast<size_t>(color);
    if (idx >= prefRunes.size()) return nullptr;
    UIRune* rune = MakeItem<UIRune>(engine(), prefRunes[idx]);
    if (rune) rune->color = color;
    return rune;
}

UIElement* ObjectManager::CreateElement(std::string_view itemId) {
    const ElementType kind = UIElement::TypeOfId(itemId);
    const auto idx = static_cast<size_t>(kind);
    if (idx >= prefElements.size()) return nullptr;
    UIElement* e = MakeItem<UIElement>(engine(), prefElements[idx]);
    // The kind comes from the id and replaces whatever the template had set.
    if (e) e->elemType = kind;
    return e;
}

UIElement* ObjectManager::CreateRandomElement() {
    // Entry 0 is the plain element and is never drawn, so at least one more is needed for a
    // non-empty range.
    if (prefElements.size() < 2) return nullptr;
    // The upper bound is exclusive: five names give k from 1 to 4.
    const int k = engine().random().Range(1, static_cast<int>(prefElements.size()));
    UIElement* e = MakeItem<UIElement>(engine(), prefElements[static_cast<size_t>(k)]);
    // The kind follows the list position, whatever the template says.
    if (e && k <= static_cast<int>(ElementType::Physics)) e->elemType = static_cast<ElementType>(k);
    return e;
}

}  // namespace runehold
