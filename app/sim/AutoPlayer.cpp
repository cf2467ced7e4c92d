#include "sim/AutoPlayer.h"

#include <algorithm>
#include <cmath>

#include "battle/ObjectManager.h"
#include "battle/UIApprentice.h"
#include "battle/UIBattleMap.h"
#include "battle/UITower.h"
#include "battle/UIUnit.h"
#include "battle/UIWizard.h"
#include "battle/StageManager.h"
#include "core/Commons.h"
#include "core/GAMEManager.h"
#include "core/IntroBase.h"
#include "core/UIManagerBase.h"
#include "economy/UIChest.h"
#include "economy/UIPlayer.h"
#include "magic/UIAbility.h"
#include "magic/UIActiveSkill.h"
#include "magic/UIAddMagicSkill.h"
#include "magic/UIGoldSkill.h"
#include "magic/UIHealSkill.h"
#include "magic/UISkill.h"
#include "platform/Engine.h"
#include "platform/WidgetPath.h"
#include "persistence/StatisticsManager.h"
#include "runes/RuneActions.h"
#include "runes/RuneManager.h"
#include "runes/UIRune.h"
#include "runes/UIRuneSlot.h"
#include "platform/Engine.h"
#include "platform/WidgetPath.h"
#include "ui/UIRuneInfo.h"
#include "ui/UIRuneMenu.h"
#include "ui/UIRuneSlotItem.h"
#include "ui/UICheckMessagePopup.h"
#include "ui/UIManager.h"
#include "ui/UIMenu.h"

