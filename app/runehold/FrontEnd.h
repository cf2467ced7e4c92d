#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/Math.h"

struct SDL_Window;
struct SDL_Renderer;
union SDL_Event;

namespace runehold {
class Game;
namespace sim {
class AutoPlayer;
}
namespace backends {
class SdlMixer;
class SdlRenderer;
}  // namespace backends

// What the desktop (and browser) program is asked to do.
struct FrontEndOptions {
    int width = 0, height = 0;  // 0: the stored window size, else a default
    uint64_t seed = 0;          // 0: a seed from the clock
    std::string dataDir;        // empty: the game's own data folder
    std::string assetsDir;      // empty: the assets of the build or source tree
    std::string screenshot;     // PNG written after `frames` frames
    int frames = 0;             // > 0: stop after that many frames
    struct Tap {
        platform::Vec2 at;  // reference pixels, origin lower left
        int frame = 0;
    };
    struct PressAt {
        std::string path;
        int frame = 0;
    };
    std::vector<Tap> taps;
    std::vector<PressAt> presses;
    bool fpsReport = false;
    bool dumpDrawList = false;
    bool skipIntro = false;
    bool autoPlay = false;  // the simulator's automatic player taps and spends (measurements)
    int fast = 1;           // > 1: that many fixed 1/60 s game frames per drawn frame, no frame cap
    bool hideMap = false;   // the energy-saving mode from the first battle frame on  // no opening story, the intro tapped away once ready (tests, screenshots)
};

// Parses the command line; 0 to go on, -1 when --help was printed, else the exit status (2: bad
// arguments).
int ParseFrontEndOptions(int argc, char** argv, FrontEndOptions& out);

// The game in a window: SDL window and renderer, the mixer, the input pump and the frame cap.
// Start builds everything; Step runs one frame and says whether to go on, so the browser's main loop
// can call it; Finish saves and closes.
class FrontEnd {
  public:
    explicit FrontEnd(FrontEndOptions options);
    ~FrontEnd();
    FrontEnd(const FrontEnd&) = delete;
    FrontEnd& operator=(const FrontEnd&) = delete;

    // False with the reason on stderr when the window or the game cannot start.
    bool Start();
    // One frame: input, the game's update and drawing, then waiting for the next frame's time on
    // the desktop. False once the program should end.
    bool Step();
    // Saves (like going to the background), reports, closes. Returns the exit status.
    int Finish();

    // Seconds to sleep before the next frame (the frame cap), from now.
    double SecondsToNextFrame() const;

  private:
    void Pump();
    void HandleEvent(const SDL_Event& e);
    void Scripted();
    bool SaveScreenshot(const std::string& file);
    void Background(bool away);
    void ApplySettings();
    platform::Vec2 ToReference(float windowX, float windowY, bool& inside) const;

    FrontEndOptions options_;
    SDL_Window* window_ = nullptr;
    SDL_Renderer* sdl_ = nullptr;
    std::unique_ptr<backends::SdlRenderer> renderer_;
    std::unique_ptr<backends::SdlMixer> mixer_;
    std::unique_ptr<Game> game_;
    std::unique_ptr<sim::AutoPlayer> autoPlayer_;
    bool quit_ = false;
    bool away_ = false;
    bool minimised_ = false;
    bool mouseDown_ = false;
    bool firstBattleFrame_ = false;
    int status_ = 0;
    int64_t frame_ = 0;
    double startMs_ = 0;          // process start to the first battle frame
    double firstFrameMs_ = 0;     // process start to the first frame shown
    double battleStart_ = -1, battleEnd_ = 0;
    long battleCpuStart_ = 0, battleCpuEnd_ = 0;  // std::clock() readings
    double lastFrameStart_ = 0;   // seconds, steady clock
    double nextFrameAt_ = 0;
    std::vector<double> updateMs_, drawMs_, frameMs_, listMs_;
    double introClosedAt_ = -1;
    bool cjkFontSet_ = false;  // the browser's CJK fonts, once fetched
};

}  // namespace runehold
