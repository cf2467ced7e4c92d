/*
 * Runs the game in an SDL window, from the command line to the exit status. ParseFrontEndOptions
 * turns the arguments into FrontEndOptions; Start then builds the mixer, the game, the window and
 * the renderer in that order, because the window size is kept in the game's store. Step handles
 * one drawn frame: SDL events and scripted taps go into the engine's input router first, then the
 * game advances, then the picture is presented and the frame cap waits. Step and the event
 * handlers share frame_, away_, minimised_ and mouseDown_, while the timing lists filled in battle
 * are printed by Finish. Finish needs the game still alive to save, so it belongs before the
 * destructor.
 */
#include "runehold/FrontEnd.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <cstdio>
#include <filesystem>
#include <thread>

#include <CLI/CLI.hpp>

#include "sim/AutoPlayer.h"
#include "backends/sdl/SdlMixer.h"
#include "backends/sdl/SdlRenderer.h"
#include "battle/UIBattleMap.h"
#include "core/GAMEManager.h"
#include "core/IntroBase.h"
#include "core/UIManagerBase.h"
#include "game/GameBuilder.h"
#include "game/MainScene.h"
#include "persistence/CryptedPlayerPrefs.h"
#include "platform/Calendar.h"
#include "platform/DataFolder.h"
#include "platform/Input.h"
#include "platform/WidgetPath.h"
#include "services/LocalizationManager.h"
#include "ui/UIManager.h"
#include "ui/UISettingMenu.h"

#ifdef __EMSCRIPTEN__
#include "backends/web/WebPage.h"
#endif

#ifndef RUNEHOLD_BUILD_ASSETS_DIR
#define RUNEHOLD_BUILD_ASSETS_DIR ""
#endif

