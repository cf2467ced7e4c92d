/*
 * Drives the rune menu of a running game through its widgets and checks the result in the rune
 * manager, the wizard, the apprentices and the gem balances. Runes are created straight into the
 * player's possession, then chosen in the inventory grid, acted on in the info window and placed
 * in a slot or handed to the upgrade window. The grid is filled when the menu opens, so runes
 * added or removed behind an open menu need a call to InitRuneInventory. Icon numbers are checked
 * at the end without a game.
 */
#include <gtest/gtest.h>

#include <string>

#include "battle/UIApprentice.h"
#include "economy/MoneyType.h"
#include "magic/BuffManager.h"
#include "platform/WidgetPath.h"
#include "platform/widgets/Text.h"
#include "runes/RuneActions.h"
#include "runes/RuneManager.h"
#include "runes/UIExpectedRune.h"
#include "runes/UIRune.h"
#include "runes/UIRuneSlot.h"
#include "scenario/StageFlowFixture.h"
#include "ui/UICustomButton.h"
#include "ui/UIMessagePopup.h"
#include "ui/UIRuneInfo.h"
#include "ui/UIRuneMenu.h"
#include "ui/UIRuneSlotItem.h"
#include "ui/UIRuneUpgrade.h"

namespace runehold {
namespace {

constexpr const char* kRuneMenu = "UIManager/Windows/RuneMenu";

// The real game with the rune menu open to it: past the time-stone stage after a first rebirth.
class RuneMenuTest : public scenario::StageFlow {
  protected:
    // Day and rebirth are raised together because the menu needs both: it stays locked before day
    // 201 or without a rebirth. Tests that look at the lock lower them again.
    void SetUp() override {
        StageFlow::SetUp();
        Build();
        StartPlaying();
        player().SetMaxStageNo(260);
        player().SetRebirthCount(1);  // opens the wizard's first slot
    }
    RuneManager& runes() { return *RuneManager::instance(); }
    // Goes through the button, so it only works while the menu is unlocked. The checks are not
    // fatal, and the returned menu may be null.
    UIRuneMenu* OpenMenu() {
        EXPECT_TRUE(Press("UIManager/MenuButtons/Rune"));
        UIRuneMenu* menu = UIRuneMenu::Current();
        EXPECT_TRUE(menu && menu->isOpened);
        return menu;
    }
    // Creating and taking the rune are two steps and both must succeed. The value can be varied to
    // tell apart runes that are otherwise alike, or to settle their order in the grid.
    UIRune* Red(RuneRank r, int lvl, int value = 20) {
        UIRune* rune = UIRune::Create(r, RuneColor::Red, BuffType::AttackUp, BuffTarget::OneTarget, value, lvl);
        EXPECT_TRUE(rune && rune->Get());
        return rune;
    }
    // Fixed at triangle rank, value 20 and level 1, so only the colour, buff and target decide
    // whether a slot accepts the rune.
    UIRune* Of(RuneColor c, BuffType t, BuffTarget target) {
        UIRune* rune = UIRune::Create(RuneRank::Triangle, c, t, target, 20, 1);
        EXPECT_TRUE(rune && rune->Get());
        return rune;
    }
    // The number is the place in the grid, which follows the order of the rune manager's list when
    // the grid is filled. It is not tied to a particular rune.
    std::string Inven(int i) { return std::string(kRuneMenu) + "/Panel/Inventory/Slot" + std::to_string(i); }
    std::string WizardSlot(int i) { return std::string(kRuneMenu) + "/Panel/Wizard/Slot" + std::to_string(i); }
    std::string Info(const std::string& w) { return std::string(kRuneMenu) + "/Info/Panel/" + w; }
    // The wizard's damage as its details show it: the attack damage with its AttackUp buffs.
    double WizardDamage() {
        // The buff is a percentage, so a total of 20 multiplies the attack damage by 1.2.
        return wizard().GetFinalAttackDamage(nullptr, wizard().level(), true).value * (1 + WizardAttackUp() / 100);
    }
    double WizardAttackUp() {
        return BuffManager::instance()->GetBuffValue(static_cast<const UIUnit*>(&wizard()), BuffType::AttackUp, 0);
    }
    // The popup pointer may be null, which counts as closed.
    bool PopupOpen() { return ui().okPopup && ui().okPopup->isOpened; }
    bool MessageOpen() { return ui().messagePopup && ui().messagePopup->isOpened; }
};

TEST_F(RuneMenuTest, IsLockedUntilTheFirstRebirthPastTheTimeStoneStage) {
    // The menu is built with the window manager and, closed, still wears its lock on its button.
    player().SetRebirthCount(0);
    // The fixture has already met the conditions, so taking the rebirth away needs a refresh
    // before the lock shows again.
    ui().RefreshAllMenu();
    ASSERT_NE(UIRuneMenu::Current(), nullptr);
    EXPECT_TRUE(Find("UIManager/MenuButtons/Rune/Lock")->activeSelf());
    EXPECT_TRUE(Press("UIManager/MenuButtons/Rune"));
    EXPECT_FALSE(UIRuneMenu::Current()->isOpened);
    // The locked button does take the press, but answers with a message naming the day.
    EXPECT_NE(TextAt("UIManager/InstantMessage").find("201"), std::string::npos);
    // Now the other condition fails: the rebirth is there and the day is one short.
    player().SetMaxStageNo(200);
    player().SetRebirthCount(1);
    ui().RefreshAllMenu();
    EXPECT_TRUE(Press("UIManager/MenuButtons/Rune"));
    EXPECT_FALSE(UIRuneMenu::Current()->isOpened);  // day 200 is not past the time-stone stage
    player().SetMaxStageNo(201);
    ui().RefreshAllMenu();
    EXPECT_FALSE(Find("UIManager/MenuButtons/Rune/Lock")->activeSelf());
    EXPECT_NE(OpenMenu(), nullptr);
}

// The grid holds the larger of 36 and the number of runes: 10 runes give 36 slots, 40 give 40, and
// after 20 extractions the remaining 20 give 36 again.
TEST_F(RuneMenuTest, TheGridShowsAtLeast36SlotsAndOnePerRuneBeyond) {
    for (int i = 0; i < 10; ++i) Red(RuneRank::Triangle, 1);
    UIRuneMenu* menu = OpenMenu();
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->slotList.size(), 36u);
    int filled = 0;
    for (auto& s : menu->slotList) filled += s && !s->isEmpty();
    EXPECT_EQ(filled, 10);
    // Closing and opening again makes the grid count the runes added in between.
    Press(std::string(kRuneMenu) + "/Panel/Close");
    for (int i = 0; i < 30; ++i) Red(RuneRank::Triangle, 1);
    menu = OpenMenu();
    EXPECT_EQ(menu->slotList.size(), 40u);
    // The list closes up after each extraction, so index 0 is a different rune every time.
    for (int i = 0; i < 20; ++i) RuneActions::Extract(runes().GetRune(0));
    // These extractions bypass the menu, so the open grid has to be rebuilt by hand.
    menu->InitRuneInventory();
    EXPECT_EQ(menu->slotList.size(), 36u);
}

TEST_F(RuneMenuTest, OpeningSortsRunesWhoseLevelChanged) {
    UIRune* low = Red(RuneRank::Triangle, 1, 20);
    // At equal rank and level the higher value comes first, so 21 stands before 20 until the level
    // changes.
    UIRune* high = Red(RuneRank::Triangle, 1, 21);
    ASSERT_EQ(runes().GetRune(0), high);
    low->LevelUp();
    ASSERT_EQ(runes().GetRune(0), high);  // the order follows at the next opening
    UIRuneMenu* menu = OpenMenu();
    // The level outweighs the value: level 2 with value 20 now stands before level 1 with value
    // 21.
    EXPECT_EQ(runes().GetRune(0), low);
    EXPECT_EQ(menu->GetInventoryItem(0)->rune.get(), low);
    EXPECT_EQ(TextAt(Inven(0) + "/Level"), "Lv.2");
}

// Follows the whole path of equipping: a grid slot opens the info window, its button marks the
// rune as selected, and the press on a wizard slot places it and closes the info window.
TEST_F(RuneMenuTest, EquippingThroughTheInfoAndASlotRaisesTheWizardsDamage) {
    UIRune* rune = Red(RuneRank::Triangle, 1, 20);
    OpenMenu();
    // Both figures are taken before the rune is placed, as the base for the comparison below.
    const double before = WizardAttackUp();
    const double damage = WizardDamage();
    ASSERT_TRUE(Press(Inven(0)));
    EXPECT_TRUE(UIRuneMenu::Current()->runeInfo->isOpened);
    ASSERT_TRUE(Press(Info("Equip")));
    EXPECT_EQ(UIRuneMenu::Current()->selectedRune.get(), rune);
    ASSERT_TRUE(Press(WizardSlot(0)));
    EXPECT_EQ(wizard().GetRuneSlot(0)->rune.get(), rune);
    EXPECT_FALSE(UIRuneMenu::Current()->runeInfo->isOpened);
    EXPECT_GT(WizardAttackUp(), before);
    // The earlier damage already contains the factor for the earlier buff, so that is divided out
    // and the rune's factor put in. With an earlier buff of 0 and a rune buff of 20, the expected
    // damage is 1.2 times the old one. The tolerance scales with the damage.
    EXPECT_NEAR(WizardDamage(), damage * (1 + rune->buff->GetFinalBuffValue() / 100) / (1 + before / 100),
                damage * 1e-9);
    EXPECT_GT(WizardDamage(), damage);
    EXPECT_EQ(TextAt(WizardSlot(0) + "/Level"), "Lv.1");
    // An equipped rune leaves the grid, and as it was the only one, the first slot is empty.
    EXPECT_TRUE(UIRuneMenu::Current()->GetInventoryItem(0)->isEmpty());
}

TEST_F(RuneMenuTest, SlotRulesRefuseWithTheirMessages) {
    struct Case {
        RuneColor color;
        BuffType type;
        BuffTarget target;
        bool wizardMessage;
    };
    // The wizard refuses attack speed in every slot; a locked slot says which one it is.
    Of(RuneColor::Red, BuffType::AttackSpeedUp, BuffTarget::OneTarget);
    OpenMenu();
    ASSERT_TRUE(Press(Inven(0)));
    ASSERT_TRUE(Press(Info("Equip")));
    ASSERT_TRUE(Press(WizardSlot(0)));
    EXPECT_EQ(wizard().GetRuneSlot(0)->rune.get(), nullptr);
    EXPECT_EQ(ui().messages.back(), "WizardNotUseAttackSpeed");
    EXPECT_TRUE(MessageOpen());
    ui().messagePopup->Close();
    // The refusal did not drop the selection, so the second slot can be tried without pressing
    // Equip again.
    ASSERT_TRUE(Press(WizardSlot(1)));
    EXPECT_EQ(ui().messages.back(), "WizardSlotLocked1");
}

TEST_F(RuneMenuTest, AnApprenticeRowShowsOnlyWithAnOpenSlotAndTakesItsColour) {
    auto* appr = dynamic_cast<UIApprentice*>(map().apprentices[0].get());
    ASSERT_NE(appr, nullptr);
    UIRuneMenu* menu = OpenMenu();
    // The fixture opens no apprentice slot, so there is no row at all.
    EXPECT_TRUE(menu->apprSlotList.empty());
    Press(std::string(kRuneMenu) + "/Panel/Close");
    appr->SetEnableRuneSlot(0, true);  // a red-only slot
    UIRune* blue = Of(RuneColor::Blue, BuffType::HitMonsterDamageUp, BuffTarget::OneTarget);
    menu = OpenMenu();
    // The slot was enabled while the menu was closed, and the row appears with the next opening.
    ASSERT_EQ(menu->apprSlotList.size(), 1u);
    const std::string slot = std::string(kRuneMenu) + "/Panel/Apprentices/Appr0/Slot0";
    // The blue rune is the only one so far, so it is in the first grid slot.
    ASSERT_TRUE(Press(Inven(0)));
    ASSERT_TRUE(Press(Info("Equip")));
    ASSERT_TRUE(Press(slot));
    EXPECT_EQ(appr->GetRuneSlot(0)->rune.get(), nullptr);
    EXPECT_TRUE(MessageOpen());
    ui().messagePopup->Close();
    UIRune* red = Of(RuneColor::Red, BuffType::AttackSpeedUp, BuffTarget::OneTarget);  // apprentices take it
    // The red rune was created while the menu was open and is not in the grid until it is rebuilt.
    menu->InitRuneInventory();
    // Both runes have the same rank, level and value, so their order is looked up instead of
    // assumed.
    ASSERT_TRUE(Press(Inven(red == runes().GetRune(0) ? 0 : 1)));
    ASSERT_TRUE(Press(Info("Equip")));
    ASSERT_TRUE(Press(slot));
    EXPECT_EQ(appr->GetRuneSlot(0)->rune.get(), red);
    EXPECT_FALSE(blue->isEquipped());
}

TEST_F(RuneMenuTest, UnequipIsFreeFirstThenCostsBlueGemsUntilTheNextDay) {
    UIRune* rune = Red(RuneRank::Triangle, 1);
    ASSERT_EQ(RuneActions::Equip(&wizard(), 0, rune), EquipResult::Done);
    player().AddMoney(MoneyType::BlueGem, BigInt(100.0), "Test");
    OpenMenu();
    // The lambda returns nothing, so fatal assertions are allowed in it, but they leave only the
    // lambda and not the test. The cost text is passed in because it differs from one call to the
    // next.
    auto unequipOnce = [&](const std::string& costShown) {
        ASSERT_TRUE(Press(WizardSlot(0)));
        EXPECT_EQ(TextAt(Info("Unequip/Cost")), costShown);
        ASSERT_TRUE(Press(Info("Unequip")));
        ASSERT_TRUE(PopupOpen());
        // Nothing is taken off until the question is confirmed, and the short run afterwards lets
        // the answer take effect.
        ui().okPopup->OnOK();
        RunSeconds(0.05);
        EXPECT_FALSE(rune->isEquipped());
        // The rune goes straight back into its slot for the next call. This bypasses the menu, so
        // slots and grid are both refreshed below.
        ASSERT_EQ(RuneActions::Equip(&wizard(), 0, rune), EquipResult::Done);
        UIRuneMenu::Current()->InitRuneSlots();
        UIRuneMenu::Current()->InitRuneInventory();
    };
    const BigInt blue = player().blueGem();
    unequipOnce("Free");
    EXPECT_EQ(player().blueGem(), blue);
    unequipOnce("5");
    EXPECT_EQ(player().blueGem().value, blue.value - 5);
    // A full day passes and the free removal returns. The balance after the third removal is still
    // only 5 below the start.
    game->calendar().Advance(platform::WallDuration::Hours(24));
    unequipOnce("Free");
    EXPECT_EQ(player().blueGem().value, blue.value - 5);
}

TEST_F(RuneMenuTest, LevelUpPaysItsCostAndTheLastLevelLeadsToPromotion) {
    UIRune* rune = Red(RuneRank::Triangle, 9);
    // Of the three runes made next to the first, only this one fits as material: same rank and
    // level 10. The others are one level short or of a higher rank.
    UIRune* material = Red(RuneRank::Triangle, 10, 10);
    UIRune* low = Red(RuneRank::Triangle, 9, 11);
    UIRune* square = UIRune::Create(RuneRank::Square, RuneColor::Red, BuffType::AttackUp, BuffTarget::OneTarget, 40, 10);
    ASSERT_TRUE(square->Get());
    // Exactly the two costs, 90 for the level-up and 300 for the promotion, so the balance must
    // read 300 after the first and 0 after the second.
    player().AddGreenGem(BigInt(90.0 + 300), "Test");
    UIRuneMenu* menu = OpenMenu();
    // Finds the slot through the rune, because the sort order puts the four runes in places the
    // test does not want to depend on.
    auto tap = [&](UIRune* r) { return Press(std::string(kRuneMenu) + "/Panel/Inventory/" + menu->GetSlotByRune(r)->name()); };
    ASSERT_TRUE(tap(rune));
    EXPECT_EQ(TextAt(Info("LevelUp/Cost")), "90");
    ASSERT_TRUE(Press(Info("LevelUp")));
    EXPECT_EQ(rune->level(), 10);
    EXPECT_EQ(player().greenGem().value, 300);
    EXPECT_FALSE(Find(Info("LevelUp"))->activeSelf());
    EXPECT_TRUE(Find(Info("Promote"))->activeSelf());
    EXPECT_EQ(TextAt(Info("Promote/Label")), "Promote");
    // The promote button leads to the upgrade window, where only a full material of the rank fits.
    ASSERT_TRUE(Press(Info("Promote")));
    UIRuneUpgrade& up = *menu->runeUpgrade;
    ASSERT_TRUE(up.isOpened);
    // Pressed with no material chosen: the window answers with a message and stays open.
    ASSERT_TRUE(Press(std::string(kRuneMenu) + "/Upgrade/Panel/Go"));
    EXPECT_EQ(ui().messages.back(), "NeedMaterial");
    // One fails on its level of 9, the other on its rank although it is at level 10. Neither may
    // end up as the material.
    for (UIRune* wrong : {low, square}) {
        ASSERT_TRUE(tap(wrong));
        EXPECT_EQ(up.material.get(), nullptr);
        EXPECT_EQ(ui().messages.back(), "NotProperMaterial");
    }
    ASSERT_TRUE(tap(material));
    EXPECT_EQ(up.material.get(), material);
    EXPECT_EQ(TextAt(std::string(kRuneMenu) + "/Upgrade/Panel/Go/Cost"), "300");
    // The result is shown as soon as the material fits, before anything is paid.
    ASSERT_TRUE(up.resultRune);
    EXPECT_EQ(up.resultRune->rank, 2);
    EXPECT_EQ(up.resultRune->color, RuneColor::Red);
    const int before = runes().runeCount();
    ASSERT_TRUE(Press(std::string(kRuneMenu) + "/Upgrade/Panel/Go"));
    EXPECT_FALSE(up.isOpened);
    EXPECT_EQ(player().greenGem().value, 0);
    // Two triangles go in and one square comes out, so the count falls by one.
    EXPECT_EQ(runes().runeCount(), before - 1);
    int squares = 0;
    // The square made at the start is at level 10, so asking for level 1 counts only the promoted
    // rune.
    for (auto& r : runes().runeList) squares += r && r->rank == RuneRank::Square && r->level() == 1;
    EXPECT_EQ(squares, 1);
}

TEST_F(RuneMenuTest, ExtractionAsksWithTheCountAndTheSumAndPaysIt) {
    Red(RuneRank::Triangle, 1);  // 5
    Red(RuneRank::Triangle, 3);  // 20
    Red(RuneRank::Triangle, 2);  // not selected
    UIRuneMenu* menu = OpenMenu();
    const BigInt green = player().greenGem();
    // The button has two roles: the first press enters select mode, and the second asks about what
    // was selected.
    ASSERT_TRUE(Press(std::string(kRuneMenu) + "/Panel/Extract"));
    EXPECT_TRUE(menu->selectMode);
    EXPECT_FALSE(menu->GetInventoryItem(0)->isActivated());
    // The grid runs from the highest level down, so the runes stand as level 3, level 2, level 1.
    // Slots 0 and 2 are worth 20 and 5, together 25.
    ASSERT_TRUE(Press(Inven(0)));  // level 3
    ASSERT_TRUE(Press(Inven(2)));  // level 1
    EXPECT_FALSE(menu->runeInfo->isOpened);  // select mode only toggles
    ASSERT_TRUE(Press(std::string(kRuneMenu) + "/Panel/Extract"));
    ASSERT_TRUE(PopupOpen());
    // In the text, "##" stands for the number of runes and "@@" for the sum of gems.
    EXPECT_EQ(ui().okPopup->message(),
              ReplacePlaceholder(ReplacePlaceholder(Text("CheckExtractMagicPowder"), "##", "2"), "@@", "25"));
    ui().okPopup->OnOK();
    RunSeconds(0.05);
    EXPECT_EQ(player().greenGem().value, green.value + 25);
    EXPECT_EQ(runes().runeCount(), 1);
    EXPECT_FALSE(menu->selectMode);
}

// The icon depends on the target as well as the buff: RewardUp gives 24 for green gems and 27 for
// red ones. An index may also be shared, as AttackUp and GameSpeedUp both give 0.
TEST(RuneIcons, EachBuffShowsItsIconOfTheRank) {
    struct Case {
        BuffType type;
        BuffTarget target;
        int index;
    };
    for (const Case& c : {Case{BuffType::AttackUp, BuffTarget::OneTarget, 0}, Case{BuffType::AttackSpeedUp, BuffTarget::OneTarget, 1},
                          Case{BuffType::HitBossCriticalDamageUp, BuffTarget::OneTarget, 9},
                          Case{BuffType::HitMonsterBlind, BuffTarget::OneTarget, 17},
                          Case{BuffType::RewardUp, BuffTarget::GreenGem, 24}, Case{BuffType::RewardUp, BuffTarget::RedGem, 27},
                          Case{BuffType::GoldRewardUp, BuffTarget::Monster, 26},
                          Case{BuffType::GoldRewardUp, BuffTarget::BossMonster, 29},
                          Case{BuffType::UpgradeCostDown, BuffTarget::Rune, 28}, Case{BuffType::GameSpeedUp, BuffTarget::All, 0}})
        EXPECT_EQ(RuneManager::RuneIconIndex(c.type, c.target), c.index) << static_cast<int>(c.type);
}

}  // namespace
}  // namespace runehold
