// A unit's statistics panel on the real game's wizard, and layouts naming templates that are not there.
#include <fmt/format.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "game/MainScene.h"
#include "battle/UIBattleMap.h"
#include "battle/UIWizard.h"
#include "core/GAMEManager.h"
#include "game/GameBuilder.h"
#include "game/GameTypes.h"
#include "core/IntroBase.h"
#include "core/Managers.h"
#include "economy/UIChest.h"
#include "economy/UIPlayer.h"
#include "magic/BuffManager.h"
#include "magic/UIBuff.h"
#include "platform/Input.h"
#include "platform/TemplateLibrary.h"
#include "platform/WidgetPath.h"
#include "platform/widgets/Text.h"
#include "ui/UIDetailItem.h"
#include "ui/UIDetails.h"
#include "ui/UIManager.h"
#include "support/PlayUntilBattle.h"

using namespace runehold;

namespace {

// A small panel for the first test, added to the real game's templates. Paths in fields start at
// the template's root, so the Fire item names its own child "Fire/Value". prefDetail names the
// template for the buff rows, and Grid is the place for them.
constexpr const char* kDetailsJson = R"({
  "DetailRow": { "type": "UIDetailItem", "fields": { "detailName": "Name", "valueText": "Value" },
    "children": [ { "name": "Name", "type": "Text" }, { "name": "Value", "type": "Text" } ] },
  "WizardDetails": { "type": "UIDetails",
    "fields": { "uiLevel": 2, "nameText": "Name", "statusValues": ["Attack", "Critical", "CriticalDamage", "Speed"],
                "elemDetails": ["Fire", "Ice"], "detailTargets": ["Wizard"], "detailTypes": ["AttackUp"],
                "grid": "Grid", "prefDetail": ["DetailRow"] },
    "children": [ { "name": "Name", "type": "Text" }, { "name": "Attack", "type": "Text" },
                  { "name": "Critical", "type": "Text" }, { "name": "CriticalDamage", "type": "Text" },
                  { "name": "Speed", "type": "Text" },
                  { "name": "Fire", "type": "UIDetailItem", "fields": { "valueText": "Fire/Value" },
                    "children": [ { "name": "Value", "type": "Text" } ] },
                  { "name": "Ice", "type": "UIDetailItem", "fields": { "valueText": "Ice/Value" },
                    "children": [ { "name": "Value", "type": "Text" } ] },
                  { "name": "Grid", "type": "Widget" } ] }
})";

TEST(DetailsTest, ShowsTheUnitsValuesAndElementBonuses) {
    RegisterGameTypes();
    GameBuilder b;
    UseMainScene(b, DefaultAssetsDir());
    b.FirstPlay(false).Templates(kDetailsJson);
    auto game = b.Build();
    // A game that is not a first play waits on its intro. The first run must bring the intro up,
    // since introRef is used unchecked; the second lets the battle follow before the wizard is
    // fetched.
    game->RunFor(4);
    UIManager::instance()->introRef->Close();
    game->RunFor(2);
    // The cast result is used at once, so the battle map must exist by now; only the wizard is
    // checked afterwards.
    UIWizard* wizard = dynamic_cast<UIBattleMap*>(UIManager::instance()->battleMap())->wizardUnit();
    ASSERT_NE(wizard, nullptr);

    auto* details = game->engine().Instantiate<UIDetails>("WizardDetails");
    ASSERT_NE(details, nullptr);
    // The unit is set before opening, so the panel has its target when it is first shown.
    details->SetOneTarget(wizard);
    details->Open();
    // The cast is unchecked, so a path must lead to a Text of the template. The string is returned
    // as a copy and does not follow later changes.
    auto text = [&](const char* path) { return static_cast<platform::Text*>(details->Find(path))->text; };
    EXPECT_EQ(text("Name"), wizard->unitName());
    // The expected damage is asked of the wizard, so a change in the shipped numbers does not
    // break the test.
    EXPECT_EQ(text("Attack"), wizard->GetFinalAttackDamage(nullptr, wizard->level()).ToString());
    EXPECT_NE(text("Critical").find('%'), std::string::npos);
    EXPECT_FALSE(text("Speed").empty());
    EXPECT_EQ(text("Fire/Value"), "0%");  // no element levels yet
    EXPECT_EQ(details->buffRowCount(), 0u);
    details->Close();
}