namespace runehold {

namespace {

constexpr int kDefaultWidth = 540, kDefaultHeight = 960;  // half the reference screen
constexpr const char* kWindowSizeKey = "WindowSize";

// Steady clock, so differences never go negative when the system time is changed; the absolute
// value means nothing by itself.
double NowSeconds() {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

// Set during static initialisation, before main runs, so the start-up times measured against it
// include argument parsing and loading.
const double kProcessStart = NowSeconds();

// Accepts "WxH" with nothing after it: for "540x960" sscanf fills three fields and stops, while
// "540x960p" fills a fourth and is refused. w and h are written only on success, which Start
// relies on when it falls back to a default size.
bool ParseSize(const std::string& s, int& w, int& h) {
    int a = 0, b = 0;
    char x = 0, extra = 0;
    if (std::sscanf(s.c_str(), "%d%c%d%c", &a, &x, &b, &extra) != 3 || (x != 'x' && x != 'X')) return false;
    if (a < 64 || b < 64 || a > 16384 || b > 16384) return false;
    w = a;
    h = b;
    return true;
}

// "TEXT@FRAME": the text and a frame number of at least 1.
bool SplitAt(const std::string& s, std::string& text, int& frame) {
    // The last '@' splits, so the text may itself contain one: "a@b@20" gives "a@b" and frame 20.
    // An '@' in first place leaves no text and is refused.
    const size_t at = s.rfind('@');
    if (at == std::string::npos || at == 0) return false;
    text = s.substr(0, at);
    const std::string n = s.substr(at + 1);
    // At most nine digits keeps the value at 999999999 or less, which fits an int, so std::stoi
    // below cannot throw. Signs and spaces are refused too. text has already been written by this
    // point, so callers must not use it after a false return.
    if (n.empty() || n.size() > 9 || n.find_first_not_of("0123456789") != std::string::npos) return false;
    frame = std::stoi(n);
    return frame >= 1;
}

// Returns the first path that is a regular file, or an empty string when none is. The error_code
// overload turns an unreadable path into a plain "no" instead of an exception.
std::string FirstFile(std::initializer_list<const char*> paths) {
    std::error_code ec;
    for (const char* p : paths)
        if (std::filesystem::is_regular_file(p, ec)) return p;
    return {};
}

// Takes the list by value because it sorts it; the caller's list keeps its frame order. An empty
// list gives 0.
double Percentile(std::vector<double> v, double q) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    // Nearest rank: the 0.5 rounds to the closest index. With 10 values and q 0.95, 0.95 * 9 + 0.5
    // = 9.05, so index 9, the largest; with q 0.5 it is 5.0, the sixth value.
    const size_t i = std::min(v.size() - 1, static_cast<size_t>(q * static_cast<double>(v.size() - 1) + 0.5));
    return v[i];
}

}  // namespace

// Plain options are bound straight to the fields of out, while the window, seed, taps and presses
// are read as text and checked after the parse. On a nonzero return out may be partly filled, so
// it should not be used then.
int ParseFrontEndOptions(int argc, char** argv, FrontEndOptions& out) {
    CLI::App app{"Runehold: the game in a window"};
    std::string window, seed;
    std::vector<std::string> taps, presses;
    app.add_option("--window", window, "window size WxH (kept for the next start)");
    app.add_option("--seed", seed, "seed of the random source (default: from the clock)");
    app.add_option("--data-dir", out.dataDir, "the data folder (default: the game's own, see README)");
    app.add_option("--assets", out.assetsDir, "the assets folder (templates, texts, art, audio)");
    app.add_option("--screenshot", out.screenshot, "write a PNG of the window after --frames frames, then end");
    // The lower limit of 1 applies only to a number that was given; without the option frames
    // stays 0, which Step takes as no limit.
    app.add_option("--frames", out.frames, "run that many frames, then end")->check(CLI::Range(1, 100000000));
    app.add_option("--tap", taps, "tap at X,Y (reference pixels, origin lower left) in frame N: X,Y@N");
    app.add_option("--press", presses, "press the widget at PATH in frame N, as play scripts do: PATH@N");
    app.add_flag("--fps-report", out.fpsReport, "print update and draw milliseconds at the end");
    app.add_flag("--dump-draw-list", out.dumpDrawList, "with --screenshot: list what the frame drew");
    app.add_flag("--auto-play", out.autoPlay, "an automatic player taps the map and spends the gold");
    app.add_flag("--hide-map", out.hideMap, "hide the battle map (the energy-saving mode) once the battle is on");
    app.add_option("--fast", out.fast,
                   "run N game frames of 1/60 s for each frame drawn, as fast as the machine goes (long games)")
        ->check(CLI::Range(1, 1000));
    app.add_flag("--skip-intro", out.skipIntro, "no opening story; the intro is tapped away once it is ready");
    try {
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp& e) {
        // CallForHelp derives from ParseError, so its handler must come first; in the other order
        // --help would end as a bad argument with status 2. exit prints the help text.
        app.exit(e);
        return -1;
    } catch (const CLI::ParseError& e) {
        std::fprintf(stderr, "runehold: %s\n", e.what());
        return 2;
    }
    if (!window.empty() && !ParseSize(window, out.width, out.height)) {
        std::fprintf(stderr, "runehold: --window %s: expected WxH, each 64 to 16384 (like 540x960)\n", window.c_str());
        return 2;
    }
    if (!seed.empty()) {
        // Nineteen digits at most: 9999999999999999999 is still below the 64-bit limit of about
        // 1.8e19, so std::stoull cannot overflow. A seed of 0 passes but means the same as no
        // seed, as Start then takes the clock.
        if (seed.size() > 19 || seed.find_first_not_of("0123456789") != std::string::npos) {
            std::fprintf(stderr, "runehold: --seed %s: expected a whole number\n", seed.c_str());
            return 2;
        }
        out.seed = std::stoull(seed);
    }
    for (const std::string& t : taps) {
        std::string at;
        FrontEndOptions::Tap tap;
        float x = 0, y = 0;
        char comma = 0, extra = 0;
        // For "540,1500@120" SplitAt leaves "540,1500" and frame 120, and sscanf then fills x,
        // comma and y, exactly three fields. Trailing text would fill extra and make it four, so
        // "540,1500,7" is refused.
        if (!SplitAt(t, at, tap.frame) || std::sscanf(at.c_str(), "%f%c%f%c", &x, &comma, &y, &extra) != 3 ||
            comma != ',') {
            std::fprintf(stderr, "runehold: --tap %s: expected X,Y@FRAME (like 540,1500@120)\n", t.c_str());
            return 2;
        }
        tap.at = {x, y};
        out.taps.push_back(tap);
    }
    for (const std::string& p : presses) {
        FrontEndOptions::PressAt press;
        if (!SplitAt(p, press.path, press.frame)) {
            std::fprintf(stderr, "runehold: --press %s: expected PATH@FRAME (like MenuButtons/Tower@200)\n",
                         p.c_str());
            return 2;
        }
        out.presses.push_back(press);
    }
    // Step writes the picture when frame_ equals frames, so without a frame count it would never
    // be written.
    if (!out.screenshot.empty() && out.frames <= 0) {
        std::fprintf(stderr, "runehold: --screenshot needs --frames N\n");
        return 2;
    }
    return 0;
}

FrontEnd::FrontEnd(FrontEndOptions options) : options_(std::move(options)) {}

// Takes things down from user to used. The game was given raw pointers to the mixer and the
// renderer, and the renderer works on sdl_ and window_. The explicit resets are needed because
// members are otherwise destroyed after this body, when SDL has already been shut down. It also
// runs after a Start that failed halfway, hence the null checks.
FrontEnd::~FrontEnd() {
    autoPlayer_.reset();
    game_.reset();
    renderer_.reset();
    mixer_.reset();
    if (sdl_) SDL_DestroyRenderer(sdl_);
    if (window_) SDL_DestroyWindow(window_);
    TTF_Quit();
    IMG_Quit();
    SDL_Quit();
}

// The steps depend on each other: SDL before the mixer and window, the game before the window
// size, the window before the renderer. A false return leaves whatever was already built to the
// destructor.
bool FrontEnd::Start() {
    const std::string assets = options_.assetsDir.empty() ? DefaultAssetsDir() : options_.assetsDir;
    std::error_code ec;
    // Checked before SDL is started, so a wrong --assets folder fails with a clear message and no
    // window flashes up.
    if (!std::filesystem::is_directory(assets + "/templates", ec)) {
        std::fprintf(stderr, "runehold: %s has no templates folder (give the assets with --assets DIR)\n",
                     assets.c_str());
        return false;
    }
    std::string dataDir = options_.dataDir.empty() ? platform::DataFolder::Path() : options_.dataDir;

    // Hints are set ahead of what they affect: the scale quality is read when a texture is
    // created. The Android hint makes the back button arrive as a key, which HandleEvent turns
    // into the game's back key, instead of leaving the app.
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
    SDL_SetHint(SDL_HINT_ANDROID_TRAP_BACK_BUTTON, "1");
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        std::fprintf(stderr, "runehold: no window: %s\n", SDL_GetError());
        return false;
    }
    SDL_InitSubSystem(SDL_INIT_AUDIO);  // without a sound card the game plays silent
    if (TTF_Init() != 0) {
        std::fprintf(stderr, "runehold: no text: %s\n", TTF_GetError());
        return false;
    }
    IMG_Init(IMG_INIT_PNG);

