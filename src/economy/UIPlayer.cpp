/*
 * Keeps what the player owns: four balances, chests, mana potions, elements and progress. The Add
 * and Use calls for each money lead into AddMoney and UseMoney, which record statistics and then
 * let SetBalance store the amount, redraw it and refresh menus. ReadsHuge can swap the balances
 * that are read for huge test values, while sums are made on the stored ones. AddChest keeps the
 * chest list in ascending priority, and its last entry is the one shown.
 */
#include "economy/UIPlayer.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "battle/ObjectManager.h"
#include "core/GAMEManager.h"
#include "core/Managers.h"
#include "core/MapHost.h"
#include "core/StageManagerBase.h"
#include "core/TutorialManagerBase.h"
#include "core/UIManagerBase.h"
#include "economy/UIChest.h"
#include "economy/UIMoney.h"
#include "economy/UIPotion.h"
#include "magic/BuffManager.h"
#include "magic/UIBuff.h"
#include "persistence/StatisticsManager.h"
#include "platform/AppServices.h"
#include "platform/Engine.h"
#include "platform/TemplateLibrary.h"
#include "platform/widgets/Text.h"

namespace runehold {

namespace {
constexpr double kHugeGold = 3.4028234663852886e38;  // the largest single-precision value
constexpr double kHugeGem = 2147483647.0;

// The statistics key for money gained. Undefined has none, and AddMoney turns it away before
// asking.
const char* GainCode(MoneyType m) {
    switch (m) {
        case MoneyType::Gold:
            return "GetGold";
        case MoneyType::RedGem:
            return "GetRedGem";
        case MoneyType::BlueGem:
            return "GetBlueGem";
        case MoneyType::GreenGem:
            return "GetGreenGem";
        case MoneyType::Undefined:
            break;
    }
    return "";
}

const char* SpendCode(MoneyType m) {
    switch (m) {
        case MoneyType::Gold:
            return "UseGold";
        case MoneyType::RedGem:
            return "UseRedGem";
        case MoneyType::BlueGem:
            return "UseBlueGem";
        case MoneyType::GreenGem:
            return "UseGreenGem";
        case MoneyType::Undefined:
            break;
    }
    return "";
}

}  // namespace

UIPlayer::UIPlayer() = default;
UIPlayer::~UIPlayer() = default;

// The wallet belongs to the game manager, so this is null while no manager exists; callers that
// can run that early must test it.
UIPlayer* UIPlayer::instance() {
    auto* gm = GAMEManager::instance();
    return gm ? gm->player() : nullptr;
}

void UIPlayer::OnCreated() {
    // Until a save is loaded the last play is now, so an early return from the background cannot
    // pay for the years since 1970.
    lastPlayTime = engine().calendar().Now();
    // Mana potions need a stack to be counted in, even when the template brings none.
    if (!manaPotion) {
        // The stack serves as a counter: AddPotion and RemovePotion change its itemCount, and it
        // stays inactive so that it is not drawn.
        auto* stack = AddChild<UIPotion>();
        stack->SetName("ManaPotion");
        stack->itemName = "ManaPotion";
        stack->SetActive(false);
        manaPotion = stack;
    }
}

// ---- balances

bool UIPlayer::ReadsHuge() const {
    // Both the test mode and a development environment are needed. The stored balances are not
    // touched, so the real amounts are back as soon as either condition ends.
    auto* gm = GAMEManager::instance();
    return gm && gm->testMode && gm->appServices().IsDevelopmentEnvironment();
}

BigInt UIPlayer::gold() const {
    return ReadsHuge() ? BigInt(kHugeGold) : gold_;
}
BigInt UIPlayer::redGem() const {
    return ReadsHuge() ? BigInt(kHugeGem) : redGem_;
}
BigInt UIPlayer::blueGem() const {
    return ReadsHuge() ? BigInt(kHugeGem) : blueGem_;
}
BigInt UIPlayer::greenGem() const {
    return ReadsHuge() ? BigInt(kHugeGem) : greenGem_;
}

BigInt UIPlayer::balance(MoneyType m) const {
    switch (m) {
        case MoneyType::Gold:
            return gold();
        case MoneyType::RedGem:
            return redGem();
        case MoneyType::BlueGem:
            return blueGem();
        case MoneyType::GreenGem:
            return greenGem();
        case MoneyType::Undefined:
            break;
    }
    return BigInt();
}

BigInt UIPlayer::storedBalance(MoneyType m) const {
    // Bypasses ReadsHuge, so the result is the real amount even in test mode. Undefined is
    // answered here because it has no balance to look up.
    return m == MoneyType::Undefined ? BigInt() : StoredIn(*this, m);
}

// Gives a writable reference to the real balance. It does not screen out Undefined, so callers
// must do that first, as SetBalance, AddMoney and UseMoney do.
BigInt& UIPlayer::Stored(MoneyType m) {
    return StoredIn(*this, m);
}

void UIPlayer::ShowBalance(MoneyType m) {
    platform::Node* display = DisplayOf(m);
    // A display may be missing or be a node that is not a text; the cast gives null for both and
    // nothing is written.
    auto* text = dynamic_cast<platform::Text*>(display);
    if (!text) return;
    // Gold in the short form, gems whole.
    text->SetText(m == MoneyType::Gold ? balance(m).ToString() : balance(m).ToString("N"));
}

void UIPlayer::ShowBalances() {
    for (MoneyType m : {MoneyType::Gold, MoneyType::RedGem, MoneyType::BlueGem, MoneyType::GreenGem}) ShowBalance(m);
}

platform::Node* UIPlayer::DisplayOf(MoneyType m) const {
    switch (m) {
        case MoneyType::Gold:
            return goldDisplay.get();
        case MoneyType::RedGem:
            return redGemDisplay.get();
        case MoneyType::BlueGem:
            return blueGemDisplay.get();
        case MoneyType::GreenGem:
            return greenGemDisplay.get();
        case MoneyType::Undefined:
            break;
    }
    return nullptr;
}

void UIPlayer::SetBalance(MoneyType m, BigInt v) {
    if (m == MoneyType::Undefined) return;
    // Must come before ShowBalance, which reads the balance again rather than taking v.
    Stored(m) = v;
    ShowBalance(m);
    // The menus' buttons depend on what the player can afford.
    UIManagerBase& ui = Ui();
    // Gold refreshes the tower and apprentice menus, red gems the magic menu; blue and green gems
    // refresh none.
    if (m == MoneyType::Gold) {
        ui.RefreshTowerMenu();
        ui.RefreshApprenticeMenu();
    } else if (m == MoneyType::RedGem) {
        ui.RefreshMagicMenu();
    }
}

void UIPlayer::SetGold(BigInt g) {
    SetBalance(MoneyType::Gold, g);
}
void UIPlayer::SetRedGem(BigInt rg) {
    SetBalance(MoneyType::RedGem, rg);
}
void UIPlayer::SetBlueGem(BigInt bg) {
    SetBalance(MoneyType::BlueGem, bg);
}
void UIPlayer::SetGreenGem(BigInt gg) {
    SetBalance(MoneyType::GreenGem, gg);
}

void UIPlayer::ShowGain(MoneyType m, BigInt add) {
    platform::Node* display = nullptr;
    switch (m) {
        case MoneyType::Gold:
            display = goldDisplay.get();
            break;
        case MoneyType::RedGem:
            display = redGemDisplay.get();
            break;
        case MoneyType::BlueGem:
            display = blueGemDisplay.get();
            break;
        case MoneyType::GreenGem:
            display = greenGemDisplay.get();
            break;
        case MoneyType::Undefined:
            break;
    }
    // Without a display there is no place for the effect to start from, so the gain is added
    // without one.
    if (!display) return;
    Objects().CreateTextEffect(m, add, display);
}

void UIPlayer::AddMoney(MoneyType m, BigInt add, std::string_view part) {
    // A NaN amount would poison the balance for good.
    if (m == MoneyType::Undefined || std::isnan(add.value)) return;
    Stats().AddAchievementCount(GainCode(m), part, add);
    ShowGain(m, add);
    // Adds to the stored balance, not to balance(m): otherwise a gain in test mode would write the
    // huge value into the wallet.
    SetBalance(m, Stored(m) + add);
}

bool UIPlayer::UseMoney(MoneyType m, BigInt use, std::string_view part) {
    if (m == MoneyType::Undefined) return false;
    // Callers check the price first; a spend the balance cannot cover (or a negative or NaN one) is
    // refused here as well, so a balance never goes below zero.
    if (!(use.value >= 0) || use > balance(m)) return false;
    // A refused spend has returned by now, so it changes neither the statistics nor the balance.
    // With 100 gold stored and normal reading, a price of 100 passes and leaves 0, while 101 is
    // refused.
    Stats().AddAchievementCount(SpendCode(m), part, use);
    SetBalance(m, Stored(m) - use);
    return true;
}

void UIPlayer::AddGold(BigInt add, std::string_view part) {
    AddMoney(MoneyType::Gold, add, part);
}
void UIPlayer::AddRedGem(BigInt add, std::string_view part) {
    AddMoney(MoneyType::RedGem, add, part);
}
void UIPlayer::AddBlueGem(BigInt add, std::string_view part) {
    AddMoney(MoneyType::BlueGem, add, part);
}
void UIPlayer::AddGreenGem(BigInt add, std::string_view part) {
    AddMoney(MoneyType::GreenGem, add, part);
}
bool UIPlayer::UseGold(BigInt use, std::string_view part) {
    return UseMoney(MoneyType::Gold, use, part);
}
bool UIPlayer::UseRedGem(BigInt use, std::string_view part) {
    return UseMoney(MoneyType::RedGem, use, part);
}
bool UIPlayer::UseBlueGem(BigInt use, std::string_view part) {
    return UseMoney(MoneyType::BlueGem, use, part);
}
bool UIPlayer::UseGreenGem(BigInt use, std::string_view part) {
    return UseMoney(MoneyType::GreenGem, use, part);
}

// ---- progress

void UIPlayer::SetRebirthCount(int count) {
    // Runs on the first step away from zero only. It opens the slots whose stages were passed
    // while SetMaxStageNo held them back for lack of a rebirth; later rebirths find them open.
    if (count > 0 && rebirthCount_ == 0) {
        UIManagerBase& ui = Ui();
        MapHost& map = Map();
        // A threshold counts as passed when the highest stage is above it, the same test as t <
        // value in SetMaxStageNo.
        if (maxStageNo_ > StageManagerBase::unlockTimeStone) {
            ui.RefreshRuneMenu();
            map.OpenWizardRuneSlot(0);
            ui.RefreshTowerMenu();
        }
        if (maxStageNo_ > StageManagerBase::unlockWizardRuneSlot2) map.OpenWizardRuneSlot(1);
        if (maxStageNo_ > StageManagerBase::unlockWizardRuneSlot3) map.OpenWizardRuneSlot(2);
    }
    rebirthCount_ = count;
}

void UIPlayer::SetMaxStageNo(int value) {
    const int old = maxStageNo_;
    if (value == old) return;
    // True for the one change that crosses t. With t = 10, going from 10 to 11 passes it, while 9
    // to 10 and 11 to 12 do not, so an unlock is not repeated. A lower value passes nothing but is
    // still stored.
    auto passed = [old, value](int t) { return old <= t && t < value; };
    UIManagerBase& ui = Ui();
    TutorialManagerBase& tutorials = Tutorials();
    if (passed(StageManagerBase::unlockDungeon)) {
        ui.RefreshDungeonMenu();
    } else if (passed(StageManagerBase::unlockMagicSlot2)) {
        ui.RefreshMagicMenu();
        tutorials.InitAndStartTutorial(Tutorial::Magic2);
    } else if (passed(StageManagerBase::unlockMagicSlot3)) {
        ui.RefreshMagicMenu();
        tutorials.InitAndStartTutorial(Tutorial::Magic3);
    } else if (rebirthCount_ > 0) {
        // The wizard's rune slots open only after a first rebirth.
        MapHost& map = Map();
        if (passed(StageManagerBase::unlockTimeStone)) {
            ui.RefreshRuneMenu();
            map.OpenWizardRuneSlot(0);
            ui.RefreshTowerMenu();
        }
        if (passed(StageManagerBase::unlockWizardRuneSlot2)) {
            map.OpenWizardRuneSlot(1);
            ui.RefreshTowerMenu();
        }
        if (passed(StageManagerBase::unlockWizardRuneSlot3)) map.OpenWizardRuneSlot(2);
    }
    Stats().SetStatistics("MaxStage", "", value, true);
    maxStageNo_ = value;
}

void UIPlayer::SetTripleGold(bool on) {
    tripleGold_ = on;
    // Switching off clears the flag only; the buff itself is left to the buff manager.
    if (!on || !goldBuff) return;
    BuffManager* buffs = &Buffs();
    // A buff that is still active is kept, so switching on twice does not stack a second copy.
    if (UIBuff* active = activeGoldBuff_.get(); active && buffs->IsActiveBuff(active)) return;
    // The template's own buff is the fallback, used when no copy can be built below.
    activeGoldBuff_ = goldBuff.get();
    // A copy from the wallet's template, so that the template's buff outlives a reset of the buffs.
    if (goldBuff->parent() == this && !templateName().empty())
        if (const platform::Template* t = engine().templates().Find(templateName()))
            if (const platform::TemplateNode* part = t->root.FindChild(goldBuff->name())) {
                std::unique_ptr<platform::Node> built = platform::TemplateLibrary::BuildTree(*part);
                // References are resolved while the copy is still held here; AddChild then takes
                // over ownership. If the built node is not a UIBuff, it is freed at the end of
                // this block.
                platform::TemplateLibrary::ResolveTree(*part, *built, *this);
                if (auto* copy = dynamic_cast<UIBuff*>(built.get())) {
                    copy->SetName(goldBuff->name() + "Active");
                    activeGoldBuff_ = static_cast<UIBuff*>(AddChild(std::move(built)));
                }
            }
    buffs->SetActiveBuff(activeGoldBuff_.get());
}

void UIPlayer::SetFreeAutoCount(int count) {
    freeAutoCount_ = count;
    Ui().RefreshAutoTouchPopup();
}

// ---- idle reward

UIMoney* UIPlayer::CreateIdleReward(platform::WallDuration idleTime) {
    MapHost& map = Map();
    if (!map.exists()) return nullptr;
    // Pays five boss rewards per day away, in proportion: half a day at a reward of 100 gives 100
    // * 0.5 * 5 = 250. The item is only made here; the gold is added when it is used.
    BigInt reward = map.currBossReward() * BigInt(idleTime.TotalDays()) * BigInt(5);
    return UIMoney::Create(MoneyType::Gold, reward);
}

// ---- chests

void UIPlayer::InitChests() {
    // The chests are destroyed before the list is cleared, since the list is what leads to them.
    for (auto& c : chestList)
        if (c) c->Destroy();
    chestList.clear();
}

void UIPlayer::ShowLastChest() {
    // References that read null are dropped first, so that back() is a chest that still exists.
    std::erase_if(chestList, [](const platform::Ref<UIChest>& c) { return !c; });
    if (chestList.empty()) return;
    Ui().ShowChest(chestList.back().get());
}

void UIPlayer::AddChest(UIChest* chest) {
    if (!chest) return;
    // The search below calls name() on every entry it visits, so null references have to go before
    // it.
    std::erase_if(chestList, [](const platform::Ref<UIChest>& c) { return !c; });
    // A stack held already is not counted twice.
    if (std::find(chestList.begin(), chestList.end(), chest) != chestList.end()) {
        ShowLastChest();
        return;
    }
    const int p = UIChest::GetChestPriority(chest->name());
    // First among equals: before the first chest of the same or a higher priority.
    auto at = std::find_if(chestList.begin(), chestList.end(), [p](const platform::Ref<UIChest>& c) {
        return UIChest::GetChestPriority(c->name()) >= p;
    });
    // With priorities 1, 3, 3 a new chest of priority 3 goes in at index 1. The chest at the back
    // stays the one shown, and the newcomer waits behind its equals.
    chestList.insert(at, platform::Ref<UIChest>(chest));
    ShowLastChest();
}

void UIPlayer::RemoveChest(UIChest* chest) {
    auto it = std::find(chestList.begin(), chestList.end(), chest);
    // A chest that was not in the list is no error; the last one is simply shown again.
    if (it != chestList.end()) chestList.erase(it);
    ShowLastChest();
}

// Counts the chests of the kind now shown. It walks from the back and stops at the first other
// name: NormalChest 2, ShinyChest 3, ShinyChest 1 gives 4.
int UIPlayer::currChestCount() const {
    int total = 0;
    const std::string* kind = nullptr;
    for (auto it = chestList.rbegin(); it != chestList.rend(); ++it) {
        UIChest* c = it->get();
        if (!c) continue;
        if (kind && c->name() != *kind) break;
        kind = &c->name();
        total += c->itemCount;
    }
    return total;
}

// ---- potions

int UIPlayer::manaPotionCount() const {
    return manaPotion ? manaPotion->itemCount : 0;
}

// Only the amount of a mana potion is taken over; the potion object is not kept. Other kinds
// change no count here, but the view is refreshed for them too.
void UIPlayer::AddPotion(UIPotion* potion) {
    if (potion && potion->potionType == PotionType::Mana && manaPotion)
        manaPotion->itemCount += potion->itemCount;
    Map().RefreshPotionView();
}

void UIPlayer::RemovePotion(UIPotion* potion, int count) {
    if (potion && potion->potionType == PotionType::Mana && manaPotion)
        manaPotion->itemCount = std::max(0, manaPotion->itemCount - count);
    Map().RefreshPotionView();
}

// ---- elements

void UIPlayer::InitElements() {
    // Both lists are indexed by the element's number. Index 0 has a place, but GetElementMinLevel
    // and haveElements start at 1 and pass it over.
    elementCounts.assign(5, 0);
    elementLevels.assign(5, 0);
}

int UIPlayer::GetElementLevelCount(int lvl) {
    // Levels 0, 1, 2 and 3 need 1, 2, 4 and 6 elements for the next level.
    return lvl == 0 ? 1 : 2 * lvl;
}

void UIPlayer::AddElement(ElementType elemType, int count) {
    const int idx = static_cast<int>(elemType);
    if (idx < 0) return;
    const auto need = static_cast<size_t>(idx) + 1;
    // The lists may be shorter than the index, for example before InitElements, so both grow
    // before either is indexed.
    if (elementCounts.size() < need) elementCounts.resize(need, 0);
    if (elementLevels.size() < need) elementLevels.resize(need, 0);
    elementCounts[idx] += count;
    const int levelNeed = GetElementLevelCount(elementLevels[idx]);
    // At most one level per addition; the remainder waits for the next one.
    if (elementCounts[idx] >= levelNeed) {
        // Adding 4 at level 0 spends 1 and leaves 3 at level 1. Adding 1 more makes 4, of which 2
        // are spent, giving level 2 with 2 left.
        elementCounts[idx] -= levelNeed;
        elementLevels[idx] += 1;
    }
    Ui().RefreshElementView(true);
}

int UIPlayer::GetElementCount(ElementType elemType) const {
    const int idx = static_cast<int>(elemType);
    // An index outside the list reads as 0 and does not grow it, unlike AddElement.
    return idx >= 0 && static_cast<size_t>(idx) < elementCounts.size() ? elementCounts[idx] : 0;
}

int UIPlayer::GetElementLevel(ElementType elemType) const {
    const int idx = static_cast<int>(elemType);
    return idx >= 0 && static_cast<size_t>(idx) < elementLevels.size() ? elementLevels[idx] : 0;
}

double UIPlayer::GetElementValueByLevel(int lvl) {
    // Level 0 gives 1.0, so it is neutral as a factor; level 3 gives 6.0.
    return lvl == 0 ? 1.0 : 2.0 * lvl;
}

double UIPlayer::GetElementValue(ElementType elemType) const {
    return GetElementValueByLevel(GetElementLevel(elemType));
}

int UIPlayer::GetElementMinLevel() const {
    // With fewer than two entries there is nothing from index 1 on, and the result of min_element
    // could not be read.
    if (elementLevels.size() < 2) return 0;
    // Levels 0, 3, 1, 2, 4 give 1, since the leading 0 is not counted. One element still at level
    // 0 holds the result at 0.
    return *std::min_element(elementLevels.begin() + 1, elementLevels.end());
}

double UIPlayer::GetElementMinValue() const {
    return GetElementValueByLevel(GetElementMinLevel());
}

bool UIPlayer::haveElements() const {
    // Counts alone are not enough: the first element added at level 0 is spent on the level,
    // leaving a count of 0 and a level of 1.
    for (size_t i = 1; i < elementCounts.size(); ++i)
        if (elementCounts[i] > 0) return true;
    for (size_t i = 1; i < elementLevels.size(); ++i)
        if (elementLevels[i] > 0) return true;
    return false;
}

}  // namespace runehold