// Loading accepts names of templates that are not there; CheckTemplateNames is what refuses them.
// Splitting the two steps lets one text use templates from another loaded later, as rows.json does
// here.
TEST(DetailsTest, ALayoutNamingAMissingTemplateIsRefusedWithItsPath) {
    RegisterGameTypes();
    platform::TemplateLibrary lib;
    lib.LoadText(R"({ "Panel": { "type": "UIDetails", "fields": { "prefDetail": ["NoSuchRow"] } },
                      "Scene": { "type": "UIManager", "fields": { "menuTemplates": ["", "SettingMenuX"] } } })",
                 "panel.json");
    try {
        lib.CheckTemplateNames();
        // Reached only when nothing was thrown, so a silent pass counts as a failure.
        ADD_FAILURE() << "accepted";
    } catch (const platform::TemplateLoadError& e) {
        // The message gives the source name, the path inside its JSON and the missing name, which
        // leads straight to the entry to correct.
        EXPECT_EQ(std::string(e.what()), "panel.json: /Panel/fields/prefDetail: no template named \"NoSuchRow\"");
    }
    // Adds to the same library. With NoSuchRow supplied, the next check gets past Panel and stops
    // at the missing name in Scene.
    lib.LoadText(R"({ "NoSuchRow": { "type": "UIDetailItem" } })", "rows.json");
    try {
        lib.CheckTemplateNames();
        ADD_FAILURE() << "accepted";
    } catch (const platform::TemplateLoadError& e) {
        // Still reported under panel.json although rows.json was loaded last: the source belongs
        // to the template, not to the latest load.
        EXPECT_EQ(std::string(e.what()), "panel.json: /Scene/fields/menuTemplates: no template named \"SettingMenuX\"");
    }
}

}  // namespace

namespace {

// The chest on the main screen, on the real game: the last kind held, counted when more than one.
TEST(ChestDisplayTest, ShowsTheLastKindAndCountsItsChestsFromTwo) {
    RegisterGameTypes();
    GameBuilder b;
    UseMainScene(b, DefaultAssetsDir());
    b.FirstPlay(false);
    auto game = b.Build();
    game->RunFor(4);
    UIManager* ui = UIManager::instance();
    ui->introRef->Close();
    game->RunFor(2);
    // The cast does not check the type, so chestCount has to be a Text; the assertion below rules
    // out null only.
    auto* count = static_cast<platform::Text*>(ui->chestCount.get());
    ASSERT_NE(count, nullptr);

    UIChest* first = UIChest::Create("OldChest", 1);
    ASSERT_NE(first, nullptr);
    // Create alone does not put the chest on display; Get does, and the checks that follow need no
    // frame in between.
    first->Get();
    EXPECT_EQ(ui->activeChest.get(), first);
    ASSERT_NE(ui->activeChestView.get(), nullptr);
    EXPECT_EQ(ui->activeChestView->parent(), ui->chestView.get());
    EXPECT_TRUE(ui->activeChestView->isUsed);
    EXPECT_EQ(count->text, "");
    // Chests of a kind already held join its stack: 1 + 2 gives "x3". A single chest shows no
    // count at all.
    UIChest::Create("OldChest", 2)->Get();
    EXPECT_EQ(count->text, "x3");

    // Opening takes one from the stack shown; a stack that runs out hands over to the one before.
    const size_t stacks = UIPlayer::instance()->chestList.size();
    // One of the three is used up, which leaves "x2". The stack does not run out, so the display
    // stays on this kind.
    ui->OpenCurrentChest();
    game->RunFor(1);
    EXPECT_LE(UIPlayer::instance()->chestList.size(), stacks);
    EXPECT_EQ(count->text, "x2");
}

}  // namespace