    // The game first (its store holds the window size), then the window.
    mixer_ = std::make_unique<backends::SdlMixer>(assets + "/audio");
    mixer_->Open();
    try {
        GameBuilder builder;
        // Zero stands for "not given", so the clock's tick count is used and two runs normally
        // differ. Give a nonzero seed to repeat a run's random numbers.
        const uint64_t seed = options_.seed ? options_.seed
                                            : static_cast<uint64_t>(std::chrono::system_clock::now().time_since_epoch().count());
        // The builder gets a bare pointer; mixer_ keeps ownership and must outlive game_.
        builder.Seed(seed).DataFolder(dataDir).StartTime(platform::SystemCalendar().Now()).Mixer(mixer_.get());
        if (options_.skipIntro) builder.FirstPlay(false);
        UseMainScene(builder, assets);
        game_ = builder.Build();
        // The energy-saving setting as the setting menu stores it; the battle applies it when it starts.
        if (options_.hideMap) CryptedPlayerPrefs::SetInt("EnergyReduceMode", 0);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "runehold: the game cannot start: %s\n", e.what());
        return false;
    }

    int w = options_.width, h = options_.height;
    // A size from the command line wins and is stored at once. Otherwise the stored one is tried,
    // and a missing or malformed entry leads to the default.
    if (w > 0) {
        CryptedPlayerPrefs::SetString(kWindowSizeKey, std::to_string(w) + "x" + std::to_string(h));
    } else if (!ParseSize(CryptedPlayerPrefs::GetString(kWindowSizeKey, ""), w, h)) {
        w = kDefaultWidth;
        h = kDefaultHeight;
        // A window that fits the desktop, keeping the phone's shape.
        SDL_Rect usable;
        // Applies to the default size only; a stored or requested size is taken as it is. The 40
        // leaves room for the window frame. On a desktop with 768 usable lines, h becomes 728 and
        // w 728 * 9 / 16 = 409. The floor of 320 keeps a window usable on a very low screen, even
        // if it then does not fit.
        if (SDL_GetDisplayUsableBounds(0, &usable) == 0 && usable.h > 0 && h > usable.h - 40) {
            h = std::max(320, usable.h - 40);
            w = h * 9 / 16;
        }
    }
    window_ = SDL_CreateWindow("Runehold", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h,
                               SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!window_) {
        std::fprintf(stderr, "runehold: no window: %s\n", SDL_GetError());
        return false;
    }
    sdl_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED);
    // Without a usable graphics driver the software renderer takes over, so the game still runs,
    // only slower. Start gives up only when both fail.
    if (!sdl_) sdl_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
    if (!sdl_) {
        std::fprintf(stderr, "runehold: no renderer: %s\n", SDL_GetError());
        return false;
    }
    // Makes filled rectangles and lines honour their alpha; SDL's default for them is to
    // overwrite.
    SDL_SetRenderDrawBlendMode(sdl_, SDL_BLENDMODE_BLEND);
    if (options_.fpsReport) {
        SDL_RendererInfo info;
        if (SDL_GetRendererInfo(sdl_, &info) == 0) std::printf("renderer: %s\n", info.name);
    }
    renderer_ = std::make_unique<backends::SdlRenderer>(window_, sdl_);
    std::string error;
    std::string art = assets + "/art";
    if (!std::filesystem::is_regular_file(art + "/atlas.json", ec) && *RUNEHOLD_BUILD_ASSETS_DIR)
        art = std::string(RUNEHOLD_BUILD_ASSETS_DIR) + "/art";
    // Missing art does not stop the start; only a message is printed.
    if (!renderer_->LoadAtlas(art, error))
        std::fprintf(stderr, "runehold: no pictures (%s); they show as missing-picture marks\n", error.c_str());
    renderer_->SetFontFiles(FirstFile({"/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"}),
                            FirstFile({"/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc",
                                       "/usr/share/opentype/noto/NotoSansCJK-Regular.ttc"}));
    // From here on the engine draws through renderer_, again by bare pointer. Step takes it away
    // for undrawn frames and must always put it back.
    game_->engine().SetRenderer(renderer_.get());
