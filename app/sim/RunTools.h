#pragma once
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>

#include "sim/RunRecorder.h"
#include "sim/SimOptions.h"
#include "sim/Soak.h"

namespace runehold {
class Game;
}

namespace runehold::sim {

// Bytes in a mebibyte, for memory figures.
inline constexpr double kMiB = 1024.0 * 1024.0;

struct SimSummary;

// The data folder of a run: --data DIR as given (made when missing), or else a private temporary folder,
// removed again when this goes. The temporary one is in memory-backed /dev/shm where there is one, so the
// durable saves (written with fsync) cost no disk waits.
class RunFolder {
  public:
    RunFolder() = default;
    RunFolder(const RunFolder&) = delete;
    RunFolder& operator=(const RunFolder&) = delete;
    ~RunFolder();

    // Sets the folder up; `prefix` names a temporary one. On failure writes "<who>: why" to `err` and
    // returns the exit status: 1 when no temporary folder could be made, 2 when `dataDir` cannot be used.
    // 0 when the folder is ready.
    int Open(const std::string& dataDir, const std::string& prefix, const std::string& who, std::FILE* err);
    const std::string& path() const { return path_; }

  private:
    std::string path_;
    bool temporary_ = false;
};

// A progress bar on the terminal for long runs: redrawn in place on a terminal, a plain line now and
// then otherwise. Looks at the wall clock only every few thousand frames.
class ProgressBar {
  public:
    ProgressBar(std::FILE* err, bool terminal, bool forced, double seconds, int untilDay);
    void Update(Game& game, const RunRecorder* recorder);
    void Done();

  private:
    void Draw(Game& game, const RunRecorder* recorder, double wall);

    std::FILE* err_;
    bool terminal_, forced_;
    double seconds_;
    int untilDay_;
    uint32_t frames_ = 0;
    bool shown_ = false;
    std::chrono::steady_clock::time_point start_ = std::chrono::steady_clock::now();
    double lastDraw_ = -1;
};

// What the run does besides playing: the recorder for --report and --soak, the soak's checks after
// every stage, the progress bar. Null when none of them is asked for.
class RunTools {
  public:
    // False with `error` for a report folder that cannot be used (checked before the run starts).
    static std::unique_ptr<RunTools> Make(const SimOptions& options, std::FILE* err, std::string& error);

    void AfterFrame(Game& game);
    // The last sample; before the game quits.
    void OnEnd(Game& game);
    // Writes the report and the soak figures; returns the exit status (1 when the soak found faults
    // or the report could not be written).
    int Finish(const SimSummary& summary, std::FILE* out, std::FILE* err);

    const RunRecorder* recorder() const { return recorder_.get(); }
    const SoakChecker* soak() const { return soak_.get(); }

  private:
    explicit RunTools(const SimOptions& options) : options_(options) {}

    SimOptions options_;
    std::unique_ptr<RunRecorder> recorder_;
    std::unique_ptr<SoakChecker> soak_;
    std::unique_ptr<SoakPlayer> soakPlayer_;
    std::unique_ptr<ProgressBar> progress_;
};

// The recorder's fixed interval for a run of `seconds` game seconds: about a thousand samples,
// between 5 and 300 game seconds apart.
double SampleInterval(double seconds);

}  // namespace runehold::sim
