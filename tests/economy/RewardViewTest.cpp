// The item slot, the reward view's tidy-up when it closes, and the milestone reward popup.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "battle/StageManager.h"
#include "core/Managers.h"
#include "economy/ItemWorld.h"
#include "economy/UIChest.h"
#include "economy/UIItemSlot.h"
#include "economy/UIMoney.h"
#include "economy/UIPotion.h"
#include "economy/UIRewardView.h"
#include "economy/UIStageRewardPopup.h"
#include "persistence/StatisticsManager.h"
#include "platform/widgets/Button.h"
#include "platform/widgets/Text.h"

namespace runehold::testing {
namespace {

// Puts items into slots, opens and closes the reward view, and claims milestone chests through the
// popup. A slot becomes the parent of its item and writes its name and count; the reward view
// spreads its items over its slots and on Close treats used and unused ones differently. The popup
// shows chests in slots, but only GetReward gives one to the player. The fixtures build the
// widgets by hand under the map. Removed nodes go only when the game steps, so checks for a
// destroyed item come after Settle.
class Rewards : public ItemWorld {
  protected:
    UIItemSlot& Slot(platform::Node& parent) {
        auto* slot = parent.AddChild<UIItemSlot>();
        slot->itemNameText = slot->AddChild<platform::Text>();
        slot->itemCountText = slot->AddChild<platform::Text>();
        return *slot;
    }
    // The caller picks the number of slots, so a test can hand the view more items than it has
    // room for.
    UIRewardView& View(int slots) {
        auto* view = map()->AddChild<UIRewardView>();
        for (int i = 0; i < slots; ++i) view->itemSlots.emplace_back(view->AddChild<platform::Node>());
        return *view;
    }
};

TEST_F(Rewards, ASlotShowsOneItemAndRemovesTheOneItReplaces) {
    UIItemSlot& slot = Slot(*map());
    UIMoney* gems = UIMoney::Create(MoneyType::RedGem, BigInt(30.0));
    slot.SetItem(gems);
    EXPECT_EQ(gems->parent(), &slot);
    EXPECT_TRUE(gems->activeSelf());
    EXPECT_EQ(slot.itemNameText->text, Text("RedGem"));
    EXPECT_EQ(slot.itemCountText->text, "30");

    // Setting the same item must not count as replacing it: removing the old one first would
    // destroy the item just set. Settle lets such a removal take effect before the check.
    slot.SetItem(gems);  // the same item again
    Settle();
    ASSERT_EQ(slot.item(), gems) << "kept";

    // gems must not be used once the item is removed, so the Ref is what tells whether it still
    // exists.
    const platform::Ref<UIMoney> old(gems);
    slot.SetItem(nullptr);
    Settle();
    EXPECT_FALSE(old) << "the replaced item is removed";
    EXPECT_EQ(slot.itemNameText->text, "");
    EXPECT_EQ(slot.itemCountText->text, "");
}

TEST_F(Rewards, ClosingDestroysUsedItemsAndHidesTheOthers) {
    UIRewardView& view = View(2);
    UIMoney* used = UIMoney::Create(MoneyType::BlueGem, BigInt(5.0));
    // Taking the item marks it as used, and that is what makes Close destroy it. The potion is
    // never taken, so it is only hidden.
    ASSERT_TRUE(used->Get());
    UIPotion* kept = UIPotion::Create("ManaPotion", 1);
    UIMoney* third = UIMoney::Create(MoneyType::Gold, BigInt(10.0));
    // Three items for two slots: the third gets no slot but must still leave itemList on Close.
    view.SetItems({used, kept, third});
    view.Open();
    EXPECT_EQ(used->parent(), view.itemSlots[0].get());
    EXPECT_EQ(kept->parent(), view.itemSlots[1].get());
    EXPECT_NE(third->parent(), view.itemSlots[1].get()) << "no slot for the third";

    const platform::Ref<UIItem> usedRef(used), keptRef(kept);
    view.Close();
    Settle();
    EXPECT_FALSE(usedRef);
    ASSERT_TRUE(keptRef);
    EXPECT_FALSE(kept->activeSelf()) << "hidden, not destroyed";
    EXPECT_TRUE(view.itemList.empty());
}

TEST_F(Rewards, ClosingShowsWaitingDateRewardsUnlessTheFirstRebirthJustHappened) {
    for (int timeStones : {1, 0}) {
        UIRewardView& view = View(1);
        // The pass with one time stone leaves its reward waiting, so the list is cleared before
        // the next pass adds its own.
        map()->dateRewards.clear();
        map()->dateRewards.emplace_back(UIMoney::Create(MoneyType::Gold, BigInt(100.0)));
        gm().statMgr()->SetStatistics("UseTimeStone", "", timeStones, true);
        view.Open();
        view.Close();
        // Right after the first rebirth the rune tutorial goes first and the date rewards wait.
        EXPECT_EQ(map()->dateRewards.empty(), timeStones == 0) << "time stones used " << timeStones;
    }
}

// ---- milestone rewards

class StageRewards : public Rewards {
  protected:
    void SetUp() override {
        Rewards::SetUp();
        stages = StageManager::instance();
        ASSERT_NE(stages, nullptr);
        // The claim test looks at the layers of a second step, so the 1000 milestone needs at
        // least two.
        ASSERT_GE(stages->GetFullCount(1000), 2) << "the catalogue has reward steps";
        popup = map()->AddChild<UIStageRewardPopup>();
        popup->stageNoText = popup->AddChild<platform::Text>();
        popup->getBtn = popup->AddChild<platform::Button>();
        // One slot and two layers for each step. Steps count from 1 and these lists from 0, so
        // step 1 is at index 0.
        for (int i = 0; i < stages->GetFullCount(1000); ++i) {
            popup->rewards.emplace_back(&Slot(*popup));
            popup->disableLayers.emplace_back(popup->AddChild<platform::Node>());
            popup->getLayers.emplace_back(popup->AddChild<platform::Node>());
        }
    }
    StageManager* stages = nullptr;
    UIStageRewardPopup* popup = nullptr;
};

TEST_F(StageRewards, WithNoStepEarnedTheNextMilestoneShowsAndTheClaimIsOff) {
    // With nothing earned, the popup shows the next multiple of 1000 ahead: 1 leads to 1000 and
    // 1500 to 2000. Setting the stage number alone earns no step; the claim test uses
    // AddClearCount for that.
    for (auto [stage, next] : {std::pair{1, 1000}, std::pair{1500, 2000}}) {
        map()->SetStageNo(stage);
        popup->Open();
        EXPECT_EQ(popup->currStageNo(), next);
        EXPECT_FALSE(popup->isNew());
        EXPECT_FALSE(popup->getBtn->interactable);
        EXPECT_EQ(popup->stageNoText->text, std::to_string(next) + Text("days") + " " + Text("StageReward"));
        EXPECT_TRUE(popup->disableLayers[0]->activeSelf());
    }
}

TEST_F(StageRewards, ClaimingPaysTheFirstWaitingStepsChestOnce) {
    // One clear of day 1000 earns step 1 and leaves step 2 locked, as the two layer checks below
    // show.
    stages->AddClearCount(1000);
    popup->Open();
    EXPECT_EQ(popup->currStageNo(), 1000);
    EXPECT_TRUE(popup->isNew());
    EXPECT_TRUE(popup->getBtn->interactable);
    auto* shown = dynamic_cast<UIChest*>(popup->rewards[0]->item());
    ASSERT_NE(shown, nullptr);
    EXPECT_FALSE(popup->disableLayers[0]->activeSelf()) << "step 1 can be claimed";
    EXPECT_TRUE(popup->disableLayers[1]->activeSelf());
    EXPECT_TRUE(player().chestList.empty()) << "shown chests are not given";

    // Kind and count are copied before the claim, so the comparison does not depend on the shown
    // chest still being there afterwards.
    const std::string kind = shown->name();
    const int count = shown->itemCount;
    popup->GetReward();
    ASSERT_EQ(player().chestList.size(), 1u);
    EXPECT_EQ(player().chestList[0]->name(), kind);
    EXPECT_EQ(player().chestList[0]->itemCount, count);
    EXPECT_EQ(stages->GetRewardState(1000, 1), RewardState::IsFinished);

    // Goes back to the same milestone, so the second claim is aimed at the finished step and not
    // at whichever one the popup shows after paying.
    popup->SetCurrStageNo(1000);
    popup->GetReward();  // nothing waits any more
    EXPECT_EQ(player().chestList.size(), 1u);
}

}  // namespace
}  // namespace runehold::testing
