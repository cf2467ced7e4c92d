/*
 * Runs everything a simulated run does besides playing: its data folder, the samples for a report,
 * the soak checks and the progress bar. Make builds just the helpers the options ask for, and
 * AfterFrame hands the game to them in a fixed order, because a soak check depends on the event
 * the recorder returns for the same frame. OnEnd has to come before the game quits, since it takes
 * the last sample from it. Finish then turns the recorded data into a report and an exit status.
 */
#include "sim/RunTools.h"

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "battle/UIBattleMap.h"
#include "game/GameBuilder.h"
#include "economy/UIPlayer.h"
#include "platform/DataFolder.h"
#include "platform/Engine.h"
#include "sim/SimReport.h"
#include "sim/SimRun.h"

namespace runehold::sim {

RunFolder::~RunFolder() {
    // The error_code overload keeps a failed removal from throwing out of a destructor. A folder
    // given by the user stays, because temporary_ turns true only once mkdtemp has succeeded.
    std::error_code ec;
    if (temporary_) std::filesystem::remove_all(path_, ec);
}

int RunFolder::Open(const std::string& dataDir, const std::string& prefix, const std::string& who,
                    std::FILE* err) {
    if (!dataDir.empty()) {
        std::string error;
        if (!platform::DataFolder::Ensure(dataDir, error)) {
            std::fprintf(err, "%s: data folder %s cannot be used: %s\n", who.c_str(), dataDir.c_str(),
                         error.c_str());
            return 2;
        }
        path_ = dataDir;
        return 0;
    }
    std::error_code ec;
    std::filesystem::path base = "/dev/shm";
    if (!std::filesystem::is_directory(base, ec) || access(base.c_str(), W_OK) != 0)
        base = std::filesystem::temp_directory_path(ec);
    std::string pattern = (base / (prefix + "-XXXXXX")).string();
    // mkdtemp replaces the X letters in place and creates the folder, so pattern holds the real
    // path afterwards and runs side by side get separate folders.
    if (!mkdtemp(pattern.data())) {
        std::fprintf(err, "%s: cannot make a temporary data folder\n", who.c_str());
        return 1;
    }
    path_ = pattern;
    temporary_ = true;
    return 0;
}

double SampleInterval(double seconds) {
    // Negated so that NaN lands here too, along with zero and negative lengths.
    if (!(seconds > 0)) return 30;
    // A day of 86400 s gives round(86.4) = 86 s between samples; an hour gives 4, which is raised
    // to 5 and makes 720 samples.
    return std::clamp(std::round(seconds / 1000.0), 5.0, 300.0);
}

// ---------------------------------------------------------------- progress bar

ProgressBar::ProgressBar(std::FILE* err, bool terminal, bool forced, double seconds, int untilDay)
    : err_(err), terminal_(terminal), forced_(forced), seconds_(seconds), untilDay_(untilDay) {}

void ProgressBar::Update(Game& game, const RunRecorder* recorder) {
    // Lets one frame in 2048 through to the clock. The unsigned counter may wrap without upsetting
    // that rhythm.
    if ((++frames_ & 2047u) != 0) return;
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
    // Short runs end before anyone wants a bar; forced bars show from the start.
    if (!forced_ && wall < 1.0) return;
    const double every = terminal_ ? 0.2 : 5.0;
    // lastDraw_ starts at -1, so the first draw does not wait for the interval.
    if (lastDraw_ >= 0 && wall - lastDraw_ < every) return;
    lastDraw_ = wall;
    Draw(game, recorder, wall);
}

void ProgressBar::Draw(Game& game, const RunRecorder* recorder, double wall) {
    const double t = game.engine().clock().time();
    int day = 0, best = 0, falls = -1, cleared = 0;
    if (recorder && recorder->started()) {
        falls = recorder->current().falls;
        cleared = recorder->lastClearedDay();
    }
    if (UIBattleMap* map = UIBattleMap::instance()) day = map->stageNo();
    if (UIPlayer* p = UIPlayer::instance()) best = p->maxStageNo();
    // With both limits set, the one further along fills the bar: 1800 of 3600 s is 0.5, but 8 of
    // 10 days cleared is 0.8, so it shows 80%. Without a recorder, the days before the current one
    // count as cleared.
    double f = 0;
    if (seconds_ > 0) f = t / seconds_;
    if (untilDay_ > 0)
        f = std::max(f, static_cast<double>(recorder ? cleared : std::max(0, day - 1)) / untilDay_);
    f = std::clamp(f, 0.0, 1.0);
    constexpr int kWidth = 28;
    const int filled = static_cast<int>(f * kWidth);
    char bar[kWidth + 1];
    for (int i = 0; i < kWidth; ++i) bar[i] = i < filled ? '#' : '-';
    bar[kWidth] = 0;
    char eta[32] = "";
    // Close to zero the division would give a huge, meaningless time. Later, 60 s of wall time at
    // f = 0.25 leaves 60 * 0.75 / 0.25 = 180 s, shown as 3m00s.
    if (f > 0.001) {
        const double left = wall * (1 - f) / f;
        std::snprintf(eta, sizeof eta, "  ETA %dm%02ds", static_cast<int>(left / 60),
                      static_cast<int>(std::fmod(left, 60)));
    }
    char fallText[32] = "";
    if (falls >= 0) std::snprintf(fallText, sizeof fallText, "  falls %d", falls);
    std::fprintf(err_, "%s[%s] %3.0f%%  game %dh%02dm  day %d (best %d)%s  %.0fx%s%s", terminal_ ? "\r" : "",
                 bar, f * 100, static_cast<int>(t / 3600), static_cast<int>(std::fmod(t, 3600) / 60), day,
                 best, fallText, wall > 0 ? t / wall : 0.0, eta, terminal_ ? "\x1b[K" : "\n");
    std::fflush(err_);
    shown_ = true;
}

void ProgressBar::Done() {
    if (shown_ && terminal_) {
        std::fputs("\r\x1b[K", err_);
        std::fflush(err_);
    }
    shown_ = false;
}

// ---------------------------------------------------------------- tools

std::unique_ptr<RunTools> RunTools::Make(const SimOptions& options, std::FILE* err, std::string& error) {
    const bool terminal = err && isatty(fileno(err));
    // A line per day on the same terminal already shows the progress, and would tear the bar apart.
    const bool linesOnTerminal = !options.quiet && isatty(fileno(stdout));
    const bool wantProgress = options.progress || (terminal && !linesOnTerminal);
    // Null has two meanings for the caller: nothing was asked for, with error left as it was, or
    // the report folder was refused on the next line.
    if (options.reportDir.empty() && !options.soak && !wantProgress) return nullptr;
    if (!options.reportDir.empty() && !PrepareReportDir(options.reportDir, error)) return nullptr;
    std::unique_ptr<RunTools> tools(new RunTools(options));
    if (!options.reportDir.empty() || options.soak)
        tools->recorder_ = std::make_unique<RunRecorder>(SampleInterval(options.seconds));
    if (options.soak) {
        tools->soak_ = std::make_unique<SoakChecker>();
        tools->soakPlayer_ = std::make_unique<SoakPlayer>();
    }
    if (wantProgress)
        tools->progress_ =
            std::make_unique<ProgressBar>(err, terminal, options.progress, options.seconds, options.untilDay);
    return tools;
}

void RunTools::AfterFrame(Game& game) {
    if (soakPlayer_) soakPlayer_->AfterFrame(game);
    if (recorder_) {
        // The soak player has acted by now, so the recorder sees the frame with its actions in it.
        const RunRecorder::Event e = recorder_->AfterFrame(game);
        if (soak_ && (e == RunRecorder::Event::Cleared || e == RunRecorder::Event::Fell))
            soak_->Check(game, recorder_->current().day);
    }
    if (progress_) progress_->Update(game, recorder_.get());
}

void RunTools::OnEnd(Game& game) {
    if (progress_) progress_->Done();
    if (recorder_) recorder_->Finish(game);
}

int RunTools::Finish(const SimSummary& summary, std::FILE* out, std::FILE* err) {
    // Does nothing when OnEnd has already cleared the bar, as shown_ is false by then.
    if (progress_) progress_->Done();
    int status = 0;
    if (recorder_ && !options_.reportDir.empty()) {
        std::string error;
        std::vector<std::string> files;
        if (WriteReport(options_.reportDir, *recorder_, summary, options_, error, &files)) {
            std::fprintf(out, "report: %zu files in %s (open index.html)\n", files.size(),
                         options_.reportDir.c_str());
        } else {
            std::fprintf(err, "runehold-sim: the report could not be written: %s\n", error.c_str());
            status = 1;
        }
    }
    // Runs even after a failed report; either failure alone makes the status 1.
    if (soak_ && recorder_ && !soak_->Report(*recorder_, summary.wallSeconds, out, soakPlayer_.get()))
        status = 1;
    return status;
}

}  // namespace runehold::sim
