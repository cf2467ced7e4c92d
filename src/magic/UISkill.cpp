/*
 * Runs a skill both as a template, which holds level, scrolls and cached values for the menus, and
 * as a copy that plays. A copy needs its owner before OnStart, which places it, puts its buffs in
 * force and starts SkillPlayer; that sequence ends in RemoveObject, which takes the buffs out
 * again. Damage flows from the level through the cached GetFinalValue into GetFinalAttackDamage,
 * where the owner's damage and the current buffs are applied on each call. ResetLike brings a used
 * skill back to the state of a fresh one, field by field.
 */
#include "magic/UISkill.h"

#include <algorithm>
#include <typeinfo>

#include "battle/ObjectManager.h"
#include "battle/UIUnit.h"
#include "battle/UIWizard.h"
#include "core/Commons.h"
#include "core/GAMEManager.h"
#include "core/Managers.h"
#include "core/MapHost.h"
#include "core/UIManagerBase.h"
#include "economy/UIPlayer.h"
#include "magic/BuffManager.h"
#include "magic/UIAddMagicSkill.h"
#include "magic/UIAreaSkill.h"
#include "magic/UIBuff.h"
#include "magic/UIFieldBuffSkill.h"
#include "magic/UIFieldSkill.h"
#include "magic/UIGoldSkill.h"
#include "magic/UIHealSkill.h"
#include "magic/UILocalAreaSkill.h"
#include "magic/UIParabolaSkill.h"
#include "magic/UIProjectileSkill.h"
#include "magic/UIRollingSkill.h"
#include "magic/UISummonSkill.h"
#include "platform/Engine.h"
#include "services/LocalizationManagerBase.h"
#include "services/SoundManagerBase.h"

