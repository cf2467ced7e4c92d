// The browser program until the SDL front end draws the game: the real game with its save in the
// page's data folder, mouse and touch taps routed to it, the frame loop on the browser's animation
// frames. It draws the frame's draw list as plain coloured boxes (no pictures, no texts).
#include <SDL.h>
#include <emscripten.h>

#include <chrono>
#include <cstdlib>
#include <memory>

#include "backends/headless/HeadlessRenderer.h"
#include "backends/web/WebPage.h"
#include "game/GameBuilder.h"
#include "game/MainScene.h"
#include "platform/DataFolder.h"
#include "platform/Input.h"

namespace {

// State shared by main, Frame and the page's callbacks. It sits at file scope because main returns
// while the browser goes on calling Frame.
struct App {
    std::unique_ptr<runehold::Game> game;
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    runehold::backends::HeadlessRenderer lists;
    double last = 0;
    bool quitAsked = false;
};
App app;

// Takes fractions of the window counted from its top left corner and turns y over, since the game
// counts up from the bottom: fy 0.25 becomes 0.75 of the screen height.
platform::Vec2 ToScreen(float fx, float fy) {
    const platform::Screen& s = app.game->engine().screen();
    return {fx * s.width, (1.0f - fy) * s.height};
}

void Frame() {
    const double now = emscripten_get_now();
    // The first frame has no earlier time to measure from, so it counts as 1/60 s.
    const double delta = app.last > 0 ? (now - app.last) / 1000.0 : 1.0 / 60.0;
    app.last = now;
    int w = 0, h = 0;
    SDL_GetWindowSize(app.window, &w, &h);
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        // SDL turns touches into mouse events by default, so this branch serves fingers too. The
        // size test keeps the divisions from meeting a zero.
        if (e.type == SDL_MOUSEBUTTONUP && e.button.button == SDL_BUTTON_LEFT && w > 0 && h > 0)
            app.game->engine().input().QueueClick(ToScreen(float(e.button.x) / w, float(e.button.y) / h));
        else if (e.type == SDL_KEYDOWN && (e.key.keysym.sym == SDLK_AC_BACK || e.key.keysym.sym == SDLK_ESCAPE))
            app.game->engine().input().QueueBackKey();
    }
    if (!app.game->gameManager()) return;
    const auto start = std::chrono::steady_clock::now();
    // A hidden tab gets no animation frames; after ten seconds away the game advances by 0.25 s,
    // not by ten.
    app.game->Step(delta > 0.25 ? 0.25 : delta);
    // Looked at only after Step has returned, so Quit does not run inside the callback that raised
    // the flag.
    if (app.quitAsked) {
        app.game->Quit();  // the last save, and what goes in after it (an import)
        emscripten_cancel_main_loop();
        runehold::backends::web::GameClosed();
        return;
    }
    SDL_SetRenderDrawColor(app.renderer, 0, 0, 0, 255);
    SDL_RenderClear(app.renderer);
    int pw = 0, ph = 0;
    SDL_GetRendererOutputSize(app.renderer, &pw, &ph);
    const platform::Screen& screen = app.game->engine().screen();
    // Measured in output pixels, which on a high-density display outnumber the window's units: 720
    // pixels over a screen 360 wide give sx = 2.
    const float sx = pw / screen.width, sy = ph / screen.height;
    SDL_SetRenderDrawBlendMode(app.renderer, SDL_BLENDMODE_BLEND);
    for (const platform::DrawCommand& c : app.lists.lastFrame().commands()) {
        if (c.kind == platform::DrawKind::Text) continue;
        auto byte = [](float v) { return static_cast<Uint8>(v <= 0 ? 0 : v >= 1 ? 255 : v * 255); };
        // At 0.6 of its alpha an opaque box is drawn with 153, so boxes beneath it still show
        // through.
        SDL_SetRenderDrawColor(app.renderer, byte(c.color.r), byte(c.color.g), byte(c.color.b), byte(c.color.a * 0.6f));
        // SDL wants the top edge counted from the top. On a screen 640 high, a box at y 100 with
        // height 50 starts at 640 - 100 - 50 = 490, before scaling.
        const SDL_FRect r{c.rect.x * sx, (screen.height - c.rect.y - c.rect.height) * sy, c.rect.width * sx,
                          c.rect.height * sy};
        if (c.kind == platform::DrawKind::Rect) SDL_RenderFillRectF(app.renderer, &r);
        else SDL_RenderDrawRectF(app.renderer, &r);
    }
    SDL_RenderPresent(app.renderer);
    runehold::backends::web::FrameDone(
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
}

}  // namespace

int main() {
    // The page's packaged assets (templates, texts) are at /assets.
    setenv("RUNEHOLD_ASSETS", "/assets", 0);
    SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    app.window = SDL_CreateWindow("Runehold", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, 360, 640,
                                  SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    app.renderer = SDL_CreateRenderer(app.window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    runehold::GameBuilder builder;
    builder.DataFolder(platform::DataFolder::Path());
    runehold::UseMainScene(builder, "/assets");
    app.game = builder.Build();
    app.game->engine().SetRenderer(&app.lists);
    runehold::backends::web::ConnectPage(app.game->services(),
                                         {[] { app.game->GoToBackground(); }, [] { app.game->ComeBack(); }});
    app.game->services().onQuit = [] { app.quitAsked = true; };
    // Zero means the browser's own frame rate; false lets this call return, so main ends while the
    // loop keeps running.
    emscripten_set_main_loop(Frame, 0, false);
    return 0;
}
