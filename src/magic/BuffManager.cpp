/*
 * Keeps an index of the active buffs and works out what they add up to for a unit, a skill, a rune
 * colour or a target. Activating a buff stamps it with a rising sequence number and files it under
 * its type, once in the full list and once in a list for its target. Queries pick the lists that
 * fit, merge them by sequence number, total the values by part and combine the totals into one
 * capped number. Hits read the same index and file temporary buffs back into it. A filed buff
 * whose type or target changes has to be refiled, or queries look for it in the wrong list.
 */
#include "magic/BuffManager.h"

#include <algorithm>

#include "battle/ObjectManager.h"
#include "battle/UIMapObject.h"
#include "battle/UIUnit.h"
#include "core/BigInt.h"
#include "core/Managers.h"
#include "core/MapHost.h"
#include "magic/UIBuff.h"
#include "magic/UIDoTBuff.h"
#include "magic/UISkill.h"
#include "magic/UITempBuff.h"
#include "platform/Engine.h"
#include "platform/LiveInstances.h"

namespace runehold {

namespace {

// Catalogue index of a target (the order of kAllBuffTargets); -1 outside the catalogue.
constexpr int TargetIndex(BuffTarget t) {
    // Packs the sparse enum numbers into the gapless range 0 to 27, so a target can index an array
    // directly. For example 4006 lies in the block starting at 4001 and becomes 16 + 5 = 21. A new
    // block needs its own line here, or its targets give -1 and land in the shared odd list.
    const int v = static_cast<int>(t);
    if (v >= 0 && v <= 5) return v;
    if (v >= 1001 && v <= 1004) return 6 + (v - 1001);
    if (v >= 2001 && v <= 2004) return 10 + (v - 2001);
    if (v >= 3001 && v <= 3002) return 14 + (v - 3001);
    if (v >= 4001 && v <= 4006) return 16 + (v - 4001);
    if (v >= 5001 && v <= 5004) return 22 + (v - 5001);
    if (v >= 6001 && v <= 6002) return 26 + (v - 6001);
    return -1;
}
// Pins two points of the mapping at compile time: moving either enum entry stops the build instead
// of filing buffs in the wrong list.
static_assert(TargetIndex(BuffTarget::Worm) == 27 && TargetIndex(BuffTarget::Rune) == 21);

// These two targets name a single object, so their buffs are filed by its address in byOne and not
// by target index.
bool IsOneKeyed(BuffTarget t) {
    return t == BuffTarget::OneTarget || t == BuffTarget::OneSkill;
}

// OneTarget doubles as the "no element" answer, since no element maps to it. Callers have to test
// for it before they use the result as a target.
BuffTarget ElementTarget(ElementType e) {
    switch (e) {
        case ElementType::Fire:
            return BuffTarget::Fire;
        case ElementType::Ice:
            return BuffTarget::Ice;
        case ElementType::Nature:
            return BuffTarget::Nature;
        case ElementType::Physics:
            return BuffTarget::Physics;
        default:
            return BuffTarget::OneTarget;  // none
    }
}

// Same convention as ElementTarget: OneTarget means the colour has no target of its own.
BuffTarget ColorTarget(RuneColor c) {
    switch (c) {
        case RuneColor::Red:
            return BuffTarget::RedRune;
        case RuneColor::Blue:
            return BuffTarget::BlueRune;
        case RuneColor::Purple:
            return BuffTarget::PurpleRune;
        case RuneColor::Green:
            return BuffTarget::GreenRune;
        case RuneColor::Yellow:
            return BuffTarget::YellowRune;
        default:
            return BuffTarget::OneTarget;  // none
    }
}

// Takes the number delivered by the apprenticeType hook; 0 or an unknown number gives OneTarget,
// meaning no match.
BuffTarget ApprenticeTarget(int apprType) {
    switch (apprType) {
        case 1:
            return BuffTarget::Battle;
        case 2:
            return BuffTarget::Enchant;
        case 3:
            return BuffTarget::Summon;
        case 4:
            return BuffTarget::Magical;
        default:
            return BuffTarget::OneTarget;  // none
    }
}

// Uniform in [0, 100).
double Percentile(platform::Random& random) {
    // Divides by 2^32, so the largest draw stays just below 100 and a chance of 100 beats every
    // roll. A draw of 2147483648 gives exactly 50.
    return static_cast<double>(random.NextU32()) * (100.0 / 4294967296.0);
}

}  // namespace

// ---------------------------------------------------------------- lifetime

BuffManager::BuffManager() : hooks(DefaultHooks()) {}

// Joins the live list first, so a lookup made after the forget call can already find this manager.
void BuffManager::OnCreated() {
    platform::LiveInstances<BuffManager>::Join(this);
    managers_detail::ForgetLiveManagers();
}

// Buffs are neither deactivated nor destroyed here, only their registration is cleared. Otherwise
// reg_ would keep pointing at a dead manager, and SetActiveBuff of another manager would refuse
// them as already taken.
BuffManager::~BuffManager() {
    platform::LiveInstances<BuffManager>::Leave(this);
    managers_detail::ForgetLiveManagers();
    // Buffs still filed here outlive the manager: they forget it.
    for (auto& bucket : buckets_)
        for (auto& e : bucket.all) e.buff->reg_ = {};
    // Types without a catalogue index live in this separate map and need the same pass.
    for (auto& [t, bucket] : oddBuckets_)
        for (auto& e : bucket.all) e.buff->reg_ = {};
}

BuffManager* BuffManager::instance() {
    return platform::LiveInstances<BuffManager>::Current();
}

// A hook that is set has the last word: if it returns null, the map is not asked.
UIUnit* BuffManager::Wizard() const {
    if (hooks.wizard) return hooks.wizard();
    return Map().wizard();
}

// A function-local static, built on the first call and handed out by reference, so changes made
// through it are what the constructor of a later manager starts from.
BuffHooks& BuffManager::DefaultHooks() {
    static BuffHooks hooks;
    return hooks;
}

// ---------------------------------------------------------------- index

BuffManager::TypeBucket& BuffManager::BucketFor(BuffType type) {
    // For filing and dropping. A type outside the catalogue gets its bucket created on first use,
    // which is why read-only queries go through FindBucket instead.
    const int i = BuffTypeIndex(type);
    return i >= 0 ? buckets_[i] : oddBuckets_[static_cast<int32_t>(type)];
}

// Creates nothing, and reports an empty bucket as null so that queries can stop early.
const BuffManager::TypeBucket* BuffManager::FindBucket(BuffType type) const {
    const int i = BuffTypeIndex(type);
    if (i >= 0) return buckets_[i].all.empty() ? nullptr : &buckets_[i];
    auto it = oddBuckets_.find(static_cast<int32_t>(type));
    return it == oddBuckets_.end() || it->second.all.empty() ? nullptr : &it->second;
}

// Creates a missing byOne list on access. Targets outside the catalogue share oddTargets, which
// TargetList does not reach; their buffs are found only by walking the full list of the bucket.
BuffManager::List* BuffManager::ListFor(TypeBucket& bucket, BuffTarget target, const void* one) {
    if (IsOneKeyed(target)) return &bucket.byOne[one];
    const int ti = TargetIndex(target);
    return ti >= 0 ? &bucket.byTarget[ti] : &bucket.oddTargets;
}

// Null stands for "no such list" and for "empty list" alike, so callers merge only lists that hold
// something.
const BuffManager::List* BuffManager::TargetList(const TypeBucket& bucket, BuffTarget target) {
    const int ti = TargetIndex(target);
    if (ti < 0 || IsOneKeyed(target)) return nullptr;
    const List& l = bucket.byTarget[ti];
    return l.empty() ? nullptr : &l;
}

// Finds by bare address only. Callers still compare the live reference, because an address can be
// reused by a later object.
const BuffManager::List* BuffManager::OneList(const TypeBucket& bucket, const void* one) {
    if (bucket.byOne.empty()) return nullptr;
    auto it = bucket.byOne.find(one);
    return it == bucket.byOne.end() || it->second.empty() ? nullptr : &it->second;
}

// A newly activated buff has the highest number and is appended. A refiled one keeps its old
// number and goes back to its place: 5 put into 3, 7, 9 lands before 7. Walk relies on this order.
void BuffManager::InsertSorted(List& list, Entry e) {
    if (list.empty() || list.back().seq < e.seq) {
        list.push_back(e);
        return;
    }
    auto it = std::lower_bound(list.begin(), list.end(), e.seq,
                               [](const Entry& a, uint64_t s) { return a.seq < s; });
    list.insert(it, e);
}

// Finds the entry by number with a binary search, so the list must be sorted; a number that is not
// there changes nothing.
void BuffManager::EraseSorted(List& list, uint64_t seq) {
    auto it =
        std::lower_bound(list.begin(), list.end(), seq, [](const Entry& a, uint64_t s) { return a.seq < s; });
    if (it != list.end() && it->seq == seq) list.erase(it);
}

// Records in reg_ where the buff is filed, so that Drop can find the same lists after the buff's
// own fields have changed. The sequence number has to be set before this call.
void BuffManager::Put(UIBuff* buff) {
    auto& key = buff->reg_;
    key.type = buff->type;
    key.target = buff->target;
    // The address serves as a lookup key and is not dereferenced. A one-keyed buff whose object is
    // absent is filed under null.
    key.one = buff->target == BuffTarget::OneTarget  ? static_cast<const void*>(buff->oneTarget.get())
              : buff->target == BuffTarget::OneSkill ? static_cast<const void*>(buff->oneSkill.get())
                                                     : nullptr;
    TypeBucket& bucket = BucketFor(key.type);
    const Entry e{key.seq, buff};
    InsertSorted(bucket.all, e);
    InsertSorted(*ListFor(bucket, key.target, key.one), e);
}

// Goes by the key saved in reg_, not by the buff's present type and target. Reading the present
// fields would search the new lists and leave a stale entry in the old ones.
void BuffManager::Drop(UIBuff* buff) {
    const auto& key = buff->reg_;
    TypeBucket& bucket = BucketFor(key.type);
    EraseSorted(bucket.all, key.seq);
    if (IsOneKeyed(key.target)) {
        auto it = bucket.byOne.find(key.one);
        if (it != bucket.byOne.end()) {
            EraseSorted(it->second, key.seq);
            // Removes the emptied list, so byOne does not collect keys for units and skills that
            // are long gone.
            if (it->second.empty()) bucket.byOne.erase(it);
        }
    } else {
        EraseSorted(*ListFor(bucket, key.target, key.one), key.seq);
    }
}

// To be called after a filed buff's type, target or single object has changed. The sequence number
// stays, so the buff keeps its rank in registration order. Buffs not filed with this manager are
// ignored.
void BuffManager::Refile(UIBuff* buff) {
    if (!buff || buff->reg_.manager != this) return;
    Drop(buff);
    Put(buff);
}

// Takes the buff out of the index without telling it; SetDeactiveBuff adds that step. The key is
// cleared only after Drop, which still reads it.
void BuffManager::Unfile(UIBuff* buff) {
    if (!buff || buff->reg_.manager != this) return;
    Drop(buff);
    buff->reg_ = {};
    --count_;
}

// Visits the buffs of several sorted lists as one sequence, ordered by registration, until fn
// returns false. A buff sits in one target list only, so nothing is visited twice. fn must not
// file or drop buffs, since that would shift the lists under the walk.
template <class Fn>
void BuffManager::Walk(const List* const* lists, int count, Fn&& fn) {
    // A single list is already in order and needs no merging.
    if (count == 1) {
        for (const Entry& e : *lists[0]) {
            if (e.buff->isDestroyed()) continue;
            if (!fn(e.buff)) return;
        }
        return;
    }
    if (count == 0) return;
    // One read position per list. Each round takes the smallest number not yet read: lists 2, 8
    // and 5, 6 are visited as 2, 5, 6, 8.
    size_t at[kMaxLists] = {};
    for (;;) {
        int best = -1;
        uint64_t bestSeq = UINT64_MAX;
        for (int i = 0; i < count; ++i)
            if (at[i] < lists[i]->size() && (*lists[i])[at[i]].seq < bestSeq) {
                best = i;
                bestSeq = (*lists[i])[at[i]].seq;
            }
        if (best < 0) return;
        UIBuff* b = (*lists[best])[at[best]++].buff;
        // A destroyed buff can still be filed, so it is passed over here. Its position was
        // advanced above, which keeps the loop from meeting it again.
        if (b->isDestroyed()) continue;
        if (!fn(b)) return;
    }
}

// Collects the non-empty lists that can reach the unit, which must not be null. An apprentice can
// have four: All, its own, Apprentice and its apprentice type. ForSkillOrOwner may add a fifth, so
// kMaxLists has to be at least five. The rules mirror IsBuffTarget, and the two have to change
// together.
int BuffManager::UnitLists(const TypeBucket& bucket, const UIUnit* unit, const List** out) const {
    int n = 0;
    auto add = [&](const List* l) {
        if (l) out[n++] = l;
    };
    add(TargetList(bucket, BuffTarget::All));
    add(OneList(bucket, unit));
    switch (unit->unitKind()) {
        case UnitKind::Wizard:
            add(TargetList(bucket, BuffTarget::Wizard));
            break;
        case UnitKind::Tower:
            add(TargetList(bucket, BuffTarget::Tower));
            break;
        case UnitKind::Apprentice: {
            add(TargetList(bucket, BuffTarget::Apprentice));
            // Without the hook the type is 0, which matches no apprentice target, so only the
            // general Apprentice list applies.
            const BuffTarget t = ApprenticeTarget(hooks.apprenticeType ? hooks.apprenticeType(*unit) : 0);
            if (t != BuffTarget::OneTarget) add(TargetList(bucket, t));
            break;
        }
        case UnitKind::Boss:
        case UnitKind::FinalBoss:
            add(TargetList(bucket, BuffTarget::BossMonster));
            break;
        case UnitKind::Monster:
        case UnitKind::Piggy:
            add(TargetList(bucket, BuffTarget::Monster));
            break;
        // Other kinds of unit are reached only by All buffs and by buffs aimed at them alone.
        default:
            break;
    }
    return n;
}

// A buff met through the lists of a unit query: lists hold only matching targets, except the
// OneTarget list, whose units are checked now (a unit may have gone, its address been reused).
bool BuffManager::MatchesFiled(const UIBuff* buff, const UIUnit* unit, const UISkill* skill) {
    // Units and skills share the byOne map as bare addresses, so the buff's live reference has the
    // final say on whether it matches.
    switch (buff->target) {
        case BuffTarget::OneTarget:
            return unit && buff->oneTarget.get() == unit;
        case BuffTarget::OneSkill:
            return skill && buff->oneSkill.get() == skill;
        default:
            return true;
    }
}

// The three parts are kept apart because SumPartBuffValues may multiply them with one another. A
// buff with another part adds nothing.
void BuffManager::Totals::Add(UIBuff* buff) {
    switch (buff->part) {
        case BuffPart::Normal:
            n += buff->GetFinalBuffValue();
            break;
        case BuffPart::Rune:
            r += buff->GetFinalBuffValue();
            break;
        case BuffPart::Bonus:
            b += buff->GetFinalBuffValue();
            break;
        default:
            break;
    }
}

// Every buff of the bucket matching the unit, in registration order.
template <class Fn>
void BuffManager::ForUnit(const TypeBucket& bucket, const UIUnit* unit, Fn&& fn) const {
    if (!unit) {
        // Rare: an absent unit matches All buffs and OneTarget buffs whose unit is gone.
        for (const Entry& e : bucket.all)
            if (!e.buff->isDestroyed() && IsBuffTarget(e.buff, nullptr) && !fn(e.buff)) return;
        return;
    }
    const List* lists[kMaxLists];
    const int n = UnitLists(bucket, unit, lists);
    // A buff that does not match answers true, which means "go on"; false would end the walk
    // early.
    Walk(lists, n, [&](UIBuff* b) { return MatchesFiled(b, unit, nullptr) ? fn(b) : true; });
}

// The skill's own OneSkill buffs and its owner's buffs, in registration order.
template <class Fn>
void BuffManager::ForSkillOrOwner(const TypeBucket& bucket, const UISkill* skill, Fn&& fn) const {
    // Without an owner there is no unit to choose lists by, so the full list is scanned instead.
    // It is in registration order as well, so both paths visit in the same order.
    const UIUnit* owner = skill->owner();
    if (!owner) {
        for (const Entry& e : bucket.all) {
            UIBuff* b = e.buff;
            if (b->isDestroyed()) continue;
            const bool own = b->target == BuffTarget::OneSkill && b->oneSkill.get() == skill;
            if ((own || IsBuffTarget(b, nullptr)) && !fn(b)) return;
        }
        return;
    }
    const List* lists[kMaxLists];
    int n = UnitLists(bucket, owner, lists);
    // The skill's own list is merged with the owner's lists and not appended after them, which
    // keeps a "first buff" query true to registration order.
    if (const List* own = OneList(bucket, skill)) lists[n++] = own;
    Walk(lists, n, [&](UIBuff* b) {
        // Three cases: a OneSkill buff has to name this skill, a OneTarget buff has to name the
        // owner, and other targets fit because of the list they came from.
        const bool match = (b->target == BuffTarget::OneSkill && b->oneSkill.get() == skill) ||
                           (b->target == BuffTarget::OneTarget ? b->oneTarget.get() == owner
                                                               : b->target != BuffTarget::OneSkill);
        return match ? fn(b) : true;
    });
}

// ---------------------------------------------------------------- registry

void BuffManager::SetActiveBuff(UIBuff* buff) {
    // A buff that is already registered, here or with another manager, is left alone, so a second
    // call neither files it twice nor moves it back in the order.
    if (!buff || buff->isDestroyed() || buff->reg_.manager) return;
    buff->reg_.manager = this;
    buff->reg_.seq = nextSeq_++;
    Put(buff);
    ++count_;
    // Comes last, so the buff is already filed and counted when its own activation code runs.
    buff->SetActive();
}

void BuffManager::SetDeactiveBuff(UIBuff* buff) {
    if (!buff || buff->reg_.manager != this) return;
    // Filed out first, so queries made while the buff shuts down no longer count it.
    Unfile(buff);
    buff->SetDeactive();
}

void BuffManager::InitBuffs() {
    // Works on a separate list, because Unfile changes the buckets during the loop.
    std::vector<UIBuff*> all = activatedBuffs();
    for (UIBuff* b : all) {
        // Unfiled before Destroy, so the index holds no pointer to a node on its way out.
        // SetDeactive is not called on this path.
        Unfile(b);
        if (!b->isDestroyed()) b->Destroy();
    }
    // Clears what is left of the buckets. nextSeq_ is not reset, so buffs activated later still
    // get higher numbers than those from before.
    for (auto& bucket : buckets_) bucket = TypeBucket{};
    oddBuckets_.clear();
    count_ = 0;
}

// Reports registration only: a destroyed buff that is still filed counts as active here, although
// value queries skip it.
bool BuffManager::IsActiveBuff(const UIBuff* buff) const {
    return buff && buff->reg_.manager == this;
}

std::vector<UIBuff*> BuffManager::activatedBuffs() const {
    std::vector<Entry> entries;
    entries.reserve(count_);
    for (auto& bucket : buckets_) entries.insert(entries.end(), bucket.all.begin(), bucket.all.end());
    for (auto& [t, bucket] : oddBuckets_) entries.insert(entries.end(), bucket.all.begin(), bucket.all.end());
    // Each bucket is sorted only within itself, so the joined entries need a sort to restore the
    // overall order of activation.
    std::sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) { return a.seq < b.seq; });
    std::vector<UIBuff*> out;
    out.reserve(entries.size());
    for (auto& e : entries) out.push_back(e.buff);
    return out;
}

