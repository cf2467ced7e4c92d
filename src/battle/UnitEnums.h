#pragma once
#include <cstdint>

namespace runehold {

// The numbers are fixed: save data and other systems store them.
enum class UnitState : int32_t {
    Idle = 0,
    Enter = 1,  // just placed; neither targettable nor attackable
    Move = 2,
    Attack = 3,
    Cast = 4,
    Damaged = 5,  // stunned or knocked back
    Dead = 6,
    Destroy = 7,  // removed without reward
};

// Bit masks: a unit may target another when (targetTeam & other.team) != 0.
enum class Team : int32_t {
    Ally = 1,
    Enemy = 16,
    AllTeam = 255,
};

constexpr bool TeamsMatch(Team targetTeam, Team team) {
    return (static_cast<int32_t>(targetTeam) & static_cast<int32_t>(team)) > 0;
}

enum class TargetPriority : int32_t {
    Near = 0,
    Random = 1,
    Power = 2,
    None = 3,
};

// The priority's name as the texts' keys spell it ("Priority" + name).
constexpr const char* TargetPriorityName(TargetPriority p) {
    switch (p) {
        case TargetPriority::Near:
            return "Near";
        case TargetPriority::Random:
            return "Random";
        case TargetPriority::Power:
            return "Power";
        case TargetPriority::None:
            break;
    }
    return "None";
}

enum class DistanceType : int32_t {
    Undefined = 0,    // use the object's own distType
    LeftOrRight = 1,  // along x only
    Linear = 2,       // full gap between the boxes
};

// What kind of unit a node is, so hot paths (buff matching, monster counts, the portal rule) need
// no chain of casts. Each unit class reports its own kind.
enum class UnitKind : int32_t {
    Unit = 0,
    Monster,
    Boss,
    FinalBoss,
    Portal,
    Creature,
    Piggy,
    Tower,
    Wizard,
    Apprentice,
};

// Bosses, the final boss included.
constexpr bool IsBossKind(UnitKind k) {
    return k == UnitKind::Boss || k == UnitKind::FinalBoss;
}
// Monsters and everything derived from them (bosses, the piggy); not the portal.
constexpr bool IsMonsterKind(UnitKind k) {
    return k == UnitKind::Monster || k == UnitKind::Piggy || IsBossKind(k);
}

}  // namespace runehold
