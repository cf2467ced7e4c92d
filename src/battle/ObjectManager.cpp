#include "battle/ObjectManager.h"

#include <algorithm>
#include <deque>
#include <limits>
#include <typeinfo>

#include "battle/ActorSupport.h"
#include "battle/UIDamageEffect.h"
#include "battle/UIEffect.h"
#include "battle/UIMapObject.h"
#include "battle/UITextEffect.h"
#include "battle/UIUnit.h"
#include "core/Managers.h"
#include "core/MapHost.h"
#include "magic/ElementType.h"
#include "magic/UIBuff.h"
#include "magic/UIDoTBuff.h"
#include "magic/UISkill.h"
#include "platform/Engine.h"
#include "platform/TemplateLibrary.h"
#include "platform/widgets/Image.h"

namespace runehold {

using platform::Vec3;


namespace {

bool IsGone(UnitState s) {
    return s == UnitState::Dead || s == UnitState::Destroy;
}

// Template node at `path` below a template's root (the path of a built node relative to its root).
const platform::TemplateNode* FindTemplatePart(const platform::TemplateNode& root,
                                               const std::vector<std::string>& path) {
    const platform::TemplateNode* n = &root;
    for (auto& part : path) {
        n = n->FindChild(part);
        if (!n) return nullptr;
    }
    return n;
}

// Whether `path` (from the template's root) leads to `child` of the part at `prefix`, or below it.
bool LeadsInto(std::string_view path, std::string_view prefix, std::string_view child) {
    if (!path.starts_with(prefix)) return false;
    path.remove_prefix(prefix.size());
    return path.starts_with(child) && (path.size() == child.size() || path[child.size()] == '/');
}

// Whether a reference of `n` or of a node below it, other than the list `skip` of the part itself,
// leads into `child`.
bool OtherwiseReferenced(const platform::TemplateNode& n, const platform::FieldValue* skip,
                         std::string_view prefix, std::string_view child) {
    for (const platform::FieldValue& f : n.fields) {
        if (&f == skip) continue;
        if (LeadsInto(f.refPath, prefix, child)) return true;
        for (const std::string& p : f.refPaths)
            if (LeadsInto(p, prefix, child)) return true;
    }
    for (const platform::TemplateNode& c : n.children)
        if (OtherwiseReferenced(c, skip, prefix, child)) return true;
    return false;
}

// Names of the direct children of template node `t` (at `path` below its template's root) that the
// reference list `field` of `t` points into and nothing else in `t` refers to.
std::vector<std::string_view> ChildrenReferencedBy(const platform::TemplateNode& t,
                                                   const std::vector<std::string>& path,
                                                   std::string_view field) {
    std::vector<std::string_view> names;
    const platform::FieldValue* f = t.FindField(field);
    if (!f) return names;
    std::string prefix;
    for (auto& part : path) prefix += part + "/";
    for (const platform::TemplateNode& c : t.children) {
        const bool listed = std::any_of(f->refPaths.begin(), f->refPaths.end(),
                                        [&](const std::string& p) { return LeadsInto(p, prefix, c.name); });
        if (listed && !OtherwiseReferenced(t, f, prefix, c.name) &&
            std::find(names.begin(), names.end(), c.name) == names.end())
            names.push_back(c.name);
    }
    return names;
}

// A fresh copy of the template data of `original`, which may be a template's root or a part of one
// (a unit's attack skill). References resolve as in the whole template; those that lead outside the
// copied part stay empty. The children that only the reference list `leaveOutField` points into are
// not copied (its references stay empty too).
// The template and the part of it that `original` was built from, with the part's path below the
// template's root; null when it came from no template.
const platform::TemplateNode* TemplatePartOf(platform::Engine& engine, const platform::Node& original,
                                             std::vector<std::string>& path, const platform::Template*& t) {
    path.clear();
    const platform::Node* root = &original;
    while (root && root->templateName().empty()) {
        path.push_back(root->name());
        root = root->parent();
    }
    if (!root) return nullptr;
    std::reverse(path.begin(), path.end());
    t = engine.templates().Find(root->templateName());
    if (!t) return nullptr;
    return path.empty() ? &t->root : FindTemplatePart(t->root, path);
}

std::unique_ptr<platform::Node> CopyFromTemplate(
    platform::Engine& engine, const platform::Node& original, std::string_view leaveOutField = {},
    std::unordered_map<std::string, std::vector<std::string>>* memo = nullptr) {
    std::vector<std::string> path;
    const platform::Template* t = nullptr;
    const platform::TemplateNode* part = TemplatePartOf(engine, original, path, t);
    if (!part) return nullptr;
    std::vector<std::string_view> leaveOut;
    if (!leaveOutField.empty()) {
        std::vector<std::string>* names = nullptr;
        std::vector<std::string> fresh;
        if (memo) {
            // Worked out once per part, field and load of the templates.
            std::string key = std::to_string(engine.templates().generation()) + '\n' + t->name;
            for (auto& p : path) key += '/' + p;
            key += '\n';
            key += leaveOutField;
            auto [it, added] = memo->try_emplace(std::move(key));
            if (added)
                for (std::string_view n : ChildrenReferencedBy(*part, path, leaveOutField))
                    it->second.emplace_back(n);
            names = &it->second;
        } else {
            for (std::string_view n : ChildrenReferencedBy(*part, path, leaveOutField)) fresh.emplace_back(n);
            names = &fresh;
        }
        leaveOut.assign(names->begin(), names->end());
    }
    if (path.empty()) {
        auto built = platform::TemplateLibrary::BuildTree(t->root, leaveOut);
        platform::TemplateLibrary::ResolveTree(t->root, *built, *built, leaveOut);
        built->SetTemplateName(t->name);
        return built;
    }
    // Rebuild the chain of ancestors as plain nodes so the template's paths find their targets.
    auto scaffold = std::make_unique<platform::Node>();
    platform::Node* at = scaffold.get();
    for (size_t i = 0; i + 1 < path.size(); ++i) at = at->AddChild<platform::Node>(), at->SetName(path[i]);
    platform::Node* built = at->AddChild(platform::TemplateLibrary::BuildTree(*part, leaveOut));
    platform::TemplateLibrary::ResolveTree(*part, *built, *scaffold, leaveOut);
    return at->DetachChild(built);
}

// Every field of a skill copy's picture as `fresh` has it.
void ResetLookLike(platform::Image& to, const platform::Image& fresh) {
#if defined(__x86_64__) && defined(__GLIBCXX__)
    // The fields above the node (widget, graphic, picture); the node itself is revived by ReviveLike.
    static_assert(sizeof(platform::Image) - sizeof(platform::Node) == 160, "a new field must be reset here too");
#endif
    to.anchorMin = fresh.anchorMin;
    to.anchorMax = fresh.anchorMax;
    to.pivot = fresh.pivot;
    to.sizeDelta = fresh.sizeDelta;
    to.clipChildren = fresh.clipChildren;
    to.color = fresh.color;
    to.tint = fresh.tint;
    to.sprite = fresh.sprite;
    to.overrideSprite = fresh.overrideSprite;
    to.type = fresh.type;
    to.fillMethod = fresh.fillMethod;
    to.fillOrigin = fresh.fillOrigin;
    to.fillClockwise = fresh.fillClockwise;
    to.fillAmount = fresh.fillAmount;
    to.preserveAspect = fresh.preserveAspect;
}

// Whether `n` has the shape of a copy that can be reset to `fresh`: the same kind of skill, and
// pictures without children for children, as many as `fresh` has.
bool SameCastShape(const platform::Node& n, const platform::Node& fresh) {
    if (typeid(n) != typeid(fresh) || n.childCount() != fresh.childCount()) return false;
    for (size_t i = 0; i < n.childCount(); ++i) {
        const platform::Node& a = *n.child(i);
        const platform::Node& b = *fresh.child(i);
        if (typeid(a) != typeid(platform::Image) || typeid(b) != typeid(platform::Image) ||
            a.childCount() != 0 || b.childCount() != 0)
            return false;
    }
    return true;
}

// Whether copies like `fresh` can be reset to it exactly: nothing in it refers to a node (a buff, a
// look) that a finished copy could have changed or lost.
bool ReusableCast(const platform::Node& fresh) {
    auto* s = dynamic_cast<const UISkill*>(&fresh);
    auto none = [](const std::vector<platform::Ref<UIBuff>>& refs) {
        return std::none_of(refs.begin(), refs.end(), [](const platform::Ref<UIBuff>& r) { return bool(r); });
    };
    if (!s || !none(s->skillBuffs) || !none(s->levelUpBuffs) || s->anim || s->audio) return false;
    return SameCastShape(fresh, fresh);
}

}  // namespace

// Finished cast copies go back to their pool instead of being freed.
class ObjectManager::CastRecycler final : public platform::NodeRecycler {
  public:
    explicit CastRecycler(ObjectManager& om) : om_(om) {}
    void Recycle(std::unique_ptr<platform::Node>& n) override { om_.KeepCastCopy(n); }