// ---------------------------------------------------------------- matching

bool BuffManager::IsBuffTarget(const UIBuff* buff, const UIUnit* unit) const {
    // Decides for one buff what UnitLists decides by choosing lists. A null unit matches All
    // buffs, and OneTarget buffs whose unit is gone, as both sides are then null. Element, rune
    // colour and OneSkill targets match no unit.
    if (!buff) return false;
    if (buff->target == BuffTarget::All) return true;
    if (buff->target == BuffTarget::OneTarget && buff->oneTarget.get() == unit) return true;
    if (!unit) return false;
    switch (unit->unitKind()) {
        case UnitKind::Wizard:
            return buff->target == BuffTarget::Wizard;
        case UnitKind::Tower:
            return buff->target == BuffTarget::Tower;
        case UnitKind::Apprentice:
            return buff->target == BuffTarget::Apprentice ||
                   IsSameApprentice(buff->target, hooks.apprenticeType ? hooks.apprenticeType(*unit) : 0);
        case UnitKind::Boss:
        case UnitKind::FinalBoss:
            return buff->target == BuffTarget::BossMonster;
        case UnitKind::Monster:
        case UnitKind::Piggy:
            return buff->target == BuffTarget::Monster;
        default:
            return false;
    }
}

// The test against OneTarget keeps an unknown element from matching a OneTarget buff. IsSameColor
// and IsSameApprentice guard in the same way.
bool BuffManager::IsSameElement(BuffTarget targetElem, ElementType elemType) {
    const BuffTarget t = ElementTarget(elemType);
    return t != BuffTarget::OneTarget && t == targetElem;
}