namespace {

// The wizard's statistics panel in the game: reached from the tower menu, above it on the stack,
// closed first by the back key.
TEST(DetailsWindowTest, TheTowerMenuOpensTheWizardsPanelAboveItAndTheBackKeyClosesItFirst) {
    RegisterGameTypes();
    GameBuilder b;
    UseMainScene(b, DefaultAssetsDir());
    b.FirstPlay(false);
    auto game = b.Build();
    ASSERT_TRUE(runehold::testing::PlayUntilBattle(*game));
    platform::Engine& engine = game->engine();
    UIManager& ui = *UIManager::instance();
    UIWizard* wizard = dynamic_cast<UIBattleMap*>(ui.battleMap())->wizardUnit();
    ASSERT_NE(wizard, nullptr);

    ASSERT_EQ(platform::Press(engine, "MainScene/UIManager/MenuButtons/Tower"), platform::PressResult::Pressed);
    // A frame runs after each press before the next window is looked for.
    game->Step();
    ASSERT_EQ(platform::Press(engine, "MainScene/UIManager/Windows/TowerMenu/Panel/Wizard/Details"), platform::PressResult::Pressed);
    game->Step();
    // The tower menu stays on the stack beneath the panel, which makes two.
    ASSERT_EQ(ui.stackSize(), 2u);
    auto* details = dynamic_cast<UIDetails*>(ui.GetTopUI());
    ASSERT_NE(details, nullptr);
    EXPECT_EQ(details->windowNode().name(), "WizardDetailsWindow");
    EXPECT_EQ(details->oneTarget.get(), wizard);
    auto text = [&](const std::string& path) { return static_cast<platform::Text*>(details->Find(path))->text; };
    // Unqualified Text is the function that gives the wording for a key, not the platform::Text
    // widget used in the lambda above. Asking it keeps the test free of fixed wording.
    EXPECT_EQ(text("Panel/Title"), Text("Details"));
    EXPECT_EQ(text("Panel/Name"), wizard->unitName());
    EXPECT_EQ(text("Panel/Attack/Label"), Text("DetailAttack"));
    EXPECT_EQ(text("Panel/Attack/Value"), wizard->GetFinalAttackDamage(nullptr, wizard->level()).ToString());
    EXPECT_EQ(text("Panel/Critical/Value"), fmt::format("{:.1f}%", wizard->GetFinalCriticalRate()));
    EXPECT_EQ(text("Panel/Fire/Name"), Text("FireElementBuff"));
    EXPECT_EQ(text("Panel/Fire/Value"), "0%");
    // The count before any buff is set, so the two rows found later come from the buffs added
    // below.
    EXPECT_EQ(details->buffRowCount(), 0u);

    // Two of the listed buffs on the wizard: one row each, one under the other, named and valued.
    for (BuffType type : {BuffType::CriticalRateUp, BuffType::AttackSpeedUp}) {
        // The buff is placed in the scene and filled in before SetActiveBuff hands it to the
        // manager.
        auto* buff = game->engine().sceneRoot().AddChild<UIBuff>();
        buff->type = type;
        buff->target = BuffTarget::Wizard;
        buff->initBuffValue = 12.34;
        buff->SetLevel(0);
        BuffManager::instance()->SetActiveBuff(buff);
    }
    // The panel is already open, so the test asks for the refresh itself before counting rows.
    details->RefreshDetails();
    ASSERT_EQ(details->buffRowCount(), 2u);
    platform::Node* grid = details->Find("Panel/Grid");
    ASSERT_EQ(grid->children().size(), 2u);
    auto* first = dynamic_cast<UIDetailItem*>(grid->children()[0]);
    auto* second = dynamic_cast<UIDetailItem*>(grid->children()[1]);
    ASSERT_TRUE(first && second);
    // A search instead of an equality, so the row may show more than the buff's name.
    EXPECT_NE(first->detailName->text.find(BuffManager::instance()->GetBuffName(
                  BuffTarget::Wizard, BuffType::CriticalRateUp, BuffPart::Undefined, wizard)),
              std::string::npos);
    // One decimal is kept: 12.34 at level 0 reads "12.3%".
    EXPECT_EQ(first->valueText->text, "12.3%");
    // Y falls down the screen, so the second row sits exactly one row height below the first, with
    // no gap.
    EXPECT_EQ(second->localPosition.y, first->localPosition.y - first->sizeDelta.y);

    // The key is only queued. The steps deliver it and give the panel time to close and be
    // removed.
    game->engine().input().QueueBackKey();
    for (int i = 0; i < 30; ++i) game->Step();
    // One key press closes one window: the panel goes and the tower menu is left open.
    EXPECT_EQ(ui.stackSize(), 1u);
    EXPECT_EQ(platform::FindByPath(engine, "MainScene/UIManager/Windows/WizardDetailsWindow"), nullptr) << "made for the showing, gone after";
    EXPECT_TRUE(ui.GetMenu(UIManager::Tower)->isOpened);
}

}  // namespace