#ifdef __EMSCRIPTEN__
    // The page hidden or left is the background path; files go through the page.
    backends::web::ConnectPage(game_->services(), {[this] { Background(true); }, [this] { Background(false); }});
#endif
    if (options_.autoPlay) autoPlayer_ = std::make_unique<sim::AutoPlayer>(sim::AutoPlayerConfig{});
    SDL_StartTextInput();
    // Both clocks start only now, so the seconds spent loading count neither as game time in the
    // first Step nor as a lag for the frame cap to catch up.
    lastFrameStart_ = nextFrameAt_ = NowSeconds();
    return true;
}

void FrontEnd::ApplySettings() {
    // Settings change only through the setting menu; a look twice a second is soon enough.
    if (frame_ % 30 != 1) return;
    if (auto* loc = LocalizationManager::instance()) {
        renderer_->SetLanguage(loc->selectedLanguage());
#ifdef __EMSCRIPTEN__
        // The CJK fonts are fetched from the site only for the languages that draw with them.
        static constexpr const char* kCjkFont = "/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc";
        const std::string& code = loc->selectedLanguage();
        // Asked again at each look until the font is ready; cjkFontSet_ then stops further
        // requests and further SetFontFiles calls.
        if (!cjkFontSet_ && (code == "ko" || code == "ja" || code == "zh-CHS" || code == "zh-CHT") &&
            backends::web::CjkFontReady(kCjkFont)) {
            renderer_->SetFontFiles(FirstFile({"/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"}), kCjkFont);
            cjkFontSet_ = true;
        }
#endif
    }
    renderer_->SetReduceEffects(UISettingMenu::storedReduceEffects());
}

// Returns the point even when it lies on a black bar and tells the two apart through inside, so a
// drag or release beyond the picture still has a position.
platform::Vec2 FrontEnd::ToReference(float windowX, float windowY, bool& inside) const {
    // Window points (logical) to renderer output pixels, then through the letterbox.
    int ww = 0, wh = 0, ow = 0, oh = 0;
    SDL_GetWindowSize(window_, &ww, &wh);
    SDL_GetRendererOutputSize(sdl_, &ow, &oh);
    // On a high-density screen the output has more pixels than the window has points: with a 540
    // point window and 1080 output pixels sx is 2, and a click at 270 becomes pixel 540. A size of
    // zero falls back to 1 to avoid dividing by it.
    const float sx = ww > 0 ? static_cast<float>(ow) / static_cast<float>(ww) : 1;
    const float sy = wh > 0 ? static_cast<float>(oh) / static_cast<float>(wh) : 1;
    platform::Vec2 p;
    inside = renderer_->letterbox().ToReference({windowX * sx, windowY * sy}, p);
    return p;
}

void FrontEnd::Background(bool away) {
    // Minimising usually brings both a focus-lost and a minimised event; away_ lets only the first
    // through, so the game is told once for each change.
    if (away == away_ || !game_) return;
    away_ = away;
    // away_ alone does not stop the frames: Step goes on after a mere loss of focus and halts only
    // while minimised_ is set. Coming back undoes the two steps in reverse order.
    if (away) {
        game_->GoToBackground();
        mixer_->Pause(true);
    } else {
        mixer_->Pause(false);
        game_->ComeBack();
    }
}

