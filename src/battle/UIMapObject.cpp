/*
 * Keeps an object's map position, facing, level and attached effects, and puts off display work
 * where it can. SetMapPosition and SetMapDirection store values and mark the display stale;
 * SyncDisplay then runs PlaceOnMap and SetRotation for the stale parts. Targettable objects
 * register with the object manager on creation, OnStart runs Init unless that was done before, and
 * RemoveObject clears effects and sequences before it hides or destroys the object.
 */
#include "battle/UIMapObject.h"

#include <algorithm>
#include <cmath>

#include "battle/ObjectManager.h"
#include "battle/UIEffect.h"
#include "core/Managers.h"
#include "core/MapHost.h"

namespace runehold {

using platform::Vec2;
using platform::Vec3;

// ---- UIMapObject

UIMapObject::UIMapObject() = default;
UIMapObject::~UIMapObject() = default;

void UIMapObject::SetMapPosition(Vec3 p) {
    mapPosition_ = p;
    // The span must take in the new x even when the display work below is put off.
    if (LaneSpan* span = laneSpan_) span->Widen(p.x);
    // Right under the map's root the display position follows from the map position alone, so it
    // waits until something shows it (moving units and shots come here every frame). Anywhere else
    // it depends on where the parents are now.
    if (placedRoot_ && parent() == placedRoot_) {
        positionShown_ = false;
        return;
    }
    PlaceOnMap();
}

void UIMapObject::PlaceOnMap() {
    positionShown_ = true;
    MapHost& host = Map();
    Vec3 display = host.mapSpace().ConvertToRealPosition(mapPosition_);
    platform::Node* root = host.mapRoot();
    if (root && parent() == root) {
        // Remembering the root is what lets later SetMapPosition calls wait; until an object has
        // been placed under it, each call places at once.
        placedRoot_ = root;
        localPosition = display;
        return;
    }
    placedRoot_ = nullptr;
    // Under another parent the root's own placement is applied by hand: root x 100, scale 2 and
    // display x 30 give world x 160.
    if (root) display = root->WorldPosition() + display.Scaled(root->WorldScale());
    // A parent may itself have a pending position, and the world position set below depends on
    // where the parents are, so they are brought up to date first.
    for (platform::Node* a = parent(); a; a = a->parent()) a->SyncDisplay();
    SetWorldPosition(display);
}

void UIMapObject::SetMapDirection(Vec3 d) {
    if (d == mapDirection_) return;
    mapDirection_ = d;
    // The facing is for the eye only (an arctangent a turn): worked out when shown.
    facingShown_ = false;
}

void UIMapObject::SyncDisplay() {
    if (!positionShown_) PlaceOnMap();
    if (!facingShown_) {
        facingShown_ = true;
        SetRotation(mapDirection_);
    }
}

void UIMapObject::SetLevel(int value) {
    if (value == level_) return;
    level_ = value;
    if (value > 0) {
        // The results are dropped: the forced flag makes overrides recompute what they cache for
        // the new level. Overrides of GetFinalAttackDamage receive a null target here.
        GetFinalAttackDamage(nullptr, value, true);
        GetFinalHealthPoint(value, true);
        GetFinalCost(value, true);
    }
}

// Requests add up: after two calls with false, it takes two with true to lift the block. A surplus
// true is ignored and does not offset a later false.
void UIMapObject::SetAttackable(bool value) {
    if (!value)
        ++nonAttackableCount;
    else if (nonAttackableCount > 0)
        --nonAttackableCount;
}

void UIMapObject::SetMovable(bool value) {
    if (!value)
        ++unmovableCount;
    else if (unmovableCount > 0)
        --unmovableCount;
}

void UIMapObject::Init(bool isFirst, bool setVisible) {
    if (setVisible && !activeSelf()) SetActive(true);
    SetMapPosition(startPosition);
    // With isFirst false the flag stays as it was, so an object not yet initialised still gets its
    // full Init in OnStart.
    if (isFirst) isInited = true;
}

void UIMapObject::OnStart() {
    if (!isInited) Init(true, true);
}

void UIMapObject::OnCreated() {
    if (!isTargettable) return;
    Objects().AddMapObject(this);
}

void UIMapObject::OnDestroyed() {
    // Our ref in the list already reads empty; let the manager forget it.
    if (!isTargettable) return;
    Objects().DropDestroyed();
}

void UIMapObject::SetRotation(Vec3 direction) {
    if (distType == DistanceType::Undefined) return;
    Vec2 d = Map().mapSpace().ConvertToRealDirection(direction);
    bool facesLeft = d.x < 0;
    float tilt = 0;
    // The sign flips with the side faced: (1, 1) gives yaw 180 and tilt -45, (-1, 1) gives yaw 0
    // and tilt -45. For (0, 1) the division yields infinity, whose arctangent is 90 degrees, so
    // the tilt is -90.
    if (d.y != 0) tilt = (facesLeft ? 1.0f : -1.0f) * std::atan(d.y / d.x) * 180.0f / 3.14159265358979f;
    localEulerAngles = {0, facesLeft ? 0.0f : 180.0f, tilt};
}

void UIMapObject::ResetMapObjectLike(const UIMapObject& fresh) {
#if defined(__x86_64__) && defined(__GLIBCXX__)
    // This class's own fields; the node's are revived by Node::ReviveLike and checked there.
    static_assert(sizeof(UIMapObject) - sizeof(platform::Node) == 184, "a new field must be reset here too");
#endif
    startPosition = fresh.startPosition;
    distType = fresh.distType;
    mapSize = fresh.mapSize;
    elemType = fresh.elemType;
    criticalRate = fresh.criticalRate;
    criticalAttackRate = fresh.criticalAttackRate;
    isAttackable = fresh.isAttackable;
    isTargettable = fresh.isTargettable;
    isMovable = fresh.isMovable;
    isPermanent = fresh.isPermanent;
    anim = fresh.anim;
    audio = fresh.audio;
    nonAttackableCount = fresh.nonAttackableCount;
    unmovableCount = fresh.unmovableCount;
    // This overwrites the list without removing the effects it held.
    attachedEffects = fresh.attachedEffects;
    isInited = fresh.isInited;
    mapPosition_ = fresh.mapPosition_;
    mapDirection_ = fresh.mapDirection_;
    level_ = fresh.level_;
    asUnit_ = fresh.asUnit_;
    placedRoot_ = fresh.placedRoot_;
    positionShown_ = fresh.positionShown_;
    facingShown_ = fresh.facingShown_;
    // targetTeams_ and asSkill_ stay: they point at this object itself, set once by its constructor;
    // so does laneSpan_, the span of the team list this object's moves widen (a skill is in none).
}

bool UIMapObject::IsTargettable(UIMapObject* target) {
    return target && target->isTargettable;
}

void UIMapObject::RemoveObject() {
    // Effects and sequences go first on both paths, because a permanent object lives on hidden and
    // would otherwise keep them running.
    RemoveAllEffect();
    StopAllSequences();
    if (isPermanent) {
        SetActive(false);
        return;
    }
    Objects().RemoveMapObject(this);
    Destroy();
}

BigInt UIMapObject::GetFinalHealthPoint(int, bool) {
    return BigInt(0);
}
BigInt UIMapObject::GetFinalAttackDamage(UIUnit*, int, bool) {
    return BigInt(0);
}
BigInt UIMapObject::GetFinalCost(int, bool) {
    return BigInt(0);
}
BigInt UIMapObject::GetTotalFinalCost(int, int) {
    return BigInt(0);
}

float UIMapObject::GetDistance(Vec3 point, DistanceType) const {
    if (distType == DistanceType::LeftOrRight) return std::fabs(mapPosition_.x - point.x);
    return Vec3::Distance(mapPosition_, point);
}

Vec3 UIMapObject::GetDirection(const UIMapObject& other, DistanceType dType) const {
    return GetDirection(other.mapPosition_, dType);
}

Vec3 UIMapObject::GetDirection(Vec3 point, DistanceType dType) const {
    if (dType == DistanceType::Undefined) dType = distType;
    Vec3 d = point - mapPosition_;
    // An equal x counts as left, so this mode gives (-1, 0, 0) even for a point on the spot.
    if (dType == DistanceType::LeftOrRight) d = d.x > 0 ? Vec3{1, 0, 0} : Vec3{-1, 0, 0};
    return d.Normalized();
}

void UIMapObject::AddEffect(UIEffect* effect) {
    if (!effect) return;
    for (auto& e : attachedEffects)
        if (e == effect) return;
    attachedEffects.emplace_back(effect);
}

void UIMapObject::RemoveEffect(UIEffect* effect) {
    if (!effect) return;
    auto it = std::find_if(attachedEffects.begin(), attachedEffects.end(),
                           [&](const platform::Ref<UIEffect>& e) { return e == effect; });
    if (it == attachedEffects.end()) return;
    // The entry leaves the list before the effect is removed, so the list does not name an effect
    // that is going away.
    attachedEffects.erase(it);
    effect->RemoveObject();
}

void UIMapObject::RemoveEffect(std::string_view effectName) {
    for (auto& e : attachedEffects)
        if (e && e->name() == effectName) {
            // The call erases from the list being walked, which invalidates the loop, hence the
            // immediate return; only the first effect of that name goes.
            RemoveEffect(e.get());
            return;
        }
}

void UIMapObject::RemoveAllEffect() {
    // The list is moved out first, so changes to attachedEffects during the removals cannot
    // disturb the loop. Refs that already read empty are skipped.
    auto effects = std::move(attachedEffects);
    attachedEffects.clear();
    for (auto& e : effects)
        if (e) e->RemoveObject();
}

}  // namespace runehold