namespace runehold {

using platform::NextFrame;
using platform::Sequence;

namespace {

// The formulas below pass 0 as origin and read the result as a percentage; the critical getters
// pass their own base rate instead.
double BuffValue(UISkill* skill, BuffType type, double origin) {
    BuffManager* bm = &Buffs();
    return bm->GetBuffValue(skill, type, origin);
}

// The battle map's wizard, or null.
UIWizard* MapWizard() {
    return dynamic_cast<UIWizard*>(Map().wizard());
}

// The fields of the skill kinds (all of them template data). A new field usually changes its kind's
// size beyond the skill's own (checked on the usual 64-bit build), and then needs a line here.
#if defined(__x86_64__) && defined(__GLIBCXX__)
#define RUNEHOLD_KIND_SIZE(T, n) \
    static_assert(sizeof(T) - sizeof(UISkill) == (n), #T ": a new field must be reset here too")
#else
// Other platforms may lay the classes out differently, so there the check is a statement that
// holds for any size.
#define RUNEHOLD_KIND_SIZE(T, n) static_assert(true)
#endif

// `to` seen as a T when it is exactly one (not a subclass), else null.
template <class T>
T* ExactKind(UISkill& to) {
    // Comparing the exact type keeps a subclass from matching its parent's branch and having only
    // part of its fields copied.
    return typeid(to) == typeid(T) ? static_cast<T*>(&to) : nullptr;
}

// Copies the fields a kind adds to UISkill. The equal types tested first are what make the casts
// of `from` valid. A kind without a branch here gives false, and ResetLike then gives up before it
// has changed anything.
bool ResetSkillKindLike(UISkill& to, const UISkill& from) {
    if (typeid(to) != typeid(from)) return false;
    if (typeid(to) == typeid(UISkill)) return true;
    RUNEHOLD_KIND_SIZE(UIProjectileSkill, 24);
    RUNEHOLD_KIND_SIZE(UIParabolaSkill, 16);
    RUNEHOLD_KIND_SIZE(UIAreaSkill, 8);
    RUNEHOLD_KIND_SIZE(UIRollingSkill, 24);
    RUNEHOLD_KIND_SIZE(UILocalAreaSkill, 8);
    RUNEHOLD_KIND_SIZE(UIHealSkill, 8);
    RUNEHOLD_KIND_SIZE(UIFieldSkill, 24);
    RUNEHOLD_KIND_SIZE(UISummonSkill, 64);
    // The size is 0 although the kind has a float: it fits into the padding at the end of UISkill.
    // A small new field can hide in padding the same way without tripping these checks, so add its
    // copy line by hand.
    RUNEHOLD_KIND_SIZE(UIGoldSkill, 0);
    RUNEHOLD_KIND_SIZE(UIAddMagicSkill, 8);
    RUNEHOLD_KIND_SIZE(UIFieldBuffSkill, 32);
    if (auto* t = ExactKind<UIProjectileSkill>(to)) {
        auto& f = static_cast<const UIProjectileSkill&>(from);
        t->velocity = f.velocity;
        t->range = f.range;
        t->removeDelay = f.removeDelay;
        t->randomStartPos = f.randomStartPos;
        t->onGround = f.onGround;
        t->remainDirection = f.remainDirection;
        return true;
    }
    if (auto* t = ExactKind<UIParabolaSkill>(to)) {
        auto& f = static_cast<const UIParabolaSkill&>(from);
        t->velocity = f.velocity;
        t->gravity = f.gravity;
        t->range = f.range;
        t->removeDelay = f.removeDelay;
        t->finishOnGround = f.finishOnGround;
        t->remainDirection = f.remainDirection;
        return true;
    }
    if (auto* t = ExactKind<UIAreaSkill>(to)) {
        auto& f = static_cast<const UIAreaSkill&>(from);
        t->effectDelay = f.effectDelay;
        t->removeDelay = f.removeDelay;
        t->range = f.range;
        return true;
    }
    if (auto* t = ExactKind<UIRollingSkill>(to)) {
        auto& f = static_cast<const UIRollingSkill&>(from);
        t->velocity = f.velocity;
        t->gravity = f.gravity;
        t->range = f.range;
        t->dropPosition = f.dropPosition;
        return true;
    }
    if (auto* t = ExactKind<UILocalAreaSkill>(to)) {
        auto& f = static_cast<const UILocalAreaSkill&>(from);
        t->effectDelay = f.effectDelay;
        t->removeDelay = f.removeDelay;
        t->range = f.range;
        return true;
    }
    if (auto* t = ExactKind<UIHealSkill>(to)) {
        auto& f = static_cast<const UIHealSkill&>(from);
        t->effectDelay = f.effectDelay;
        t->removeDelay = f.removeDelay;
        return true;
    }
    if (auto* t = ExactKind<UIFieldSkill>(to)) {
        auto& f = static_cast<const UIFieldSkill&>(from);
        t->effectDelay = f.effectDelay;
        t->fieldType = f.fieldType;
        t->speed = f.speed;
        t->removeDelay = f.removeDelay;
        t->mapShakeOnStart = f.mapShakeOnStart;
        t->mapShakeOnAttack = f.mapShakeOnAttack;
        return true;
    }
    if (auto* t = ExactKind<UISummonSkill>(to)) {
        auto& f = static_cast<const UISummonSkill&>(from);
        t->prefCreature = f.prefCreature;
        t->effectDelay = f.effectDelay;
        t->removeDelay = f.removeDelay;
        t->range = f.range;
        t->creatureCount = f.creatureCount;
        t->creatureDuration = f.creatureDuration;
        return true;
    }
    if (auto* t = ExactKind<UIGoldSkill>(to)) {
        auto& f = static_cast<const UIGoldSkill&>(from);
        t->removeDelay = f.removeDelay;
        return true;
    }
    if (auto* t = ExactKind<UIAddMagicSkill>(to)) {
        auto& f = static_cast<const UIAddMagicSkill&>(from);
        t->effectDelay = f.effectDelay;
        t->removeDelay = f.removeDelay;
        return true;
    }
    if (auto* t = ExactKind<UIFieldBuffSkill>(to)) {
        auto& f = static_cast<const UIFieldBuffSkill&>(from);
        t->buffs = f.buffs;
        t->effectDelay = f.effectDelay;
        t->removeDelay = f.removeDelay;
        return true;
    }
    return false;
}
#undef RUNEHOLD_KIND_SIZE

}  // namespace

UISkill::UISkill() {
    // A skill's critical bonus comes from buffs alone unless its template sets one.
    criticalAttackRate = 0;
    // Points at this object's own member, so a later change of targetTeam is seen through the
    // pointer.
    targetTeams_ = &targetTeam;
    asSkill_ = this;
}
UISkill::~UISkill() = default;

// ---------------------------------------------------------------- owner and target

UIUnit* UISkill::owner() const {
    return owner_.get();
}
UIUnit* UISkill::target() const {
    return target_.get();
}

// Takes a snapshot of the owner's damage and critical rate: what changes on the unit afterwards
// does not reach this skill until SetOwner is called again. Null drops the owner but keeps the
// last snapshot.
void UISkill::SetOwner(UIUnit* unit) {
    owner_ = unit;
    if (!unit) return;
    ownerDamage = unit->GetFinalAttackDamage(nullptr, unit->level(), false);
    criticalRate = unit->criticalRate;
}

// A null unit keeps the last aim point, so a skill that lost its target still has a place to go.
// Units are not notified here; SetTarget does that.
void UISkill::SetTargetUnit(UIUnit* unit) {
    target_ = unit;
    if (!unit) return;
    // A random point across the target's body: full width, from the ground up to its height.
    targetMapPosition = Commons::ConvertRandomPosition(unit->mapPosition(), unit->mapSize);
}

bool UISkill::SetTarget() {
    ObjectManager* om = &Objects();
    UIUnit* found = om->FindTarget(this, priority);
    // An unchanged target keeps its aim point; otherwise each search would roll a new random one.
    // On a change the old unit is released before the new one is told.
    if (found != target_.get()) {
        if (UIUnit* old = target_.get()) old->Untargetted(this);
        if (found) found->Targetted(this);
        SetTargetUnit(found);
    }
    return static_cast<bool>(target_);
}

bool UISkill::IsTargettable(UIMapObject* other) {
    UIUnit* u = other ? other->AsUnit() : nullptr;
    return u && IsTargetFor(targetTeam, *u);
}

// ---------------------------------------------------------------- levels and values

void UISkill::SetLevel(int value) {
    // Setting the same level again neither refreshes the caches nor activates the level-up buffs.
    if (value == level()) return;
    UIMapObject::SetLevel(value);  // also rebuilds the cost cache for the new level
    if (value > 0) {
        // Forced, because both caches would otherwise return the figures of the former level.
        GetFinalValue(value, true);
        GetScrollCost(value, true);
        SetLevelUpBuffs(value);
    }
}

BigInt UISkill::GetFinalValue(int lvl, bool forcedUpdate) {
    // A negative skillValue means not computed. Once it is filled, lvl is ignored unless the
    // update is forced, so a caller that asks about another level must force it and thereby
    // replaces the cache.
    if (skillValue >= BigInt(0) && !forcedUpdate) return skillValue;
    skillValue = Commons::ComputeLevelValue(lvl, initValue, valueIncreaseRate, addValue);
    return skillValue;
}

// With value 150, owner damage 200, AttackUp 20, a boss target with BossAttackUp 50, enchanted and
// attackCount 3: 300, then 360, 540, 1080, and 360 per hit. The division spreads the total over
// the hits, so more hits do not mean more damage. Only the skill's value is cached; the buffs are
// read on each call.
BigInt UISkill::GetFinalAttackDamage(UIUnit* target, int lvl, bool forcedUpdate) {
    BigInt d = GetFinalValue(lvl, forcedUpdate) * BigInt(0.01) * ownerDamage;
    d *= BigInt(1 + BuffValue(this, BuffType::AttackUp, 0) / 100);
    if (target && IsBossKind(target->unitKind()))
        d *= BigInt(1 + BuffValue(this, BuffType::BossAttackUp, 0) / 100);
    if (isEnchant) d *= BigInt(2);
    if (attackCount > 1) d /= BigInt(attackCount);
    return d;
}

// The cache holds the price before the discount, so a change of UpgradeCostDown counts at once:
// 1000 with 20 percent off gives 800.
BigInt UISkill::GetFinalCost(int lvl, bool forcedUpdate) {
    if (levelUpCost < BigInt(0) || forcedUpdate)
        levelUpCost = Commons::ComputeLevelValue(lvl, initCost, costIncreaseRate, addCost);
    return levelUpCost * BigInt(1 - BuffValue(this, BuffType::UpgradeCostDown, 0) / 100);
}

int32_t UISkill::GetScrollCost(int lvl, bool forcedUpdate) {
    // Zero is a valid computed cost; only a negative one means not computed.
    if (scrollCost >= 0 && !forcedUpdate) return scrollCost;
    scrollCost = Commons::ComputeIntLevelValue(lvl, initScroll, scrollIncreaseRate, addScrollCost);
    return scrollCost;
}

BigInt UISkill::GetFinalHealthPoint(int, bool) {
    return BigInt(0);
}

double UISkill::GetFinalCriticalRate() {
    return BuffValue(this, BuffType::CriticalRateUp, criticalRate);
}

double UISkill::GetFinalCriticalAttackRate() {
    return BuffValue(this, BuffType::CriticalAttackUp, criticalAttackRate);
}

void UISkill::SetLevelUpBuffs(int lvl) {
    BuffManager* bm = &Buffs();
    // A template whose two lists differ in length only uses the pairs it has.
    const size_t n = std::min(levelUpBuffs.size(), buffLevels.size());
    for (size_t i = 0; i < n; ++i) {
        UIBuff* buff = levelUpBuffs[i].get();
        // buffLevels[i] is the skill level from which levelUpBuffs[i] applies. With levels 5 and
        // 10, skill level 7 activates only the first buff, at level 7 rather than 5. Nothing is
        // deactivated here when the level falls.
        if (!buff || buffLevels[i] > lvl) continue;
        // The level is set before activation, so the buff enters the manager with its new value.
        buff->SetLevel(lvl);
        bm->SetActiveBuff(buff);
    }
}

void UISkill::SetHasScroll(int32_t value) {
    // Level -1 (never set) counts as unlearned as well.
    if (value > 0 && level() <= 0) {
        SetLevel(1);
        isNew = true;
        Ui().RefreshMagicMenu();
    }
    hasScroll_ = value;
}

// Asks only whether gems and scrolls suffice, and is false without a player; the level limits are
// checked by BuyLevel.
bool UISkill::isUpgradable() {
    UIPlayer* wallet = UIPlayer::instance();
    return wallet && GetFinalCost(level()) <= wallet->redGem() && hasScroll_ >= GetScrollCost(level());
}

// Both prices are read before anything changes, since SetLevel recomputes the scroll cost. The
// gems are taken first and the scrolls only once that has worked, so a refused purchase leaves
// scrolls and level as they were. An unlearned skill (level below 1) cannot be bought up.
ActionResult UISkill::BuyLevel() {
    UIPlayer* wallet = UIPlayer::instance();
    const int lvl = level();
    if (!wallet || lvl < 1 || lvl >= Commons::maxLevel) return ActionResult::Refused;
    const int scrolls = GetScrollCost(lvl);
    const BigInt cost = GetFinalCost(lvl);
    if (hasScroll_ < scrolls) return ActionResult::NotEnoughScrolls;
    if (wallet->redGem() < cost || !wallet->UseRedGem(cost, "MagicLevelUp")) return ActionResult::NotEnoughGems;
    SetHasScroll(hasScroll_ - scrolls);
    SetLevel(lvl + 1);
    return ActionResult::Done;
}

bool UISkill::isEquipped() {
    // The last slot is the temporary bonus slot: a magic put there is not equipped.
    UIWizard* wizard = MapWizard();
    if (!wizard) return false;
    // With five slots this looks at 0 to 3.
    for (int i = 0; i < wizard->GetMagicCount() - 1; ++i)
        if (wizard->GetMagic(i) == this) return true;
    return false;
}

// Gives the index of the first slot tab whose count equals this skill's maxSkillCount. 0 means the
// first tab, but also no match or no wizard.
int32_t UISkill::magicTypeNo() {
    UIWizard* wizard = MapWizard();
    if (!wizard) return 0;
    for (size_t i = 0; i < wizard->slotTabCounts.size(); ++i)
        if (wizard->slotTabCounts[i] == maxSkillCount) return static_cast<int32_t>(i);
    return 0;
}

std::string UISkill::skillName() const {
    return Text("MagicName" + std::to_string(index));
}

std::string UISkill::descValue1() {
    // Described without an owner: only element buffs and the element factor count.
    owner_.reset();
    // A value of 150 with AttackUp 20 is shown as 180 percent. The owner's damage stays out, since
    // the text is a share of it.
    BigInt v = GetFinalValue(level()) * BigInt(1 + BuffValue(this, BuffType::AttackUp, 0) / 100);
    return v.ToString("N") + "%";
}

std::string UISkill::descValue2() {
    return Text(ElementTypeName(elemType));
}

std::string UISkill::descValue3() {
    return Text(std::string("Priority") + TargetPriorityName(priority));
}

// ---------------------------------------------------------------- life

void UISkill::Init(bool isFirst, bool setVisible) {
    // Saved state is read on the first initialisation only; OnStart passes false for copies.
    if (isFirst) LoadSavedState();
    UIMapObject::Init(isFirst, setVisible);
    currSkillCount = 0;
    for (auto& b : skillBuffs)
        if (b) Buffs().SetActiveBuff(b.get());
    isInited = true;
}

void UISkill::OnStart() {
    // Only copies play. A template shown by mistake (or a skill nobody cast) would otherwise remove
    // itself at the end of its sequence and take the template away.
    if (!owner_) {
        UIMapObject::OnStart();
        return;
    }
    // Placed before the map-object start shows it, so the copy does not appear at another spot
    // first.
    PlaceSkill();
    // A copy must not load the saved state of its magic number (a monster's attack would take the
    // level of magic 0): it counts as initialised already, so the map-object start only shows it.
    isInited = true;
    UIMapObject::OnStart();
    // Clears the cast counter and puts skillBuffs in force before the sequence can deal its first
    // hit.
    Init(false, true);
    skillPlayer = StartSequence(SkillPlayer());
}

void UISkill::RemoveObject() {
    // Undoes the activation made in Init; without it the skill's buffs would remain in force after
    // the skill has gone.
    for (auto& b : skillBuffs)
        if (b) Buffs().SetDeactiveBuff(b.get());
    UIMapObject::RemoveObject();
}

// With maxSkillCount 3, single steps return false, false, true, and then stay true until the
// counter is reset, as Init does.
bool UISkill::AddSkillCount(int count) {
    currSkillCount += count;
    return currSkillCount >= maxSkillCount;
}

// The size grows on each call, while the flag doubles the damage only once.
void UISkill::Enchant() {
    localScale = localScale * 1.8f;
    isEnchant = true;
}

void UISkill::PlaySkillSound(const std::string& soundName) {
    lastSound = soundName;
    Sound().Play(soundName);
}

bool UISkill::ResetLike(const UISkill& fresh) {
#if defined(__x86_64__) && defined(__GLIBCXX__)
    static_assert(sizeof(UISkill) - sizeof(UIMapObject) == 392, "a new field must be reset here too");
#endif
    // Must come first: on false the caller still has an unchanged skill.
    if (!ResetSkillKindLike(*this, fresh)) return false;
    ResetMapObjectLike(fresh);
    index = fresh.index;
    skillIcon = fresh.skillIcon;
    rank = fresh.rank;
    priority = fresh.priority;
    attackCount = fresh.attackCount;
    attackInterval = fresh.attackInterval;
    team = fresh.team;
    targetTeam = fresh.targetTeam;
    maxSkillCount = fresh.maxSkillCount;
    playSound = fresh.playSound;
    effectSound = fresh.effectSound;
    initValue = fresh.initValue;
    valueIncreaseRate = fresh.valueIncreaseRate;
    addValue = fresh.addValue;
    initCost = fresh.initCost;
    costIncreaseRate = fresh.costIncreaseRate;
    addCost = fresh.addCost;
    initScroll = fresh.initScroll;
    scrollIncreaseRate = fresh.scrollIncreaseRate;
    addScrollCost = fresh.addScrollCost;
    buffLevels = fresh.buffLevels;
    levelUpBuffs = fresh.levelUpBuffs;
    skillBuffs = fresh.skillBuffs;
    targetMapPosition = fresh.targetMapPosition;
    currSkillCount = fresh.currSkillCount;
    // The caches are copied along with the formula fields above, so no figure computed for the
    // former use survives.
    skillValue = fresh.skillValue;
    levelUpCost = fresh.levelUpCost;
    scrollCost = fresh.scrollCost;
    ownerDamage = fresh.ownerDamage;
    isEnchant = fresh.isEnchant;
    isNew = fresh.isNew;
    skillPlayer = fresh.skillPlayer;
    lastSound = fresh.lastSound;
    animState = fresh.animState;
    owner_ = fresh.owner_;
    target_ = fresh.target_;
    hasScroll_ = fresh.hasScroll_;
    return true;
}

// The plain skill: one hit on the target after a frame. The target is read after the wait, so if
// it has gone by then, sound and hit are left out but the skill still removes itself.
Sequence UISkill::SkillPlayer() {
    co_await NextFrame();
    if (UIUnit* t = target()) {
        PlaySkillSound(effectSound);
        t->SetDamage(GetFinalAttackDamage(t, level()), this);
    }
    co_await NextFrame();
    RemoveObject();
}

}  // namespace runehold
