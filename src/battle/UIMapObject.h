#pragma once
#include <algorithm>
#include <cmath>
#include <string>
#include <string_view>
#include <vector>

#include "battle/LaneSpan.h"
#include "battle/UnitEnums.h"
#include "core/BigInt.h"
#include "core/MapHost.h"
#include "magic/ElementType.h"
#include "platform/Math.h"
#include "platform/Node.h"
#include "platform/Ref.h"

namespace runehold {

class UIEffect;
class UIUnit;
class UISkill;
class ObjectManager;

// Base of everything on the battle map: units, skills in flight, effects. Holds the map position,
// the body box, the level and the attackable/movable switches, and registers targettable objects
// with the object manager.
class UIMapObject : public platform::Node {
  public:
    UIMapObject();
    ~UIMapObject() override;

    // ---- template data
    platform::Vec3 startPosition;                     // taken on Init
    DistanceType distType = DistanceType::Undefined;  // Undefined also means: never rotates
    platform::Vec3 mapSize;                           // width (x), depth (y), height (z)
    ElementType elemType = ElementType::None;
    double criticalRate = 0;
    double criticalAttackRate = 30.0;
    bool isAttackable = true;
    bool isTargettable = false;  // only targettable objects are registered with the object manager
    bool isMovable = true;
    bool isPermanent = false;  // hidden instead of destroyed when removed, stays registered
    // Animation controller and sound source of the object (typed once the engine has them).
    platform::Ref<platform::Node> anim;
    platform::Ref<platform::Node> audio;

    // ---- run time
    int nonAttackableCount = 0;  // outstanding requests to make it non-attackable
    int unmovableCount = 0;      // outstanding requests to make it immovable
    std::vector<platform::Ref<UIEffect>> attachedEffects;
    bool isInited = false;

    // ---- position and facing
    platform::Vec3 mapPosition() const { return mapPosition_; }
    // Stores the position; the display object follows when shown (SyncDisplay).
    void SetMapPosition(platform::Vec3 p);
    platform::Vec3 mapDirection() const { return mapDirection_; }
    // Stores the direction; a changed one re-orients the display (SetRotation) when shown.
    virtual void SetMapDirection(platform::Vec3 d);
    // Places the display object where mapPosition and mapDirection say, when they changed since.
    void SyncDisplay() override;

    // ---- descriptions (empty in the base)
    virtual std::string descValue1() { return {}; }
    virtual std::string descValue2() { return {}; }
    virtual std::string descValue3() { return {}; }

    // ---- level: -1 = not yet set. Setting a new value above 0 refreshes the cached level values.
    virtual int level() const { return level_; }
    virtual void SetLevel(int value);

    // ---- switches with request counters: false adds a request, true removes one (never below 0)
    bool attackable() const { return nonAttackableCount == 0 && isAttackable; }
    void SetAttackable(bool value);
    bool movable() const { return unmovableCount == 0 && isMovable; }
    void SetMovable(bool value);

    // ---- life
    // Shows a hidden object when asked, moves it to startPosition; isFirst marks it initialised.
    virtual void Init(bool isFirst, bool setVisible);
    // First frame: Init(true, true) unless the owner initialised it already.
    void OnStart() override;
    void OnCreated() override;
    void OnDestroyed() override;
    // Faces left or right and tilts towards the display direction; nothing for distType Undefined.
    virtual void SetRotation(platform::Vec3 direction);
    virtual bool SetTarget() { return false; }
    // This object as a unit, or null; cheaper than a dynamic_cast in the target searches.
    UIUnit* AsUnit() const { return asUnit_; }
    // This object as a skill, or null; every hit asks it of its attacker.
    UISkill* AsSkill() const { return asSkill_; }
    virtual bool IsTargettable(UIMapObject* target);
    // The team mask of the targets when IsTargettable is the common rule of units and skills
    // (IsTargetFor in battle/UIUnit.h), else null. The target searches then apply that rule
    // themselves, over the units of the mask's team only, without asking the searcher.
    const Team* targetTeamFilter() const { return targetTeams_; }
    // Detaches and destroys the attached effects and stops the sequences; then hides a permanent
    // object or unregisters and destroys any other.
    virtual void RemoveObject();

