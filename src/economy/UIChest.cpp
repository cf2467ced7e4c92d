/*
 * Turns a stack of chests into paid-out rewards. Get puts the stack into the wallet's list, and
 * Use opens one chest: MakeRewards builds the items, each is given, then all go to the reward
 * view. The base class's isUsed flag guards a single opening and is lifted again while chests
 * remain.
 */
#include "economy/UIChest.h"

#include <algorithm>

#include "battle/ObjectManager.h"
#include "core/GAMEManager.h"
#include "core/Managers.h"
#include "core/UIManagerBase.h"
#include "economy/UIMoney.h"
#include "economy/UIPlayer.h"
#include "economy/UIScroll.h"
#include "magic/BuffManager.h"
#include "magic/SkillRank.h"
#include "magic/UISkill.h"
#include "platform/Engine.h"
#include "services/LocalizationManagerBase.h"

namespace runehold {


UIChest* UIChest::Create(int chestIdx, int count) {
    ObjectManager* om = &Objects();
    return om->CreateChest(chestIdx, count);
}

UIChest* UIChest::Create(std::string_view chestId, int count) {
    ObjectManager* om = &Objects();
    return om->CreateChest(chestId, count);
}

// AddChest sorts by these numbers, so a new kind without an entry here sorts with the lowest.
int UIChest::GetChestPriority(std::string_view chestId) {
    if (chestId == "NormalChest") return 1;
    if (chestId == "SolidChest") return 2;
    if (chestId == "ShowyChest") return 3;
    if (chestId == "ShinyChest") return 4;
    return 0;  // "OldChest" and anything unknown
}

std::string UIChest::ItemName() const {
    return Text(name());
}

void UIChest::Show(platform::Node* parent) {
    if (!parent) {
        Ui().ShowChest(this);
        return;
    }
    SetParent(parent);
    localPosition = {};
    SetActive(true);
}

void UIChest::Hide() {
    Ui().HideChest(this);
}

bool UIChest::Get() {
    Wallet().AddChest(this);
    return true;
}

std::vector<UIItem*> UIChest::MakeRewards() {
    std::vector<UIItem*> rewards;
    const int lo = std::min(minRedGem, maxRedGem);
    const int hi = std::max(minRedGem, maxRedGem);
    // Range leaves out its upper end, hence hi + 1. A buff value of 50 turns a roll of 10 into 15.
    double red = engine().random().Range(lo, hi + 1);
    red *= 1 + Buffs().GetBuffValue(BuffTarget::RedGem, BuffType::RewardUp, nullptr, 0) * 0.01;
    if (UIMoney* gems = UIMoney::Create(MoneyType::RedGem, BigInt(red))) rewards.push_back(gems);

    ObjectManager* om = &Objects();
    for (size_t r = 0; r < scrollCount.size(); ++r) {
        if (scrollCount[r] <= 0) continue;
        const int kinds = r < scrollKind.size() ? scrollKind[r] : 0;
        std::vector<UISkill*> magics = om->GetRandomMagics(static_cast<SkillRank>(r + 1), kinds);
        int remaining = scrollCount[r];
        // Every magic but the last takes a random share; the last one takes what is left.
        for (size_t i = 0; i + 1 < magics.size() && remaining > 0; ++i) {
            // With 10 scrolls and three magics, draws of 4 and 6 leave nothing for the last magic;
            // draws of 4 and 0 leave it 6.
            const int n = engine().random().Range(0, remaining + 1);
            if (n <= 0) continue;
            if (UIScroll* s = UIScroll::Create(magics[i], n)) rewards.push_back(s);
            remaining -= n;
        }
        if (remaining > 0 && !magics.empty())
            if (UIScroll* s = UIScroll::Create(magics.back(), remaining)) rewards.push_back(s);
    }
    return rewards;
}

bool UIChest::Use() {
    // An empty stack (a bad count from content or a save) opens nothing.
    if (!UIItem::Use() || itemCount <= 0) {
        Remove();
        return false;
    }
    std::vector<UIItem*> rewards = MakeRewards();
    for (UIItem* item : rewards) item->Get();
    // Without a window manager the stand-in's view is done with the items at once.
    Ui().ShowRewardView(rewards);
    itemCount -= 1;
    if (itemCount <= 0) {
        Remove();
    } else {
        // Lifting the mark lets the next chest of this stack be opened.
        isUsed = false;
        Show(nullptr);
    }
    return true;
}

void UIChest::Remove() {
    // Leaving the list comes first, so that the wallet picks another stack to show; Destroy comes
    // last because the calls before it still use this chest.
    Wallet().RemoveChest(this);
    Hide();
    Destroy();
}

}  // namespace runehold