// Only queues input or changes flags; no game frame runs from here. Needs game_, which Step checks
// before it pumps.
void FrontEnd::HandleEvent(const SDL_Event& e) {
    platform::InputRouter& input = game_->engine().input();
    switch (e.type) {
        case SDL_QUIT:
            quit_ = true;
            break;
        case SDL_APP_WILLENTERBACKGROUND:
            Background(true);
            break;
        case SDL_APP_DIDENTERFOREGROUND:
            Background(false);
            break;
        case SDL_WINDOWEVENT:
            switch (e.window.event) {
                case SDL_WINDOWEVENT_EXPOSED:
                case SDL_WINDOWEVENT_SIZE_CHANGED:
                    // An unchanged frame is normally not drawn again, but after an expose or a
                    // resize the old contents can no longer be relied on.
                    renderer_->ForceRedraw();
                    break;
                case SDL_WINDOWEVENT_MINIMIZED:
                    minimised_ = true;
                    Background(true);
                    break;
                case SDL_WINDOWEVENT_RESTORED:
                case SDL_WINDOWEVENT_FOCUS_GAINED:
                    minimised_ = false;
                    Background(false);
                    break;
                case SDL_WINDOWEVENT_FOCUS_LOST:
                    Background(true);
                    break;
                default:
                    break;
            }
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            // SDL also makes up mouse events for touches. Without this test one finger would press
            // twice, once as the mouse and once as a finger.
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;  // fingers come below
            bool inside = false;
            const platform::Vec2 p = ToReference(static_cast<float>(e.button.x), static_cast<float>(e.button.y), inside);
            const bool down = e.type == SDL_MOUSEBUTTONDOWN;
            if (down && !inside) break;  // a press on a black bar is no press
            // A release counts only if its press was accepted. Pressing on the picture, dragging
            // onto a black bar and letting go still sends Up, so nothing stays held; a press on
            // the bar never set mouseDown_, so its release is dropped.
            if (!down && !mouseDown_) break;
            mouseDown_ = down;
            platform::PointerEvent pe(down ? platform::PointerPhase::Down : platform::PointerPhase::Up, p, 0);
            pe.isMouse = true;
            input.QueuePointer(pe);
            break;
        }
        case SDL_MOUSEMOTION: {
            if (e.motion.which == SDL_TOUCH_MOUSEID) break;
            bool inside = false;
            const platform::Vec2 p = ToReference(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y), inside);
            input.QueueMove(p, true);
            break;
        }
        case SDL_FINGERDOWN:
        case SDL_FINGERUP:
        case SDL_FINGERMOTION: {
            int ww = 0, wh = 0;
            SDL_GetWindowSize(window_, &ww, &wh);
            bool inside = false;
            // Finger positions run from 0 to 1 across the window, so they are scaled to window
            // points first to go through the same conversion as the mouse.
            const platform::Vec2 p = ToReference(e.tfinger.x * static_cast<float>(ww),
                                                 e.tfinger.y * static_cast<float>(wh), inside);
            // Finger ids are large numbers; the router only tells presses apart.
            const int id = 1 + static_cast<int>(static_cast<uint64_t>(e.tfinger.fingerId) % 1000);
            const platform::PointerPhase phase = e.type == SDL_FINGERDOWN ? platform::PointerPhase::Down
                                                 : e.type == SDL_FINGERUP   ? platform::PointerPhase::Up
                                                                            : platform::PointerPhase::Move;
            if (phase == platform::PointerPhase::Down && !inside) break;
            platform::PointerEvent pe(phase, p, id);
            input.QueuePointer(pe);
            break;
        }
        case SDL_KEYDOWN:
            // Only editing and control keys are taken here. Printable characters arrive as
            // SDL_TEXTINPUT, which already respects the keyboard layout, so handling them here as
            // well would type them twice.
            switch (e.key.keysym.scancode) {
                case SDL_SCANCODE_ESCAPE:
                case SDL_SCANCODE_AC_BACK:
                    input.QueueBackKey();
                    break;
                case SDL_SCANCODE_BACKSPACE:
                    input.QueueKey(platform::keys::Backspace);
                    break;
                case SDL_SCANCODE_RETURN:
                case SDL_SCANCODE_KP_ENTER:
                    input.QueueKey(platform::keys::Enter);
                    break;
                case SDL_SCANCODE_TAB:
                    input.QueueKey(platform::keys::Tab);
                    break;
                case SDL_SCANCODE_DELETE:
                    input.QueueKey(platform::keys::Delete);
                    break;
                default:
                    break;
            }
            break;
        case SDL_TEXTINPUT:
            input.QueueText(e.text.text);
            break;
        default:
            break;
    }
}

void FrontEnd::Pump() {
    SDL_Event e;
    while (SDL_PollEvent(&e)) HandleEvent(e);
}

// Frame numbers mean drawn frames, not game frames. With --fast 60 a tap at frame 10 comes after 9
// * 60 = 540 game frames. Frames spent minimised are not counted at all.
void FrontEnd::Scripted() {
    platform::Engine& engine = game_->engine();
    for (const auto& t : options_.taps)
        if (t.frame == frame_) {
            engine.input().QueueClick(t.at);
            std::printf("frame %lld: tap at %.0f,%.0f\n", static_cast<long long>(frame_), t.at.x, t.at.y);
        }
    for (const auto& p : options_.presses) {
        if (p.frame != frame_) continue;
        // A path as play scripts write it: from the scene's top node, or whole.
        platform::Node* n = platform::FindByPath(engine, p.path);
        // Runs only as a fallback when the whole path matched nothing: each living top node is
        // tried in order and the first match is kept.
        for (platform::Node* top : engine.sceneRoot().children())
            if (!n && !top->isDestroyed()) n = top->Find(p.path);
        // The node found is pressed by its full path, so short and whole paths go the same way. A
        // path that matches nothing is only reported and the run goes on.
        const platform::PressResult r =
            n ? platform::Press(engine, n->Path()) : platform::PressResult::NotFound;
        std::printf("frame %lld: press %s: %s\n", static_cast<long long>(frame_), p.path.c_str(),
                    platform::ToString(r));
    }
    if (options_.skipIntro) {
        // Tapped away as a player would, once it is ready for the tap.
        auto* gm = game_->gameManager();
        UIManagerBase* ui = gm ? gm->uiMgr() : nullptr;
        IntroBase* intro = ui ? ui->introRef.get() : nullptr;
        // Looked at in every frame because the intro may appear and become ready at any later
        // time; the links leading to it may be null until then.
        if (intro && intro->activeSelf() && intro->introState == IntroState::Finish) intro->Close();
    }
}

