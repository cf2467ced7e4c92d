/*
 * Turns a running game into a table of samples, ten-day block rows and kill counts by comparing
 * what it sees each frame with what it saw before. The per-frame call finds the battle map, takes
 * baselines once that map has started, then looks for a fallen tower, a changed stage, a new
 * rebirth count and a due tick. Events go through one running sample that is refilled from the
 * game and copied into the list, so its counters must be raised before the copy. The closing call
 * adds a last sample and works out kills as the statistics now minus the baselines.
 */
#include "sim/RunRecorder.h"

#include <unistd.h>

#include <cstdio>

#include "battle/UIBattleMap.h"
#include "battle/UITower.h"
#include "battle/UIWizard.h"
#include "core/GAMEManager.h"
#include "game/GameBuilder.h"
#include "economy/UIPlayer.h"
#include "persistence/StatisticsManager.h"
#include "platform/Engine.h"
#include "runes/RuneManager.h"
#include "runes/UIRuneSlot.h"

namespace runehold::sim {

namespace {

constexpr const char* kKillMonster = "KillMonster";
constexpr const char* kKillBoss = "KillBoss";

// First day of the ten-day block holding a day: 11 and 20 both give 11, because (20 - 1) / 10 * 10
// + 1 is 11, and 21 gives 21. Days below 1 count as day 1.
int BlockStart(int day) {
    return day < 1 ? 1 : (day - 1) / 10 * 10 + 1;
}

// Null while the game manager or its statistics are absent; callers then leave the kill figures as
// they are.
const Statistics* Record() {
    GAMEManager* gm = GAMEManager::instance();
    StatisticsManager* stats = gm ? gm->statMgr() : nullptr;
    return stats ? &stats->totalPlayStatistics : nullptr;
}

}  // namespace

int64_t RunRecorder::ResidentBytes() {
    std::FILE* f = std::fopen("/proc/self/statm", "r");
    if (!f) return -1;
    long long size = 0, resident = 0;
    // The second number in statm is the resident size in pages, hence the multiplication by the
    // page size below.
    const int got = std::fscanf(f, "%lld %lld", &size, &resident);
    std::fclose(f);
    if (got != 2) return -1;
    const long page = sysconf(_SC_PAGESIZE);
    return page > 0 ? static_cast<int64_t>(resident) * page : -1;
}

void RunRecorder::NoteRss(int64_t rss) {
    // A failed reading (-1) must not become the start or end value. The first good one sets start,
    // peak and end together.
    if (rss < 0) return;
    if (rssStart_ < 0) rssStart_ = rss;
    if (rss > rssPeak_) rssPeak_ = rss;
    rssEnd_ = rss;
}

void RunRecorder::Fill(Game& game, UIBattleMap& map, RunSample& s) {
    const platform::Clock& clock = game.engine().clock();
    s.gameTime = clock.time();
    s.realTime = clock.realTime();
    s.day = map.stageNo();
    // Without a player, the wallet fields keep the values of the previous sample, since the same
    // sample is reused.
    if (UIPlayer* p = UIPlayer::instance()) {
        s.bestDay = p->maxStageNo();
        s.gold = p->storedBalance(MoneyType::Gold).value;
        s.redGems = p->storedBalance(MoneyType::RedGem).value;
        s.blueGems = p->storedBalance(MoneyType::BlueGem).value;
        s.greenGems = p->storedBalance(MoneyType::GreenGem).value;
        s.rebirths = p->rebirthCount() - rebirthBase_;
    }
    s.runesEquipped = 0;
    // Accepts a null unit, which the loop condition treats as having no slots.
    auto countSlots = [&s](UIUnit* unit) {
        for (int i = 0; unit && i < unit->runeSlotCount(); ++i)
            if (UIRuneSlot* slot = unit->GetRuneSlot(i); slot && slot->rune) ++s.runesEquipped;
    };
    countSlots(map.wizardUnit());
    for (auto& a : map.apprentices) countSlots(a.get());
    RuneManager* runes = RuneManager::instance();
    s.runes = (runes ? runes->runeCount() : 0) + s.runesEquipped;
    if (UIWizard* w = map.wizardUnit()) s.wizardLevel = w->level();
    if (UITower* t = map.towerUnit()) s.towerLevel = t->level();
    if (const Statistics* r = Record()) {
        s.monsterKills = r->GetValue(kKillMonster, "") - monsterBase_;
        s.bossKills = r->GetValue(kKillBoss, "") - bossBase_;
    }
}

void RunRecorder::Push(Game& game, UIBattleMap& map, RunSample::Kind kind) {
    current_.kind = kind;
    Fill(game, map, current_);
    // Cleared first so that an event sample doesn't carry the memory reading of an earlier tick.
    current_.rssBytes = -1;
    if (kind == RunSample::Kind::Tick || kind == RunSample::Kind::End) {
        current_.rssBytes = ResidentBytes();
        NoteRss(current_.rssBytes);
    }
    samples_.push_back(current_);
}

int64_t RunRecorder::ownBytes() const {
    // Capacity rather than size, because a vector keeps its reserved tail allocated too.
    return static_cast<int64_t>(samples_.capacity() * sizeof(RunSample) +
                                blocks_.capacity() * sizeof(BlockRow) + kills_.capacity() * sizeof(KillRow));
}

void RunRecorder::Begin(Game& game, UIBattleMap& map) {
    started_ = true;
    // Set before the first sample, which subtracts the base. The second copy moves on with each
    // rebirth seen, while the base stays.
    if (UIPlayer* p = UIPlayer::instance()) rebirthBase_ = lastRebirths_ = p->rebirthCount();
    // Kills already in a continued save are not this run's.
    if (const Statistics* r = Record()) {
        monsterBase_ = r->GetValue(kKillMonster, "");
        bossBase_ = r->GetValue(kKillBoss, "");
        for (size_t i = 0; i < r->size(); ++i)
            if (r->dataIds[i] == kKillMonster || r->dataIds[i] == kKillBoss)
                killBase_.emplace_back(r->dataIds[i] + "\n" + r->dataParts[i], r->dataValues[i]);
    }
    stage_ = map.stageNo();
    Push(game, map, RunSample::Kind::Tick);
    nextTick_ = current_.gameTime + interval_;
    block_ = BlockRow{};
    block_.firstDay = BlockStart(stage_);
    block_.startTime = current_.gameTime;
    // Starting on day 14 opens block 11 as partial; starting on day 11 opens it as a whole one.
    block_.partial = stage_ != block_.firstDay;
    blockOpen_ = true;
}

RunRecorder::Event RunRecorder::AfterFrame(Game& game) {
    UIBattleMap* map = map_.get();
    if (!map) {
        map_ = UIBattleMap::instance();
        map = map_.get();
        if (!map) return Event::None;
        // The remembered tower belonged to the previous map, so it is looked up again and its down
        // state forgotten.
        tower_.reset();
        towerDown_ = false;
    }
    // A fresh battle map reads its stage from the save when it starts; until then it says 1.
    if (map->isFirst) return Event::None;
    if (!started_) Begin(game, *map);

    Event event = Event::None;
    UITower* tower = tower_.get();
    if (!tower) tower_ = tower = map->towerUnit();
    if (tower) {
        const bool down = tower->state() == UnitState::Dead;
        // Only the change from standing to down counts, so a tower that stays dead for many frames
        // is one fall. This runs before the stage check, so the fall is charged to the block still
        // open.
        if (down && !towerDown_) {
            ++current_.falls;
            ++block_.falls;
            Push(game, *map, RunSample::Kind::Fall);
            event = Event::Fell;
        }
        towerDown_ = down;
    }

    const int stage = map->stageNo();
    const double t = game.engine().clock().time();
    const bool tick = t >= nextTick_;
    const bool moved = stage != stage_;
    if (moved) {
        const int before = stage_;
        stage_ = stage;
        // Only a step of exactly one stage is a clear; a drop or a longer jump just updates the
        // remembered stage.
        if (stage == before + 1) {
            lastCleared_ = before;
            ++current_.cleared;
            ++block_.clears;
            Push(game, *map, RunSample::Kind::Clear);
            event = Event::Cleared;
            // Clearing day 20 closes the block that began on day 11 (20 - 9) and opens one at day
            // 21. The end time comes from the clear sample just pushed, and the clear is already
            // in the row's count.
            if (before % 10 == 0 && blockOpen_ && block_.firstDay == before - 9) {
                block_.endTime = current_.gameTime;
                block_.rssBytes = ResidentBytes();
                NoteRss(block_.rssBytes);
                blocks_.push_back(block_);
                block_ = BlockRow{};
                block_.firstDay = stage;
                block_.startTime = current_.gameTime;
            }
        }
        // Falls back inside the block keep it going; a rebirth or a jump starts the block it lands in.
        if (block_.firstDay != BlockStart(stage)) {
            // The block left behind gets no row. Dropping from day 21 to day 20 opens block 11
            // afresh, marked partial because it is entered past its first day.
            block_ = BlockRow{};
            block_.firstDay = BlockStart(stage);
            block_.startTime = game.engine().clock().time();
            block_.partial = stage != block_.firstDay;
        }
    }

    // Rebirths reset the stage; the wallet counts them (looked at when the stage moves, and on ticks
    // in case the count changes a frame later).
    if (moved || tick)
        if (UIPlayer* p = UIPlayer::instance(); p && p->rebirthCount() != lastRebirths_) {
            lastRebirths_ = p->rebirthCount();
            Push(game, *map, RunSample::Kind::Rebirth);
            // The rebirth sample is stored either way, but a fall or clear in the same frame stays
            // the reported event.
            if (event == Event::None) event = Event::Rebirth;
        }

    // One sample per frame even if several ticks were missed: with a 60 second interval, a tick
    // due at 120 and the clock at 250, the next is due at 300. The loop ends because the
    // constructor keeps the interval above zero.
    if (tick) {
        Push(game, *map, RunSample::Kind::Tick);
        while (nextTick_ <= t) nextTick_ += interval_;
    }
    return event;
}

void RunRecorder::Finish(Game& game) {
    UIBattleMap* map = map_.get();
    if (!map) map = UIBattleMap::instance();
    if (!map || !started_) {
        NoteRss(ResidentBytes());
        return;
    }
    Push(game, *map, RunSample::Kind::End);
    // Rebuilt from scratch, so a repeated call doesn't double the rows.
    kills_.clear();
    if (const Statistics* r = Record()) {
        for (size_t i = 0; i < r->size(); ++i) {
            const std::string& id = r->dataIds[i];
            if (id != kKillMonster && id != kKillBoss) continue;
            const std::string& part = r->dataParts[i];
            int64_t count = r->dataValues[i];
            // Same key as at the start: 55 kills now against 40 then leaves 15, and a part with no
            // baseline counts in full.
            const std::string key = id + "\n" + part;
            for (const auto& [k, v] : killBase_)
                if (k == key) count -= v;
            if (count <= 0) continue;
            KillRow row;
            row.kind =
                id == kKillMonster ? "monster" : (part.rfind("FinalBoss", 0) == 0 ? "final boss" : "boss");
            row.name = part;
            row.count = count;
            kills_.push_back(row);
        }
    }
}

}  // namespace runehold::sim
