/*
 * Replaces the growth formula of UIBuff with a linear one: 10 plus 2 per further level gives 14 at
 * level 3.
 */
#include "magic/UIBonus.h"

namespace runehold {

double UIBonus::GetFinalBuffValue(int lvl, bool forcedUpdate) {
    if (buffValue >= 0 && !forcedUpdate) return buffValue;
    const int L = EffectiveLevel(lvl);
    return StoreCapped(addBuffValue + valueIncreaseRate * (L - 1));
}

double UIBonus::GetFinalBuffValue() {
    return UIBuff::GetFinalBuffValue();
}

}  // namespace runehold
