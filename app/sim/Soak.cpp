/*
 * Buys and casts active skills during a long run, checks the live game for broken state, and gives
 * a verdict at the end. SoakPlayer takes a turn at most every half second of game time.
 * SoakChecker::Check goes through balances, unit health and registered buffs, and passes what it
 * finds to Find, which counts everything but keeps only a limited number of full texts. Report
 * then judges the memory points of the recorder and prints the counts. A run passes only with no
 * findings, flat memory and at least one check.
 */
#include "sim/Soak.h"

#include <algorithm>
#include <cmath>

#include "battle/UIBattleMap.h"
#include "battle/UIUnit.h"
#include "game/GameBuilder.h"
#include "economy/UIPlayer.h"
#include "magic/BuffManager.h"
#include "magic/UIActiveSkill.h"
#include "magic/UIBuff.h"
#include "magic/UISkill.h"
#include "platform/Engine.h"
#include "sim/RunRecorder.h"
#include "sim/RunTools.h"

namespace runehold::sim {

namespace {

// Six significant digits keep the text short and well inside the buffer: 1234567 becomes
// 1.23457e+06.
std::string Number(double v) {
    char buf[48];
    std::snprintf(buf, sizeof buf, "%.6g", v);
    return buf;
}

// The node must not be null. An empty name gets a placeholder, so a finding still reads as a
// sentence.
std::string NameOf(const platform::Node* n) {
    return n->name().empty() ? std::string("(unnamed)") : n->name();
}

// Every node of the tree, destroyed ones included (a destroyed node still registered is a finding).
void Collect(platform::Node& node, std::vector<platform::Node*>& out) {
    // A parent comes before its children, and the recursion goes as deep as the tree.
    out.push_back(&node);
    for (platform::Node* c : node.children()) Collect(*c, out);
}

// These words open the text of a balance finding, so they also become part of its tally key in
// Find.
const char* MoneyName(MoneyType m) {
    switch (m) {
        case MoneyType::Gold:
            return "gold";
        case MoneyType::RedGem:
            return "red gems";
        case MoneyType::BlueGem:
            return "blue gems";
        case MoneyType::GreenGem:
            return "green gems";
        default:
            return "money";
    }
}

}  // namespace

void SoakPlayer::AfterFrame(Game& game) {
    const double t = game.engine().clock().time();
    if (t < due_) return;
    // Counted from now, not from the missed due time, so a long frame causes no burst of turns: at
    // 10.2 with 10.0 due, the next turn is at 10.7. It is set before the checks below, so a map
    // that is not ready also waits half a second.
    due_ = t + 0.5;
    UIBattleMap* map = UIBattleMap::instance();
    UIPlayer* wallet = UIPlayer::instance();
    if (!map || map->isFirst || !wallet) return;
    for (const platform::Ref<UIActiveSkill>& ref : map->activeSkills) {
        UIActiveSkill* skill = ref.get();
        if (!skill || !skill->activeInHierarchy()) continue;
        // Only the first level is bought here. A skill bought in this turn can be cast in the next
        // one at the earliest.
        if (skill->level() == 0) {
            // Bought once the gold would pay for it three times over.
            if (wallet->gold() >= skill->GetFinalCost() * BigInt(3.0) && skill->BuyLevel() == ActionResult::Done)
                ++bought_;
            continue;
        }
        // Counts only casts that the skill reports as done; a refused one is tried again next
        // turn.
        if (!skill->isCoolingDown() && skill->PlaySkill() == ActionResult::Done) ++casts_;
    }
}

void SoakChecker::Find(double t, int day, std::string what) {
    ++findingCount_;
    // The tally key is the text before the first " (", so changing numbers in brackets do not
    // split a kind: "Tower: health is negative (-5 of 100)" counts under "Tower: health is
    // negative". Without a bracket the whole text is the key. This must come before the text is
    // moved away below.
    ++kinds_[what.substr(0, what.find(" ("))];
    if (findings_.size() < kKeptFindings) findings_.push_back({t, day, std::move(what)});
}

// Reads the game without changing it. The node pointers gathered here are valid only during this
// call, so they must not be kept.
void SoakChecker::Check(Game& game, int day) {
    ++checks_;
    platform::Engine& engine = game.engine();
    const double t = engine.clock().time();

    if (UIPlayer* p = UIPlayer::instance()) {
        for (MoneyType m : {MoneyType::Gold, MoneyType::RedGem, MoneyType::BlueGem, MoneyType::GreenGem}) {
            const double v = p->storedBalance(m).value;
            // NaN is tested first because every comparison with it is false, so it would pass the
            // test for a negative balance.
            if (std::isnan(v))
                Find(t, day, std::string(MoneyName(m)) + " balance is NaN");
            else if (v < 0)
                Find(t, day, std::string(MoneyName(m)) + " balance is negative: " + Number(v));
        }
    }

    std::vector<platform::Node*> nodes;
    // The highest node count so far plus some room, so the list seldom has to grow while it is
    // filled.
    nodes.reserve(maxNodes_ + 64);
    Collect(engine.persistentRoot(), nodes);
    Collect(engine.sceneRoot(), nodes);
    maxNodes_ = std::max(maxNodes_, nodes.size());

    size_t units = 0;
    for (platform::Node* n : nodes) {
        auto* unit = dynamic_cast<UIUnit*>(n);
        // Destroyed units are left out of the health checks but stay in the list, because the buff
        // search below needs them.
        if (!unit || unit->isDestroyed()) continue;
        ++units;
        const double cur = unit->currHealthPoint().value, max = unit->maxHealthPoint().value;
        // One finding at most per unit, with NaN first for the same reason as above. A health of
        // exactly 0 or exactly the maximum passes.
        if (std::isnan(cur) || std::isnan(max))
            Find(t, day, NameOf(unit) + ": health is NaN (" + Number(cur) + " of " + Number(max) + ")");
        else if (cur < 0)
            Find(t, day,
                 NameOf(unit) + ": health is negative (" + Number(cur) + " of " + Number(max) +
                     (unit->state() == UnitState::Dead ? ", dead" : "") + ")");
        else if (cur > max)
            Find(t, day, NameOf(unit) + ": health " + Number(cur) + " above its maximum " + Number(max));
    }
    unitChecks_ += static_cast<int64_t>(units);
    maxUnits_ = std::max(maxUnits_, units);

    BuffManager* buffs = BuffManager::instance();
    if (!buffs) return;
    // A copy of the list of pointers, not of the buffs: an entry may point to a buff that no
    // longer exists.
    const std::vector<UIBuff*> registered = buffs->activatedBuffs();
    maxBuffs_ = std::max(maxBuffs_, registered.size());
    buffChecks_ += static_cast<int64_t>(registered.size());
    // Registered buffs are looked up among the nodes by address before anything of them is read.
    std::sort(nodes.begin(), nodes.end());
    for (UIBuff* buff : registered) {
        // Not in the tree any more: freed (or taken out of the game); reading it would be unsafe.
        const platform::Node* asNode = buff;
        // The binary search needs the sorted order made above. It compares addresses only, and a
        // buff that is not found is skipped before any of its members is read.
        if (!std::binary_search(nodes.begin(), nodes.end(), asNode)) {
            Find(t, day, "buff registry holds a buff that is no longer in the game");
            continue;
        }
        const platform::Node* gone = nullptr;
        // Starts at the buff itself and climbs to the root, stopping at the nearest destroyed
        // node. A buff that is still intact under a destroyed unit is therefore found too, and
        // both names are reported.
        for (const platform::Node* a = buff; a; a = a->parent())
            if (a->isDestroyed()) {
                gone = a;
                break;
            }
        if (gone) {
            Find(t, day, "buff registry holds buff " + NameOf(buff) + " of removed object " + NameOf(gone));
            continue;
        }
        // Reached only by buffs that are in the tree with no destroyed ancestor. Here the buff
        // itself lives on but the one unit or skill it was meant for does not; other target kinds
        // are not tested.
        if (buff->target == BuffTarget::OneTarget && !buff->oneTarget)
            Find(t, day, "buff registry holds one-target buff " + NameOf(buff) + " whose unit is gone");
        else if (buff->target == BuffTarget::OneSkill && !buff->oneSkill)
            Find(t, day, "buff registry holds one-skill buff " + NameOf(buff) + " whose skill is gone");
    }
}

SoakChecker::Memory SoakChecker::JudgeMemory(const RunRecorder& recorder) {
    // (game time, rss) points: the timed samples and the end of each block of ten days.
    std::vector<std::pair<double, double>> points;
    // A negative size marks a reading that is not available, so it is left out and cannot pull the
    // figures down.
    for (const RunSample& s : recorder.samples())
        if (s.rssBytes >= 0) points.emplace_back(s.gameTime, static_cast<double>(s.rssBytes));
    for (const BlockRow& b : recorder.blocks())
        if (b.rssBytes >= 0) points.emplace_back(b.endTime, static_cast<double>(b.rssBytes));
    // The two sources are joined one after the other, while the judgement takes the first and last
    // points as start and end. The stable sort keeps a sample before a block row of the same time.
    std::stable_sort(points.begin(), points.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    return JudgeMemory(points);
}

// The points must be sorted by time. Without points the defaults are returned, and Report says
// that memory was not judged.
SoakChecker::Memory SoakChecker::JudgeMemory(const std::vector<std::pair<double, double>>& points) {
    Memory m;
    if (points.empty()) return m;
    m.known = true;
    m.start = static_cast<int64_t>(points.front().second);
    m.end = static_cast<int64_t>(points.back().second);
    for (const auto& p : points) m.peak = std::max(m.peak, static_cast<int64_t>(p.second));
    const double t0 = points.front().first, t1 = points.back().first;

    const double quarter = t0 + (t1 - t0) / 4, half = t0 + (t1 - t0) / 2;
    double reference = points.front().second;
    // The highest value of the first quarter is the base, so a rise while the game warms up does
    // not count as growth. From 0 to 7200 s, the quarter ends at 1800 s and the second half starts
    // at 3600 s.
    for (const auto& [t, rss] : points)
        if (t <= quarter) reference = std::max(reference, rss);
    m.reference = static_cast<int64_t>(reference);
    const double growth = points.back().second - reference;
    // The end may exceed the base by 8 MiB or a tenth of it, whichever is more. With a base of 60
    // MiB the limit is 8 MiB; with 200 MiB it is 20, so an end of 215 is flat and 225 is not. The
    // peak does not count.
    m.flat = growth <= std::max(8 * kMiB, 0.10 * reference);

    // Least-squares slope of the second half.
    double n = 0, sx = 0, sy = 0, sxx = 0, sxy = 0;
    for (const auto& [t, rss] : points)
        if (t >= half) {
            // Time is taken in hours, so the slope comes out in bytes per hour.
            const double h = t / 3600.0;
            n += 1, sx += h, sy += rss, sxx += h * h, sxy += h * rss;
        }
    const double den = n * sxx - sx * sx;
    // One point, or points all at one time, have no slope and would divide by zero. For 100 MiB at
    // 1 h and 103 MiB at 2 h, den is 2*5 - 3*3 = 1 and the slope (2*306 - 3*203) / 1 = 3 MiB per
    // hour. It is printed but does not enter the verdict.
    if (n >= 2 && den > 0) m.growthPerHour = (n * sxy - sx * sy) / den;
    return m;
}

bool SoakChecker::Report(const RunRecorder& recorder, double wallSeconds, std::FILE* out,
                         const SoakPlayer* player) const {
    const auto& samples = recorder.samples();
    // Without samples a default one stands in, so the lines below print its initial values instead
    // of reading an empty list.
    const RunSample last = samples.empty() ? RunSample{} : samples.back();
    const double gameSeconds = last.gameTime - (samples.empty() ? 0 : samples.front().gameTime);
    const Memory mem = JudgeMemory(recorder);
    std::fprintf(
        out,
        "soak: %.0f game s (%.2f h) in %.1f wall s; %d stages checked (%d clears, %d falls, %d rebirths); "
        "day %d (best %d); runes %d (%d in slots)\n",
        gameSeconds, gameSeconds / 3600.0, wallSeconds, checks_, last.cleared, last.falls, last.rebirths,
        last.day, last.bestDay, last.runes, last.runesEquipped);
    std::fprintf(
        out,
        "  checked: balances %d times; %lld unit health checks (up to %zu units, %zu nodes in the game); "
        "%lld registered buffs (up to %zu at once)\n",
        checks_, static_cast<long long>(unitChecks_), maxUnits_, maxNodes_,
        static_cast<long long>(buffChecks_), maxBuffs_);
    if (player)
        std::fprintf(out, "  active skills: %d bought, %lld casts\n", player->bought(),
                     static_cast<long long>(player->casts()));
    // kMiB is a double, so dividing the byte counts by it keeps the fractions.
    if (mem.known)
        std::fprintf(
            out,
            "  memory (resident, sampled per block of ten days and every %g game s): start %.1f MiB, peak "
            "%.1f MiB, end %.1f MiB; end vs first-quarter high %.1f MiB: %+.2f MiB, second-half slope "
            "%+.3f MiB per game hour (the recording itself holds %.2f MiB) -> %s\n",
            recorder.interval(), mem.start / kMiB, mem.peak / kMiB, mem.end / kMiB, mem.reference / kMiB,
            (mem.end - mem.reference) / kMiB, mem.growthPerHour / kMiB, recorder.ownBytes() / kMiB,
            mem.flat ? "flat" : "GROWING");
    else
        std::fprintf(out, "  memory: /proc/self/statm cannot be read here, not judged\n");
    for (const SoakFinding& f : findings_)
        std::fprintf(out, "  finding at %.1f s, day %d: %s\n", f.gameTime, f.day, f.what.c_str());
    // Printed only when more was found than kept, so a reader knows that the list above is cut
    // short.
    if (findingCount_ > static_cast<int64_t>(findings_.size()))
        std::fprintf(out, "  ... %lld findings in all\n", static_cast<long long>(findingCount_));
    // The tally includes findings whose full text was not kept.
    for (const auto& [kind, count] : kinds_)
        std::fprintf(out, "  findings: %lld x %s\n", static_cast<long long>(count), kind.c_str());
    // A run in which no check took place fails too, since an empty list of findings would prove
    // nothing. That case has its own message, which comes before any word on memory growth.
    const bool clean = findingCount_ == 0 && mem.flat && checks_ > 0;
    if (clean)
        std::fprintf(out, "soak: clean\n");
    else if (checks_ == 0)
        std::fprintf(out, "soak: FAILED: no stage ended, nothing was checked\n");
    else
        std::fprintf(out, "soak: FAILED (%lld findings%s)\n", static_cast<long long>(findingCount_),
                     mem.flat ? "" : ", memory grows");
    return clean;
}

}  // namespace runehold::sim