bool BuffManager::IsSameColor(BuffTarget targetColor, RuneColor color) {
    const BuffTarget t = ColorTarget(color);
    return t != BuffTarget::OneTarget && t == targetColor;
}

bool BuffManager::IsSameApprentice(BuffTarget targetAppr, int apprType) {
    const BuffTarget t = ApprenticeTarget(apprType);
    return t != BuffTarget::OneTarget && t == targetAppr;
}

// ---------------------------------------------------------------- queries

UIBuff* BuffManager::GetBuff(const UISkill* targetSkill, BuffType type) const {
    const TypeBucket* bucket = FindBucket(type);
    if (!bucket || !targetSkill) return nullptr;
    UIBuff* found = nullptr;
    // Returning false after the first match ends the walk, so the result is the buff that was
    // registered earliest.
    ForSkillOrOwner(*bucket, targetSkill, [&](UIBuff* b) {
        found = b;
        return false;
    });
    return found;
}

UIBuff* BuffManager::GetBuff(const UIUnit* target, BuffType type) const {
    const TypeBucket* bucket = FindBucket(type);
    if (!bucket) return nullptr;
    UIBuff* found = nullptr;
    // Unlike the skill version, this accepts a null target; ForUnit then applies its rule for
    // absent units.
    ForUnit(*bucket, target, [&](UIBuff* b) {
        found = b;
        return false;
    });
    return found;
}

