/*
 * Plays the magic menu in a running game by pressing widgets by path, then checks both the texts
 * on screen and the wizard, player and magic objects behind them. The fixture builds the game and
 * starts play before each test. Magics, scrolls and gems are prepared before the menu opens, and a
 * change made past the open menu, such as a new best day or a set level, is followed by an
 * explicit refresh.
 */
#include <gtest/gtest.h>

#include <string>

#include "core/Commons.h"
#include "core/StageManagerBase.h"
#include "economy/MoneyType.h"
#include "magic/UIBuffDesc.h"
#include "magic/UISkill.h"
#include "platform/WidgetPath.h"
#include "platform/widgets/Text.h"
#include "scenario/StageFlowFixture.h"
#include "ui/UIMagicListItem.h"
#include "ui/UIMagicMenu.h"
#include "ui/UISelectMagic.h"

namespace runehold {
namespace {

constexpr const char* kMagicMenu = "UIManager/Windows/MagicMenu";

class MagicMenuTest : public scenario::StageFlow {
  protected:
    void SetUp() override {
        StageFlow::SetUp();
        Build();
        StartPlaying();
    }
    // Failures are only recorded here, because a fatal assertion cannot be used in a function that
    // returns a value. The result can be null, so a caller has to check it before use.
    UIMagicMenu* OpenMenu() {
        EXPECT_TRUE(Press("UIManager/MenuButtons/Magic"));
        UIMagicMenu* menu = UIMagicMenu::Current();
        EXPECT_TRUE(menu && menu->isOpened);
        return menu;
    }
    // A learned magic of slot type `type` that is in no slot.
    UISkill* Spare(int type) {
        for (auto& m : map().magicSkillList)
            if (m && m->magicTypeNo() == type && !m->isEquipped()) {
                // The menu lists learned magics only, so a match still below level 1 is given a
                // scroll. Call this before OpenMenu, as the slot test does.
                if (m->level() < 1) m->SetHasScroll(1);
                return m.get();
            }
        return nullptr;
    }
    std::string Row(const UISkill* m) { return std::string(kMagicMenu) + "/Panel/List/Magic" + std::to_string(m->index); }
};

TEST_F(MagicMenuTest, ListsTheLearnedMagicsOnly) {
    UIMagicMenu* menu = OpenMenu();
    ASSERT_NE(menu, nullptr);
    size_t learned = 0;
    // Each comparison adds 0 or 1, and a null entry adds 0.
    for (auto& m : map().magicSkillList) learned += m && m->level() > 0;
    EXPECT_EQ(menu->magicItemList.size(), learned);
    for (auto& row : menu->magicItemList) EXPECT_GE(row->magic()->level(), 1);
    UISkill* equipped = wizard().GetMagic(0);
    ASSERT_NE(equipped, nullptr);
    EXPECT_EQ(TextAt(Row(equipped) + "/Equip/Label"), Text("Equipped"));
    EXPECT_FALSE(Press(Row(equipped) + "/Equip"));  // cannot be chosen again
}

TEST_F(MagicMenuTest, EachSlotTakesItsOwnTypeAndLockedSlotsSayWhenTheyOpen) {
    UISkill* second = Spare(1);
    ASSERT_NE(second, nullptr);
    UIMagicMenu* menu = OpenMenu();
    ASSERT_TRUE(Press(Row(second) + "/Equip"));
    UISelectMagic& select = *menu->selectMagic;
    ASSERT_TRUE(select.isOpened);
    // Before its stage slot 1 is covered with its opening day.
    EXPECT_TRUE(select.disableLayers[1]->activeSelf());
    EXPECT_EQ(TextAt(std::string(kMagicMenu) + "/Select/Panel/Slot1/Cover/Text"), wizard().GetMagicOpenDesc(1));
    EXPECT_NE(TextAt(std::string(kMagicMenu) + "/Select/Panel/Slot1/Cover/Text").find(std::to_string(StageManagerBase::unlockMagicSlot2)),
              std::string::npos);
    // The covered slot still takes the press. It answers with the opening message and leaves the
    // slot empty.
    ASSERT_TRUE(Press(std::string(kMagicMenu) + "/Select/Panel/Slot1"));
    EXPECT_EQ(wizard().GetMagic(1), nullptr);
    EXPECT_EQ(ui().messages.back(), wizard().GetMagicOpenDesc(1));
    // Slot 0 is open but takes another type, so the magic of type 1 is refused there too, with a
    // different message.
    ASSERT_TRUE(Press(std::string(kMagicMenu) + "/Select/Panel/Slot0"));
    EXPECT_EQ(ui().messages.back(), "EnableEquipMagic1");
    EXPECT_NE(wizard().GetMagic(0), second);
    // Once open, the slot of its type takes it.
    player().SetMaxStageNo(StageManagerBase::unlockMagicSlot2);
    // The select window is already open when the best day changes, so it is refreshed by hand.
    select.Refresh();
    EXPECT_FALSE(select.disableLayers[1]->activeSelf());
    EXPECT_TRUE(select.equippedMagics[1]->isSelectable);
    ASSERT_TRUE(Press(std::string(kMagicMenu) + "/Select/Panel/Slot1"));
    EXPECT_EQ(wizard().GetMagic(1), second);
    EXPECT_EQ(TextAt(Row(second) + "/Equip/Label"), Text("Equipped"));
}

TEST_F(MagicMenuTest, TheLevelUpButtonPaysScrollsAndRedGemsAndShowsTheBuffRows) {
    UISkill* magic = wizard().GetMagic(0);
    ASSERT_NE(magic, nullptr);
    const int lvl = magic->level();
    // Both costs depend on the level, so they are read before the level-up and compared against
    // afterwards.
    const int scrolls = magic->GetScrollCost(lvl);
    const BigInt gems = magic->GetFinalCost(lvl);
    // The cost is added on top of what is already held, so the level-up is affordable whatever the
    // starting balance.
    magic->SetHasScroll(magic->hasScroll() + scrolls);
    player().AddMoney(MoneyType::RedGem, gems, "Test");
    const BigInt held = player().redGem();
    const int hadScrolls = magic->hasScroll();
    UIMagicMenu* menu = OpenMenu();
    EXPECT_EQ(TextAt(Row(magic) + "/LevelUp/Cost"), gems.ToString("N"));
    ASSERT_TRUE(Press(Row(magic) + "/LevelUp"));
    EXPECT_EQ(magic->level(), lvl + 1);
    EXPECT_EQ(magic->hasScroll(), hadScrolls - scrolls);
    EXPECT_NEAR(player().redGem().value, (held - gems).value, 1e-6);
    EXPECT_EQ(TextAt(Row(magic) + "/Level"), "Lv." + std::to_string(lvl + 1));
    // Buff rows: bright from their level on, grey before.
    UIMagicListItem* row = menu->GetItemOf(magic);
    ASSERT_NE(row, nullptr);
    // The row and the magic may hold different numbers of buffs; the loop stops at the shorter
    // list.
    for (size_t i = 0; i < row->collectBuffDescs.size() && i < magic->levelUpBuffs.size(); ++i) {
        const bool active = magic->level() >= magic->buffLevels[i];
        EXPECT_EQ(row->collectBuffDescs[i]->textColor == UIBuffDesc::kActiveColor, active) << i;
    }
    // At the last level: "Lv.MAX" and no level-up.
    magic->SetLevel(Commons::maxLevel);
    // SetLevel goes past the menu, so the row has to be told to read the magic again.
    row->RefreshMagic();
    EXPECT_EQ(TextAt(Row(magic) + "/Level"), "Lv.MAX");
    EXPECT_FALSE(Press(Row(magic) + "/LevelUp"));
}

}  // namespace
}  // namespace runehold