namespace runehold::sim {

namespace {
constexpr int kLastLevel = Commons::maxLevel;
// Enough single levels for one look at the gold; the rest waits for the next look.
constexpr int kMaxBuysPerLook = 2000;
// Chests and magic levels in one look; more wait for the next.
constexpr int kMaxOpensPerLook = 100;
constexpr int kMaxMagicLevelsPerLook = 100;

// Where the menus' buttons are, as a player finds them on the screen (full node paths).
constexpr const char* kMenuButtons[] = {"MainScene/UIManager/MenuButtons/Tower", "", "MainScene/UIManager/MenuButtons/Apprentice"};
constexpr const char* kMenuClose[] = {"MainScene/UIManager/Windows/TowerMenu/Panel/Close", "",
                                      "MainScene/UIManager/Windows/ApprenticeMenu/Panel/Close"};
constexpr const char* kWizardPlusOne = "MainScene/UIManager/Windows/TowerMenu/Panel/Wizard/LevelUp1";
constexpr const char* kTowerPlusOne = "MainScene/UIManager/Windows/TowerMenu/Panel/Tower/LevelUp1";
constexpr const char* kTimeStone = "MainScene/UIManager/Windows/TowerMenu/Panel/TimeStone";
constexpr const char* kTimeReversal = "MainScene/UIManager/Windows/TowerMenu/TimeStoneView/Panel/Rebirth";
constexpr const char* kReversalCheck = "MainScene/UIManager/Windows/TimeReveralPopup/Panel/Check";
constexpr const char* kReversalOK = "MainScene/UIManager/Windows/TimeReveralPopup/Panel/OK";

std::string SkillPlusOne(int row) {
    return "MainScene/UIManager/Windows/TowerMenu/Panel/Skills/Skill" + std::to_string(row) + "/Button";
}
std::string ApprenticePlusOne(int row) {
    return "MainScene/UIManager/Windows/ApprenticeMenu/Panel/List/Appr" + std::to_string(row) + "/LevelUp1";
}

bool AtSkillLimit(const UIActiveSkill& s) {
    return s.maxLevel > 0 && s.level() >= s.maxLevel;
}
}  // namespace

void AutoPlayer::FillSlotted(const UIWizard* wizard) {
    // The magics in the slots as UISkill::isEquipped reads them (the last slot, the bonus one, not counted).
    slotted_.clear();
    if (wizard)
        for (int i = 0; i < wizard->GetMagicCount() - 1; ++i) slotted_.push_back(wizard->GetMagic(i));
}

namespace {
bool IsIn(const std::vector<UISkill*>& list, const UISkill* magic) {
    return std::find(list.begin(), list.end(), magic) != list.end();
}
}  // namespace

UIBattleMap* AutoPlayer::Map() {
    if (!map_) map_ = UIBattleMap::instance();
    return map_.get();
}

void AutoPlayer::AfterFrame(double realDelta, double gameDelta) {
    UIBattleMap* map = Map();
    if (!map || map->isFirst) {
        // The start-up ends on the intro screen, which waits for a tap to start play.
        IntroBase* intro = Ui().introRef.get();
        if (intro && intro->activeSelf() && intro->introState == IntroState::Finish) intro->Close();
        return;
    }
    tapDue_ += config_.tapRate * realDelta;
    decideDue_ -= gameDelta;
    if (tapDue_ < 1 && decideDue_ > 0) return;
    auto* gm = GAMEManager::instance();
    if (!gm || !gm->isPlayable) return;

    if (tapDue_ >= 1) {
        const double whole = std::floor(tapDue_);
        tapDue_ -= whole;
        Tap(*map, static_cast<int>(whole));
    }
    if (decideDue_ <= 0) {
        decideDue_ += config_.decideInterval;
        if (decideDue_ <= 0) decideDue_ = config_.decideInterval;
        // Casting costs mana, not gold: it goes on without spending.
        if (UITower* tower = map->towerUnit()) CastSkills(*map, *tower);
        if (config_.spend) Spend(*map);
    }
}

void AutoPlayer::Tap(UIBattleMap& map, int count) {
    // What a tap on the map does (its OnTapped); the pointer's way there, a hit test of the whole
    // screen per press and release, is left out: nothing else on the headless screen takes taps.
    taps_ += count;
    for (int i = 0; i < count; ++i) map.AddTouch();
}

void AutoPlayer::Spend(UIBattleMap& map) {
    UIWizard* wizard = map.wizardUnit();
    UITower* tower = map.towerUnit();
    UIPlayer* player = UIPlayer::instance();
    if (!wizard || !tower || !player) return;
    if (RebirthWhenStalled(map)) return;
    ManageRunes(map);
    ClaimMilestones();
    OpenChests(*player);
    LevelMagics(map);
    FillMagicSlots(*wizard, map);
    SpendAbilityPoints(*wizard);
    BuyLevels(map, wizard, tower, player);
    CloseMenus();
}

bool AutoPlayer::PressInMenu(int menu, const std::string& path) {
    UIManager* ui = UIManager::instance();
    if (!ui) return false;
    UIMenu* open = ui->GetMenu(menu);
    if (!open || !open->isOpened) {
        platform::Press(ui->engine(), kMenuButtons[menu]);
        open = ui->GetMenu(menu);
        if (!open || !open->isOpened) return false;
    }
    return platform::Press(ui->engine(), path) == platform::PressResult::Pressed;
}

void AutoPlayer::CloseMenus() {
    UIManager* ui = UIManager::instance();
    if (!ui) return;
    for (int menu : {static_cast<int>(UIManager::Tower), static_cast<int>(UIManager::Apprentice)})
        if (UIMenu* m = ui->GetMenu(menu); m && m->isOpened) platform::Press(ui->engine(), kMenuClose[menu]);
}

void AutoPlayer::BuyLevels(UIBattleMap& map, UIWizard* wizard, UITower* tower, UIPlayer* player) {
    for (int n = 0; n < kMaxBuysPerLook; ++n) {
        const BigInt gold = player->gold();
        const bool wizardOpen = wizard->level() >= 1 && wizard->level() < kLastLevel;
        const bool towerOpen = tower->level() >= 1 && tower->level() < kLastLevel;
        const BigInt wizardCost = wizardOpen ? wizard->GetFinalCost(wizard->level()) : BigInt(-1.0);
        const BigInt towerCost = towerOpen ? tower->GetFinalCost(tower->level()) : BigInt(-1.0);
        const bool wizardAffordable = wizardOpen && wizardCost <= gold;
        const bool towerAffordable = towerOpen && towerCost <= gold;
        // Apprentices and active skills when they come cheap beside the next wizard or tower level.
        BigInt cheaper = wizardOpen ? wizardCost : towerCost;
        if (towerOpen && towerCost < cheaper) cheaper = towerCost;
        if ((wizardOpen || towerOpen) && BuyHelper(map, *tower, cheaper * BigInt(config_.helperShare)))
            continue;
        if (!wizardAffordable && !towerAffordable) return;

        // The cheaper next level first; right after a fall the tower's levels count as cheaper. When
        // the preferred one is not affordable yet, wait for it rather than buy the other (a player
        // saving up for the level they want), unless the other is far cheaper.
        const double urgency = urgentTowerLeft_ > 0 ? config_.towerUrgency : 1.0;
        const bool preferTower = !wizardOpen || (towerOpen && towerCost.value * urgency <= wizardCost.value);
        bool buyTower = preferTower;
        if (preferTower && !towerAffordable) {
            if (wizardCost.value * 4 > towerCost.value) return;
            buyTower = false;
        } else if (!preferTower && !wizardAffordable) {
            if (towerCost.value * 4 > wizardCost.value * urgency) return;
            buyTower = true;
        }
        // The menu's +1 button, as a player levels up.
        if (buyTower) {
            const int before = tower->level();
            if (!PressInMenu(UIManager::Tower, kTowerPlusOne) || tower->level() <= before) return;
            goldSpent_ += towerCost;
            ++towerLevelUps_;
            if (urgentTowerLeft_ > 0) --urgentTowerLeft_;
        } else {
            const int before = wizard->level();
            if (!PressInMenu(UIManager::Tower, kWizardPlusOne) || wizard->level() <= before) return;
            goldSpent_ += wizardCost;
            ++wizardLevelUps_;
        }
    }
}

void AutoPlayer::FillMagicSlots(UIWizard& wizard, UIBattleMap& map) {
    // What the magic menu allows: each open slot takes the magics of its own type (tap count); the
    // best known one goes in, the higher rank first, then the higher level.
    auto better = [](UISkill* a, UISkill* b) {
        if (!b) return true;
        if (a->rank != b->rank) return a->rank > b->rank;
        return a->level() > b->level();
    };
    // The learned magics as LevelMagics found them, unless its presses may have changed them; their
    // types, and the slots as they are (again after each change), looked up once.
    if (!learnedKnown_) FindLearned(map);
    learnedKnown_ = false;  // good for this look only
    types_.clear();
    for (size_t i : learnedAt_) types_.push_back(map.magicSkillList[i]->magicTypeNo());
    FillSlotted(&wizard);
    bool pressed = false;  // after a visit of the magic menu the types are asked again
    for (int slot = 0; slot < 3; ++slot) {
        if (!wizard.GetMagicIsEnable(slot)) continue;
        UISkill* current = wizard.GetMagic(slot);
        int currentType = -1;
        if (current) {
            const auto at = std::find(learned_.begin(), learned_.end(), current);
            currentType = !pressed && at != learned_.end() ? types_[static_cast<size_t>(at - learned_.begin())]
                                                           : current->magicTypeNo();
        }
        UISkill* best = current && currentType == slot ? current : nullptr;
        for (size_t k = 0; k < learnedAt_.size(); ++k) {
            if (types_[k] != slot) continue;
            UISkill* magic = map.magicSkillList[learnedAt_[k]].get();
            if (!magic || magic == best || magic->level() < 1) continue;
            if (IsIn(slotted_, magic)) continue;  // in another slot already
            if (better(magic, best)) best = magic;
        }
        if (best && best != current) {
            pressed = true;
            if (EquipMagicByMenu(*best, slot)) FillSlotted(&wizard);
        }
    }
}

void AutoPlayer::SpendAbilityPoints(UIWizard& wizard) {
    // One point at a time round the abilities that are not at their top, as the ability window allows.
    const int count = static_cast<int>(wizard.abilityBuffs.size());
    for (int guard = 0; guard < 1000 && wizard.remainAbilityPoint() > 0; ++guard) {
        bool spent = false;
        for (int k = 0; k < count && !spent; ++k) {
            const int idx = (wizard.usedAbilityPoint + k) % count;
            UIAbility* ability = wizard.abilityBuffs[idx].get();
            if (!ability || ability->isMaxLevel()) continue;
            spent = wizard.AddAbilityPoint(idx, 1);
        }
        if (!spent) return;
    }
}

void AutoPlayer::ClaimMilestones() {
    // The stage reward popup's claim: the first step earned, one at a time.
    StageManager* stages = StageManager::instance();
    for (int n = 0; stages && n < kMaxOpensPerLook; ++n) {
        const int stage = stages->GetFirstRewardStage();
        if (stage <= 0 || stages->ClaimMilestoneReward(stage) != ActionResult::Done) return;
        ++milestonesClaimed_;
    }
}

void AutoPlayer::OpenChests(UIPlayer& player) {
    // Each opening pays its red gems and scrolls and takes one chest off the stack in hand.
    for (int n = 0; n < kMaxOpensPerLook && !player.chestList.empty(); ++n) {
        UIChest* chest = player.chestList.back().get();
        if (!chest) {
            player.chestList.pop_back();
            continue;
        }
        if (chest->Open() != ActionResult::Done) return;
        ++chestsOpened_;
    }
}

void AutoPlayer::LevelMagics(UIBattleMap& map) {
    // Scrolls teach a magic by themselves; levels come from scrolls and red gems, the slotted
    // magics first, through the magic menu's level-up buttons.
    FillSlotted(map.wizardUnit());
    FindLearned(map);
    levelOrder_.clear();
    for (bool slottedPass : {true, false})
        for (UISkill* magic : learned_)
            if (IsIn(slotted_, magic) == slottedPass && magic->isUpgradable()) levelOrder_.push_back(magic);
    if (levelOrder_.empty()) return;
    learnedKnown_ = false;
    LevelMagicsByMenu(levelOrder_, kMaxMagicLevelsPerLook);
}

void AutoPlayer::FindLearned(UIBattleMap& map) {
    // Walked once a look; most magics are not learned for a long time.
    learned_.clear();
    learnedAt_.clear();
    for (size_t i = 0; i < map.magicSkillList.size(); ++i)
        if (UISkill* magic = map.magicSkillList[i].get(); magic && magic->level() >= 1) {
            learned_.push_back(magic);
            learnedAt_.push_back(i);
        }
    learnedKnown_ = true;
}

void AutoPlayer::CastSkills(UIBattleMap& map, UITower& tower) {
    ObjectManager* om = ObjectManager::instance();
    const bool enemies = om && om->GetMonsterCount() > 0;
    const bool towerUp = tower.state() != UnitState::Dead;
    for (auto& ref : map.activeSkills) {
        UIActiveSkill* skill = ref.get();
        if (!skill || skill->level() < 1 || skill->isCoolingDown() || !towerUp) continue;
        if (tower.currManaPoint() < BigInt(static_cast<double>(skill->manaCost))) continue;
        // Each kind when it helps: a heal for a hurt tower, gold at any time, an extra slot only with
        // a learned magic to put there, the rest while enemies are on the map.
        UISkill* action = skill->actionSkill.get();
        if (dynamic_cast<UIHealSkill*>(action)) {
            if (tower.currHealthPoint().value >= tower.maxHealthPoint().value * config_.healBelow) continue;
        } else if (dynamic_cast<UIAddMagicSkill*>(action)) {
            bool spare = false;
            for (auto& m : map.magicSkillList) spare = spare || (m && m->level() > 0 && !m->isEquipped());
            if (!spare || !enemies) continue;
        } else if (!dynamic_cast<UIGoldSkill*>(action) && !enemies) {
            continue;
        }
        if (skill->PlaySkill() == ActionResult::Done) ++skillsCast_;
    }
}

bool AutoPlayer::BuyHelper(UIBattleMap& map, UITower& tower, const BigInt& limit) {
    UIPlayer* player = UIPlayer::instance();
    if (!player) return false;
    // The cheapest next level among the hired apprentices, the next one to hire (once the tower is
    // high enough), the acquired active skills and the next one to acquire.
    UIApprentice* bestAppr = nullptr;
    UIActiveSkill* bestSkill = nullptr;
    int bestRow = -1;  // the row of the menu that levels it
    BigInt best(-1.0);
    UIUnit* nextHire = map.nextApprentice();
    if (apprUnits_.size() < map.apprentices.size()) {
        apprUnits_.resize(map.apprentices.size());
        apprCasts_.resize(map.apprentices.size(), nullptr);
    }
    for (size_t i = 0; i < map.apprentices.size(); ++i) {
        // The roster seldom changes: each unit is cast once, and again when another takes its place.
        UIUnit* unit = map.apprentices[i].get();
        if (apprUnits_[i].get() != unit) {
            apprUnits_[i] = unit;
            apprCasts_[i] = dynamic_cast<UIApprentice*>(unit);
        }
        UIApprentice* appr = unit ? apprCasts_[i] : nullptr;
        if (!appr || appr->level() >= kLastLevel) continue;
        if (appr->level() <= 0 && (appr != nextHire || tower.level() < appr->unlockLevel)) continue;
        const BigInt cost = appr->GetFinalCost(std::max(appr->level(), 0));
        if (best < BigInt(0.0) || cost < best) {
            best = cost;
            bestAppr = appr;
            bestRow = static_cast<int>(i);
        }
    }
    UIActiveSkill* nextSkill = map.nextSkill();
    for (size_t i = 0; i < map.activeSkills.size(); ++i) {
        UIActiveSkill* skill = map.activeSkills[i].get();
        if (!skill || AtSkillLimit(*skill) || (skill->level() <= 0 && skill != nextSkill)) continue;
        const BigInt cost = skill->GetFinalCost();
        if (best < BigInt(0.0) || cost < best) {
            best = cost;
            bestSkill = skill;
            bestAppr = nullptr;
            bestRow = static_cast<int>(i);
        }
    }
    if (best < BigInt(0.0) || limit < best || player->gold() < best) return false;
    // The row's +1 (or hire) button of the apprentice menu, or the skill row's of the tower menu.
    if (bestAppr) {
        const int before = bestAppr->level();
        const bool hire = before <= 0;
        if (!PressInMenu(UIManager::Apprentice, ApprenticePlusOne(bestRow)) || bestAppr->level() <= before)
            return false;
        ++apprenticeLevelUps_;
        if (hire) ++apprenticesHired_;
    } else {
        const int before = bestSkill->level();
        if (!PressInMenu(UIManager::Tower, SkillPlusOne(bestRow)) || bestSkill->level() <= before) return false;
        ++skillLevelUps_;
    }
    goldSpent_ += best;
    return true;
}

}  // namespace runehold::sim