std::vector<UIBuff*> BuffManager::GetBuffs(const UISkill* skill, BuffType type) const {
    std::vector<UIBuff*> out;
    const TypeBucket* bucket = FindBucket(type);
    if (!bucket || !skill) return out;
    ForSkillOrOwner(*bucket, skill, [&](UIBuff* b) {
        out.push_back(b);
        return true;
    });
    return out;
}

// Compares targets literally: asking for Monster does not bring in All buffs. Buffs aimed at
// oneTarget are added whatever target is asked for, and BuffPart::Undefined lets every part
// through.
std::vector<UIBuff*> BuffManager::GetBuffs(BuffTarget target, BuffType type, BuffPart part,
                                           const UIUnit* oneTarget) const {
    std::vector<UIBuff*> out;
    const TypeBucket* bucket = FindBucket(type);
    if (!bucket) return out;
    // A display query: a plain walk of the type's buffs.
    for (const Entry& e : bucket->all) {
        UIBuff* b = e.buff;
        if (b->isDestroyed()) continue;
        if (part != BuffPart::Undefined && b->part != part) continue;
        if (b->target == target || (b->target == BuffTarget::OneTarget && b->oneTarget.get() == oneTarget))
            out.push_back(b);
    }
    return out;
}

double BuffManager::GetBuffValue(const UISkill* skill, BuffType type, double originValue) const {
    if (!skill) return originValue;
    const int t = static_cast<int>(type);
    // Types 0 to 4 take their own path: only allied skills gain, and the sum covers the owner's
    // buffs and those of the skill's element. OneSkill buffs take no part here.
    if (t >= 0 && t <= 4) {
        if (skill->team != Team::Ally) return originValue;
        double m = 1;
        if (type == BuffType::AttackUp) {
            auto level = [&](ElementType e) { return hooks.elementLevel ? hooks.elementLevel(e) : 0; };
            const int lowest = std::min({level(ElementType::Fire), level(ElementType::Ice),
                                         level(ElementType::Nature), level(ElementType::Physics)});
            // Attack grows with the level of the skill's own element and again with the lowest of
            // the four levels. Without the hook all levels read as 0.
            m = ElementValue(level(skill->elemType)) * ElementValue(lowest);
        }
        Totals totals;
        if (const TypeBucket* bucket = FindBucket(type)) {
            // The owner's buffs first, then those of the skill's element.
            if (const UIUnit* owner = skill->owner())
                ForUnit(*bucket, owner, [&](UIBuff* b) {
                    totals.Add(b);
                    return true;
                });
            // No unit list holds element targets, so this second walk cannot count a buff of the
            // first one again.
            const BuffTarget et = ElementTarget(skill->elemType);
            if (et != BuffTarget::OneTarget)
                if (const List* l = TargetList(*bucket, et))
                    Walk(&l, 1, [&](UIBuff* b) {
                        totals.Add(b);
                        return true;
                    });
        }
        // Applies m to the whole factor and not only to the bonus. With m = 1.2 and a sum of 50
        // the result is 20 + 60 = 80, the same as 1.2 * 1.5 = 1.8. The cap works on the sum before
        // m is applied, so the result can lie above it.
        return 100.0 * (m - 1) + m * SumPartBuffValues(type, totals.n, totals.r, totals.b, originValue);
    }
    // Upgrade cost looks only at buffs aimed at the skill's element; those of its owner are left
    // out.
    if (type == BuffType::UpgradeCostDown) {
        double n = 0;
        const BuffTarget et = ElementTarget(skill->elemType);
        if (const TypeBucket* bucket = FindBucket(type); bucket && et != BuffTarget::OneTarget)
            if (const List* l = TargetList(*bucket, et))
                Walk(&l, 1, [&](UIBuff* b) {
                    n += b->GetFinalBuffValue();  // every part counts as Normal here
                    return true;
                });
        return SumPartBuffValues(type, n, 0, 0, originValue);
    }
    // Remaining types count the skill's own buffs together with its owner's.
    Totals totals;
    if (const TypeBucket* bucket = FindBucket(type))
        ForSkillOrOwner(*bucket, skill, [&](UIBuff* b) {
            totals.Add(b);
            return true;
        });
    return SumPartBuffValues(type, totals.n, totals.r, totals.b, originValue);
}