double FrontEnd::SecondsToNextFrame() const {
    // Zero when the time has already passed, never negative. On the web Step does not sleep
    // itself, so this is how a caller can learn the remaining wait.
    return std::max(0.0, nextFrameAt_ - NowSeconds());
}

bool FrontEnd::Step() {
    if (!game_ || quit_) return false;
    // Must come before the minimised check: the event that restores the window arrives here, and
    // without it the program would stay halted.
    Pump();
    // Tested again because the pump may just have received the quit event; the program then ends
    // without another game frame.
    if (quit_) return false;
    const double start = NowSeconds();
    if (minimised_) {
        // Like a phone: nothing runs while the window is away.
        lastFrameStart_ = start;
#ifndef __EMSCRIPTEN__
        // About ten looks at the event queue a second are enough to notice the window coming back,
        // at almost no processor cost. On the web sleeping would block the page.
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
#endif
        return true;
    }
    double delta = start - lastFrameStart_;
    lastFrameStart_ = start;
    // A long stall (the window dragged, the machine asleep) is not game time.
    delta = std::clamp(delta, 0.0, 0.1);
    // Counted before the calls below, which compare against it, so the first frame is number 1,
    // matching the smallest number the command line accepts.
    ++frame_;
    ApplySettings();
    Scripted();
    game_->calendar().Set(platform::SystemCalendar().Now());
    // The picture has to be drawn afresh in this frame; if nothing had changed, drawing would be
    // skipped and the read-back could return stale contents.
    if (!options_.screenshot.empty() && frame_ == options_.frames) renderer_->ForceRedraw();
    const int steps = std::max(1, options_.fast);
    // Fast play uses a fixed step, so how far the game gets does not depend on the speed of the
    // machine: --fast 60 advances one game second per drawn frame.
    if (steps > 1) delta = 1.0 / 60.0;
    try {
        // Fast play: only the last of the game frames is drawn; the automatic player sees them all.
        for (int i = 0; i < steps && game_->gameManager(); ++i) {
            const bool last = i + 1 == steps;
            // With three steps the first two run without a renderer and the third draws. This is
            // where fast play saves its time.
            game_->engine().SetRenderer(last ? renderer_.get() : nullptr);
            game_->Step(delta);
            UIBattleMap* m = UIBattleMap::instance();
            // The last game frame is left out here because the call after presenting covers it;
            // otherwise the automatic player would be told of it twice.
            if (!last && autoPlayer_ && m && !m->isFirst)
                autoPlayer_->AfterFrame(game_->engine().clock().unscaledDeltaTime(),
                                        game_->engine().clock().deltaTime());
        }
        // The loop can end early when the game manager goes away, with the renderer still taken
        // out, so it is put back here and likewise in the handler below.
        game_->engine().SetRenderer(renderer_.get());
    } catch (const std::exception& e) {
        game_->engine().SetRenderer(renderer_.get());
        std::fprintf(stderr, "runehold: the game failed: %s\n", e.what());
        status_ = 1;
        return false;
    }
    if (!game_->gameManager()) return false;  // the game quit itself
    const double stepped = NowSeconds();
    // The draw list is built inside the game's step, so its time is taken out of the update: a
    // step of 5 ms with 2 ms of building counts as 3 ms of update.
    const double drawMs = renderer_->lastBuildMs();
    const double updateMs = (stepped - start) * 1000.0 - drawMs;
    // Before presenting, because SDL leaves the back buffer undefined afterwards. A picture that
    // cannot be saved sets the exit status, but the run still ends in the normal way.
    if (!options_.screenshot.empty() && frame_ == options_.frames && !SaveScreenshot(options_.screenshot)) status_ = 1;
    // A frame like the one before is not drawn again; the window keeps showing it.
    if (renderer_->drewLastFrame()) SDL_RenderPresent(sdl_);
    const double presented = NowSeconds();
    UIBattleMap* map = UIBattleMap::instance();
    const bool inBattle = map && !map->isFirst;
    if (frame_ == 1) firstFrameMs_ = (presented - kProcessStart) * 1000.0;
    if (inBattle) {
        // -1 marks that no battle frame has been shown yet. The start is kept from the first one
        // while the end moves on with each later one, so the pair spans the battle.
        if (battleStart_ < 0) {
            battleStart_ = presented;
            battleCpuStart_ = std::clock();
        }
        battleEnd_ = presented;
        battleCpuEnd_ = std::clock();
    }
    if (inBattle && autoPlayer_)
        autoPlayer_->AfterFrame(game_->engine().clock().unscaledDeltaTime(), game_->engine().clock().deltaTime());
    if (inBattle && !firstBattleFrame_) {
        firstBattleFrame_ = true;
        startMs_ = (presented - kProcessStart) * 1000.0;
        std::printf("first battle frame: %.0f ms after start (frame %lld)\n", startMs_, static_cast<long long>(frame_));
    }
    // Only battle frames are recorded, so loading, menus and the intro do not distort the medians.
    if (inBattle) {
        updateMs_.push_back(updateMs);
        // Drawing is the list building plus all that followed the step up to the end of the
        // presentation, which may include waiting for the display.
        drawMs_.push_back(drawMs + (presented - stepped) * 1000.0);
        listMs_.push_back(renderer_->lastListMs());
        frameMs_.push_back((presented - start) * 1000.0);
    }
#ifdef __EMSCRIPTEN__
    backends::web::FrameDone(updateMs, drawMs + (presented - stepped) * 1000.0);
#endif
    if (options_.frames > 0 && frame_ >= options_.frames) return false;

    // The frame cap: 60 a second, 16 with the map hidden. Sleep, never spin.
    const int fps = std::max(1, game_->services().targetFrameRate > 0 ? game_->services().targetFrameRate : 60);
    // The next time is counted from the schedule, not from now, so small oversleeps even out. At
    // 60 a second, a schedule of 10.000 s and a frame done at 10.005 s give 10.0167 s, a wait of
    // 11.7 ms. After a stall the second value limits the lag to one frame, so there is no burst of
    // frames to catch up.
    nextFrameAt_ = std::max(nextFrameAt_ + 1.0 / fps, presented - 1.0 / fps);
#ifndef __EMSCRIPTEN__
    const double wait = steps > 1 ? 0.0 : SecondsToNextFrame();
    if (wait > 0) std::this_thread::sleep_for(std::chrono::duration<double>(wait));
#endif
    return true;
}

