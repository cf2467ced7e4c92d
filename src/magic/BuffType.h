#pragma once
#include <array>
#include <cstdint>

namespace runehold {

// What a buff changes. The numbers are fixed: templates and saved data use them.
enum class BuffType : int32_t {
    AttackUp = 0,
    BossAttackUp = 1,
    CriticalRateUp = 2,
    CriticalAttackUp = 3,
    DoTAttackUp = 4,
    AttackSpeedUp = 5,
    HealthUp = 6,
    RecoveryUp = 7,
    ManaUp = 8,
    ManaRecoveryUp = 9,
    UpgradeCostDown = 10,
    EnchantRateUp = 11,
    BossCriticalAttackUp = 12,
    DamageDown = 13,
    BossDamageDown = 14,

    // Debuffs, mostly left by hits.
    DamageUp = 1000,
    BossDamageUp = 1001,
    AttackDown = 1002,
    CriticalDamageUp = 1003,
    AttackSpeedDown = 1004,
    HealthDown = 1005,
    MoveSpeedDown = 1006,
    Bind = 1007,
    Stun = 1008,
    Knockback = 1009,
    Blind = 1010,
    DamageOverTime = 1011,

    // Rewards.
    GoldRewardUp = 2000,
    RewardUp = 2001,
    RewardEnchantUp = 2002,

    // Hit buffs: carried by a skill or its owner, they leave a temporary buff on what is hit.
    HitMonsterDamageUp = 3000,
    HitMonsterCriticalDamageUp = 3001,
    HitBossDamageUp = 3002,
    HitBossCriticalDamageUp = 3003,
    HitAttackSpeedDown = 3004,
    HitAttackDown = 3005,
    HitMonsterMoveSpeedDown = 3006,
    HitMonsterBind = 3007,
    HitMonsterStun = 3008,
    HitMonsterKnockback = 3009,
    HitMonsterBlind = 3010,

    // One-shot and special.
    UnlockRuneSlot = 4000,
    EnchantRuneBuff = 4001,
    SkipAds = 4002,
    GameSpeedUp = 4003,
    GameFullSpeedUp = 4004,
};

// Whom a buff applies to.
enum class BuffTarget : int32_t {
    OneTarget = 0,
    All = 1,
    Wizard = 2,
    Apprentice = 3,
    Tower = 4,
    OneSkill = 5,

    Fire = 1001,
    Ice = 1002,
    Nature = 1003,
    Physics = 1004,

    Battle = 2001,
    Enchant = 2002,
    Summon = 2003,
    Magical = 2004,

    Monster = 3001,
    BossMonster = 3002,

    RedRune = 4001,
    BlueRune = 4002,
    PurpleRune = 4003,
    GreenRune = 4004,
    YellowRune = 4005,
    Rune = 4006,

    Gold = 5001,
    RedGem = 5002,
    BlueGem = 5003,
    GreenGem = 5004,

