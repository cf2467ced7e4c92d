/*
 * Drives a fighting unit through a state machine whose states are sequences, and keeps its health,
 * mana, level values, targets and rune slots. ChangeState stops the running sequence and starts
 * the new state's; Idle, Move and Attack hand over to one another according to target and range.
 * Hits pass through SetDamage to LoseHealth, and health at zero enters Dead. Level values are
 * cached before buffs, with a negative number meaning not computed, and buffs are applied when the
 * value is read. Dead and Destroy are final for ChangeState; SetState alone can leave them.
 */
#include "battle/UIUnit.h"

#include <algorithm>

#include "battle/ActorSupport.h"
#include "battle/ObjectManager.h"
#include "battle/UIBigGaugeBar.h"
#include "core/Commons.h"
#include "core/GAMEManager.h"
#include "core/Managers.h"
#include "magic/BuffManager.h"
#include "magic/UIBuff.h"
#include "magic/UIDoTBuff.h"
#include "magic/UIRuneBuff.h"
#include "magic/UISkill.h"
#include "platform/Animator.h"
#include "platform/Engine.h"
#include "runes/RuneManager.h"
#include "runes/UIRune.h"
#include "runes/UIRuneSlot.h"
#include "services/LocalizationManagerBase.h"
#include "services/SoundManagerBase.h"

