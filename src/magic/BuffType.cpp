/*
 * Turns buff enum values into their fixed English identifiers, one switch per enum. The functions
 * hold no state and return string literals, so a result stays valid for the whole run and must not
 * be freed. The buff type and target names also feed the type registration, which calls these
 * functions for the values in the catalogue arrays. Changing a string here therefore changes the
 * name under which that value is registered.
 */
#include "magic/BuffType.h"

namespace runehold {

// Maps by enumerator, not by position, so the gaps in the numbering do not matter: 14 gives
// "BossDamageDown" and 1000, the next number in use, gives "DamageUp". A new type needs a case
// here, an entry in kAllBuffTypes and a place in BuffTypeIndex; the three are kept in step by
// hand.
const char* BuffTypeName(BuffType t) {
    // There is no default label, which lets compilers that check enum switches warn when an
    // enumerator has no case.
    switch (t) {
        case BuffType::AttackUp:
            return "AttackUp";
        case BuffType::BossAttackUp:
            return "BossAttackUp";
        case BuffType::CriticalRateUp:
            return "CriticalRateUp";
        case BuffType::CriticalAttackUp:
            return "CriticalAttackUp";
        case BuffType::DoTAttackUp:
            return "DoTAttackUp";
        case BuffType::AttackSpeedUp:
            return "AttackSpeedUp";
        case BuffType::HealthUp:
            return "HealthUp";
        case BuffType::RecoveryUp:
            return "RecoveryUp";
        case BuffType::ManaUp:
            return "ManaUp";
        case BuffType::ManaRecoveryUp:
            return "ManaRecoveryUp";
        case BuffType::UpgradeCostDown:
            return "UpgradeCostDown";
        case BuffType::EnchantRateUp:
            return "EnchantRateUp";
        case BuffType::BossCriticalAttackUp:
            return "BossCriticalAttackUp";
        case BuffType::DamageDown:
            return "DamageDown";
        case BuffType::BossDamageDown:
            return "BossDamageDown";
        case BuffType::DamageUp:
            return "DamageUp";
        case BuffType::BossDamageUp:
            return "BossDamageUp";
        case BuffType::AttackDown:
            return "AttackDown";
        case BuffType::CriticalDamageUp:
            return "CriticalDamageUp";
        case BuffType::AttackSpeedDown:
            return "AttackSpeedDown";
        case BuffType::HealthDown:
            return "HealthDown";
        case BuffType::MoveSpeedDown:
            return "MoveSpeedDown";
        case BuffType::Bind:
            return "Bind";
        case BuffType::Stun:
            return "Stun";
        case BuffType::Knockback:
            return "Knockback";
        case BuffType::Blind:
            return "Blind";
        case BuffType::DamageOverTime:
            return "DamageOverTime";
        case BuffType::GoldRewardUp:
            return "GoldRewardUp";
        case BuffType::RewardUp:
            return "RewardUp";
        case BuffType::RewardEnchantUp:
            return "RewardEnchantUp";
        // The hit types have names of their own, distinct from the debuffs they resemble:
        // "HitMonsterDamageUp" is 3000, while plain "DamageUp" is 1000.
        case BuffType::HitMonsterDamageUp:
            return "HitMonsterDamageUp";
        case BuffType::HitMonsterCriticalDamageUp:
            return "HitMonsterCriticalDamageUp";
        case BuffType::HitBossDamageUp:
            return "HitBossDamageUp";
        case BuffType::HitBossCriticalDamageUp:
            return "HitBossCriticalDamageUp";
        case BuffType::HitAttackSpeedDown:
            return "HitAttackSpeedDown";
        case BuffType::HitAttackDown:
            return "HitAttackDown";
        case BuffType::HitMonsterMoveSpeedDown:
            return "HitMonsterMoveSpeedDown";
        case BuffType::HitMonsterBind:
            return "HitMonsterBind";
        case BuffType::HitMonsterStun:
            return "HitMonsterStun";
        case BuffType::HitMonsterKnockback:
            return "HitMonsterKnockback";
        case BuffType::HitMonsterBlind:
            return "HitMonsterBlind";
        case BuffType::UnlockRuneSlot:
            return "UnlockRuneSlot";
        case BuffType::EnchantRuneBuff:
            return "EnchantRuneBuff";
        case BuffType::SkipAds:
            return "SkipAds";
        case BuffType::GameSpeedUp:
            return "GameSpeedUp";
        case BuffType::GameFullSpeedUp:
            return "GameFullSpeedUp";
    }
    // Reached by a number that is no enumerator, which the fixed int32_t base allows. For example,
    // 15 cast to BuffType lies between the runs 0-14 and 1000-1011, matches no case and ends here;
    // BuffTypeIndex answers -1 for the same value.
    return "";
}

// Names are unique within this enum but not across enums: "Fire" is target 1001 here and element 1
// in ElementType, so a string means something only together with its enum.
const char* BuffTargetName(BuffTarget t) {
    switch (t) {
        case BuffTarget::OneTarget:
            return "OneTarget";
        case BuffTarget::All:
            return "All";
        case BuffTarget::Wizard:
            return "Wizard";
        case BuffTarget::Apprentice:
            return "Apprentice";
        case BuffTarget::Tower:
            return "Tower";
        case BuffTarget::OneSkill:
            return "OneSkill";
        case BuffTarget::Fire:
            return "Fire";
        case BuffTarget::Ice:
            return "Ice";
        case BuffTarget::Nature:
            return "Nature";
        case BuffTarget::Physics:
            return "Physics";
        case BuffTarget::Battle:
            return "Battle";
        case BuffTarget::Enchant:
            return "Enchant";
        case BuffTarget::Summon:
            return "Summon";
        case BuffTarget::Magical:
            return "Magical";
        case BuffTarget::Monster:
            return "Monster";
        case BuffTarget::BossMonster:
            return "BossMonster";
        case BuffTarget::RedRune:
            return "RedRune";
        case BuffTarget::BlueRune:
            return "BlueRune";
        case BuffTarget::PurpleRune:
            return "PurpleRune";
        case BuffTarget::GreenRune:
            return "GreenRune";
        case BuffTarget::YellowRune:
            return "YellowRune";
        // "Rune" is also the name of a BuffPart, where it stands for 1; as a target it is 4006.
        case BuffTarget::Rune:
            return "Rune";
        case BuffTarget::Gold:
            return "Gold";
        case BuffTarget::RedGem:
            return "RedGem";
        case BuffTarget::BlueGem:
            return "BlueGem";
        case BuffTarget::GreenGem:
            return "GreenGem";
        case BuffTarget::Idle:
            return "Idle";
        case BuffTarget::Worm:
            return "Worm";
    }
    // As with types, a cast number outside the enumerators, such as 6, falls through to this line
    // instead of being undefined behaviour.
    return "";
}

// The registration does not call this function but repeats the four names in a list of its own, so
// a renamed part must be changed in both places.
const char* BuffPartName(BuffPart p) {
    switch (p) {
        // Undefined is a real enumerator with the number -1, so it has a name of its own and does
        // not take the path for unknown values.
        case BuffPart::Undefined:
            return "Undefined";
        case BuffPart::Normal:
            return "Normal";
        case BuffPart::Rune:
            return "Rune";
        case BuffPart::Bonus:
            return "Bonus";
    }
    return "";
}

// Gives the bare colour, not the name of the matching buff target: Red (1) yields "Red", whereas
// BuffTargetName yields "RedRune" for 4001. The registration holds a hand-written copy of these
// names too.
const char* RuneColorName(RuneColor c) {
    switch (c) {
        case RuneColor::White:
            return "White";
        case RuneColor::Red:
            return "Red";
        case RuneColor::Blue:
            return "Blue";
        case RuneColor::Purple:
            return "Purple";
        case RuneColor::Green:
            return "Green";
        case RuneColor::Yellow:
            return "Yellow";
    }
    // Covers numbers outside 0 to 5, for instance a stored colour cast straight to the enum
    // without a range check.
    return "";
}

}  // namespace runehold
