#include "magic/UITempBuff.h"

#include "battle/UIMapObject.h"
#include "battle/UIUnit.h"
#include "magic/BuffManager.h"
#include "platform/Engine.h"

namespace runehold {

float UITempBuff::GetDuration(int r, bool forcedUpdate) {
    if (duration >= 0 && !forcedUpdate) return duration;
    duration = initDuration + addDuration * static_cast<float>(r);
    return duration;
}

void UITempBuff::SetActive() {
    UIBuff::SetActive();
    PlayBuff();
}

// The value is set directly (SetBuffValue): no level, no cap, no cache.
double UITempBuff::GetFinalBuffValue(int, bool) {
    return initBuffValue;
}
double UITempBuff::GetFinalBuffValue() {
    return initBuffValue;
}

void UITempBuff::PlayBuff() {
    RunOnManager(Timer(platform::Ref<UITempBuff>(this)));
}

void UITempBuff::RunOnManager(platform::Sequence seq) {
    // The manager runs it, so the buff's own node is free to go with its unit; without an active
    // manager the buff runs it itself.
    BuffManager* m = registeredManager() ? registeredManager() : BuffManager::instance();
    platform::Node* host = (m && !m->isDestroyed() && m->activeInHierarchy())
                               ? static_cast<platform::Node*>(m)
                               : static_cast<platform::Node*>(this);
    sequenceHost_ = host;
    sequence_ = host->StartSequence(std::move(seq));
}

platform::Sequence UITempBuff::Timer(platform::Ref<UITempBuff> self) {
    self->isStarted_ = true;
    self->StartBuff(self->type);
    const float d = self->GetDuration(self->rank, true);
    if (d <= 0) {
        self->EndBuff();
        co_return;
    }
    if (self->type != BuffType::Knockback) {
        co_await platform::Seconds(d);
        if (self) self->EndBuff();
        co_return;
    }
    // Knockback: pushed back against the way the unit faces, frame by frame.
    float elapsed = 0;
    while (elapsed < d) {
        co_await platform::NextFrame();
        if (!self) co_return;
        const float dt = static_cast<float>(self->engine().clock().deltaTime());
        elapsed += dt;
        if (UIUnit* unit = self->oneTarget.get()) {
            platform::Vec3 p = unit->mapPosition() - unit->mapDirection() * (dt * kKnockbackSpeed);
            if (!MapSpace::ContainsPosition(p)) {
                BuffManager* m = self->registeredManager();
                p = (m && m->hooks.repositionInMap) ? m->hooks.repositionInMap(p)
                                                    : MapSpace::RepositionInMap(p);
            }
            unit->SetMapPosition(p);
        }
    }
    self->EndBuff();
}

void UITempBuff::EndBuff() {
    // Out of the registry first, so recomputations in FinishBuff no longer count this buff.
    if (BuffManager* m = registeredManager()) m->SetDeactiveBuff(this);
    FinishBuff(type);
}

void UITempBuff::StartBuff(BuffType bType) {
    if (oneTarget) ApplyStart(bType);
}

void UITempBuff::FinishBuff(BuffType bType) {
    if (oneTarget) ApplyFinish(bType);
    isFinished_ = true;
    if (destroyOnFinish && !isDestroyed()) Destroy();
}

namespace {
void RecomputeMoveRate(UIUnit& unit, BuffManager* m) {
    const double slow = m ? m->GetBuffValue(&unit, BuffType::MoveSpeedDown, 0) : 0;
    unit.moveRate = static_cast<float>(1 - slow / 100);
}
}  // namespace

void UITempBuff::ApplyStart(BuffType bType) {
    UIUnit* unit = oneTarget.get();
    if (!unit) return;
    switch (bType) {
        case BuffType::MoveSpeedDown:
            RecomputeMoveRate(*unit, registeredManager() ? registeredManager() : BuffManager::instance());
            break;
        case BuffType::Bind:
            unit->SetMovable(false);
            break;
        case BuffType::Stun:
            unit->ChangeState(UnitState::Damaged);
            ApplyStart(BuffType::Bind);
            ApplyStart(BuffType::Blind);
            break;
        case BuffType::Knockback:
            ApplyStart(BuffType::Stun);
            break;
        case BuffType::Blind:
            unit->SetAttackable(false);
            break;
        default:
            break;
    }
}

void UITempBuff::ApplyFinish(BuffType bType) {
    UIUnit* unit = oneTarget.get();
    if (!unit) return;
    switch (bType) {
        case BuffType::MoveSpeedDown:
            RecomputeMoveRate(*unit, BuffManager::instance());
            break;
        case BuffType::Bind:
            unit->SetMovable(true);
            break;
        case BuffType::Stun:
            unit->ChangeState(UnitState::Idle);
            ApplyFinish(BuffType::Bind);
            ApplyFinish(BuffType::Blind);
            break;
        case BuffType::Knockback:
            ApplyFinish(BuffType::Stun);
            break;
        case BuffType::Blind:
            unit->SetAttackable(true);
            break;
        default:
            break;
    }
}

void UITempBuff::OnDestroyed() {
    UIBuff::OnDestroyed();
    // Destroyed before its time (InitBuffs, or its node taken away): undo what it started, so no
    // bind, blind or stun outlives it on a unit that is still there.
    if (isStarted_ && !isFinished_) {
        isFinished_ = true;
        ApplyFinish(type);
    }
    if (platform::Node* host = sequenceHost_.get()) host->StopSequence(sequence_);
}

}  // namespace runehold
