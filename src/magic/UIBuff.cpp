/*
 * Computes a buff's value and carries out what happens when it starts and ends. The value is
 * cached in buffValue, where a negative number means not computed, and subclasses change only the
 * formula while StoreCapped applies the limit. SetActive runs the effect of the type, partly
 * through hooks of the buff manager, and attaches a visual effect; SetDeactive takes that visual
 * off again. The manager the buff is registered in is preferred over the global one.
 */
#include "magic/UIBuff.h"

#include <cmath>

#include "battle/ObjectManager.h"
#include "battle/UIEffect.h"
#include "battle/UIUnit.h"
#include "core/Managers.h"
#include "magic/BuffManager.h"

namespace runehold {

namespace {
// initValue * (1 + rate)^level + add, the power taken by repeated multiplication.
double DoubleLevelValue(int level, double initValue, double incRate, double addValue) {
    double v = initValue;
    const double f = incRate + 1.0;
    // For 10 at rate 0.5, level 2 and add 3, the value goes 10, 15, 22.5 and the result is 25.5;
    // the addition does not grow with the level.
    for (int i = 0; i < level; ++i) {
        v = f * v;
        if (v == 0 || std::isinf(v) || std::isnan(v)) break;  // no later step changes it
    }
    return v + addValue;
}

BuffManager* ManagerOf(BuffManager* registeredIn) {
    // The result can still be null when neither exists, so callers test it before use.
    return registeredIn ? registeredIn : BuffManager::instance();
}
}  // namespace

UIBuff::UIBuff() = default;

UIBuff::~UIBuff() {
    // Torn down without OnDestroyed (engine shutdown): just leave the index.
    if (reg_.manager) reg_.manager->Unfile(this);
}

void UIBuff::OnDestroyed() {
    if (reg_.manager) reg_.manager->SetDeactiveBuff(this);
}

void UIBuff::SetLevel(int value) {
    if (value == level_) return;
    level_ = value;
    // The update has to be forced, because a cached value is returned whatever level is asked for.
    // The call is virtual, so a subclass's formula is used.
    GetFinalBuffValue(level_, true);
}

double UIBuff::StoreCapped(double raw) {
    buffValue = raw;
    const double cap = GetMaxValue(type);
    // A cap of 0 or less means no limit; with a cap of 50, a raw 60 is stored as 50.
    if (cap > 0 && buffValue > cap) buffValue = cap;
    return buffValue;
}

double UIBuff::GetFinalBuffValue(int lvl, bool forcedUpdate) {
    // A filled cache wins over lvl; to get the value of another level the caller must force the
    // update, which also replaces the cache.
    if (buffValue >= 0 && !forcedUpdate) return buffValue;
    const int L = EffectiveLevel(lvl);
    const double raw = L <= 0 ? initBuffValue + addBuffValue
                              : DoubleLevelValue(L, initBuffValue, valueIncreaseRate, addBuffValue);
    return StoreCapped(raw);
}

double UIBuff::GetFinalBuffValue() {
    if (buffValue < 0) return GetFinalBuffValue(level_, true);
    return buffValue;
}

void UIBuff::SetOneTarget(UIUnit* t) {
    oneTarget = t;
    target = BuffTarget::OneTarget;
    // Refiling comes after both fields are set, so the manager sees the new target.
    if (reg_.manager) reg_.manager->Refile(this);
}

std::string UIBuff::buffName() const {
    BuffManager* m = ManagerOf(reg_.manager);
    if (m) return m->GetBuffName(target, type, part, oneTarget.get());
    return BuffManager::FormatBuffName(target, type, {});
}

std::string UIBuff::buffValueStr() {
    return BuffManager::FormatBuffValue(type, GetFinalBuffValue());
}

void UIBuff::SetActive() {
    BuffManager* m = ManagerOf(reg_.manager);
    const BuffHooks* hooks = m ? &m->hooks : nullptr;
    switch (type) {
        case BuffType::UnlockRuneSlot: {
            // The buff's value is the slot number here, with any fraction cut off.
            const int slot = static_cast<int>(GetFinalBuffValue());
            UIUnit* unit = nullptr;
            if (target == BuffTarget::OneTarget && oneTarget)
                unit = oneTarget.get();
            else if (target == BuffTarget::Wizard && m)
                unit = m->Wizard();
            if (unit && !unit->IsEnableRuneSlot(slot)) unit->SetEnableRuneSlot(slot, true);
            // The unlock stays on the unit, so the buff withdraws itself once it is applied. The
            // two cases below end in the same way after their hook.
            if (m) m->SetDeactiveBuff(this);
            break;
        }
        case BuffType::SkipAds:
            if (hooks && hooks->skipAds) hooks->skipAds();
            if (m) m->SetDeactiveBuff(this);
            break;
        case BuffType::GameSpeedUp:
            if (hooks && hooks->enableGameSpeedUp) hooks->enableGameSpeedUp();
            if (m) m->SetDeactiveBuff(this);
            break;
        default:
            // A bonus on gold rewards takes this branch even when it targets the tower, so the
            // tower refresh below is not reached for it.
            if (type == BuffType::GoldRewardUp && part == BuffPart::Bonus) {
                if (hooks && hooks->showDoubleGold) hooks->showDoubleGold();
            } else if (target == BuffTarget::Tower) {
                if (hooks && hooks->refreshTower) hooks->refreshTower();
            }
            break;
    }

    // Buffs without a named visual are finished here.
    if (targetEffectName.empty()) return;
    ObjectManager* objects = &Objects();
    auto attachTo = [&](UIUnit* unit) -> UIEffect* {
        return unit ? objects->CreateEffect(targetEffectName, unit->mapPosition(), unit, true) : nullptr;
    };
    if (target == BuffTarget::OneTarget) {
        if (oneTarget) buffEffect = attachTo(oneTarget.get());
    } else if (target == BuffTarget::Wizard) {
        if (m) buffEffect = attachTo(m->Wizard());
    } else if (target == BuffTarget::Apprentice) {
        // Each apprentice gets a visual of its own and none is kept in buffEffect, which is why
        // SetDeactive has to find them by name.
        if (hooks && hooks->activeApprentices)
            for (UIUnit* a : hooks->activeApprentices()) attachTo(a);
    }
}

void UIBuff::SetDeactive() {
    BuffManager* m = ManagerOf(reg_.manager);
    const BuffHooks* hooks = m ? &m->hooks : nullptr;
    // The tower is refreshed whatever the buff's type, so that it can follow the buff's end.
    if (target == BuffTarget::Tower && hooks && hooks->refreshTower) hooks->refreshTower();

    if (buffEffect) {
        UIEffect* effect = buffEffect.get();
        if (target == BuffTarget::OneTarget) {
            // If the unit no longer exists, only the reference is dropped below.
            if (UIUnit* unit = oneTarget.get()) {
                unit->RemoveEffect(effect);
                // RemoveEffect may already have destroyed the visual, so that is checked first.
                if (!effect->isDestroyed()) effect->Destroy();
            }
        } else if (target == BuffTarget::Wizard) {
            if (UIUnit* wizard = m ? m->Wizard() : nullptr) wizard->RemoveEffect(effect);
        }
        buffEffect.reset();
    } else if (!targetEffectName.empty() && target == BuffTarget::Apprentice) {
        if (hooks && hooks->activeApprentices)
            for (UIUnit* a : hooks->activeApprentices())
                if (a) a->RemoveEffect(targetEffectName);
    }
}

}  // namespace runehold