  private:
    ObjectManager& om_;
};

// ---- instance

namespace {

// Lane spans are kept for the whole run: a unit that outlives its manager may still widen the span
// it was given, which then no list reads. Retired ones are handed out again.
std::deque<LaneSpan>& LaneSpanPool() {
    static auto* pool = new std::deque<LaneSpan>;
    return *pool;
}

LaneSpan* TakeLaneSpan() {
    for (LaneSpan& s : LaneSpanPool())
        if (s.retired) {
            s = LaneSpan{};
            return &s;
        }
    return &LaneSpanPool().emplace_back();
}

}  // namespace

ObjectManager::ObjectManager() {
    allyUnits_.span = TakeLaneSpan();
    enemyUnits_.span = TakeLaneSpan();
}

ObjectManager::~ObjectManager() {
    Forget();
    allyUnits_.span->retired = true;
    enemyUnits_.span->retired = true;
}

void ObjectManager::OnCreated() {
    platform::LiveInstances<ObjectManager>::Join(this);
    managers_detail::ForgetLiveManagers();
}

void ObjectManager::OnDestroyed() {
    Forget();
}

void ObjectManager::Forget() {
    platform::LiveInstances<ObjectManager>::Leave(this);
    if (castRecycler_ && engine().recycler() == castRecycler_.get()) engine().SetRecycler(nullptr);
    managers_detail::ForgetLiveManagers();
}

// ---- registry

void ObjectManager::AddMapObject(UIMapObject* obj) {
    if (!obj || obj->isDestroyed()) return;
    for (auto& r : mapObjectList)
        if (r == obj) return;
    mapObjectList.emplace_back(obj);
    ++listVersion_;
}

void ObjectManager::RemoveMapObject(UIMapObject* obj) {
    if (!obj) return;
    auto it = std::find_if(mapObjectList.begin(), mapObjectList.end(),
                           [&](const platform::Ref<UIMapObject>& r) { return r == obj; });
    if (it != mapObjectList.end()) mapObjectList.erase(it);
    ++listVersion_;
}

void ObjectManager::DropDestroyed() {
    std::erase_if(mapObjectList, [](const platform::Ref<UIMapObject>& r) { return !r; });
    ++listVersion_;
}

void ObjectManager::Refill(TeamUnits& cache, Team mask) {
    cache.units.clear();
    LaneSpan& span = *cache.span;
    span.Reset();
    bool shared = false;
    for (auto& r : mapObjectList) {
        UIMapObject* o = r.get();
        UIUnit* u = o ? o->AsUnit() : nullptr;
        if (!u || !TeamsMatch(mask, u->team)) continue;
        cache.units.emplace_back(u);
        // A unit in a list of another team or manager as well widens that list's span, not this one.
        if (u->laneSpan_ && u->laneSpan_ != &span && !u->laneSpan_->retired)
            shared = true;
        else
            u->laneSpan_ = &span;
        span.Widen(u->mapPosition_.x);
        span.WidenBody(u->mapSize.x);
    }
    if (shared) span.lo = span.hi = std::numeric_limits<float>::quiet_NaN();  // rules nothing out
    cache.version = listVersion_;
}

template <class F>
void ObjectManager::ForEachTarget(UIMapObject* targetter, F&& f) {
    if (const Team* mask = targetter->targetTeamFilter())
        if (const TeamUnits* list = UnitsOfTeam(*mask)) {
            const Team want = *mask;
            for (auto& r : list->units)
                if (UIUnit* u = r.get(); u && IsTargetFor(want, *u)) f(u);
            return;
        }
    for (auto& r : mapObjectList) {
        UIMapObject* o = r.get();
        if (UIUnit* u = o ? o->AsUnit() : nullptr; u && targetter->IsTargettable(u)) f(u);
    }
}

namespace {

// What a target search reads of its searcher, once per search rather than once per candidate.
struct SearchOrigin {
    Vec3 at, size;
    DistanceType type;  // the searcher's own: what GetDistance measures by
};

// The first nearest unit of a team's list that the common rule with `want` takes, by GetDistance's
// gap (along the lane alone when Lane); with Ranged, only one within `range`. The cheap tests first:
// most candidates of a shot are out of range, most of a walker farther than the best so far.
template <bool Lane, bool Ranged>
UIUnit* NearestOfTeamBy(const std::vector<platform::Ref<UIUnit>>& units, Team want, const SearchOrigin& o,
                          float range) {
    UIUnit* best = nullptr;
    float bestDist = 0;
    for (const auto& r : units) {
        UIUnit* u = r.get();
        if (!u) continue;
        const float d = UIMapObject::BoxGap(o.at, o.size, Lane ? DistanceType::LeftOrRight : o.type, *u);
        if (Ranged && !(d <= range)) continue;
        if ((!best || d < bestDist) && IsTargetFor(want, *u)) {
            best = u;
            bestDist = d;
        }
    }
    return best;
}

template <bool Ranged>
UIUnit* NearestOfTeamList(const std::vector<platform::Ref<UIUnit>>& units, Team want, const SearchOrigin& o,
                          float range) {
    return o.type == DistanceType::LeftOrRight ? NearestOfTeamBy<true, Ranged>(units, want, o, range)
                                               : NearestOfTeamBy<false, Ranged>(units, want, o, range);
}

}  // namespace

// ---- battle map

void ObjectManager::SetBattleMap(platform::Node* map) {
    battleMap_ = map;
    battleMapHost_ = dynamic_cast<MapHost*>(map);
}

platform::Node* ObjectManager::mapRoot() const {
    // A manager outside the game's tree is the stand-in of core/Managers.h: it places nothing.
    if (!parent()) return nullptr;
    if (MapHost* host = battleMap())
        if (platform::Node* root = host->mapRoot()) return root;
    return &engine().sceneRoot();
}

// ---- map object factories

namespace {
template <class T>
T* InstantiateAs(platform::Engine& engine, std::string_view name, platform::Node* parent) {
    if (name.empty() || !parent) return nullptr;
    platform::Node* n = engine.Instantiate(name, parent);
    if (!n) return nullptr;
    if (auto* t = dynamic_cast<T*>(n)) return t;
    // A template of the wrong kind is a content fault; leave nothing of it on the map.
    n->Destroy();
    return nullptr;
}

}  // namespace

UIUnit* ObjectManager::CreateMonsterPortal(int stageNo) {
    const platform::TypeInfo* portalType = platform::TypeRegistry::Global().Find("UIPortal");
    if (!portalType) return nullptr;
    for (auto& name : prefMonsters) {
        const platform::Template* t = engine().templates().Find(name);
        if (!t || !t->root.type || !t->root.type->IsA(portalType)) continue;
        UIUnit* portal = InstantiateAs<UIUnit>(engine(), name, mapRoot());
        if (!portal) return nullptr;
        portal->SetName("Portal");
        portal->SetLevel(stageNo);
        return portal;
    }
    return nullptr;
}

std::vector<UIUnit*> ObjectManager::CreateMonsters(std::string_view monsterName, int count, int stageNo) {
    std::vector<UIUnit*> out;
    if (count <= 0 || !ObjectManager::Listed(prefMonsters, monsterName)) return out;
    for (int i = 0; i < count; ++i) {
        UIUnit* m = InstantiateAs<UIUnit>(engine(), monsterName, mapRoot());
        if (!m) break;
        m->SetName(std::string(monsterName));
        m->SetLevel(stageNo);
        out.push_back(m);
    }
    return out;
}

UIUnit* ObjectManager::CreateBossMonster(std::string_view bossName, int stageNo) {
    if (!ObjectManager::Listed(prefMonsters, bossName)) return nullptr;
    UIUnit* boss = InstantiateAs<UIUnit>(engine(), bossName, mapRoot());
    if (!boss) return nullptr;
    boss->SetName(std::string(bossName));
    boss->SetLevel(stageNo);
    return boss;
}

std::vector<UIUnit*> ObjectManager::CreateMonsters(int stageNo, int frameIdx) {
    StageManagerBase* sm = actors::StageCatalogue(engine());
    if (!sm) return {};
    StageManagerBase::StageMonster wave = sm->GetStageMonster(stageNo, frameIdx);
    if (wave.id.empty() || wave.count <= 0) return {};
    return CreateMonsters(wave.id, wave.count, stageNo);
}

UIUnit* ObjectManager::CreateBossMonster(int stageNo) {
    StageManagerBase* sm = actors::StageCatalogue(engine());
    if (!sm) return nullptr;
    std::string name = sm->GetStageBossName(stageNo);
    return name.empty() ? nullptr : CreateBossMonster(name, stageNo);
}

UIUnit* ObjectManager::CreateMonster(std::string_view monsterId) {
    if (!ObjectManager::Listed(prefMonsters, monsterId)) return nullptr;
    return InstantiateAs<UIUnit>(engine(), monsterId, mapRoot());
}

std::vector<UIUnit*> ObjectManager::CreatePiggy(int stageNo, int mode, int count) {
    std::vector<UIUnit*> out;
    if (mode < 0 || mode >= static_cast<int>(prefPiggies.size())) return out;
    const std::string& name = prefPiggies[static_cast<size_t>(mode)];
    for (int i = 0; i < count; ++i) {
        UIUnit* p = InstantiateAs<UIUnit>(engine(), name, mapRoot());
        if (!p) break;
        p->SetName(name);
        p->SetLevel(stageNo);
        out.push_back(p);
    }
    return out;
}

UIMapObject* ObjectManager::CreateWorm(int stageNo) {
    UIMapObject* worm = InstantiateAs<UIMapObject>(engine(), prefWorm, mapRoot());
    if (!worm) return nullptr;
    worm->SetName("Worm");
    worm->SetLevel(stageNo);
    return worm;
}

platform::Node* ObjectManager::CreateSkin(UIUnit* wizard, int skinNo) {
    if (!wizard || skinNo < 0 || skinNo >= static_cast<int>(wizardSkins.size())) return nullptr;
    return engine().Instantiate(wizardSkins[static_cast<size_t>(skinNo)], wizard);
}

std::string ObjectManager::GetSkin(UIUnit* unit, int skinNo) const {
    MapHost* host = battleMap();
    if (!unit || !host || host->wizard() != unit) return {};
    if (skinNo < 0 || skinNo >= static_cast<int>(wizardSkins.size())) return {};
    return wizardSkins[static_cast<size_t>(skinNo)];
}

UISkill* ObjectManager::DuplicateSkill(UISkill* skill, UIUnit* owner, UIUnit* target) {
    platform::Node* root = mapRoot();
    if (!skill || !root) return nullptr;
    // A finished copy of the same part, reset to a fresh one, saves building the tree anew.
    platform::TemplateLibrary& library = engine().templates();
    if (castPoolGeneration_ != library.generation()) {
        castPools_.clear();
        castPoolGeneration_ = library.generation();
    }
    std::vector<std::string> path;
    const platform::Template* t = nullptr;
    const platform::TemplateNode* part = TemplatePartOf(engine(), *skill, path, t);
    CastPool* pool = nullptr;
    if (part) {
        auto [it, added] = castPools_.try_emplace(part);
        if (added) {
            it->second.fresh = CopyFromTemplate(engine(), *skill, "levelUpBuffs", &castLeaveOut_);
            if (it->second.fresh && !ReusableCast(*it->second.fresh)) it->second.fresh.reset();
        }
        if (it->second.fresh) pool = &it->second;
    }
    std::unique_ptr<platform::Node> built = pool ? TakeCastCopy(*pool) : nullptr;
    const bool reused = built != nullptr;  // and switched on already
    // A cast copy goes without the level-up buffs: they act through the skill it was copied from.
    if (!built) built = CopyFromTemplate(engine(), *skill, "levelUpBuffs", &castLeaveOut_);
    auto* copy = reused ? static_cast<UISkill*>(built.get()) : dynamic_cast<UISkill*>(built.get());
    if (!copy) return nullptr;
    if (pool) {
        if (!castRecycler_) castRecycler_ = std::make_unique<CastRecycler>(*this);
        engine().SetRecycler(castRecycler_.get());
        copy->recycleTag = part;  // comes back to this part's pool
    }
    // Template data comes with the copy; of the template object's state only its level and addValue.
    copy->SetName(skill->name());
    copy->level_ = skill->level();
    copy->addValue = skill->addValue;
    if (!reused) copy->SetActive(true);
    root->AddChild(std::move(built));
    copy->SetOwner(owner);
    if (!copy->target()) copy->SetTargetUnit(target);
    return copy;
}

std::unique_ptr<platform::Node> ObjectManager::TakeCastCopy(CastPool& pool) {
    const auto& fresh = static_cast<const UISkill&>(*pool.fresh);
    while (!pool.spare.empty()) {
        std::unique_ptr<platform::Node> n = std::move(pool.spare.back());
        pool.spare.pop_back();
        if (!SameCastShape(*n, fresh) || !n->CanRevive()) continue;
        n->ReviveLike(fresh, true);
        if (!static_cast<UISkill&>(*n).ResetLike(fresh)) continue;
        for (size_t i = 0; i < n->childCount(); ++i)
            ResetLookLike(static_cast<platform::Image&>(*n->child(i)),
                          static_cast<const platform::Image&>(*fresh.child(i)));
        return n;
    }
    return nullptr;
}

void ObjectManager::KeepCastCopy(std::unique_ptr<platform::Node>& n) {
    // A part of templates loaded since may sit at the same address: the shape check and the reset
    // to that part's fresh copy make even such a copy a right one.
    auto it = castPools_.find(static_cast<const platform::TemplateNode*>(n->recycleTag));
    if (it == castPools_.end() || !it->second.fresh) return;
    CastPool& pool = it->second;
    if (pool.spare.size() >= kSpareCastCopies || !n->CanRevive() || !SameCastShape(*n, *pool.fresh)) return;
    pool.spare.push_back(std::move(n));
}

// ---- effects

bool ObjectManager::HasEffect(std::string_view name) const {
    return Listed(prefEffects, name);
}

UIEffect* ObjectManager::CreateEffect(std::string_view effectId, Vec3 mapPosition, UIMapObject* target,
                                      bool isAttached) {
    if (!showLooks || !HasEffect(effectId)) return nullptr;
    if (!target) {
        UIEffect* e = InstantiateAs<UIEffect>(engine(), effectId, mapRoot());
        if (!e) return nullptr;
        e->startPosition = mapPosition;
        e->SetMapPosition(mapPosition);
        return e;
    }
    UIEffect* e = InstantiateAs<UIEffect>(engine(), effectId, target);
    if (!e) return nullptr;
    e->SetName(std::string(effectId));
    Vec3 start = mapPosition;
    if (isAttached) {
        target->AddEffect(e);
    } else {
        Vec3 tp = target->mapPosition();
        Vec3 size = target->mapSize;
        bool inside = std::abs(mapPosition.x - tp.x) <= size.x * 0.5f &&
                      std::abs(mapPosition.y - tp.y) <= size.y * 0.5f;
        if (!inside) {
            // Onto the target's edge, scattered a little.
            auto& rnd = engine().random();
            Vec3 dir = target->GetDirection(mapPosition, DistanceType::Linear);
            start = tp + dir * (size.Magnitude() * 0.5f);
            start.x += rnd.Range(-20.0f, 20.0f);
            start.y += rnd.Range(-20.0f, 20.0f);
        }
    }
    e->startPosition = start;
    e->SetMapPosition(start);
    return e;
}

namespace {
std::string HitEffectName(ElementType elem) {
    if (elem == ElementType::None) return "PhysicsHit";
    return std::string(ElementTypeName(elem)) + "Hit";
}
}  // namespace

UIEffect* ObjectManager::CreateHitEffect(BigInt dmg, UIMapObject* attacker, UIMapObject* target,
                                         bool isCritical) {
    if (!target || !showLooks) return nullptr;
    std::string name = HitEffectName(attacker ? attacker->elemType : ElementType::None);
    if (!HasEffect(name)) return nullptr;

    Vec3 tp = target->mapPosition();
    Vec3 offset;
    if (attacker) {
        Vec3 origin = attacker->mapPosition();
        if (auto* unit = dynamic_cast<UIUnit*>(attacker)) {
            Vec3 sp = unit->skillPosition;
            if (unit->mapDirection().x < 0) sp.x = -sp.x;
            origin += sp;
        }
        float ts = target->mapSize.Magnitude();
        float as = attacker->mapSize.Magnitude();
        // Two bodies without size meet half-way.
        float share = ts + as > 0 ? ts / (ts + as) : 0.5f;
        offset = (origin - tp) * share;
    }
    auto& rnd = engine().random();
    offset.x += static_cast<float>(rnd.Range(-10, 10));
    offset.z += static_cast<float>(rnd.Range(-10, 10));

    UIEffect* hit = InstantiateAs<UIEffect>(engine(), name, target);
    if (!hit) return nullptr;
    hit->startPosition = tp + offset;
    hit->SetMapPosition(hit->startPosition);
    ShowDamageNumber(dmg, target, isCritical);
    return hit;
}

void ObjectManager::ShowDamageNumber(BigInt dmg, UIMapObject* target, bool isCritical) {
    if (prefEffects.empty()) return;
    auto* number = InstantiateAs<UIDamageEffect>(engine(), prefEffects[0], target);
    if (!number) return;
    const Vec3 at = target->mapPosition();
    number->startPosition = at;
    number->SetMapPosition(at);
    number->SetCritical(isCritical);
    number->SetValue(dmg);
}

UIEffect* ObjectManager::CreateHitEffect(BigInt dmg, UIDoTBuff* dot, UIMapObject* target, bool isCritical) {
    return CreateDoTHitEffect(dmg, dot ? dot->elemType : ElementType::None, target, isCritical);
}

UIEffect* ObjectManager::CreateDoTHitEffect(BigInt dmg, ElementType elem, UIMapObject* target,
                                            bool isCritical) {
    if (!target || !showLooks) return nullptr;
    std::string name = HitEffectName(elem);
    if (!HasEffect(name)) return nullptr;
    Vec3 tp = target->mapPosition();
    auto& rnd = engine().random();
    float i = static_cast<float>(rnd.Range(-10, 10));
    float k = static_cast<float>(rnd.Range(-10, 10));
    UIEffect* hit = InstantiateAs<UIEffect>(engine(), name, target);
    if (!hit) return nullptr;
    hit->startPosition = tp + Vec3{i, 0.3f * target->mapSize.z, k};
    hit->SetMapPosition(hit->startPosition);
    ShowDamageNumber(dmg, target, isCritical);
    return hit;
}

UITextEffect* ObjectManager::CreateTextEffect(MoneyType m, BigInt v, platform::Node* parent) {
    if (!showLooks) return nullptr;
    auto* t = InstantiateAs<UITextEffect>(engine(), prefText, parent ? parent : mapRoot());
    if (!t) return nullptr;
    t->SetMType(m);
    t->SetValue(v);
    return t;
}

UITextEffect* ObjectManager::CreateTextEffect(std::string_view text, platform::Node* parent) {
    if (!showLooks) return nullptr;
    auto* t = InstantiateAs<UITextEffect>(engine(), prefText, parent ? parent : mapRoot());
    if (!t) return nullptr;
    t->SetMType(MoneyType::Undefined);
    t->SetText(std::string(text));
    return t;
}

UITextEffect* ObjectManager::CreateTextEffect(std::string_view text, platform::Node* parent, Vec3 pos) {
    UITextEffect* t = CreateTextEffect(text, parent);
    if (t) t->localPosition = pos;
    return t;
}

// ---- queries

void ObjectManager::InitMapObjects(bool allRemove) {
    MapHost* host = battleMap();
    if (host) host->RemoveUnusedWorm();
    // Backwards: removing an object shortens the list.
    for (size_t i = mapObjectList.size(); i-- > 0;) {
        if (i >= mapObjectList.size()) continue;
        UIMapObject* obj = mapObjectList[i].get();
        if (!obj) {
            mapObjectList.erase(mapObjectList.begin() + static_cast<std::ptrdiff_t>(i));
            ++listVersion_;
            continue;
        }
        if (!obj->isPermanent || allRemove) obj->RemoveObject();
    }
    if (host) host->ClearPortal();
}

UIUnit* ObjectManager::FindTarget(UIMapObject* targetter, TargetPriority priority) {
    if (!targetter || priority == TargetPriority::None) return nullptr;
    switch (priority) {
        case TargetPriority::Near: {
            // Every walker asks in every frame: the common rule over its target team's list, inline.
            if (const Team* mask = targetter->targetTeamFilter())
                if (const TeamUnits* list = UnitsOfTeam(*mask))
                    return NearestOfTeamList<false>(
                        list->units, *mask, {targetter->mapPosition_, targetter->mapSize, targetter->distType}, 0);
            UIUnit* best = nullptr;
            float bestDist = 0;
            ForEachTarget(targetter, [&](UIUnit* u) {
                float d = targetter->GetDistance(*u, DistanceType::Undefined);
                if (!best || d < bestDist) {
                    best = u;
                    bestDist = d;
                }
            });
            return best;
        }
        case TargetPriority::Power: {
            UIUnit* best = nullptr;
            BigInt bestDamage;
            ForEachTarget(targetter, [&](UIUnit* u) {
                BigInt d = u->GetFinalAttackDamage(nullptr, u->level(), false);
                if (!best || d > bestDamage) {
                    best = u;
                    bestDamage = d;
                }
            });
            return best;
        }
        case TargetPriority::Random: {
            std::vector<UIUnit*> candidates = FindAllTargets(targetter);
            if (candidates.empty()) return nullptr;
            MapHost* host = battleMap();
            UIUnit* portal = host ? host->portal() : nullptr;
            // The portal is only chosen when nothing else is there.
            if (candidates.size() > 1 && portal) std::erase(candidates, portal);
            int idx = engine().random().Range(0, static_cast<int>(candidates.size()));
            return candidates[static_cast<size_t>(idx)];
        }
        default:
            return nullptr;
    }
}

UIUnit* ObjectManager::FindNearestWithin(UIMapObject* targetter, float range) {
    if (!targetter) return nullptr;
    // Every shot in flight asks in every frame: the common rule over its target team's list, inline.
    if (const Team* mask = targetter->targetTeamFilter())
        if (const TeamUnits* list = UnitsOfTeam(*mask)) {
            const SearchOrigin o{targetter->mapPosition_, targetter->mapSize, targetter->distType};
            // Most frames of a flight end here: the whole team is still beyond the shot's reach.
            if (o.type == DistanceType::LeftOrRight && list->span->RulesOut(o.at.x, o.size.x, range)) return nullptr;
            return NearestOfTeamList<true>(list->units, *mask, o, range);
        }
    UIUnit* best = nullptr;
    float bestDist = 0;
    // The nearest of all targettable units is in range exactly when some targettable unit is, and then
    // it is the first nearest among those in range: the same unit FindTarget(Near) picks.
    auto consider = [&](UIUnit* u, float d) {
        if (!(d <= range) || (best && !(d < bestDist))) return;
        if (!targetter->IsTargettable(u)) return;
        best = u;
        bestDist = d;
    };
    for (auto& r : mapObjectList) {
        UIMapObject* o = r.get();
        if (UIUnit* u = o ? o->AsUnit() : nullptr) consider(u, targetter->GetDistance(*u, DistanceType::Undefined));
    }
    return best;
}

std::vector<UIUnit*> ObjectManager::FindTargets(UIMapObject* targetter, Vec3 pos, float range) {
    std::vector<UIUnit*> out;
    if (!targetter) return out;
    ForEachTarget(targetter, [&](UIUnit* u) {
        if (u->GetDistance(pos) <= range) out.push_back(u);
    });
    return out;
}

std::vector<UIUnit*> ObjectManager::FindAllTargets(UIMapObject* targetter) {
    std::vector<UIUnit*> out;
    if (!targetter) return out;
    ForEachTarget(targetter, [&](UIUnit* u) { out.push_back(u); });
    return out;
}

int ObjectManager::GetMonsterCount() {
    int count = 0;
    for (auto& r : mapObjectList) {
        UIMapObject* o = r.get();
        UIUnit* u = o ? o->AsUnit() : nullptr;
        if (u && IsMonsterKind(u->unitKind()) && !IsGone(u->state())) ++count;
    }
    if (MapHost* host = battleMap())
        if (UIUnit* portal = host->portal(); portal && !portal->isDestroyed() && !IsGone(portal->state()))
            ++count;
    return count;
}

std::vector<UISkill*> ObjectManager::GetRandomMagics(SkillRank rank, int count) {
    std::vector<UISkill*> pool;
    if (MapHost* host = battleMap())
        for (UISkill* s : host->magicSkills())
            if (s && s->rank == rank) pool.push_back(s);
    std::vector<UISkill*> out;
    for (int i = 0; i < count && !pool.empty(); ++i) {
        int idx = engine().random().Range(0, static_cast<int>(pool.size()));
        out.push_back(pool[static_cast<size_t>(idx)]);
        pool.erase(pool.begin() + idx);
    }
    return out;
}

}  // namespace runehold

namespace runehold {
bool ObjectManager::Listed(const std::vector<std::string>& list, std::string_view name) {
    return !name.empty() && std::find(list.begin(), list.end(), name) != list.end();
}
}  // namespace runehold