// Writes the PNG and prints figures that let a test script judge the picture without looking at
// it. Must run between drawing and presenting, as it reads the current render target.
bool FrontEnd::SaveScreenshot(const std::string& file) {
    int w = 0, h = 0;
    // Output pixels, not window points; on a high-density screen the picture is larger than the
    // window size suggests.
    SDL_GetRendererOutputSize(sdl_, &w, &h);
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!s) return false;
    bool ok = SDL_RenderReadPixels(sdl_, nullptr, SDL_PIXELFORMAT_ARGB8888, s->pixels, s->pitch) == 0;
    // The most common colour of the picture (bars excluded): a frame that drew nothing is all one.
    std::unordered_map<Uint32, int> counts;
    const platform::Rect pic = renderer_->letterbox().Picture();
    int total = 0, most = 0;
    // Every second row and column is enough for the statistics: a 540x960 picture gives 270 * 480
    // = 129600 samples. Testing ok keeps the loop from reading pixels that were never filled, and
    // h and w bound it to the surface.
    for (int y = static_cast<int>(pic.y); ok && y < static_cast<int>(pic.yMax()) && y < h; y += 2)
        for (int x = static_cast<int>(pic.x); x < static_cast<int>(pic.xMax()) && x < w; x += 2) {
            // The pitch is in bytes, hence the division by 4 for an index in pixels. The mask
            // drops alpha and the low four bits of each channel, so near shades count as one
            // colour: 0x12 and 0x1F both become 0x10.
            const Uint32 px = static_cast<const Uint32*>(s->pixels)[y * (s->pitch / 4) + x] & 0xF0F0F0u;
            most = std::max(most, ++counts[px]);
            ++total;
        }
    if (ok && IMG_SavePNG(s, file.c_str()) != 0) {
        std::fprintf(stderr, "runehold: cannot write %s: %s\n", file.c_str(), IMG_GetError());
        ok = false;
    }
    SDL_FreeSurface(s);
    if (!ok) return false;
    const auto& missing = renderer_->missingSprites();
    std::string names;
    for (const auto& n : missing) names += (names.empty() ? "" : " ") + n;
    // With no samples the share is given as 100%, so an empty picture area reads like a blank
    // frame rather than dividing by zero.
    std::printf("screenshot %s: %dx%d, %d colours, the most common covers %.1f%% of the picture\n", file.c_str(), w,
                h, static_cast<int>(counts.size()), total > 0 ? 100.0 * most / total : 100.0);
    std::printf("draw list: %zu commands, %zu sprites in the atlas\n", renderer_->lastFrame().size(),
                renderer_->atlasSpriteCount());
    auto* gm = game_->gameManager();
    // The manager is held through its base type, which is why the cast is needed before asking for
    // the top window; any other kind prints "none".
    auto* ui = gm ? dynamic_cast<UIManager*>(gm->uiMgr()) : nullptr;
    UIBase* top = ui ? ui->GetTopUI() : nullptr;
    std::printf("top window: %s\n", top ? top->windowNode().name().c_str() : "none");
    std::printf("missing pictures: %zu%s%s\n", missing.size(), names.empty() ? "" : " ", names.c_str());
    if (options_.dumpDrawList)
        for (const auto& c : renderer_->lastFrame().commands())
            std::printf("  %s %s layer %d at %.0f,%.0f size %.0fx%.0f %s\n",
                        c.kind == platform::DrawKind::Text ? "text" : c.kind == platform::DrawKind::Sprite ? "sprite" : "rect",
                        c.node ? c.node->Path().c_str() : "?", c.layer, c.rect.x, c.rect.y, c.rect.width,
                        c.rect.height, c.kind == platform::DrawKind::Text ? c.plainText().c_str() : c.sprite.c_str());
    return true;
}