// A type without buffs leaves the totals at zero, and originValue comes back unchanged.
double BuffManager::GetBuffValue(const UIUnit* unit, BuffType type, double originValue) const {
    Totals totals;
    if (const TypeBucket* bucket = FindBucket(type))
        ForUnit(*bucket, unit, [&](UIBuff* b) {
            totals.Add(b);
            return true;
        });
    return SumPartBuffValues(type, totals.n, totals.r, totals.b, originValue);
}

// Shared by the item and colour queries below, which decide the types allowed. A colour without a
// target gives originValue back.
double BuffManager::ColorValue(RuneColor color, BuffType type, double originValue) const {
    Totals totals;
    const BuffTarget ct = ColorTarget(color);
    if (const TypeBucket* bucket = FindBucket(type); bucket && ct != BuffTarget::OneTarget)
        if (const List* l = TargetList(*bucket, ct))
            Walk(&l, 1, [&](UIBuff* b) {
                totals.Add(b);
                return true;
            });
    return SumPartBuffValues(type, totals.n, totals.r, totals.b, originValue);
}

double BuffManager::GetBuffValue(const UIItem* item, BuffType type, double originValue) const {
    // Only the upgrade cost of a rune can change. Other types, a null item, a missing hook or an
    // item without a colour keep originValue.
    if (type != BuffType::UpgradeCostDown || !item || !hooks.runeColorOf) return originValue;
    const std::optional<RuneColor> color = hooks.runeColorOf(*item);
    if (!color) return originValue;
    return ColorValue(*color, type, originValue);
}