namespace runehold::sim {

bool AutoPlayer::RebirthWhenStalled(UIBattleMap& map) {
    if (map.stageNo() > bestStage_) {
        bestStage_ = map.stageNo();
        fallsWithoutProgress_ = 0;
    }
    if (config_.rebirthAfterFalls <= 0 || fallsWithoutProgress_ < config_.rebirthAfterFalls) return false;
    // Through the tower menu: the time stone, the time reversal, and the confirmation with its box
    // (reset the ability points) cleared.
    if (!map.wizardUnit() || !map.wizardUnit()->enableRebirth()) return false;
    UIManager* ui = UIManager::instance();
    if (!ui || !ui->timeReveralPopup || !PressInMenu(UIManager::Tower, kTimeStone)) return false;
    if (platform::Press(ui->engine(), kTimeReversal) != platform::PressResult::Pressed) return false;
    if (ui->timeReveralPopup->isChecked) platform::Press(ui->engine(), kReversalCheck);
    if (platform::Press(ui->engine(), kReversalOK) != platform::PressResult::Pressed || !map.isFinished) return false;
    ++rebirths_;
    fallsWithoutProgress_ = 0;
    bestStage_ = 0;
    map_.reset();  // the restart brings a new map
    return true;
}

void AutoPlayer::ManageRunes(UIBattleMap& map) {
    // Through the rune menu, at most every few game seconds and only with something to do: the best
    // inventory rune each open slot takes (the inventory is sorted best first), then green gems for
    // the equipped runes, the cheapest level first.
    RuneManager* runes = RuneManager::instance();
    UIPlayer* wallet = UIPlayer::instance();
    if (!runes || !wallet || UIRuneMenu::IsMenuLocked()) return;
    platform::Engine* engine = platform::Engine::Current();
    const double now = engine ? engine->clock().time() : 0;
    if (now < runeLookDue_) return;
    runeLookDue_ = now + kRuneLookInterval;
    std::vector<UIUnit*> units;
    if (UIWizard* w = map.wizardUnit()) units.push_back(w);
    for (auto& a : map.apprentices)
        if (a && a->level() > 0) units.push_back(a.get());
    bool work = false;
    for (UIUnit* unit : units)
        for (int j = 0; j < unit->runeSlotCount() && !work; ++j) {
            UIRuneSlot* slot = unit->GetRuneSlot(j);
            if (!slot || !slot->isUsable) continue;
            if (UIRune* r = slot->rune.get()) {
                work = r->enableLevelUp() && BigInt(static_cast<double>(r->GetFinalUpgradeCost())) <= wallet->greenGem();
                continue;
            }
            for (int i = 0; i < runes->runeCount() && !work; ++i) work = slot->CanEquip(runes->GetRune(i)) == EquipResult::Done;
        }
    if (!work || !OpenMenuByButton(kRuneMenuButton)) return;
    UIRuneMenu* menu = UIRuneMenu::Current();
    if (menu && menu->isOpened) {
        EquipRunesByMenu(*menu);
        LevelRunesByMenu(*menu, *wallet);
    }
    PressWidget(std::string(kRuneMenuPath) + "/Panel/Close");
}

}  // namespace runehold::sim

