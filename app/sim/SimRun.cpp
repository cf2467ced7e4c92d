/*
 * Plays one game without drawing it, from building it through the frame loop to the save on
 * leaving and the printed totals. Each pass of the loop steps the game, moves its calendar, gives
 * the automatic player its turn, lets the observer count clears and falls, runs the optional tools
 * and then tests the stop conditions. The observer and the player live outside the try block, so a
 * failure message can still tell how far the run came. A run that fails to start, play or save
 * returns before the totals are printed or copied to the caller.
 */
#include "sim/SimRun.h"

#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <ctime>
#include <exception>
#include <memory>

#include "game/MainScene.h"
#include "battle/ObjectManager.h"
#include "battle/UIBattleMap.h"
#include "battle/UITower.h"
#include "battle/UIWizard.h"
#include "core/GAMEManager.h"
#include "game/GameBuilder.h"
#include "economy/UIPlayer.h"
#include "magic/UISkill.h"
#include "persistence/DataManager.h"
#include "platform/Engine.h"
#include "platform/widgets/Selectable.h"
#include "sim/AutoPlayer.h"
#include "sim/RunTools.h"
#include "sim/StageWatcher.h"

namespace runehold::sim {

namespace {

// Watches the stage loop from outside: a day cleared when the stage number moves on by one, a fall
// when the tower goes down.
class Observer {
  public:
    // Stores the stream and the player without owning them, so both must outlive the observer.
    Observer(std::FILE* out, bool quiet, AutoPlayer& player) : out_(out), quiet_(quiet), player_(player) {}

    // Call it once per frame, after the game step. The fall is counted before the clear is
    // handled, so a line printed in the same frame already includes that fall.
    void AfterFrame(platform::Engine& engine) {
        const StageWatcher::Events ev = watcher_.Update();
        if (ev.fell) {
            ++falls_;
            player_.OnTowerFell();
        }
        // A clearedDay of 0 means that no day was cleared; the map pointer is read only when one
        // was.
        if (ev.clearedDay > 0) Cleared(engine, *ev.map, ev.clearedDay);
    }

    // RunSim also asks for this in its catch block, when the game object has already been
    // destroyed.
    int stage() const { return watcher_.stage(); }
    int falls() const { return falls_; }
    int cleared() const { return cleared_; }
    int lastCleared() const { return lastCleared_; }

  private:
    // Counts first and prints second, so a quiet run still has right totals and can still stop at
    // a wanted day.
    void Cleared(platform::Engine& engine, UIBattleMap& map, int day) {
        ++cleared_;
        lastCleared_ = day;
        if (quiet_) return;
        UIPlayer* player = UIPlayer::instance();
        UIWizard* wizard = map.wizardUnit();
        UITower* tower = map.towerUnit();
        // The text made by ToString lives until the end of this whole call, so its c_str pointer
        // stays valid while the line is written. A missing player prints "-", a missing unit level
        // 0.
        std::fprintf(out_, "day %5d  time %9.1f s  gold %9s  falls %4d  wizard %5d  tower %5d\n", day,
                     engine.clock().time(), player ? player->gold().ToString().c_str() : "-", falls_,
                     wizard ? wizard->level() : 0, tower ? tower->level() : 0);
    }

