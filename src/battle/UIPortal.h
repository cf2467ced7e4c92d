#pragma once
#include "battle/UIUnit.h"

namespace runehold {

// The monster gate of a stage. It ticks once per game second (or once per hit by the player's side),
// releases a wave every `spawnTime` ticks and dies after its last tick, handing over to the stage's
// boss or checking the stage clear itself. Its health shows the ticks left.
class UIPortal : public UIUnit {
  public:
    UIPortal();
    ~UIPortal() override;

    // The battle map's portal; null when the map has none.
    static UIPortal* instance();

    // ---- template data
    float spawnTime = 4;  // ticks between waves

    // ---- run time
    int32_t spawnCount = 2;  // waves: 2, or 3 when the stage has a third monster kind
    int32_t maxFrame = 5;    // ticks of the portal's life
    int32_t currFrame = 0;   // ticks done
    float deltaTime = 0;     // time gathered towards the next tick

    // One tick: releases wave currFrame / spawnTime when currFrame is a multiple of it.
    void SpawnMonster();

    UnitKind unitKind() const override { return UnitKind::Portal; }
    void Init(bool isFirst, bool setVisible) override;
    // Every hit is one tick earlier; damage plays no part. Returns 1.
    BigInt SetDamage(BigInt damage, UIMapObject* attacker) override;

    platform::Sequence Idle() override;
    platform::Sequence Die() override;

  private:
    void ReleaseWave(int frameIdx);
};

}  // namespace runehold
