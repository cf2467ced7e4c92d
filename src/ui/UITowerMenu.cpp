/*
 * Runs the upgrade menu. Each entry point asks a game object (wizard, tower, map, managers) to act
 * and then redraws from its state; the menu itself keeps just the last step costs, the skill rows
 * and the button timers. Refreshing has two depths: a full pass recomputes costs and texts on
 * opening and after a level-up, a light pass compares the stored costs with the gold. The quick
 * buttons on the battle screen share the level-up path, so much of this also runs while the menu
 * is closed. Rebirth, accelerator and reset ask for confirmation before they act.
 */
#include "ui/UITowerMenu.h"

#include "battle/ObjectManager.h"
#include "battle/StageManager.h"
#include "battle/UIBattleMap.h"
#include "battle/UITower.h"
#include "battle/UIWizard.h"
#include "core/Commons.h"
#include "core/GAMEManager.h"
#include "core/Managers.h"
#include "core/TutorialManagerBase.h"
#include "economy/UIItem.h"
#include "economy/UIMoney.h"
#include "economy/UIPlayer.h"
#include "magic/BuffManager.h"
#include "magic/UIActiveSkill.h"
#include "magic/UIActiveSkillListItem.h"
#include "persistence/CryptedPlayerPrefs.h"
#include "persistence/DataManager.h"
#include "platform/Engine.h"
#include "runes/RuneManager.h"
#include "runes/UIRune.h"
#include "runes/UIRuneSlot.h"
#include "ui/UIAbilityView.h"
#include "ui/UICustomButton.h"
#include "ui/UIDetails.h"
#include "ui/UIManager.h"
#include "ui/MenuText.h"
#include "ui/UIMessagePopup.h"