    std::FILE* out_;
    bool quiet_;
    AutoPlayer& player_;
    StageWatcher watcher_;
    int falls_ = 0;
    int cleared_ = 0;
    // Stays 0 until the first clear, so a wanted day above 0 cannot count as reached before that.
    int lastCleared_ = 0;
};

}  // namespace

int RunSim(const SimOptions& options, std::FILE* out, std::FILE* err, SimSummary* summaryOut) {
    std::string error;
    // Report, soak and progress bar; a report folder that cannot be used stops the run before it starts.
    std::unique_ptr<RunTools> tools = RunTools::Make(options, err, error);
    // The error text decides, not the pointer: null tools without an error mean a run without
    // tools, which is why later uses test the pointer.
    if (!error.empty()) {
        std::fprintf(err, "runehold-sim: %s\n", error.c_str());
        return 2;
    }
    // Declared outside the try block, so the folder object outlives the game and its save on
    // leaving.
    RunFolder folder;
    if (int status = folder.Open(options.dataDir, "runehold-sim", "runehold-sim", err); status != 0)
        return status;

    SimSummary summary;
    AutoPlayerConfig playerConfig;
    playerConfig.tapRate = options.tapRate;
    playerConfig.spend = options.spend;
    AutoPlayer player(playerConfig);
    Observer observer(out, options.quiet, player);

    // Both clocks start before the game is built. The steady clock is used because a change of the
    // system time during a long run does not move it.
    const auto wallStart = std::chrono::steady_clock::now();
    const std::clock_t cpuStart = std::clock();
    int status = 0;
    bool started = false;
    // Nothing draws here: buttons and bars need not keep their looks up every frame.
    struct PollLooks {
        // This initializer runs before the constructor body, so the old value is kept before the
        // option overwrites it.
        bool saved = platform::Selectable::pollLooks;
        explicit PollLooks(bool on) { platform::Selectable::pollLooks = on; }
        // The flag is shared by the whole process. It is put back on every way out of the
        // function, after the game is gone, so another run in the same process finds the earlier
        // setting.
        ~PollLooks() { platform::Selectable::pollLooks = saved; }
    } pollLooks(options.looks);
    try {
        GameBuilder builder;
        builder.Seed(options.seed).DataFolder(folder.path()).FirstPlay(false);
        UseMainScene(builder, DefaultAssetsDir());
        std::unique_ptr<Game> game = builder.Build();
        // Set only after Build has returned, so an exception before this is reported as a failed
        // start and a later one as a failed game.
        started = true;
        platform::Engine& engine = game->engine();
        // Taken once. Each frame sets the calendar to this start plus the whole elapsed real time,
        // not plus one step, so rounding does not pile up: at 90 s of real time it shows the start
        // plus 90 s.
        const platform::WallTime calendarStart = game->calendar().Now();
        // Nothing draws here, so the effects that only show are not made.
        if (auto* gm = game->gameManager())
            if (auto* objects = gm->objMgr()) objects->showLooks = options.looks;

        const double step = options.step;
        const auto playStart = std::chrono::steady_clock::now();
        summary.startSeconds = std::chrono::duration<double>(playStart - wallStart).count();
        // The limits are tested after a frame, so at least one frame is played and the time may
        // pass the limit by part of a frame. With both limits at 0 the loop ends only when the
        // game quits or throws.
        for (;;) {
            game->Step(step);
            const platform::Clock& clock = engine.clock();
            // Dates move with the simulated real time (idle rewards and daily limits read them).
            game->calendar().Set(calendarStart + platform::WallDuration::Seconds(clock.realTime()));
            player.AfterFrame(clock.unscaledDeltaTime(), clock.deltaTime());
            observer.AfterFrame(engine);
            if (tools) tools->AfterFrame(*game);
            if (options.seconds > 0 && clock.time() >= options.seconds) break;
            if (options.untilDay > 0 && observer.lastCleared() >= options.untilDay) break;
            if (!game->gameManager()) break;  // the game quit by itself
        }

        // Measured before the totals are read and the game is left, so saving is not part of the
        // play time.
        summary.playSeconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - playStart).count();
        summary.gameSeconds = engine.clock().time();
        summary.realSeconds = engine.clock().realTime();
        summary.frames = engine.clock().frameCount();
        // Everything about the game's state is read before Quit. If the map is absent, the summary
        // keeps its defaults, such as day 1 and level 0.
        if (auto* map = UIBattleMap::instance()) {
            summary.day = map->stageNo();
            if (auto* w = map->wizardUnit()) summary.wizardLevel = w->level();
            if (auto* t = map->towerUnit()) summary.towerLevel = t->level();
            // Empty entries do not count: a list of five with one empty entry and two learned
            // magics gives 2 of 4.
            for (auto& m : map->magicSkillList) {
                if (!m) continue;
                ++summary.magicCount;
                if (m->level() > 0) ++summary.magicsKnown;
            }
        }
        if (auto* p = UIPlayer::instance()) {
            summary.gold = p->gold();
            summary.bestDay = p->maxStageNo();
        }
        // The tools see the final state here, while the game has not yet been told to leave.
        if (tools) tools->OnEnd(*game);
        // Leaving saves, so a later run with the same --data goes on from here.
        platform::Ref<DataManager> data = DataManager::instance();
        // The order matters: the reference to the data manager is taken first, Quit is followed by
        // one more step, and only then is the result of the save asked for.
        game->Quit();
        game->Step(step);
        // A summary ahead of what is stored would be a lie about the save.
        if (data && !data->lastSaveSucceeded()) {
            std::fprintf(err,
                         "runehold-sim: saving failed (%s; %d failed saves in this run); the data folder "
                         "does not hold this run's progress\n",
                         data->lastSaveError().c_str(), data->failedSaves());
            // No exception here: the counters below are still filled, but the status skips the
            // totals and the tools' Finish.
            status = 1;
        }
    } catch (const std::exception& e) {
        if (started)
            std::fprintf(err, "runehold-sim: the game failed on day %d after %d days cleared: %s\n",
                         observer.stage(), observer.cleared(), e.what());
        else
            std::fprintf(err, "runehold-sim: the game cannot start: %s\n", e.what());
        status = 1;
    }
    summary.wallSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
    // The cast comes before the division, which would otherwise drop the fraction where clock_t is
    // an integer type.
    summary.cpuSeconds = static_cast<double>(std::clock() - cpuStart) / CLOCKS_PER_SEC;
    summary.daysCleared = observer.cleared();
    summary.lastCleared = observer.lastCleared();
    summary.falls = observer.falls();
    summary.taps = player.taps();
    summary.wizardLevelUps = player.wizardLevelUps();
    summary.towerLevelUps = player.towerLevelUps();
    summary.goldSpent = player.goldSpent();
    summary.apprenticesHired = player.apprenticesHired();
    summary.apprenticeLevelUps = player.apprenticeLevelUps();
    summary.skillLevelUps = player.skillLevelUps();
    summary.skillsCast = player.skillsCast();
    summary.chestsOpened = player.chestsOpened();
    summary.milestonesClaimed = player.milestonesClaimed();
    summary.magicLevelUps = player.magicLevelUps();
    summary.rebirths = player.rebirths();
    summary.runesEquipped = player.runesEquipped();
    summary.runeLevelUps = player.runeLevelUps();
    if (status != 0) return status;