    // ---- values (0 in the base)
    virtual BigInt GetFinalHealthPoint(int lvl, bool forcedUpdate = false);
    virtual BigInt GetFinalAttackDamage(UIUnit* target, int lvl, bool forcedUpdate = false);
    virtual BigInt GetFinalCost(int lvl, bool forcedUpdate = false);
    virtual BigInt GetTotalFinalCost(int startLvl, int finalLvl);
    virtual double GetFinalCriticalRate() { return criticalRate; }
    virtual double GetFinalCriticalAttackRate() { return criticalAttackRate; }

    // ---- distances (dType Undefined = this object's distType)
    // Gap between the two boxes; the height gap counts only when this object is above the other.
    float GetDistance(const UIMapObject& other, DistanceType dType = DistanceType::Undefined) const;
    // The same gap from a box at `at` of size `size`, by `dType` (Undefined: the full gap, as for an
    // object whose distType is Undefined): the target searches read their own side once.
    static float BoxGap(platform::Vec3 at, platform::Vec3 size, DistanceType dType, const UIMapObject& other);
    // From this object's position to a point, sizes ignored; always by this object's own distType.
    float GetDistance(platform::Vec3 point, DistanceType dType = DistanceType::Undefined) const;
    // Normalised; pure left or right for LeftOrRight; zero when on the spot.
    platform::Vec3 GetDirection(const UIMapObject& other, DistanceType dType = DistanceType::Undefined) const;
    platform::Vec3 GetDirection(platform::Vec3 point, DistanceType dType = DistanceType::Undefined) const;

    // ---- attached effects (they follow this object and go with it)
    void AddEffect(UIEffect* effect);
    void RemoveEffect(UIEffect* effect);
    void RemoveEffect(std::string_view effectName);
    void RemoveAllEffect();

  protected:
    platform::Vec3 mapPosition_;
    platform::Vec3 mapDirection_;
    int level_ = -1;
    UIUnit* asUnit_ = nullptr;   // set by the unit constructor
    UISkill* asSkill_ = nullptr;  // set by the skill constructor
    // The lane span of the object manager's team list this unit is in: each move widens it (set by
    // ObjectManager when it makes the list).
    LaneSpan* laneSpan_ = nullptr;
    // Every field of this class as `fresh` has it (a copy used again becomes like a new one).
    void ResetMapObjectLike(const UIMapObject& fresh);
    const Team* targetTeams_ = nullptr;  // set by the classes whose IsTargettable is the common rule

  private:
    // The display position and facing as last shown; SyncDisplay brings them up to date.
    void PlaceOnMap();
    platform::Node* placedRoot_ = nullptr;  // the map root this object was last placed right under
    bool positionShown_ = true;
    bool facingShown_ = true;
    friend class ObjectManager;  // copies take the template's level without the setter's side effects
};

// Asked for every candidate of every target search, so inline.
inline float UIMapObject::GetDistance(const UIMapObject& other, DistanceType dType) const {
    return BoxGap(mapPosition_, mapSize, dType == DistanceType::Undefined ? distType : dType, other);
}

inline float UIMapObject::BoxGap(platform::Vec3 a, platform::Vec3 size, DistanceType dType,
                                 const UIMapObject& other) {
    platform::Vec3 b = other.mapPosition_;
    if (dType == DistanceType::LeftOrRight)
        return std::max(0.0f, std::fabs(a.x - b.x) - (size.x + other.mapSize.x) * 0.5f);
    platform::Vec3 d = a - b;
    float dx = std::fabs(d.x) - (size.x + other.mapSize.x) * 0.5f;
    float dy = std::fabs(d.y) - (size.y + other.mapSize.y) * 0.5f;
    // Only the gap above the other's top counts: standing lower is no distance.
    float dz = d.z - (d.z > 0 ? other.mapSize.z : size.z);
    return platform::Vec3{std::max(0.0f, dx), std::max(0.0f, dy), std::max(0.0f, dz)}.Magnitude();
}

}  // namespace runehold