double BuffManager::GetBuffValue(RuneColor rColor, BuffType type, double originValue) const {
    // A bare colour answers for this one type only; the upgrade cost goes through the item version
    // above.
    if (type != BuffType::EnchantRuneBuff) return originValue;
    return ColorValue(rColor, type, originValue);
}

double BuffManager::GetBuffValue(BuffTarget target, BuffType type, const UIUnit* oneTarget,
                                 double originValue) const {
    Totals totals;
    const TypeBucket* bucket = FindBucket(type);
    if (!bucket) return originValue;
    auto add = [&](UIBuff* b) {
        totals.Add(b);
        return true;
    };
    // Worm gold also takes in the All buffs. The branches below do not add All to the target asked
    // for.
    if (target == BuffTarget::Worm && type == BuffType::GoldRewardUp) {
        const List* lists[2];
        int n = 0;
        if (const List* l = TargetList(*bucket, BuffTarget::Worm)) lists[n++] = l;
        if (const List* l = TargetList(*bucket, BuffTarget::All)) lists[n++] = l;
        Walk(lists, n, add);
    } else if (target == BuffTarget::OneTarget || target == BuffTarget::Wizard ||
               target == BuffTarget::OneSkill || TargetIndex(target) < 0) {
        // The OneTarget cases (and the odd ones) by the plain rule over the type's buffs.
        for (const Entry& e : bucket->all) {
            UIBuff* b = e.buff;
            if (b->isDestroyed()) continue;
            // For the wizard, buffs aimed at a single unit count too, provided that unit is
            // oneTarget, which the check below makes sure of.
            const bool counts =
                b->target == target || (target == BuffTarget::Wizard && b->target == BuffTarget::OneTarget);
            if (!counts) continue;
            if (b->target == BuffTarget::OneTarget && b->oneTarget.get() != oneTarget) continue;
            add(b);
        }
    } else if (const List* l = TargetList(*bucket, target)) {
        Walk(&l, 1, add);
    }
    return SumPartBuffValues(type, totals.n, totals.r, totals.b, originValue);
}