    // Guards against division by zero. For example, 3600 game seconds in 12 wall seconds, 10 of
    // them in play, give 300 and 360.
    const double speed = summary.wallSeconds > 0 ? summary.gameSeconds / summary.wallSeconds : 0;
    const double playSpeed = summary.playSeconds > 0 ? summary.gameSeconds / summary.playSeconds : 0;
    // The fixed-width integers are cast because their underlying types differ between platforms,
    // while %lld and %llu need long long.
    std::fprintf(out,
                 "summary: day %d (best %d), days cleared %d, falls %d, game time %.1f s (real %.1f s), "
                 "%llu frames\n"
                 "  gold %s (spent %s), wizard level %d (%lld bought), tower level %d (%lld bought), "
                 "%lld taps, seed %llu\n"
                 "  wall time %.3f s (start-up %.3f s, play %.3f s), %.0f game seconds per wall second "
                 "(%.0f in play), cpu time %.3f s\n",
                 summary.day, summary.bestDay, summary.daysCleared, summary.falls, summary.gameSeconds,
                 summary.realSeconds, static_cast<unsigned long long>(summary.frames),
                 summary.gold.ToString().c_str(), summary.goldSpent.ToString().c_str(), summary.wizardLevel,
                 static_cast<long long>(summary.wizardLevelUps), summary.towerLevel,
                 static_cast<long long>(summary.towerLevelUps), static_cast<long long>(summary.taps),
                 static_cast<unsigned long long>(options.seed), summary.wallSeconds, summary.startSeconds,
                 summary.playSeconds, speed, playSpeed, summary.cpuSeconds);
    std::fprintf(
        out,
        "  apprentices hired %lld (%lld levels bought), active-skill levels bought %lld, %lld casts, "
        "chests opened %lld (%lld milestone rewards), magic levels bought %lld, magics known %d of %d\n",
        static_cast<long long>(summary.apprenticesHired), static_cast<long long>(summary.apprenticeLevelUps),
        static_cast<long long>(summary.skillLevelUps), static_cast<long long>(summary.skillsCast),
        static_cast<long long>(summary.chestsOpened), static_cast<long long>(summary.milestonesClaimed),
        static_cast<long long>(summary.magicLevelUps), summary.magicsKnown, summary.magicCount);
    std::fprintf(out, "  rebirths %lld, runes equipped %lld, rune levels bought %lld\n",
                 static_cast<long long>(summary.rebirths), static_cast<long long>(summary.runesEquipped),
                 static_cast<long long>(summary.runeLevelUps));
    if (!options.dataDir.empty())
        std::fprintf(out, "  saved in %s; the next run with it goes on from there\n",
                     options.dataDir.c_str());
    // Copied before Finish runs, so the caller has the totals even if Finish returns an error
    // status, which then becomes the result of the run.
    if (summaryOut) *summaryOut = summary;
    return tools ? tools->Finish(summary, out, err) : 0;
}

}  // namespace runehold::sim
