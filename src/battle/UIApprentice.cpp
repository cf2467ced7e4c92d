#include "battle/UIApprentice.h"

#include <algorithm>
#include <cstdint>

#include "battle/ActorSupport.h"
#include "battle/UIBattleMap.h"
#include "core/Commons.h"
#include "core/DataManagerBase.h"
#include "core/GAMEManager.h"
#include "core/Managers.h"
#include "magic/UIBuff.h"
#include "magic/UISkill.h"
#include "platform/SkeletonLook.h"
#include "services/LocalizationManagerBase.h"

namespace runehold {

using platform::NextFrame;
using platform::Seconds;
using platform::Sequence;

namespace {

// The buff rules ask apprentices for their kind and the hired roster through hooks; the first
// apprentice to initialise supplies them.
void InstallBuffHooks() {
    BuffManager* bm = &Buffs();
    if (!bm->hooks.apprenticeType)
        bm->hooks.apprenticeType = [](const UIUnit& u) {
            auto* a = dynamic_cast<const UIApprentice*>(&u);
            return a ? static_cast<int>(a->apprType) : 0;
        };
    if (!bm->hooks.activeApprentices)
        bm->hooks.activeApprentices = [] { return Map().hiredApprentices(); };
}

}  // namespace

UIApprentice::UIApprentice() {
    team = Team::Ally;
    targetTeam = Team::Enemy;
    isPermanent = true;
}
UIApprentice::~UIApprentice() = default;

UIApprentice* UIApprentice::Get(int idx) {
    UIBattleMap* map = UIBattleMap::instance();
    if (!map || idx < 0 || idx >= static_cast<int>(map->apprentices.size())) return nullptr;
    return dynamic_cast<UIApprentice*>(map->apprentices[static_cast<size_t>(idx)].get());
}

// ---------------------------------------------------------------- life

void UIApprentice::Init(bool isFirst, bool setVisible) {
    UIUnit::Init(isFirst, setVisible);
    if (isFirst) {
        InstallBuffHooks();
        Data().LoadApprentice(this, apprIndex);
        // Nothing stored (or no data manager): not hired yet.
        if (level() < 0) SetLevel(0);
    }
    if (level() <= 0) {
        RemoveObject();
        return;
    }
    if (!activeSelf()) SetActive(true);
    // Shown again while still down (dismissed during a fall): it stands up rather than stay dead.
    if (state() == UnitState::Dead || state() == UnitState::Destroy) SetState(UnitState::Idle);
    ChangeState(UnitState::Enter);
}

void UIApprentice::OnStart() {
    // The map's roster is set up by the battle's initialisation, after the saved state is read and
    // the buffs are reset: an earlier start would register level-up buffs the reset then destroys.
    // The map is looked up by the tree: the first scene starts before the window manager knows it.
    for (platform::Node* p = parent(); p; p = p->parent())
        if (auto* map = dynamic_cast<UIBattleMap*>(p)) {
            for (auto& a : map->apprentices)
                if (a.get() == this) return;
            break;
        }
    UIUnit::OnStart();
}

Sequence UIApprentice::Die() {
    co_await NextFrame();
    co_await Seconds(1);
    SetState(UnitState::Idle);
    ChangeState(UnitState::Idle);
}

// ---------------------------------------------------------------- levels

int UIApprentice::towerLevel() const {
    UIUnit* t = Map().tower();
    return t ? std::max(t->level(), 0) : 0;
}

void UIApprentice::SetLevel(int value) {
    if (value == level()) return;
    if (value > 0 && towerLevel() < unlockLevel) return;
    const bool wasHired = level() > 0;
    UIUnit::SetLevel(value);
    // The cost cache only follows positive levels; a dismissed apprentice must quote the hire price,
    // not the price of the level it had.
    if (value <= 0) GetFinalCost(0, true);
    SetLevelUpBuffs(value);
    if (wasHired != (value > 0)) Init(false, true);
}

void UIApprentice::SetLevelUpBuffs(int lvl) {
    BuffManager* bm = &Buffs();
    const size_t n = std::min(levelUpBuffs.size(), buffLevels.size());
    for (size_t i = 0; i < n; ++i) {
        if (lvl < buffLevels[i]) break;
        UIBuff* b = levelUpBuffs[i].get();
        if (!b) continue;
        b->SetLevel(1);
        if (b->target == BuffTarget::OneTarget && !b->oneTarget) b->SetOneTarget(this);
        bm->SetActiveBuff(b);
    }
}

int UIApprentice::nextBuffLevel() const {
    for (int32_t l : buffLevels)
        if (l > level()) return l;
    return 0;
}

UIBuff* UIApprentice::nextLevelUpBuff() const {
    for (size_t i = 0; i < buffLevels.size(); ++i)
        if (buffLevels[i] > level()) return i < levelUpBuffs.size() ? levelUpBuffs[i].get() : nullptr;
    return nullptr;
}

bool UIApprentice::isUpgradable() {
    if (!isInited) return false;
    if (!isPurchased() && towerLevel() < unlockLevel) return false;
    UIPlayer* wallet = UIPlayer::instance();
    return wallet && GetFinalCost(std::max(level(), 0)) <= wallet->gold();
}

UIApprentice::BuyResult UIApprentice::BuyLevels(int count) {
    const int from = std::max(level(), 0);
    count = std::min(count, maxLevel - from);
    UIPlayer* wallet = UIPlayer::instance();
    if (count <= 0 || !wallet || !isInited) return BuyResult::Refused;
    const BigInt cost = GetTotalFinalCost(from, from + count);
    if (wallet->gold() < cost) return BuyResult::NotEnoughGold;
    if (!isUpgradable()) return BuyResult::NeedTowerLevel;
    if (!wallet->UseGold(cost, "ApprLevelUp")) return BuyResult::NotEnoughGold;
    SetLevel(from + count);
    actors::AddStatistic("UpgradeApprentice", name(), count);
    return BuyResult::Done;
}

// ---------------------------------------------------------------- values and descriptions

BigInt UIApprentice::GetDPS(int lvl) {
    UISkill* skill = attackSkill.get();
    // The skill-based buff sum looks at the skill's owner.
    if (skill) skill->SetOwner(this);
    const BigInt base =
        Commons::ComputeLevelValue(lvl, initDamage * attackSpeed, damageIncreaseRate, addDamage);
    BuffManager* bm = &Buffs();
    const double skillUp = skill ? bm->GetBuffValue(skill, BuffType::AttackUp, 0) : 0;
    const double crit = 1 + GetFinalCriticalRate() / 100 * GetFinalCriticalAttackRate() / 100;
    const double speedUp = actors::BuffValue(this, BuffType::AttackSpeedUp, 0);
    return base * BigInt(1 + skillUp / 100) * BigInt(crit) * BigInt(1 + speedUp / 100);
}

std::string UIApprentice::descValue1() {
    return GetDPS(std::max(level(), 0)).ToString();
}

std::string UIApprentice::descValue2() {
    const UISkill* skill = attackSkill.get();
    // Without a skill the apprentice hits the nearest enemy itself.
    return Text(std::string("Priority") + TargetPriorityName(skill ? skill->priority : TargetPriority::Near));
}

std::string UIApprentice::descValue3() {
    return Text("ApprType" + std::string(ApprenticeTypeName(apprType)));
}

// ---------------------------------------------------------------- skins

platform::SkeletonLook* UIApprentice::skeletonLook() {
    if (!look) {
        platform::SkeletonLook* found = nullptr;
        if (platform::Node* v = unitView.get())
            found = v->GetComponentInChildren<platform::SkeletonLook>(true);
        if (!found) found = GetComponentInChildren<platform::SkeletonLook>(true);
        look = found;
    }
    return look.get();
}

bool UIApprentice::ChangeSkin(int sNo) {
    if (sNo < 0 || sNo >= skinCount) return false;
    platform::SkeletonLook* l = skeletonLook();
    if (!l || !l->SetSkin(sNo == 0 ? "normal" : "lev")) return false;
    l->ResetToSetupPose();
    return true;
}

void UIApprentice::SetSkinNo(int value) {
    if (value != skinNo_ && ChangeSkin(value)) skinNo_ = value;
}

void UIApprentice::SetEnableSkin(bool value) {
    if (!value || enableSkin_) return;
    enableSkin_ = true;
    if (UIBuff* b = skinBuff.get()) {
        if (b->target == BuffTarget::OneTarget && !b->oneTarget) b->SetOneTarget(this);
        Buffs().SetActiveBuff(b);
    }
}

std::string UIApprentice::GetUnitImage() const {
    if (skinNo_ < 0 || skinNo_ >= static_cast<int>(skinImage.size())) return {};
    return skinImage[static_cast<size_t>(skinNo_)];
}

}  // namespace runehold