double BuffManager::SumPartBuffValues(BuffType type, double normalValue, double runeValue, double bonusValue,
                                      double originValue) {
    // With no buffs at all originValue passes through as it is, without the cap below.
    if (normalValue == 0 && runeValue == 0 && bonusValue == 0) return originValue;
    double s;
    // Additive types simply sum up. For the others originValue joins the normal part and the parts
    // multiply: normal 20, origin 10, rune 50 and bonus 100 give 1.3 * 1.5 * 2 = 3.9, hence 290
    // percent.
    if (IsAdditiveBuffType(type))
        s = normalValue + originValue + runeValue + bonusValue;
    else
        s = 100.0 *
            ((1 + (normalValue + originValue) / 100) * (1 + runeValue / 100) * (1 + bonusValue / 100) - 1);
    // A maximum of zero or less means the type has no cap.
    const double cap = UIBuff::GetMaxValue(type);
    return (cap > 0 && s > cap) ? cap : s;
}

// ---------------------------------------------------------------- hits and temporary buffs

void BuffManager::ApplyHitBuffs(UISkill* attackerSkill, UIUnit* target) {
    if (!attackerSkill || !target) return;
    // Summed rows: the skill rule's total of the hit type, with the rank of the first hit buff.
    auto summed = [&](BuffType hit, BuffType temp) {
        const TypeBucket* bucket = FindBucket(hit);
        if (!bucket) return;
        UIBuff* first = nullptr;
        Totals totals;
        ForSkillOrOwner(*bucket, attackerSkill, [&](UIBuff* b) {
            if (!first) first = b;
            totals.Add(b);
            return true;
        });
        // Without a matching hit buff no temporary buff is made at all, not even one with value 0.
        if (!first) return;
        const int rank = first->rank;
        // Created only after the walk has ended, because activating a buff changes the index that
        // the walk reads.
        CreateTempBuff(target, temp, SumPartBuffValues(hit, totals.n, totals.r, totals.b, 0), rank);
    };
    // Chance rows: only the first hit buff, which succeeds when its value beats a roll in [0, 100).
    auto chance = [&](BuffType hit, BuffType temp) {
        // The first buff is the earliest registered one; later ones neither add to the chance nor
        // get a roll of their own.
        UIBuff* b = GetBuff(attackerSkill, hit);
        if (!b) return;
        const double r = Percentile(engine().random());
        const double v = b->GetFinalBuffValue();
        // The comparison is strict: a value of 30 wins on rolls below 30, and 0 cannot win even
        // against a roll of 0. The same value also becomes the value of the temporary buff.
        if (v > r) CreateTempBuff(target, temp, v, b->rank);
    };
    // Bosses take only the two damage rows, so slowing, binding, stunning, knockback and blinding
    // do not reach them through here.
    if (IsBossKind(target->unitKind())) {
        summed(BuffType::HitBossDamageUp, BuffType::DamageUp);
        summed(BuffType::HitBossCriticalDamageUp, BuffType::CriticalDamageUp);
    } else {
        summed(BuffType::HitMonsterDamageUp, BuffType::DamageUp);
        summed(BuffType::HitMonsterCriticalDamageUp, BuffType::CriticalDamageUp);
        summed(BuffType::HitMonsterMoveSpeedDown, BuffType::MoveSpeedDown);
        chance(BuffType::HitMonsterBind, BuffType::Bind);
        chance(BuffType::HitMonsterStun, BuffType::Stun);
        chance(BuffType::HitMonsterKnockback, BuffType::Knockback);
        chance(BuffType::HitMonsterBlind, BuffType::Blind);
    }
    // These two apply to bosses and other units alike.
    summed(BuffType::HitAttackSpeedDown, BuffType::AttackSpeedDown);
    summed(BuffType::HitAttackDown, BuffType::AttackDown);
}

// Finds the name of the template that builds a given buff type. The pointer leads into the cache
// and holds only until the next rebuild, which happens when tempBuffList changes or while one of
// its names is still not found.
const std::string* BuffManager::TempTemplateFor(BuffType type) {
    if (tempCacheIncomplete_ || tempCacheKey_ != tempBuffList) {
        // Which type each template is: built once and looked at.
        tempCache_.clear();
        tempCacheIncomplete_ = false;
        for (const std::string& name : tempBuffList) {
            const platform::Template* t = engine().templates().Find(name);
            if (!t) {
                tempCacheIncomplete_ = true;  // may be loaded later
                continue;
            }
            // The type is a member of the built node, so each template is built once just to read
            // it; the probe is freed at the end of each pass.
            std::unique_ptr<platform::Node> probe = platform::TemplateLibrary::Build(*t);
            if (auto* tb = dynamic_cast<UITempBuff*>(probe.get()))
                tempCache_.emplace(static_cast<int32_t>(tb->type), name);  // the first one wins
        }
        // Remembers the list the cache was built from, so that a later change to it is noticed by
        // comparison.
        tempCacheKey_ = tempBuffList;
    }
    auto it = tempCache_.find(static_cast<int32_t>(type));
    return it == tempCache_.end() ? nullptr : &it->second;
}

