/*
 * Replaces the growth formula of UIBuff with a plain product, 0.5 at level 4 giving 2, while
 * keeping its cache and cap.
 */
#include "magic/UIAbility.h"

namespace runehold {

double UIAbility::GetFinalBuffValue(int lvl, bool forcedUpdate) {
    if (buffValue >= 0 && !forcedUpdate) return buffValue;
    const int L = EffectiveLevel(lvl);
    return StoreCapped(initBuffValue * L);
}

double UIAbility::GetFinalBuffValue() {
    return UIBuff::GetFinalBuffValue();
}

}  // namespace runehold