namespace runehold::sim {

// ---- the rune and magic menus, pressed by widget path as a player's finger would

bool AutoPlayer::PressWidget(const std::string& path) {
    // Paths as scripts write them, without the scene's own top node.
    platform::Engine* engine = platform::Engine::Current();
    if (!engine) return false;
    for (platform::Node* top : engine->sceneRoot().children())
        if (!top->isDestroyed() && top->Find(path))
            return platform::Press(*engine, top->name() + "/" + path) == platform::PressResult::Pressed;
    return false;
}

bool AutoPlayer::OpenMenuByButton(const char* buttonPath) {
    return PressWidget(buttonPath);
}

std::string AutoPlayer::RuneSlotPath(UIRuneMenu& menu, const UIUnit* unit, int idx) {
    if (menu.wizardSlot && menu.wizardSlot->unit.get() == unit)
        return std::string(kRuneMenuPath) + "/Panel/Wizard/Slot" + std::to_string(idx);
    for (auto& row : menu.apprSlotList)
        if (row && row->unit.get() == unit)
            return std::string(kRuneMenuPath) + "/Panel/Apprentices/" + row->name() + "/Slot" + std::to_string(idx);
    return {};
}

void AutoPlayer::EquipRunesByMenu(UIRuneMenu& menu) {
    RuneManager* runes = RuneManager::instance();
    std::vector<UIRuneSlotItem*> rows;
    if (menu.wizardSlot) rows.push_back(menu.wizardSlot.get());
    for (auto& row : menu.apprSlotList)
        if (row) rows.push_back(row.get());
    for (UIRuneSlotItem* row : rows) {
        UIUnit* unit = row->unit.get();
        if (!unit) continue;
        for (int j = 0; j < unit->runeSlotCount(); ++j) {
            UIRuneSlot* slot = unit->GetRuneSlot(j);
            if (!slot || !slot->isUsable || slot->rune) continue;
            // The first inventory rune this slot takes: its slot opens the rune info, whose equip
            // button chooses it, and the unit's slot takes it.
            for (int i = 0; i < runes->runeCount(); ++i) {
                UIRune* rune = runes->GetRune(i);
                if (slot->CanEquip(rune) != EquipResult::Done) continue;
                const std::string inven = std::string(kRuneMenuPath) + "/Panel/Inventory/Slot" + std::to_string(i);
                if (!PressWidget(inven) || !PressWidget(std::string(kRuneMenuPath) + "/Info/Panel/Equip")) break;
                PressWidget(RuneSlotPath(menu, unit, j));
                if (slot->rune.get() == rune) ++runesEquipped_;
                if (menu.runeInfo && menu.runeInfo->isOpened) PressWidget(std::string(kRuneMenuPath) + "/Info/Panel/Close");
                break;
            }
        }
    }
}

void AutoPlayer::LevelRunesByMenu(UIRuneMenu& menu, UIPlayer& wallet) {
    for (int n = 0; n < kMaxMagicLevelsPerLook;) {
        UIRune* cheapest = nullptr;
        UIUnit* owner = nullptr;
        int at = 0;
        auto consider = [&](UIUnit* unit) {
            for (int j = 0; unit && j < unit->runeSlotCount(); ++j) {
                UIRuneSlot* slot = unit->GetRuneSlot(j);
                UIRune* r = slot ? slot->rune.get() : nullptr;
                if (r && r->enableLevelUp() && (!cheapest || r->GetFinalUpgradeCost() < cheapest->GetFinalUpgradeCost())) {
                    cheapest = r;
                    owner = unit;
                    at = j;
                }
            }
        };
        if (menu.wizardSlot) consider(menu.wizardSlot->unit.get());
        for (auto& row : menu.apprSlotList)
            if (row) consider(row->unit.get());
        if (!cheapest || BigInt(static_cast<double>(cheapest->GetFinalUpgradeCost())) > wallet.greenGem()) return;
        // Its slot opens the rune info; the level-up button is pressed while it pays and stays the cheapest.
        if (!PressWidget(RuneSlotPath(menu, owner, at))) return;
        const int before = cheapest->level();
        PressWidget(std::string(kRuneMenuPath) + "/Info/Panel/LevelUp");
        const bool bought = cheapest->level() > before;
        if (bought) {
            ++runeLevelUps_;
            ++n;
        }
        PressWidget(std::string(kRuneMenuPath) + "/Info/Panel/Close");
        if (!bought) return;
    }
}

bool AutoPlayer::EquipMagicByMenu(UISkill& magic, int slot) {
    if (!OpenMenuByButton(kMagicMenuButton)) return false;
    const std::string row = std::string(kMagicMenuPath) + "/Panel/List/Magic" + std::to_string(magic.index);
    bool done = false;
    if (PressWidget(row + "/Equip")) {
        PressWidget(std::string(kMagicMenuPath) + "/Select/Panel/Slot" + std::to_string(slot));
        done = magic.isEquipped();
        PressWidget(std::string(kMagicMenuPath) + "/Select/Panel/Close");
    }
    PressWidget(std::string(kMagicMenuPath) + "/Panel/Close");
    return done;
}

void AutoPlayer::LevelMagicsByMenu(const std::vector<UISkill*>& order, int limit) {
    if (!OpenMenuByButton(kMagicMenuButton)) return;
    for (UISkill* magic : order) {
        const std::string button = std::string(kMagicMenuPath) + "/Panel/List/Magic" + std::to_string(magic->index) + "/LevelUp";
        while (limit > 0 && magic->isUpgradable()) {
            const int before = magic->level();
            if (!PressWidget(button) || magic->level() <= before) break;
            ++magicLevelUps_;
            --limit;
        }
    }
    PressWidget(std::string(kMagicMenuPath) + "/Panel/Close");
}

}  // namespace runehold::sim