// Makes the node for the target but does not set it up or activate it; the callers do both. Null
// comes back for a missing or destroyed target and for a type without a template.
UIBuff* BuffManager::InstantiateTemp(UIUnit* target, BuffType type) {
    if (!target || target->isDestroyed()) return nullptr;
    const std::string* name = TempTemplateFor(type);
    if (!name) return nullptr;
    platform::Node* n = engine().Instantiate(*name, target);
    auto* buff = dynamic_cast<UITempBuff*>(n);
    // A node of the wrong class is destroyed at once, since no caller would get a pointer to clean
    // it up.
    if (!buff && n) n->Destroy();
    return buff;
}

UITempBuff* BuffManager::CreateTempBuff(UIUnit* target, BuffType buffType, double v, int rank) {
    // The static cast holds because InstantiateTemp returns either null or a node it has already
    // checked to be a UITempBuff.
    auto* buff = static_cast<UITempBuff*>(InstantiateTemp(target, buffType));
    if (!buff) return nullptr;
    // Target, value and rank are set before activation: filing reads the target, and the buff's
    // activation code should find its final values.
    buff->SetOneTarget(target);
    buff->SetBuffValue(v);
    buff->rank = rank;
    SetActiveBuff(buff);
    return buff;
}

UIDoTBuff* BuffManager::CreateDamageOverTime(UIUnit* target, UIUnit* owner, ElementType elemType, BigInt v) {
    UIBuff* made = InstantiateTemp(target, BuffType::DamageOverTime);
    // A template of this type may build a plain UITempBuff, which has no owner or element to fill
    // in. It is destroyed and the call reports null.
    auto* dot = dynamic_cast<UIDoTBuff*>(made);
    if (!dot) {
        if (made) made->Destroy();
        return nullptr;
    }
    dot->SetOneTarget(target);
    dot->SetBuffValue(v.value);
    dot->owner = owner;
    dot->rank = 1;
    dot->elemType = elemType;
    // Last for the same reason as in CreateTempBuff: the buff is filed by the target set above.
    SetActiveBuff(dot);
    return dot;
}

// ---------------------------------------------------------------- the wizard's extra slot

void BuffManager::SetWizardAddSlot(UISkill* newSkill, double bonus, float duration) {
    // bonusPercent is set at once and stays after the time runs out; wizardAddSlot tells whether
    // the extra slot is open.
    bonusPercent = bonus;
    StartSequence(WizardAddSlotTimer(platform::Ref<UISkill>(newSkill), duration));
}

// Both parameters are taken by value because they have to live on in the coroutine while it waits;
// a reference could outlast the caller's variable.
platform::Sequence BuffManager::WizardAddSlotTimer(platform::Ref<UISkill> newSkill, float duration) {
    if (hooks.setWizardMagic) hooks.setWizardMagic(3, newSkill.get());
    wizardAddSlot = true;
    // The skill stays in slot 3 while the sequence is suspended here. The lines below run only
    // once the time has passed, and they empty the slot and lower the flag.
    co_await platform::Seconds(duration);
    if (hooks.setWizardMagic) hooks.setWizardMagic(3, nullptr);
    wizardAddSlot = false;
}

// ---------------------------------------------------------------- texts

std::string BuffManager::FormatBuffName(BuffTarget target, BuffType type,
                                        const std::function<std::string(const std::string&)>& localize) {
    auto text = [&](const char* key) { return localize ? localize(key) : std::string(key); };
    // A buff on a single unit shows only its type; other buffs put the target text in front,
    // separated by a space.
    if (target == BuffTarget::OneTarget) return text(BuffTypeName(type));
    return text(BuffTargetName(target)) + " " + text(BuffTypeName(type));
}

std::string BuffManager::FormatBuffValue(BuffType type, double buffValue) {
    // Rune slots are shown counted from 1.
    if (type == BuffType::UnlockRuneSlot) return FormatFixed(buffValue + 1, 0);
    // One decimal and a percent sign: 25 is shown as 25.0%. The slot case above adds 1 instead, so
    // slot value 2 is shown as 3.
    return FormatFixed(buffValue, 1) + "%";
}

std::string BuffManager::GetBuffName(BuffTarget target, BuffType type, BuffPart, const UIUnit*) const {
    // The part and the unit do not affect the name; only target and type do.
    return FormatBuffName(target, type, hooks.localize);
}

std::string BuffManager::GetBuffValueString(BuffTarget, BuffType type, BuffPart, double buffValue,
                                            const UIUnit*) const {
    // Formats the value passed in and does not query the active buffs, so the caller has to work
    // it out first.
    return FormatBuffValue(type, buffValue);
}

}  // namespace runehold