namespace runehold {

namespace {

// A percentage, which callers divide by 100. Without a buff manager it is 0, so the factors built
// as 1 + value / 100 stay at 1.
double UnitBuff(const UIUnit* unit, BuffType type) {
    BuffManager* bm = BuffManager::instance();
    return bm ? bm->GetBuffValue(unit, type, 0) : 0;
}

}  // namespace


UITowerMenu* UITowerMenu::instance() {
    UIManager* ui = UIManager::instance();
    return ui ? dynamic_cast<UITowerMenu*>(ui->GetMenu(UIManager::Tower)) : nullptr;
}

void UITowerMenu::OnCreated() {
    UIMenu::OnCreated();
    FindOuterButtons();
}

// Creation, opening and every refresh call this, so a button that is not there yet is looked for
// again later. The stored reference also guards the listener: a second one would buy two levels
// per tap.
void UITowerMenu::FindOuterButtons() {
    // Once the battle screen is there; each button is bound once.
    UIManager* ui = UIManager::instance();
    if (!ui) return;
    if (!outerWizardButton && !outerWizardButtonPath.empty())
        if (auto* b = dynamic_cast<UICustomButton*>(ui->Find(outerWizardButtonPath))) {
            outerWizardButton = b;
            b->onClick.AddListener(this, [this] { LevelUpWizard(1); });
        }
    if (!outerTowerButton && !outerTowerButtonPath.empty())
        if (auto* b = dynamic_cast<UICustomButton*>(ui->Find(outerTowerButtonPath))) {
            outerTowerButton = b;
            b->onClick.AddListener(this, [this] { LevelUpTower(1); });
        }
}

// ---- opening and refreshing

bool UITowerMenu::OnOpen() {
    UIMenu::OnOpen();
    FindOuterButtons();
    UIWizard* w = UIWizard::instance();
    if (w) {
        if (wizardIcon) wizardIcon->sprite = w->GetUnitImage();
        menu::SetShown(wizardName, w->unitName());
        menu::SetShown(abilityPoint, texts_.GetText("AbilityPoint") + ": " + std::to_string(w->remainAbilityPoint()));
    }
    RefreshRuneSlots();
    // True forces the full pass. Costs and texts are not updated while the menu is closed, and
    // quick-button level-ups may have happened since.
    RefreshWizardButtons(true);
    RefreshTowerButtons(true);
    // The rows are kept between openings and bound again: rebuilding them costs a template each.
    InitActiveSkillList();
    RefreshSkillButtons();
    // The larger steps start hidden; they appear for two seconds after a level-up made in the
    // menu.
    RemoveAdditionalButtons();
    RefreshTimeStone();
    return true;
}

// A stopped waiter no longer reaches its own hiding step, so the additional buttons are hidden
// here by hand.
void UITowerMenu::OnClose() {
    StopSequence(wizBtnWaiter);
    StopSequence(towerBtnWaiter);
    RemoveAdditionalButtons();
    UIMenu::OnClose();
}

// Also does work while the menu is closed: the quick buttons and the new mark must follow the gold
// and the wizard. The light pass (false) is enough because level-ups made here run the full one
// themselves.
void UITowerMenu::Refresh() {
    FindOuterButtons();
    RefreshWizardButtons(false);
    RefreshTowerButtons(false);
    UIWizard* w = UIWizard::instance();
    if (isOpened) {
        if (w) {
            if (wizardIcon) wizardIcon->sprite = w->GetUnitImage();
            menu::SetShown(abilityPoint, texts_.GetText("AbilityPoint") + ": " + std::to_string(w->remainAbilityPoint()));
            if (wizardNewIcon) wizardNewIcon->SetActive(w->HasEnablePurchaseSkin());
        }
        RefreshRuneSlots();
        // A skill acquired just now shows the next one to acquire.
        if (!skillItemList.empty()) {
            // The last row is normally the next skill to acquire, at level 0. A level above 0
            // means it has been bought and the list may have to grow; an empty row means its
            // creation failed and is tried again.
            UIActiveSkillListItem* last = skillItemList.back().get();
            if (!last || !last->skill() || last->skill()->level() > 0) InitActiveSkillList();
        }
        RefreshSkillButtons();
        RefreshTimeStone();
    }
    if (!newIcon || !w) return;
    // The skill check, and with it the tutorial start, is reached only when neither a purchasable
    // skin nor spare ability points have already set the mark.
    bool isNew = w->HasEnablePurchaseSkin() || w->remainAbilityPoint() > 0;
    if (!isNew)
        if (UIBattleMap* map = UIBattleMap::instance())
            if (UIActiveSkill* next = map->nextSkill(); next && next->isUpgradable()) {
                isNew = true;
                Tutorials().InitAndStartTutorial(Tutorial::Skill);
            }
    SetNew(isNew);
}

// With levelUp false this reads the costs and the interactable states left by the last full pass,
// so a full pass must have come first; OnOpen sees to that.
void UITowerMenu::RefreshGroup(UIUnit* unit, bool levelUp, menu::StepCosts<kGroupSize>& stepCosts,
                               std::array<BigInt, kGroupSize>& costs,
                               std::vector<platform::Ref<platform::Text>>& costTexts,
                               std::vector<platform::Ref<UICustomButton>>& buttons) {
    const int level = unit->level();
    // A step is open while it stays within the level cap.
    auto open = [level](size_t i) { return level >= 1 && level <= Commons::maxLevel - kSteps[i]; };
    if (levelUp) {
        // The steps ascend, so the open ones form a prefix and counting can stop at the first
        // closed one. Five levels below the cap, +1 fits and +10 does not: openSteps is 1, and
        // just that cost is requested.
        size_t openSteps = 0;
        while (openSteps < kGroupSize && open(openSteps)) ++openSteps;
        stepCosts.Get(*unit, level, std::span<const int>(kSteps.data(), openSteps), costs);
        for (size_t i = 0; i < costTexts.size() && i < kGroupSize; ++i) menu::SetShown(costTexts[i], costs[i].ToString());
        for (size_t i = 0; i < buttons.size() && i < kGroupSize; ++i)
            if (UICustomButton* b = buttons[i].get()) b->SetInteractable(i < openSteps);
    }
    // Interactable means the step fits under the cap, usable means it can be paid for as well.
    // Testing the first keeps a closed step unusable whatever its cost entry holds.
    const BigInt gold = menu::Gold();
    for (size_t i = 0; i < buttons.size() && i < kGroupSize; ++i)
        if (UICustomButton* b = buttons[i].get()) b->SetUsable(b->IsInteractable() && costs[i] <= gold);
}

// Costs and texts are worked out only while the menu is open; the quick button at the end is
// updated in both states.
void UITowerMenu::RefreshWizardButtons(bool levelUp) {
    UIWizard* w = UIWizard::instance();
    if (!w) return;
    const int level = w->level();
    if (isOpened) {
        RefreshGroup(w, levelUp, wizardStepCosts, wizardLevelUpCosts, wizardCosts, wizardButtons);
        if (levelUp) {
            menu::SetShown(wizardTitle, texts_.GetText("Wizard") + " " + menu::LevelText(level));
            menu::SetShown(wizardLevel, menu::LevelText(level));
            // What one tap attack deals on average: crits, enchantment and the damage over time.
            const double crit = w->GetFinalCriticalAttackRate() / 100 * w->GetFinalCriticalRate() / 100;
            // The buff raises the damage-over-time share, not the whole hit: a DoTAttackUp of 100
            // doubles dot, which then enters the product below as 1 + dot.
            const double dot = UIWizard::dotRate / 100 * (1 + UnitBuff(w, BuffType::DoTAttackUp) / 100);
            // The parts multiply instead of adding up. An AttackUp of 100 gives a factor of 2; a
            // critical attack rate of 200 at a critical rate of 50 gives crit = 2 * 0.5 = 1,
            // another factor of 2, so together four times the base damage.
            const BigInt expected = w->GetFinalAttackDamage(nullptr, level, false) *
                                    BigInt(1 + UnitBuff(w, BuffType::AttackUp) / 100) * BigInt(1 + crit) *
                                    BigInt(1 + UnitBuff(w, BuffType::EnchantRateUp) / 100) * BigInt(1 + dot);
            menu::SetShown(wizardDesc, texts_.GetText("AverageAttackDamage") + ": " + expected.ToString());
        }
    }
    // Asks the wizard for the price of a single level directly, since the stored step costs may be
    // out of date while the menu is closed.
    if (UICustomButton* outer = outerWizardButton.get())
        outer->SetUsable(!menu::AtLevelCap(level) && w->GetFinalCost(level) <= menu::Gold());
}

// Split like the wizard's: the group and its texts while open, the quick button in either state.
void UITowerMenu::RefreshTowerButtons(bool levelUp) {
    UITower* t = UITower::instance();
    if (!t) return;
    const int level = t->level();
    if (isOpened) {
        RefreshGroup(t, levelUp, towerStepCosts, towerLevelUpCosts, towerCosts, towerButtons);
        if (levelUp) {
            menu::SetShown(towerTitle, texts_.GetText("Tower") + " " + menu::LevelText(level));
            menu::SetShown(towerDesc, texts_.GetText("Health") + ": " + t->GetFinalHealthPoint(level, false).ToString() + "\n" +
                                texts_.GetText("HPRegen") + ": " + t->GetFinalRecoveryValue(level, false).ToString());
        }
    }
    if (UICustomButton* outer = outerTowerButton.get())
        outer->SetUsable(!menu::AtLevelCap(level) && t->GetFinalCost(level) <= menu::Gold());
}

void UITowerMenu::RefreshRuneSlots() {
    UIWizard* w = UIWizard::instance();
    // Text i shows slot i, so the layout must list the texts in slot order.
    for (size_t i = 0; i < wizardRuneSlots.size(); ++i)
        menu::SetShown(wizardRuneSlots[i], menu::RuneSlotText(w, static_cast<int>(i), texts_));
}

// No wizard counts as locked. The rebirth operations check enableRebirth again themselves and do
// not rely on this button state.
void UITowerMenu::RefreshTimeStone() {
    UIWizard* w = UIWizard::instance();
    const bool enable = w && w->enableRebirth();
    if (UICustomButton* b = timeStoneBtn.get()) b->SetUsable(enable);
    menu::SetShown(timeStoneText, enable ? texts_.GetText("UseTimeStone") : texts_.GetText("TimeStoneLockMsg"));
}

// ---- level-ups

void UITowerMenu::LevelUpWizard(int lvl) {
    UIWizard* w = UIWizard::instance();
    if (!w) return;
    // Only missing gold gets a message; other refusals end silently. Nothing is redrawn unless the
    // purchase is Done.
    const ActionResult r = w->BuyLevels(lvl);
    if (r == ActionResult::NotEnoughGold) Ui().ShowInstantMessage("NotEnoughGold");
    if (r != ActionResult::Done) return;
    AfterLevelUp(w, true);
}

void UITowerMenu::LevelUpTower(int lvl) {
    UITower* t = UITower::instance();
    if (!t) return;
    const ActionResult r = t->BuyLevels(lvl);
    if (r == ActionResult::NotEnoughGold) Ui().ShowInstantMessage("NotEnoughGold");
    if (r != ActionResult::Done) return;
    AfterLevelUp(t, false);
}

// Shared end of both level-ups. The full pass is needed because a new level changes each step's
// cost and may close a step at the cap. An open menu then shows the larger steps for a while; a
// closed one shows floating text instead.
void UITowerMenu::AfterLevelUp(UIUnit* unit, bool isWizard) {
    if (isWizard) {
        if (auto* w = dynamic_cast<UIWizard*>(unit))
            menu::SetShown(abilityPoint, texts_.GetText("AbilityPoint") + ": " + std::to_string(w->remainAbilityPoint()));
        RefreshWizardButtons(true);
        if (UIAbilityView* view = abilityInfo.get(); view && view->isOpened) view->Refresh();
    } else {
        RefreshTowerButtons(true);
    }
    if (isOpened) {
        platform::SequenceHandle& waiter = isWizard ? wizBtnWaiter : towerBtnWaiter;
        // Restarts the countdown. With taps at 0 and 1.5 seconds, the first waiter would otherwise
        // hide the buttons at 2 seconds instead of 3.5.
        StopSequence(waiter);
        waiter = StartSequence(ButtonWaiter(isWizard ? &wizardButtons : &towerButtons));
        return;
    }
    // The quick button: the new level floats up by the unit.
    ObjectManager* om = ObjectManager::instance();
    if (!om) return;
    const std::string text = "Lv." + std::to_string(unit->level());
    if (isWizard)
        om->CreateTextEffect(text, unit);
    else
        om->CreateTextEffect(text, unit, platform::Vec3{-500, 0, 0});
}

// Keeps the pointer across the wait, so it must point to a list that outlives the sequence, as the
// menu's own members do.
platform::Sequence UITowerMenu::ButtonWaiter(std::vector<platform::Ref<UICustomButton>>* btns) {
    ShowAdditionalButtons(btns);
    co_await platform::RealSeconds(2);
    RemoveAdditionalButtons(btns);
}

// Null stands for both groups. The loops here and in RemoveAdditionalButtons begin at 1 because
// the first button, +1, stays visible.
void UITowerMenu::ShowAdditionalButtons(std::vector<platform::Ref<UICustomButton>>* btns) {
    if (!btns) {
        ShowAdditionalButtons(&wizardButtons);
        ShowAdditionalButtons(&towerButtons);
        return;
    }
    for (size_t i = 1; i < btns->size(); ++i)
        if (UICustomButton* b = (*btns)[i].get()) b->SetActive(true);
}

// Only deactivates the buttons; the references stay valid for the next showing.
void UITowerMenu::RemoveAdditionalButtons(std::vector<platform::Ref<UICustomButton>>* btns) {
    if (!btns) {
        RemoveAdditionalButtons(&wizardButtons);
        RemoveAdditionalButtons(&towerButtons);
        return;
    }
    for (size_t i = 1; i < btns->size(); ++i)
        if (UICustomButton* b = (*btns)[i].get()) b->SetActive(false);
}

// ---- active skills

void UITowerMenu::InitActiveSkillList() {
    // Binds one row per skill up to and including the first one not acquired. Levels 3, 1, 0, 0
    // give three rows: two acquired skills and the next one.
    UIBattleMap* map = UIBattleMap::instance();
    if (!map || prefSkillItem.empty()) return;
    platform::Node* grid = skillGrid ? skillGrid.get() : this;
    size_t shown = 0;
    for (auto& ref : map->activeSkills) {
        UIActiveSkill* s = ref.get();
        // Skipped without advancing shown, so an empty reference leaves no gap between the rows.
        if (!s) continue;
        if (shown >= skillItemList.size()) skillItemList.emplace_back();
        // An existing row is bound to its skill again; only an empty entry is created from the
        // template. Its place follows from its index: with a spacing of 170, the third row sits at
        // -340.
        UIActiveSkillListItem* item = skillItemList[shown].get();
        if (!item) {
            item = engine().Instantiate<UIActiveSkillListItem>(prefSkillItem.front(), grid);
            if (!item) return;
            item->SetName("Skill" + std::to_string(shown));
            item->localPosition = {0, -skillItemSpacing * static_cast<float>(shown), 0};
            skillItemList[shown] = item;
        }
        item->SetSkill(s);
        ++shown;
        // The next skill to acquire shows; those after it do not yet.
        if (s->level() <= 0) break;
    }
    // Rows beyond the last bound one belong to a longer earlier list: with five held and three
    // bound, those from index 3 on go.
    menu::DropRowsFrom(skillItemList, shown);
}

void UITowerMenu::RemoveList() {
    menu::DropRowsFrom(skillItemList, 0);
}

UIActiveSkillListItem* UITowerMenu::GetSkillItem(int idx) const {
    return menu::RowAt(skillItemList, idx);
}

void UITowerMenu::RefreshSkillButtons() {
    // Read once, so all rows are judged against the same amount.
    const BigInt gold = menu::Gold();
    for (auto& ref : skillItemList)
        if (UIActiveSkillListItem* item = ref.get())
            if (UIActiveSkill* s = item->skill()) item->SetUpgradable(s->GetFinalCost() <= gold);
}

// ---- rebirth, accelerator, reset

void UITowerMenu::ShowTimeStoneView() {
    UIWizard* w = UIWizard::instance();
    UIBattleMap* map = UIBattleMap::instance();
    if (!w || !map || !w->enableRebirth()) {
        Ui().ShowInstantMessage("TimeStoneLockMsg");
        return;
    }
    // The current stage does not count as cleared: at stage 51, price and reward are those for 50.
    // GetRebirthReward subtracts the same 1, so its question names the same price.
    const int cleared = map->stageNo() - 1;
    menu::SetShown(acceleratorPriceText, StageManager::GetTimeAcceleratorCost(cleared).ToString("N"));
    std::string reward;
    if (StageManager* stages = StageManager::instance())
        for (UIItem* item : stages->GetExpectedRebirthReward(cleared)) {
            if (!reward.empty()) reward += "\n";
            // Money holds its amount in value(), other items in itemCount, hence the two forms.
            if (auto* money = dynamic_cast<UIMoney*>(item))
                reward += item->ItemName() + " " + money->value().ToString();
            else
                reward += item->ItemName() + " x" + std::to_string(item->itemCount);
            item->Destroy();  // shown only
        }
    menu::SetShown(rebirthRewardText, reward);
    if (UIWindow* view = timeStoneView.get()) view->Open();
}

void UITowerMenu::RebirthWizard() {
    RemoveAdditionalButtons();
    UIWizard* w = UIWizard::instance();
    // Checked at the tap; the confirmation can come much later, so its callback looks the map up
    // afresh instead of keeping a pointer.
    if (!w || !w->enableRebirth()) {
        Ui().ShowInstantMessage("TimeStoneLockMsg");
        return;
    }
    UIManager* ui = UIManager::instance();
    if (!ui) return;
    // The check box resets the ability points; the map's rebirth refuses what is no longer allowed.
    ui->OpenTimeReveral(Text("ConfirmTimeReveral"), [](bool isReset) {
        if (UIBattleMap* map = UIBattleMap::instance()) map->Rebirth(isReset);
    });
}

void UITowerMenu::GetRebirthReward() {
    UIBattleMap* map = UIBattleMap::instance();
    UIWizard* w = UIWizard::instance();
    UIManager* ui = UIManager::instance();
    if (!map || !ui) return;
    if (!w || !w->enableRebirth()) {
        ui->ShowInstantMessage("TimeStoneLockMsg");
        return;
    }
    const BigInt price = StageManager::GetTimeAcceleratorCost(map->stageNo() - 1);
    // The popup may be answered after this menu is gone. The callback therefore holds a reference
    // and checks it, where a bare this could dangle.
    platform::Ref<UITowerMenu> self(this);
    ui->OpenPopup(
        ReplacePlaceholder(Text("ConfirmTimeAccelerator"), "##", price.ToString("N")),
        [self] {
            if (UITowerMenu* menu = self.get()) menu->GetRebirthRewardComplete();
        },
        nullptr);
}

void UITowerMenu::GetRebirthRewardComplete() {
    RemoveAdditionalButtons();
    UIBattleMap* map = UIBattleMap::instance();
    if (!map) return;
    std::vector<UIItem*> rewards;
    // Any result but Done ends here, with the windows left open and no reward shown.
    if (map->UseTimeAccelerator(&rewards) != ActionResult::Done) return;
    // Closed first: the reward view opens above where the menu was.
    if (UIWindow* view = timeStoneView.get()) view->Close();
    Close();
    // Unlike the preview in ShowTimeStoneView, the items are not destroyed here; the pointers are
    // passed on to the reward view.
    Ui().ShowRewardView(rewards);
    Ui().RefreshRuneMenu();
}

void UITowerMenu::ConfirmResetGame() {
    UIManager* ui = UIManager::instance();
    if (!ui) return;
    platform::Ref<UITowerMenu> self(this);
    ui->OpenPopup(
        Text("ConfirmResetGame"),
        [self] {
            if (UITowerMenu* menu = self.get()) menu->ResetGame();
        },
        nullptr);
}

// Reached through ConfirmResetGame's popup. The order matters: the wipe must be registered before
// QuitGame starts the shutdown.
void UITowerMenu::ResetGame() {
    RemoveAdditionalButtons();
    GAMEManager* gm = GAMEManager::instance();
    if (!gm) return;
    if (auto* om = ObjectManager::instance()) om->InitMapObjects(false);
    // The app saves once more as it quits; the wipe comes after that save, so nothing of this game
    // is written back over it. The next start is a fresh game.
    gm->afterFinalSave = [] {
        // Runs during shutdown, so it captures nothing and looks each manager up; one that is
        // already gone is skipped, while the stored preferences are deleted in any case.
        if (auto* runes = RuneManager::instance()) runes->RemoveAll();
        if (auto* data = DataManager::instance()) data->RemoveStatistics("");
        CryptedPlayerPrefs::DeleteAll();
        CryptedPlayerPrefs::Save();
    };
    gm->QuitGame();
}

// ---- sub-windows

void UITowerMenu::ShowDetails() {
    ShowUnitDetails(detailsView.get(), UITower::instance());
}

void UITowerMenu::ShowWizardDetails() {
    ShowUnitDetails(wizardDetailsView.get(), UIWizard::instance());
}

void UITowerMenu::ShowUnitDetails(UIDetails* view, UIUnit* unit) {
    if (!unit) return;
    // Without a panel of its own the menu shows the window manager's, made for the showing.
    if (!view) {
        if (UIManager* ui = UIManager::instance()) ui->ShowDetails(unit);
        return;
    }
    // Set before the view is refreshed or opened, so that either way it works on the new unit. An
    // open view is refreshed in place.
    view->SetOneTarget(unit);
    if (view->isOpened)
        view->RefreshDetails();
    else
        view->Open();
}

void UITowerMenu::ShowAbilities() {
    if (UIAbilityView* view = abilityInfo.get()) view->Open();
}

void UITowerMenu::ShowRenamePopup() {
    UIManager* ui = UIManager::instance();
    UIWizard* w = UIWizard::instance();
    if (!ui || !w) return;
    platform::Ref<UITowerMenu> self(this);
    // The callback only updates this menu; RenameWizard reads the name back from the wizard, so
    // the wizard must already carry the new one.
    ui->ShowRenamePopup(w, [self] {
        if (UITowerMenu* menu = self.get()) menu->RenameWizard();
    });
}

void UITowerMenu::RenameWizard() {
    if (UIManager* ui = UIManager::instance()) ui->OpenPopup(Text("WizardRenamed"));
    if (UIWizard* w = UIWizard::instance()) menu::SetShown(wizardName, w->unitName());
}

}  // namespace runehold