namespace runehold {

using platform::NextFrame;
using platform::Seconds;
using platform::Sequence;
using platform::Vec3;

namespace {

// Buff queries read as the origin value while no buff manager is running (menus, bare tests).
double BuffValue(UIUnit* unit, BuffType type, double origin) {
    BuffManager* bm = &Buffs();
    return bm->GetBuffValue(unit, type, origin);
}

bool IsGone(const UIUnit* u) {
    // A unit still entering counts as gone too, so it cannot be attacked until its Enter sequence
    // ends.
    UnitState s = u->state();
    return s == UnitState::Enter || s == UnitState::Dead || s == UnitState::Destroy;
}

}  // namespace

UIUnit::UIUnit() {
    asUnit_ = this;
    // Points at the member rather than copying it, so a target team set later, as UITower's
    // constructor does, is seen through it.
    targetTeams_ = &targetTeam;
}
UIUnit::~UIUnit() = default;

// ---------------------------------------------------------------- state machine

void UIUnit::SetState(UnitState s) {
    // Changes state and animation without starting or stopping a sequence, and without the guard
    // of ChangeState.
    state_ = s;
    ChangeAnimation(s);
}

void UIUnit::ChangeState(UnitState uState) {
    // A dying unit ignores further changes, so repeated hits at zero health do not restart Die.
    // This also blocks going from Dead to Destroy.
    if (state_ == UnitState::Dead || state_ == UnitState::Destroy) return;
    state_ = uState;
    ChangeAnimation(uState);
    // This may stop the very sequence that called ChangeState, which is why callers end right
    // afterwards. Asking for the current state again restarts its sequence.
    StopSequence(currMotion);

    Sequence seq;
    switch (uState) {
        case UnitState::Idle:
            seq = Idle();
            break;
        case UnitState::Enter:
            seq = Enter();
            break;
        case UnitState::Move:
            seq = Move();
            break;
        case UnitState::Attack:
            seq = Attack();
            break;
        case UnitState::Cast:
            seq = Cast();
            break;
        case UnitState::Damaged:
            seq = Stunned();
            break;
        case UnitState::Dead:
            seq = Die();
            break;
        case UnitState::Destroy:
            seq = Destroyed();
            break;
    }
    // A sequence that changes the state before its first wait has already stored its successor.
    const uint32_t change = ++stateChanges_;
    platform::SequenceHandle h = StartSequence(std::move(seq));
    // If the new sequence changes state at once, the inner call raises the counter, say from 1 to
    // 2, and stores its own handle. The outer call still holds 1, so it leaves that handle alone
    // instead of overwriting it with a finished one.
    if (change == stateChanges_) currMotion = h;
}

void UIUnit::ChangeAnimation(UnitState uState) {
    if (!anim) return;
    switch (uState) {
        case UnitState::Idle:
            ApplyAnimation(0, 1.0f, nullptr, 0);
            break;
        case UnitState::Enter:
            ApplyAnimation(1, 1.0f, "Enter", 0);
            break;
        case UnitState::Move:
            // Leg speed follows walking speed, so a faster unit also steps faster.
            ApplyAnimation(2, moveSpeed * moveMotionRate, nullptr, 0);
            break;
        case UnitState::Attack:
            ApplyAnimation(3, attackSpeed * attackAnimLen, nullptr, 0);
            break;
        case UnitState::Cast:
            ApplyAnimation(4, animSpeed, nullptr, 0);
            break;
        case UnitState::Damaged:
            // Speed 0 freezes the pose a tenth of the way into the Damaged state for as long as
            // the stun lasts.
            ApplyAnimation(5, 0.0f, "Damaged", 0.1f);
            break;
        case UnitState::Dead:
        case UnitState::Destroy:
            ApplyAnimation(6, 1.0f, nullptr, 0);
            break;
    }
}

void UIUnit::ApplyAnimation(int unitStateParam, float speed, const char* playState, float normalizedTime) {
    // The engine's animation controller reads these; the state name restarts that state on layer 0.
    animUnitState = unitStateParam;
    animSpeed = speed;
    if (playState) {
        animPlayedState = playState;
        animPlayedTime = normalizedTime;
    }
    // The fields above are kept up to date even when the node is no Animator.
    if (auto* a = dynamic_cast<platform::Animator*>(anim.get())) {
        a->unitState = unitStateParam;
        a->speed = speed;
        if (playState) a->Play(playState, normalizedTime);
    }
}

Sequence UIUnit::Idle() {
    co_await NextFrame();
    for (;;) {
        if (SetTarget() && attackable()) {
            // Range is tested before movement, so a unit that cannot walk still attacks what comes
            // within reach. With nothing to do it looks again every 0.2 seconds.
            if (IsAttackable(target.get(), 0)) {
                ChangeState(UnitState::Attack);
                co_return;
            }
            if (movable()) {
                ChangeState(UnitState::Move);
                co_return;
            }
        }
        co_await Seconds(0.2);
    }
}

Sequence UIUnit::Enter() {
    co_await NextFrame();
    ChangeState(UnitState::Idle);
}

Sequence UIUnit::Move() {
    co_await NextFrame();
    // Each frame while it can walk and its target is still out of reach: one step towards it.
    auto walk = [](void* p) {
        auto* u = static_cast<UIUnit*>(p);
        // The limit of attackRange + 30 is the one IsAttackable uses with no extra range, so a
        // unit that stops here can attack at once instead of switching back to Move.
        if (!(u->movable() && u->SetTarget() && u->GetDistance(*u->target.get()) > u->attackRange + 30))
            return false;
        // Scaled by frame time, so the distance walked per second does not depend on the frame
        // rate.
        const float step = u->moveSpeed * u->moveRate * static_cast<float>(u->engine().clock().deltaTime());
        u->SetMapPosition(u->mapPosition() + u->mapDirection() * step);
        return true;
    };
    // The first step is taken by hand; if there is no need or no way to walk, no per-frame
    // callback is set up.
    if (walk(this)) co_await platform::EveryFrame(walk, this);
    // The walk may have ended for other reasons than arrival. Attack checks target and range again
    // and falls back to Move or Idle by itself.
    ChangeState(attackable() && target ? UnitState::Attack : UnitState::Idle);
}

Sequence UIUnit::Attack() {
    co_await NextFrame();
    for (;;) {
        if (!SetTarget()) {
            ChangeState(UnitState::Idle);
            co_return;
        }
        if (!IsAttackable(target.get(), 0)) {
            ChangeState(movable() ? UnitState::Move : UnitState::Idle);
            co_return;
        }

        // One motion lasts 1/max(s, m); a unit slower than its slowest motion rests for the difference.
        const float s = GetCurrentAttackSpeed();
        const float m = minAttackMotionSpeed;
        float attackTime, remainTime;
        if (s < m) {
            PlayAttackMotion(m * attackAnimLen);
            attackTime = 1 / m;
            // With s = 0.5 and m = 1 the motion takes 1 second and the rest 2 - 1 = 1 second, so
            // an attack still starts every 2 seconds. With s = 2 the motion takes half a second
            // and no rest follows.
            remainTime = 1 / s - 1 / m;
        } else {
            PlayAttackMotion(s * attackAnimLen);
            attackTime = 1 / s;
            remainTime = 0;
        }
        // Both delays are fractions of the motion: the moments of the first and the last hit. With
        // a motion of 1 second, delays of 0.3 and 0.7 and three hits, the interval is 0.4 / 2 =
        // 0.2, so hits land at 0.3, 0.5 and 0.7. A single hit needs no interval, and the test
        // avoids dividing by zero.
        const float attackDelayTime = attackDelay * attackTime;
        const float attackInterval =
            attackCount >= 2 ? (attackFinalDelay * attackTime - attackDelayTime) / (attackCount - 1) : 0.0f;
        const float allInterval = attackInterval * attackCount;
        co_await Seconds(attackDelayTime);

        // The first hit lands on the chosen target without a range test.
        if (!target && !SetTarget()) {
            ChangeState(UnitState::Idle);
            co_return;
        }
        PlayUnitSound(unitAttackSound());
        DeliverHit();
        for (int i = 1; i < attackCount; ++i) {
            co_await Seconds(attackInterval);
            // Later hits allow 50 more range, so a target that is pushed or walks a little way off
            // is still struck. One that is dead or out of reach is skipped, but the motion goes
            // on.
            if (IsAttackable(target.get(), 50)) DeliverHit();
        }
        co_await Seconds(attackTime - attackDelayTime - allInterval);

        // Such a unit gets one full attack, follow-up hits included, and then leaves through
        // Destroy rather than Dead.
        if (isSelfDestruct) {
            ChangeState(UnitState::Destroy);
            co_return;
        }
        if (remainTime > 0) {
            // Just the animation rests; the state stays Attack, so no other sequence starts in
            // between.
            ChangeAnimation(UnitState::Idle);
            co_await Seconds(remainTime);
            ChangeAnimation(UnitState::Attack);
        }
    }
}

Sequence UIUnit::Cast() {
    co_await NextFrame();
    co_await Seconds(1);
    ChangeState(UnitState::Idle);
}

Sequence UIUnit::Stunned() {
    co_await NextFrame();
    for (;;) {
        BuffManager* bm = &Buffs();
        // Stun and knockback share this state. They are polled once a second, so the unit may stay
        // still up to a second after the last of them ends.
        if (!bm->GetBuff(this, BuffType::Stun) && !bm->GetBuff(this, BuffType::Knockback)) break;
        co_await Seconds(1);
    }
    ChangeState(UnitState::Idle);
}

Sequence UIUnit::Die() {
    // Puts the dying steps after the call that caused the death, which may still be in the middle
    // of handling the hit.
    co_await NextFrame();
    if (healthBar) healthBar->SetActive(false);
    co_await Seconds(1);
    RemoveObject();
}

Sequence UIUnit::Destroyed() {
    co_await NextFrame();
    if (healthBar) healthBar->SetActive(false);
    co_await Seconds(1);
    RemoveObject();
}

// Restarts the attack clip from its beginning for each attack; ChangeAnimation sets the attack
// state and speed but does not rewind.
void UIUnit::PlayAttackMotion(float speed) {
    if (!anim) return;
    animSpeed = speed;
    animPlayedState = "Attack";
    animPlayedTime = 0;
    if (auto* a = dynamic_cast<platform::Animator*>(anim.get())) {
        a->speed = speed;
        a->Play("Attack", 0);
    }
}

void UIUnit::DeliverHit() {
    UIUnit* t = target.get();
    // A skill copy that cannot be made still lands as a direct hit.
    if (attackSkill)
        if (Objects().DuplicateSkill(attackSkill.get(), this, t)) return;
    if (t) t->SetDamage(GetFinalAttackDamage(t, level(), false), this);
}

void UIUnit::PlayUnitSound(const std::string& soundName) {
    lastSound = soundName;
    Sound().Play(soundName);
}

// ---------------------------------------------------------------- map object overrides

void UIUnit::SetLevel(int value) {
    if (value == level()) return;
    UIMapObject::SetLevel(value);  // refreshes damage, health and cost
    // The base refresh does not cover mana. The call is virtual, so UITower recomputes its pool
    // here.
    if (value > 0) GetFinalManaPoint(value, true);
}

void UIUnit::OnCreated() {
    UIMapObject::OnCreated();
    for (size_t i = 0; i < runeSlots.size(); ++i) {
        if (UIRuneSlot* slot = runeSlots[i].get()) {
            slot->owner = this;
            // The stored index equals the place in runeSlots, which is what GetRuneSlot looks up.
            slot->slotIndex = static_cast<int32_t>(i);
            slot->isRealSlot = true;
        }
    }
}

void UIUnit::Init(bool isFirst, bool setVisible) {
    UIMapObject::Init(isFirst, setVisible);
    // View and animator are searched for when they are not already assigned; otherwise the
    // assigned ones stay.
    if (!unitView) unitView = Find("UnitView");
    if (!anim) {
        for (platform::Node* c : children())
            if (auto* a = c->GetComponentInChildren<platform::Animator>(true)) {
                anim = a;
                break;
            }
    }
    // Called for its effect: it stores the maximum and raises the current health by the gain.
    GetFinalHealthPoint(level(), false);
    SetMaxManaPoint(GetFinalManaPoint(level(), false));
}

void UIUnit::SetRotation(Vec3 direction) {
    if (distType == DistanceType::Undefined || !unitView) return;
    // The view faces right at 180 degrees and left at 0. A direction of (1, 0, 1) gives y = 180
    // and z = -45, and (-1, 0, 1) gives y = 0 and z = 45.
    float y = direction.x >= 0 ? 180.0f : 0.0f;
    // A straight vertical direction has no tilt defined by the ratio; keep the view upright.
    float z = (direction.z != 0 && direction.x != 0) ? direction.z * -45.0f / direction.x : 0.0f;
    unitView->localEulerAngles = Vec3(0, y, z);
}

bool UIUnit::SetTarget() {
    ObjectManager* om = &Objects();
    // The nearest target is looked up on each call, so a unit may switch while fighting. The old
    // target is told first, then the new one, which keeps both targetter lists right. The
    // direction is set when the target changes, not on each call.
    UIUnit* found = om->FindTarget(this, TargetPriority::Near);
    if (found != target.get()) {
        if (UIUnit* old = target.get()) old->Untargetted(this);
        if (found) {
            found->Targetted(this);
            Vec3 dir = GetDirection(*found);
            if (!(dir == mapDirection())) SetMapDirection(dir);
        }
        target = found;
    }
    return static_cast<bool>(target);
}

bool UIUnit::IsTargettable(UIMapObject* other) {
    UIUnit* u = other ? other->AsUnit() : nullptr;
    return u && IsTargetFor(targetTeam, *u);
}

bool UIUnit::IsAttackable(UIUnit* other, float addRange) {
    if (!other || other->isDestroyed() || !attackable() || IsGone(other)) return false;
    return GetDistance(*other) <= attackRange + addRange + 30;
}

void UIUnit::Targetted(UIMapObject* targetter) {
    if (!targetter) return;
    // Targetters that were destroyed never say goodbye; drop them so the list cannot grow for ever.
    std::erase_if(targetterList, [](const platform::Ref<UIMapObject>& r) { return !r; });
    // A unit that is already listed is not added twice, so one Untargetted call is enough to
    // remove it.
    for (auto& r : targetterList)
        if (r.get() == targetter) return;
    targetterList.emplace_back(targetter);
}

void UIUnit::Untargetted(UIMapObject* targetter) {
    auto it = std::find_if(targetterList.begin(), targetterList.end(),
                           [&](const platform::Ref<UIMapObject>& r) { return r.get() == targetter; });
    if (it != targetterList.end()) targetterList.erase(it);
}

float UIUnit::GetCurrentAttackSpeed() {
    // Both sums start from the unit's own attack speed (not from 0), so even without buffs the
    // factor is (1 + a/100)(1 - a/100).
    double u = BuffValue(this, BuffType::AttackSpeedUp, attackSpeed);
    double d = BuffValue(this, BuffType::AttackSpeedDown, attackSpeed);
    // With an attack speed of 2 and no buffs this is 1.02 * 0.98 = 0.9996, so the result is 1.9992
    // rather than 2.
    attackRate = static_cast<float>((1 + u / 100) * (1 - d / 100));
    return attackSpeed * attackRate;
}

// ---------------------------------------------------------------- damage

BigInt UIUnit::SetDamage(BigInt damage, UIMapObject* attacker) {
    // Factors multiply in turn: 100 damage with DamageUp 50 becomes 150, and a critical hit with a
    // critical attack value of 100 makes it 300. A hit without an attacker skips the critical roll
    // and the skill effects.
    BigInt v = damage * BigInt(1 + BuffValue(this, BuffType::DamageUp, 0) / 100);
    bool isCritical = false;
    BuffManager* bm = &Buffs();
    if (attacker) {
        platform::Random& rnd = engine().random();
        float r = rnd.Range(0.0f, 100.0f);
        // The roll runs from 0 to 100, so a rate of 25 succeeds for rolls below 25, and a rate of
        // 0 cannot succeed.
        if (attacker->GetFinalCriticalRate() > r) {
            isCritical = true;
            v = v * BigInt(1 + BuffValue(this, BuffType::CriticalDamageUp,
                                         attacker->GetFinalCriticalAttackRate()) /
                                   100);
        }
        if (UISkill* skill = attacker->AsSkill()) {
            UIUnit* owner = skill->owner();
            if (owner && owner->unitKind() == UnitKind::Wizard) {
                // This changes how the hit is shown, not the damage: the critical factor was
                // applied above or not at all.
                if (skill->isEnchant) isCritical = true;
                if (unitKind() != UnitKind::Portal) {
                    float r2 = rnd.Range(0.0f, 100.0f);
                    if (owner->skillDoTRate() > r2)
                        bm->CreateDamageOverTime(this, owner, skill->elemType, v);
                }
                owner->PlaySkillHitSound();
            }
            // Applies to skills of other owners too, not just the wizard's.
            bm->ApplyHitBuffs(skill, this);
        }
    }
    Objects().CreateHitEffect(v, attacker, this, isCritical);
    return LoseHealth(v);
}

BigInt UIUnit::SetDoTDamage(BigInt damage, UIDoTBuff* dot) {
    UIUnit* owner = dot ? dot->owner.get() : nullptr;
    // The bonus is read from the unit that caused the effect, not from the victim, unlike DamageUp
    // in SetDamage. There is no critical roll.
    BigInt v = damage * BigInt(1 + BuffValue(owner, BuffType::DoTAttackUp, 0) / 100);
    Objects().CreateHitEffect(v, dot, this, false);
    return LoseHealth(v);
}

BigInt UIUnit::LoseHealth(BigInt v) {
    // Returns the health left, not the damage dealt. Overkill is cut to 0, and storing that 0 is
    // what starts the death.
    BigInt hp = currHealthPoint() - v;
    if (hp <= BigInt(0)) {
        SetCurrHealthPoint(BigInt(0));
        return BigInt(0);
    }
    SetCurrHealthPoint(hp);
    return currHealthPoint();
}

// ---------------------------------------------------------------- health and mana

void UIUnit::SetMaxHealthPoint(BigInt v) {
    // Does not trim the current health; GetFinalHealthPoint does that itself when the maximum
    // drops.
    maxHealthPoint_ = v;
    if (healthBar) healthBar->SetValue(currHealthPoint_, maxHealthPoint_);
}

void UIUnit::SetCurrHealthPoint(BigInt v) {
    // Cut at the maximum, so set the maximum first when raising both, as UIPortal::Init does. With
    // the old maximum still in place the new health would be lost.
    currHealthPoint_ = v > maxHealthPoint_ ? maxHealthPoint_ : v;
    if (healthBar) healthBar->SetValue(currHealthPoint_);
    if (currHealthPoint_ <= BigInt(0)) ChangeState(UnitState::Dead);
}

void UIUnit::SetMaxManaPoint(BigInt v) {
    maxManaPoint_ = v;
    if (manaBar) manaBar->SetValue(currManaPoint_, maxManaPoint_);
}

void UIUnit::SetCurrManaPoint(BigInt v) {
    // Stored without limits, so callers keep it within the pool, as UITower::Recovery does.
    currManaPoint_ = v;
    if (manaBar) manaBar->SetValue(currManaPoint_);
}

BigInt UIUnit::GetFinalManaPoint(int, bool) {
    // A plain unit has no mana formula and reports what was set; UITower overrides this with a
    // level value.
    return maxManaPoint_;
}

// ---------------------------------------------------------------- level values

BigInt UIUnit::GetFinalHealthPoint(int lvl, bool forcedUpdate) {
    // Also writes the unit's health. With 40 of 100 left, a new maximum of 150 gives 90. With 90
    // of 100 left, a drop to 80 gives 80, while 50 would stay 50. An unchanged maximum leaves the
    // current health alone.
    if (healthPoint < BigInt(0) || forcedUpdate)
        healthPoint = Commons::ComputeLevelValue(lvl, initHealth, healthIncreaseRate, addHealth);
    BigInt h = healthPoint * BigInt(1 + BuffValue(this, BuffType::HealthUp, 0) / 100) *
               BigInt(1 - BuffValue(this, BuffType::HealthDown, 0) / 100);
    // A fresh unit starts full and a level-up heals by the gain; a loss only trims the current value.
    BigInt diff = h - maxHealthPoint_;
    SetMaxHealthPoint(h);
    if (diff > BigInt(0))
        SetCurrHealthPoint(currHealthPoint_ + diff);
    else if (diff < BigInt(0) && currHealthPoint_ > maxHealthPoint_)
        SetCurrHealthPoint(maxHealthPoint_);
    return h;
}

BigInt UIUnit::GetFinalAttackDamage(UIUnit*, int lvl, bool forcedUpdate) {
    // The level value is damage per second; the cache holds the damage of one attack.
    if (attackDamage < BigInt(0) || forcedUpdate)
        attackDamage =
            Commons::ComputeLevelValue(lvl, initDamage * attackSpeed, damageIncreaseRate, addDamage) /
            BigInt(static_cast<double>(attackSpeed));
    // An attack with several hits shares its damage among them: 90 over three hits is 30 each. The
    // cache keeps the undivided value.
    return attackCount >= 2 ? attackDamage / BigInt(attackCount) : attackDamage;
}

BigInt UIUnit::GetFinalCost(int lvl, bool forcedUpdate) {
    // The cache holds the price before the discount, so a change of the discount needs no forced
    // update.
    if (levelUpCost < BigInt(0) || forcedUpdate)
        levelUpCost = Commons::ComputeLevelValue(lvl, initCost, costIncreaseRate, addCost);
    return levelUpCost * BigInt(1 - BuffValue(this, BuffType::UpgradeCostDown, 0) / 100);
}

BigInt UIUnit::GetTotalFinalCost(int startLvl, int finalLvl) {
    // The price of a step belongs to the level it starts from: going from 5 to 8 adds the costs of
    // levels 5, 6 and 7.
    if (startLvl >= finalLvl) return BigInt(0);
    // One multiplication per level: the walker carries the unrounded value from level to level and
    // yields exactly what ComputeLevelValue gives for each.
    Commons::LevelValueWalker walker(startLvl, initCost, costIncreaseRate, addCost);
    BigInt sum(0);
    for (int l = startLvl; l < finalLvl; ++l, walker.Next()) sum += walker.value();
    return sum * BigInt(1 - BuffValue(this, BuffType::UpgradeCostDown, 0) / 100);
}

// Prices several purchase sizes in one walk. The counts must be in ascending order, because the
// sum never goes back: 1, 10 and 100 take 100 steps together instead of 111. A count of zero or
// less costs 0, and the shorter of the two spans sets how many results are written.
void UIUnit::GetTotalFinalCosts(int startLvl, std::span<const int> counts, std::span<BigInt> out) {
    const BigInt factor(1 - BuffValue(this, BuffType::UpgradeCostDown, 0) / 100);
    Commons::LevelValueWalker walker(startLvl, initCost, costIncreaseRate, addCost);
    BigInt sum(0);
    int walked = 0;
    for (size_t i = 0; i < counts.size() && i < out.size(); ++i) {
        for (; walked < counts[i]; ++walked, walker.Next()) sum += walker.value();
        out[i] = counts[i] > 0 ? sum * factor : BigInt(0);
    }
}

ActionResult UIUnit::BuyUnitLevels(int count, std::string_view part, std::string_view statistic) {
    UIPlayer* wallet = UIPlayer::instance();
    const int from = level();
    // Subtracting the count from the limit keeps the test from overflowing, which from + count
    // could do for a huge count. An unset level below 1 cannot be bought up.
    if (!wallet || count <= 0 || from < 1 || from > Commons::maxLevel - count) return ActionResult::Refused;
    const BigInt cost = GetTotalFinalCost(from, from + count);
    // The gold is taken before the level rises, so a refused payment leaves level and statistic
    // untouched.
    if (wallet->gold() < cost || !wallet->UseGold(cost, part)) return ActionResult::NotEnoughGold;
    SetLevel(from + count);
    actors::AddStatistic(statistic, "", count);
    return ActionResult::Done;
}

double UIUnit::GetFinalCriticalRate() {
    // The unit's own rate is the starting value of the buff query, not a factor applied
    // afterwards.
    return BuffValue(this, BuffType::CriticalRateUp, criticalRate);
}

double UIUnit::GetFinalCriticalAttackRate() {
    return BuffValue(this, BuffType::CriticalAttackUp, criticalAttackRate);
}

// ---------------------------------------------------------------- names, view

std::string UIUnit::unitName() const {
    // A modified name is shown as it is; the default name is a key for the text lookup.
    if (!modifiedName.empty()) return modifiedName;
    return Text(defaultName);
}

void UIUnit::SetUILayer(int layer, int order) {
    if (!unitView) return;
    unitView->drawLayer = layer;
    unitView->drawOrder = order;
}

// ---------------------------------------------------------------- rune slots

UIRuneSlot* UIUnit::GetRuneSlot(int idx) {
    if (idx < 0 || idx >= runeSlotCount()) return nullptr;
    return runeSlots[static_cast<size_t>(idx)].get();
}

bool UIUnit::EquipRune(UIRune* rune, int idx) {
    UIRuneSlot* slot = GetRuneSlot(idx);
    // A filled slot must be emptied with RemoveRune first. Passing null for an empty slot succeeds
    // and changes nothing.
    if (!slot || slot->rune) return false;
    slot->rune = rune;
    if (!rune) return true;
    BuffManager* bm = &Buffs();
    if (UIRuneBuff* buff = rune->buff.get()) {
        // A single-target buff has to know its unit before it is switched on.
        if (buff->target == BuffTarget::OneTarget) buff->SetOneTarget(this);
        bm->SetActiveBuff(buff);
    }
    if (UIRuneBuff* bonus = slot->equipBonus.get()) {
        // The bonus gets its value from the rune's rank and colour, then the level of the rune's
        // buff, and is activated last, once both are set.
        bonus->InitRandomValue(rune->rankNumber(), rune->color);
        if (rune->buff) bonus->SetLevel(rune->buff->level());
        bm->SetActiveBuff(bonus);
    }
    rune->slot = slot;
    // The slot keeps the rune out of sight; it goes with the unit on a scene reload, which loads it
    // again from the save.
    rune->SetParent(slot);
    rune->SetActive(false);
    if (RuneManager* runes = RuneManager::instance()) runes->RemoveRune(rune);
    return true;
}

void UIUnit::RemoveRune(int idx) {
    UIRuneSlot* slot = GetRuneSlot(idx);
    if (!slot || !slot->rune) return;
    // The pointer is fetched first because both links between slot and rune are cut below. The
    // buffs go off while those links still stand. The rune itself is not destroyed or moved here.
    UIRune* rune = slot->rune.get();
    if (rune->buff) Buffs().SetDeactiveBuff(rune->buff.get());
    if (slot->equipBonus) Buffs().SetDeactiveBuff(slot->equipBonus.get());
    rune->slot.reset();
    slot->rune.reset();
}

bool UIUnit::IsEnableRuneSlot(int idx) {
    UIRuneSlot* slot = GetRuneSlot(idx);
    return slot && slot->isUsable;
}

void UIUnit::SetEnableRuneSlot(int idx, bool enable) {
    if (UIRuneSlot* slot = GetRuneSlot(idx)) slot->isUsable = enable;
}

bool UIUnit::hasEmptySlot() {
    for (auto& r : runeSlots)
        if (r && r->isUsable && !r->rune) return true;
    return false;
}

}  // namespace runehold