    Idle = 6001,
    Worm = 6002,
};

// The group a buff is summed in; groups are compounded with each other. Undefined means "any" in queries.
enum class BuffPart : int32_t {
    Undefined = -1,
    Normal = 0,
    Rune = 1,
    Bonus = 2,
};

// Colour of a rune (White matches no colour target). The numbers are stored.
enum class RuneColor : int32_t {
    White = 0,
    Red = 1,
    Blue = 2,
    Purple = 3,
    Green = 4,
    Yellow = 5,
};

inline constexpr std::array<BuffType, 46> kAllBuffTypes = {
    BuffType::AttackUp,
    BuffType::BossAttackUp,
    BuffType::CriticalRateUp,
    BuffType::CriticalAttackUp,
    BuffType::DoTAttackUp,
    BuffType::AttackSpeedUp,
    BuffType::HealthUp,
    BuffType::RecoveryUp,
    BuffType::ManaUp,
    BuffType::ManaRecoveryUp,
    BuffType::UpgradeCostDown,
    BuffType::EnchantRateUp,
    BuffType::BossCriticalAttackUp,
    BuffType::DamageDown,
    BuffType::BossDamageDown,
    BuffType::DamageUp,
    BuffType::BossDamageUp,
    BuffType::AttackDown,
    BuffType::CriticalDamageUp,
    BuffType::AttackSpeedDown,
    BuffType::HealthDown,
    BuffType::MoveSpeedDown,
    BuffType::Bind,
    BuffType::Stun,
    BuffType::Knockback,
    BuffType::Blind,
    BuffType::DamageOverTime,
    BuffType::GoldRewardUp,
    BuffType::RewardUp,
    BuffType::RewardEnchantUp,
    BuffType::HitMonsterDamageUp,
    BuffType::HitMonsterCriticalDamageUp,
    BuffType::HitBossDamageUp,
    BuffType::HitBossCriticalDamageUp,
    BuffType::HitAttackSpeedDown,
    BuffType::HitAttackDown,
    BuffType::HitMonsterMoveSpeedDown,
    BuffType::HitMonsterBind,
    BuffType::HitMonsterStun,
    BuffType::HitMonsterKnockback,
    BuffType::HitMonsterBlind,
    BuffType::UnlockRuneSlot,
    BuffType::EnchantRuneBuff,
    BuffType::SkipAds,
    BuffType::GameSpeedUp,
    BuffType::GameFullSpeedUp,
};

inline constexpr std::array<BuffTarget, 28> kAllBuffTargets = {
    BuffTarget::OneTarget,  BuffTarget::All,      BuffTarget::Wizard,     BuffTarget::Apprentice,
    BuffTarget::Tower,      BuffTarget::OneSkill, BuffTarget::Fire,       BuffTarget::Ice,
    BuffTarget::Nature,     BuffTarget::Physics,  BuffTarget::Battle,     BuffTarget::Enchant,
    BuffTarget::Summon,     BuffTarget::Magical,  BuffTarget::Monster,    BuffTarget::BossMonster,
    BuffTarget::RedRune,    BuffTarget::BlueRune, BuffTarget::PurpleRune, BuffTarget::GreenRune,
    BuffTarget::YellowRune, BuffTarget::Rune,     BuffTarget::Gold,       BuffTarget::RedGem,
    BuffTarget::BlueGem,    BuffTarget::GreenGem, BuffTarget::Idle,       BuffTarget::Worm,
};

// Additive types sum their parts plainly; all others compound Normal, Rune and Bonus.
constexpr bool IsAdditiveBuffType(BuffType t) {
    return t == BuffType::CriticalRateUp || t == BuffType::UpgradeCostDown || t == BuffType::AttackDown ||
           t == BuffType::HealthDown;
}

// Cap of a summed or single value of the type; 0 = no cap.
constexpr double BuffTypeCap(BuffType t) {
    switch (t) {
        case BuffType::CriticalRateUp:
        case BuffType::UpgradeCostDown:
        case BuffType::DamageDown:
        case BuffType::BossDamageDown:
        case BuffType::AttackDown:
        case BuffType::AttackSpeedDown:
        case BuffType::HealthDown:
        case BuffType::MoveSpeedDown:
            return 90;
        case BuffType::AttackSpeedUp:
            return 300;
        default:
            return 0;
    }
}

// Enum value names: the localisation keys of buff names, and the names templates use.
const char* BuffTypeName(BuffType t);
const char* BuffTargetName(BuffTarget t);
const char* BuffPartName(BuffPart p);
const char* RuneColorName(RuneColor c);

// Dense index 0..45 of a type (for tables indexed by type); -1 for a value outside the catalogue.
constexpr int BuffTypeIndex(BuffType t) {
    // The catalogue is five runs of consecutive numbers.
    const int v = static_cast<int>(t);
    if (v >= 0 && v <= 14) return v;
    if (v >= 1000 && v <= 1011) return 15 + (v - 1000);
    if (v >= 2000 && v <= 2002) return 27 + (v - 2000);
    if (v >= 3000 && v <= 3010) return 30 + (v - 3000);
    if (v >= 4000 && v <= 4004) return 41 + (v - 4000);
    return -1;
}

}  // namespace runehold