int FrontEnd::Finish() {
    // Skipped when the game already quit itself or was never built; the reports below still run
    // with whatever exists.
    if (game_ && game_->gameManager()) {
        int w = 0, h = 0;
        // The size of a minimised, maximised or full-screen window is not one to reopen with, so
        // the stored size then stays as it was.
        if (window_ && !(SDL_GetWindowFlags(window_) & (SDL_WINDOW_MINIMIZED | SDL_WINDOW_MAXIMIZED | SDL_WINDOW_FULLSCREEN))) {
            SDL_GetWindowSize(window_, &w, &h);
            // The same lower limit as in ParseSize; a smaller size would be refused at the next
            // start and lead to the default.
            if (w >= 64 && h >= 64) CryptedPlayerPrefs::SetString(kWindowSizeKey, std::to_string(w) + "x" + std::to_string(h));
        }
        // Closing is going to the background and then quitting: both save.
        game_->GoToBackground();
        game_->Quit();
        try {
            // One more game frame follows the quit request. An exception in it is caught so that
            // the reports are still printed, and it shows in the exit status.
            game_->Step(1.0 / 60.0);
        } catch (const std::exception& e) {
            std::fprintf(stderr, "runehold: the game failed while closing: %s\n", e.what());
            status_ = 1;
        }
    }
    if (options_.fpsReport) {
        const double seconds = frameMs_.empty() ? 0 : [this] {
            double s = 0;
            for (double f : frameMs_) s += f;
            return s / 1000.0;
        }();
        std::printf("frames in battle: %zu; update ms median %.3f p95 %.3f; draw ms median %.3f p95 %.3f; "
                    "frame work ms median %.3f p95 %.3f (%.1f s of work)\n",
                    updateMs_.size(), Percentile(updateMs_, 0.5), Percentile(updateMs_, 0.95),
                    Percentile(drawMs_, 0.5), Percentile(drawMs_, 0.95), Percentile(frameMs_, 0.5),
                    Percentile(frameMs_, 0.95), seconds);
        std::printf("of the drawing, building the draw list ms median %.3f p95 %.3f (the rest is SDL and the "
                    "presentation)\n",
                    Percentile(listMs_, 0.5), Percentile(listMs_, 0.95));
        if (renderer_)
            std::printf("texts rasterised: %llu in %llu frames (%llu of them drawn, the others unchanged)\n",
                        static_cast<unsigned long long>(renderer_->textRasterisations()),
                        static_cast<unsigned long long>(renderer_->frames()),
                        static_cast<unsigned long long>(renderer_->framesDrawn()));
        // n frames enclose n - 1 intervals: 601 frames over 10 s are 60.0 a second. With fewer
        // than two frames there is no interval to measure, so the line is left out.
        if (updateMs_.size() > 1 && battleEnd_ > battleStart_)
            std::printf("frames a second in battle: %.1f\n",
                        static_cast<double>(updateMs_.size() - 1) / (battleEnd_ - battleStart_));
        if (battleEnd_ > battleStart_) {
            const double cpu = static_cast<double>(battleCpuEnd_ - battleCpuStart_) / CLOCKS_PER_SEC;
            std::printf("processor time in battle: %.2f s in %.1f s (%.1f%% of one core)\n", cpu,
                        battleEnd_ - battleStart_, 100.0 * cpu / (battleEnd_ - battleStart_));
        }
        std::printf("start-up to the first frame: %.0f ms\n", firstFrameMs_);
        if (firstBattleFrame_) std::printf("start-up to the first battle frame: %.0f ms\n", startMs_);
    }
    // A screenshot run is left out because SaveScreenshot prints its own line with the names.
    if (renderer_ && !renderer_->missingSprites().empty() && options_.screenshot.empty())
        std::printf("missing pictures: %zu\n", renderer_->missingSprites().size());
    if (mixer_ && options_.fpsReport)
        std::printf("sounds started: %d (audio device %s)\n", mixer_->playsStarted(), mixer_->isOpen() ? "open" : "none");
    if (mixer_ && !mixer_->missingClips().empty()) {
        std::string names;
        for (const auto& n : mixer_->missingClips()) names += " " + n;
        std::printf("missing sounds: %zu%s\n", mixer_->missingClips().size(), names.c_str());
    }
    // Pushes out buffered text before the status is returned, so a script reading the output
    // through a pipe gets it even if the program ends abruptly afterwards.
    std::fflush(stdout);
    return status_;
}

}  // namespace runehold
