#pragma once
#include "magic/UIBuff.h"
#include "platform/Sequence.h"

namespace runehold {

// A status effect a hit (or a field magic) leaves on one unit for a while: slow, bind, stun,
// knockback, blind, damage taken up, ... Its value is set directly; it starts when registered,
// and when its time is up it leaves the registry, undoes its effect and (by default) destroys itself.
class UITempBuff : public UIBuff {
  public:
    // ---- template data
    float initDuration = 0;  // seconds
    float addDuration = 0;   // seconds per rank
    bool destroyOnFinish = true;
    // ---- run time
    float duration = -1;  // negative = not computed

    void SetBuffValue(double v) { initBuffValue = v; }
    float GetDuration(int r, bool forcedUpdate);
    float GetDuration() { return GetDuration(rank, false); }

    void SetActive() override;
    double GetFinalBuffValue(int lvl, bool forcedUpdate) override;
    double GetFinalBuffValue() override;

    // Starts the buff's timed sequence (run by the buff manager).
    virtual void PlayBuff();
    // Applies / undoes the effect of a type on the unit; nothing without a unit.
    void StartBuff(BuffType bType);
    void FinishBuff(BuffType bType);

    // Knockback speed in map units per second.
    static constexpr float kKnockbackSpeed = 200;

  protected:
    void OnDestroyed() override;
    // Ends the buff: out of the registry, effect undone, destroyed when destroyOnFinish.
    void EndBuff();
    void ApplyStart(BuffType bType);
    void ApplyFinish(BuffType bType);
    static platform::Sequence Timer(platform::Ref<UITempBuff> self);
    // Runs `seq` on the buff manager (so it outlives nothing it should not), else on this node.
    void RunOnManager(platform::Sequence seq);

    bool isStarted_ = false;
    bool isFinished_ = false;
    platform::Ref<platform::Node> sequenceHost_;
    platform::SequenceHandle sequence_;
};

}  // namespace runehold
