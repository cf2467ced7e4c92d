/*
 * Keeps the rune inventory sorted, gives runes their buffs, picks rune pictures and counts the
 * day's unequips. A rune enters through AddRune, called by UIRune::Get and UIRune::Promote, and
 * leaves through RemoveRune, called by UIRune::Remove. Insertion relies on the list already being
 * in ComesBefore order, so code that changes a listed rune's level or value has to call
 * ReorderRunes before the next insertion. Rune creation calls back into SetRandomRuneBuff or
 * SetRuneBuff to fill rune->buff, which level, icon and sort position depend on. The unequip count
 * belongs to a date held by the TimeManager and restarts once that date lies before today.
 */
#include "runes/RuneManager.h"

#include <algorithm>
#include <memory>

#include "core/GAMEManager.h"
#include "core/Managers.h"
#include "core/DataManagerBase.h"
#include "core/TimeManager.h"
#include "magic/UIRuneBuff.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "runes/UIExpectedRune.h"
#include "runes/UIRune.h"

namespace runehold {

namespace {

// True when `a` belongs before `b` in the inventory: higher rank, higher level, lower colour,
// better roll, lower buff type.
bool ComesBefore(const UIRune& a, const UIRune& b) {
    // A key decides as soon as it differs, and later keys serve as tie-breakers. Two runes equal
    // in everything give false both ways round, which the stable sort requires and which places a
    // new rune behind its equals.
    if (a.rank != b.rank) return a.rank > b.rank;
    if (a.level() != b.level()) return a.level() > b.level();
    if (a.color != b.color) return a.color < b.color;
    // A rune without a buff is compared as rate 0 and type 0, so callers need not check for one.
    const double ra = a.buff ? a.buff->GetValueRate() : 0, rb = b.buff ? b.buff->GetValueRate() : 0;
    if (ra != rb) return ra > rb;
    const int ta = a.buff ? static_cast<int>(a.buff->type) : 0, tb = b.buff ? static_cast<int>(b.buff->type) : 0;
    return ta < tb;
}

// A detached copy of a buff template, to read its data without putting it anywhere.
std::unique_ptr<UIRuneBuff> BuildBuff(const std::string& name) {
    std::unique_ptr<platform::Node> n = platform::Engine::Current()->templates().Build(name);
    auto* buff = dynamic_cast<UIRuneBuff*>(n.get());
    if (!buff) return nullptr;
    // Ownership moves to the typed pointer after the cast has succeeded; on a failed cast `n`
    // still owns the node and frees it on return.
    n.release();
    return std::unique_ptr<UIRuneBuff>(buff);
}

// Today at midnight, from the game's calendar.
platform::WallTime Today() {
    return platform::Engine::Current() ? platform::Engine::Current()->calendar().Now().Date()
                                       : platform::WallTime{};
}

}  // namespace

RuneManager* RuneManager::instance() {
    GAMEManager* gm = GAMEManager::instance();
    // The cast gives null while the registry slot holds a plain RuneManagerBase, so callers must
    // be ready for null even when the game manager exists.
    return gm ? dynamic_cast<RuneManager*>(gm->runeMgr()) : nullptr;
}

void RuneManager::OnStart() {
    // Remove leads back to RemoveRune, which erases from runeList. The loop therefore walks a
    // copy; walking the list itself would go on with invalidated iterators.
    for (auto& r : std::vector<platform::Ref<UIRune>>(runeList))
        if (r) r->Remove();
    // Drops the empty entries the loop passed over, before the stored runes are loaded.
    runeList.clear();
    Data().LoadRunes();
}

UIRune* RuneManager::GetRune(int idx) const {
    if (idx < 0 || idx >= runeCount()) return nullptr;
    return runeList[static_cast<size_t>(idx)].get();
}

bool RuneManager::Contains(const UIRune* rune) const {
    return std::any_of(runeList.begin(), runeList.end(), [rune](const auto& r) { return r.get() == rune; });
}

// Scans from the front and stops at the first rune that `rune` must precede, passing over empty
// entries. For runes alike but for levels 5, 3, 3, 1, another level 3 gets index 3, behind its
// equals. The result is right only while the list is sorted, and `rune` must not be null.
int RuneManager::GetInsertIndex(const UIRune* rune) const {
    for (size_t i = 0; i < runeList.size(); ++i)
        if (runeList[i] && ComesBefore(*rune, *runeList[i])) return static_cast<int>(i);
    return runeCount();
}

bool RuneManager::AddRune(UIRune* rune) {
    if (!rune) return false;
    if (runeCount() >= maxRuneCount) return false;
    if (!Contains(rune)) {
        // The id is the size before insertion, not the position: a rune placed first among 7
        // others gets 7. ReorderRunes later renumbers ids to match positions.
        rune->runeId = runeCount();
        runeList.insert(runeList.begin() + GetInsertIndex(rune), platform::Ref<UIRune>(rune));
    }
    // A high-water mark: RemoveRune and RemoveAll leave it alone, so positions used earlier can
    // still be cleared in the save.
    dataFullCount = std::max(dataFullCount, runeCount());
    return true;
}

void RuneManager::RemoveRune(UIRune* rune) {
    auto it = std::find_if(runeList.begin(), runeList.end(), [rune](const auto& r) { return r.get() == rune; });
    // A rune that was never listed is ignored. UIRune::Remove counts on this, since it also runs
    // for runes that AddRune turned away.
    if (it == runeList.end()) return;
    rune->runeId = -1;
    runeList.erase(it);
}

void RuneManager::RemoveAll() {
    for (auto& r : runeList)
        if (r) r->runeId = -1;
    runeList.clear();
}

void RuneManager::ReorderRunes() {
    // The same order as taking every rune out and adding it back one by one: each goes after the
    // runes it ties with, so a stable sort of the present order gives it.
    std::erase_if(runeList, [](const platform::Ref<UIRune>& r) { return !r; });
    // The comparator dereferences both sides, so the empty entries must be gone by now.
    std::stable_sort(runeList.begin(), runeList.end(),
                     [](const platform::Ref<UIRune>& a, const platform::Ref<UIRune>& b) { return ComesBefore(*a, *b); });
    for (size_t i = 0; i < runeList.size(); ++i) runeList[i]->runeId = static_cast<int32_t>(i);
}

RuneColor RuneManager::GetRandomRuneColor() {
    // The upper bound is exclusive, as in the index roll of SetRandomRuneBuff, so this gives 1 to
    // 5.
    return static_cast<RuneColor>(engine().random().Range(1, 6));
}

const std::vector<std::string>& RuneManager::BuffList(RuneColor color) const {
    // Static, so that the returned reference stays valid after the call. White and unlisted values
    // get this empty list, which the setters take as a reason to leave the rune's buff untouched.
    static const std::vector<std::string> none;
    switch (color) {
        case RuneColor::Red:
            return redRuneBuffs;
        case RuneColor::Blue:
            return blueRuneBuffs;
        case RuneColor::Purple:
            return purpleRuneBuffs;
        case RuneColor::Green:
            return greenRuneBuffs;
        case RuneColor::Yellow:
            return yellowRuneBuffs;
        case RuneColor::White:
            break;
    }
    return none;
}

// Replaces the rune's buff with a new instance parented to the rune. The old buff goes first, so
// if the template is missing the rune ends up with no buff and then reads as level 1 with maximum
// level 0.
UIRuneBuff* RuneManager::MakeBuff(UIRune* rune, const std::string& templateName) {
    if (rune->buff) {
        rune->buff->Destroy();
        rune->buff.reset();
    }
    auto* buff = engine().Instantiate<UIRuneBuff>(templateName, rune);
    if (!buff) {
        platform::Log(platform::LogLevel::Warning, "runes", "no rune buff template named " + templateName);
        return nullptr;
    }
    buff->SetName(templateName);
    rune->buff = buff;
    return buff;
}

void RuneManager::SetRandomRuneBuff(UIRune* rune) {
    if (!rune) return;
    const std::vector<std::string>& list = BuffList(rune->color);
    if (list.empty()) return;
    size_t idx = 0;
    if (rune->color == RuneColor::Yellow)
        idx = std::min<size_t>(2, list.size() - 1);  // yellow runes always carry the third buff
    else
        idx = static_cast<size_t>(engine().random().Range(0, static_cast<int>(list.size())));
    // Values depend on rank and colour, so both must be set on the rune before this method is
    // called.
    if (UIRuneBuff* buff = MakeBuff(rune, list[idx])) buff->InitRandomValue(rune->rankNumber(), rune->color);
}

void RuneManager::SetRuneBuff(UIRune* rune, BuffType bType, BuffTarget bTarget, int32_t decimalBuffValue) {
    if (!rune) return;
    const std::vector<std::string>& list = BuffList(rune->color);
    if (list.empty()) return;
    // `chosen` points into the manager's own list, not at a copy, so it stays valid after the
    // loop. It starts at the first name, which is used when no template matches both type and
    // target.
    const std::string* chosen = &list.front();
    for (const std::string& name : list) {
        // The template has to be built to learn its type and target; the detached copy is freed at
        // the end of each pass.
        const std::unique_ptr<UIRuneBuff> t = BuildBuff(name);
        if (t && t->type == bType && t->target == bTarget) {
            chosen = &name;
            break;
        }
    }
    if (UIRuneBuff* buff = MakeBuff(rune, *chosen)) buff->SetInitialValue(rune->rankNumber(), rune->color, decimalBuffValue);
}

UIRuneBuff* RuneManager::GetEquipBuff(const UIRune* rune) {
    if (!rune || equipBuff.empty()) return nullptr;
    // One preview object is made on first use, kept under the manager and reused. A caller that
    // holds the returned pointer sees it change with the next call, so its values should be read
    // before asking about another rune.
    if (!equipPreview_) {
        equipPreview_ = engine().Instantiate<UIRuneBuff>(equipBuff, this);
        if (!equipPreview_) return nullptr;
    }
    equipPreview_->InitRandomValue(rune->rankNumber(), rune->color);
    equipPreview_->SetLevel(rune->level());
    equipPreview_->GetFinalBuffValue(rune->level(), true);
    return equipPreview_.get();
}

// ---- pictures

int RuneManager::RuneIconIndex(BuffType type, BuffTarget target) {
    // The numbers are positions in the sprite lists, so the order of those lists and this table
    // must change together. Index 0 is shared by three attack and enchant types and also serves
    // unlisted types and unmatched targets.
    switch (type) {
        case BuffType::AttackUp:
        case BuffType::DoTAttackUp:
        case BuffType::EnchantRateUp:
            return 0;
        case BuffType::AttackSpeedUp:
            return 1;
        case BuffType::CriticalRateUp:
            return 2;
        case BuffType::CriticalAttackUp:
            return 3;
        case BuffType::BossCriticalAttackUp:
            return 4;
        case BuffType::BossAttackUp:
            return 5;
        case BuffType::HitMonsterDamageUp:
            return 6;
        case BuffType::HitBossDamageUp:
            return 7;
        case BuffType::HitMonsterCriticalDamageUp:
            return 8;
        case BuffType::HitBossCriticalDamageUp:
            return 9;
        case BuffType::DamageUp:
            return 10;
        case BuffType::HitAttackSpeedDown:
            return 11;
        case BuffType::HitAttackDown:
            return 12;
        case BuffType::HitMonsterMoveSpeedDown:
            return 13;
        case BuffType::HitMonsterBind:
            return 14;
        case BuffType::HitMonsterStun:
            return 15;
        case BuffType::HitMonsterKnockback:
            return 16;
        case BuffType::HitMonsterBlind:
            return 17;
        case BuffType::HealthUp:
            return 18;
        case BuffType::RecoveryUp:
            return 19;
        case BuffType::DamageDown:
            return 20;
        case BuffType::BossDamageDown:
            return 21;
        case BuffType::ManaUp:
            return 22;
        case BuffType::ManaRecoveryUp:
            return 23;
        case BuffType::RewardUp:
            // Reward types need the target as well: the same RewardUp shows picture 24 for green
            // gems and 27 for red gems.
            return target == BuffTarget::GreenGem ? 24 : target == BuffTarget::RedGem ? 27 : 0;
        case BuffType::RewardEnchantUp:
            return 25;
        case BuffType::GoldRewardUp:
            return target == BuffTarget::Monster ? 26 : target == BuffTarget::BossMonster ? 29 : 0;
        case BuffType::UpgradeCostDown:
            return 28;
        default:
            return 0;
    }
}

std::string RuneManager::GetRuneImage(const UIRune* rune) const {
    if (!rune) return {};
    const std::vector<std::string>* list = nullptr;
    switch (rune->rank) {
        case RuneRank::Triangle:
            list = &triangleRuneSprites;
            break;
        case RuneRank::Square:
            list = &squareRuneSprites;
            break;
        case RuneRank::Intact:
            list = &intactRuneSprites;
            break;
        case RuneRank::Shiny:
            list = &shinyRuneSprites;
            break;
        case RuneRank::Brilliant:
            // A Brilliant at exactly its maximum level still uses the ordinary pictures; one level
            // more switches to the transcended ones.
            list = rune->level() > rune->maxLevel() ? &transcendentRuneSprites : &brilliantRuneSprites;
            break;
    }
    if (!list || list->empty()) return {};
    const int idx = rune->buff ? RuneIconIndex(rune->buff->type, rune->buff->target) : 0;
    // A list too short for the index falls back to its first picture: index 24 in a list of 20
    // gives entry 0.
    return idx < static_cast<int>(list->size()) ? (*list)[static_cast<size_t>(idx)] : list->front();
}

std::string RuneManager::GetRuneSlotImage(RuneColor color) const {
    const auto idx = static_cast<size_t>(color);
    // A negative colour becomes a huge unsigned index and fails the same bounds test, giving an
    // empty name.
    return idx < runeSlotImages.size() ? runeSlotImages[idx] : std::string();
}

// ---- the day's unequips

void RuneManager::AddUnequipCount() {
    TimeManager* time = &Time();
    // A stored date later than today, as after the clock was set back, counts as the current day,
    // so the counter goes on instead of restarting.
    if (time->ExistsTimeData(kUnequipTime) && time->GetTimeData(kUnequipTime).Date() >= Today()) {
        ++unequipCount;
        return;
    }
    time->AddTimeData(kUnequipTime, Today());
    // The unequip being recorded is the first of the new day, hence 1 here where the other two
    // methods reset to 0.
    unequipCount = 1;
}

int RuneManager::GetUnequipCount() {
    TimeManager* time = &Time();
    // Reading can also change state: with 3 unequips dated yesterday, the first call today stores
    // today's date and returns 0. With no stored date the count is returned as it stands.
    if (time->ExistsTimeData(kUnequipTime) && time->GetTimeData(kUnequipTime).Date() < Today()) {
        time->AddTimeData(kUnequipTime, Today());
        unequipCount = 0;
    }
    return unequipCount;
}

void RuneManager::InitUnequipCount(int cnt) {
    TimeManager* time = &Time();
    // A count without a date cannot be assigned to a day, so it is ignored. The time data must
    // therefore be in place before this is called.
    if (!time->ExistsTimeData(kUnequipTime)) return;
    if (time->GetTimeData(kUnequipTime).Date() < Today()) {
        time->AddTimeData(kUnequipTime, Today());
        unequipCount = 0;
    } else {
        unequipCount = std::max(cnt, 0);
    }
}

// ---- what the rest of the game asks of runes

void RuneManager::GetFirstRune() {
    UIRune* rune = UIRune::Create(RuneRank::Triangle, RuneColor::Red, BuffType::AttackUp, BuffTarget::OneTarget, 1, 1);
    if (!rune) return;
    // Create has applied base value 1; this call then puts the buff through the same
    // initialisation as a random rune of rank 1.
    if (rune->buff) rune->buff->InitRandomValue(1, RuneColor::Red);
    rune->Get();
}

UIItem* RuneManager::CreateRune(RuneRank rank) {
    // White asks for a random colour, which the creation code in UIRune settles before the object
    // is made.
    return UIRune::Create(rank, RuneColor::White);
}

UIItem* RuneManager::CreateExpectedRune(RuneRank rank, int count) {
    return UIExpectedRune::Create(static_cast<int>(rank), count);
}

double RuneManager::GetRuneTotalCost(RuneRank rank) {
    // A level-1 rune of the rank; every colour's buffs share one maximum level, the red list's first
    // stands for them.
    const std::vector<std::string>& list = BuffList(RuneColor::Red);
    const std::unique_ptr<UIRuneBuff> buff = list.empty() ? nullptr : BuildBuff(list.front());
    // A local rune that is never shown or listed; it supplies the two default step costs.
    UIRune probe;
    probe.rank = rank;
    const int maxLevel = buff ? buff->runeMaxLevel() : 0;
    int64_t sum = 0;
    // Counts the steps below level 1 of this rank. With maximum level 10, a Square takes steps 0
    // to 10; at a level cost of 10 and a rank cost of 200 these are 10, then 10 to 90 (450
    // together), then 300, in total 760. Without a buff template the maximum is 0 and just step 0
    // is summed.
    for (int k = 0; k < 1 + maxLevel * (static_cast<int>(rank) - 1); ++k)
        sum += UIRune::UpgradeCostAt(k, maxLevel, probe.levelIncreaseCost, probe.rankIncreaseCost);
    return static_cast<double>(sum);
}

}  // namespace runehold
