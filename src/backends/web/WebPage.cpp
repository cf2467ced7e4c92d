#include "backends/web/WebPage.h"

#include <SDL.h>
#include <emscripten.h>

#include <cstdlib>
#include <map>
#include <string>
#include <utility>

#include "platform/Engine.h"
#include "platform/HeadlessAppServices.h"
#include "platform/WidgetPath.h"
#include "platform/widgets/Text.h"

namespace runehold::backends::web {
namespace {

struct Page {
    PageHooks hooks;
    std::map<int, std::function<void()>> picks;  // files being picked, by the page's ticket
    int nextPick = 1;
};

Page& page() {
    static Page p;
    return p;
}

}  // namespace
}  // namespace runehold::backends::web

namespace {
// A path from the roots, or from inside the main scene's own node ("UIManager/...").
platform::Node* Find(platform::Engine& engine, const char* path) {
    if (platform::Node* n = platform::FindByPath(engine, path)) return n;
    for (platform::Node* scene : engine.sceneRoot().children())
        if (platform::Node* n = scene->Find(path)) return n;
    return nullptr;
}
}  // namespace

// clang-format off
EM_JS(void, runehold_js_offer_file, (const char* path), {
    Module['runehold'].offerFile(UTF8ToString(path));
});
EM_JS(void, runehold_js_choose_file, (const char* path, int ticket), {
    Module['runehold'].chooseFile(UTF8ToString(path), ticket);
});
EM_JS(void, runehold_js_frame, (double updateMs, double drawMs), {
    Module['runehold'].frame(updateMs, drawMs);
});
EM_JS(int, runehold_js_cjk_font, (const char* path), {
    return Module['runehold'].cjkFont(UTF8ToString(path)) ? 1 : 0;
});
EM_JS(void, runehold_js_cjk_font_not_needed, (), {
    Module['runehold'].cjkFontNotNeeded();
});
EM_JS(void, runehold_js_closed, (), {
    Module['runehold'].closed();
});
EM_JS(void, runehold_js_catch_back, (), {
    Module['runehold'].catchBack();
});
// The browser's language tag ("ko-KR", "zh-TW", "en-US").
EM_JS(char*, runehold_js_language, (), {
    return stringToNewUTF8(navigator.language || 'en');
});
// clang-format on

extern "C" {

EMSCRIPTEN_KEEPALIVE void runehold_page_background() {
    auto& hooks = runehold::backends::web::page().hooks;
    if (hooks.background) hooks.background();
}

EMSCRIPTEN_KEEPALIVE void runehold_page_foreground() {
    auto& hooks = runehold::backends::web::page().hooks;
    if (hooks.foreground) hooks.foreground();
}

EMSCRIPTEN_KEEPALIVE void runehold_page_file_chosen(int ticket) {
    auto& picks = runehold::backends::web::page().picks;
    auto it = picks.find(ticket);
    if (it == picks.end()) return;
    std::function<void()> chosen = std::move(it->second);
    picks.erase(it);
    if (chosen) chosen();
}

// For the browser test, which taps widgets where the player would: the centre of the widget at `path`
// as "x y" fractions of the screen from its upper-left corner, or "" when it is not shown.
EMSCRIPTEN_KEEPALIVE const char* runehold_page_locate(const char* path) {
    static std::string answer;
    answer.clear();
    platform::Engine* engine = platform::Engine::Current();
    platform::Node* node = engine ? Find(*engine, path) : nullptr;
    if (!node || !platform::IsShown(*node)) return answer.c_str();
    const platform::Vec2 c = platform::ScreenCenterOf(*node);
    const platform::Screen& screen = engine->screen();
    answer = std::to_string(c.x / screen.width) + " " + std::to_string(1.0f - c.y / screen.height);
    return answer.c_str();
}

// The text a text widget shows ("" when there is none at `path`).
EMSCRIPTEN_KEEPALIVE const char* runehold_page_text(const char* path) {
    static std::string answer;
    answer.clear();
    platform::Engine* engine = platform::Engine::Current();
    if (auto* text = dynamic_cast<platform::Text*>(engine ? Find(*engine, path) : nullptr)) answer = text->text;
    return answer.c_str();
}

// What a tap would act on now: the paths of the shown, usable controls, one a line.
EMSCRIPTEN_KEEPALIVE const char* runehold_page_pressable() {
    static std::string answer;
    answer.clear();
    if (platform::Engine* engine = platform::Engine::Current())
        for (const platform::PressableWidget& w : platform::PressableWidgets(*engine))
            if (w.interactable) answer += w.node->Path() + "\n";
    return answer.c_str();
}

// Presses the widget at `path` the way a tap ending on it would; the platform's answer ("Pressed",
// "NotFound", ...). For widgets whose centre lies off the screen.
EMSCRIPTEN_KEEPALIVE const char* runehold_page_press(const char* path) {
    platform::Engine* engine = platform::Engine::Current();
    platform::Node* node = engine ? Find(*engine, path) : nullptr;
    if (!node) return platform::ToString(platform::PressResult::NotFound);
    return platform::ToString(platform::Press(*engine, node->Path()));
}

// The back key, as the keyboard would send it.
EMSCRIPTEN_KEEPALIVE void runehold_page_back() {
    for (Uint32 type : {SDL_KEYDOWN, SDL_KEYUP}) {
        SDL_Event e{};
        e.type = type;
        e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
        e.key.keysym.scancode = SDL_SCANCODE_AC_BACK;
        e.key.keysym.sym = SDLK_AC_BACK;
        SDL_PushEvent(&e);
    }
}
}

namespace runehold::backends::web {

void ConnectPage(platform::HeadlessAppServices& services, PageHooks hooks) {
    page().hooks = std::move(hooks);
    // The game asking to close ends the front end's loop (its quit hook); the page then starts it anew.
    services.onOfferFile = [](const std::string& path) { runehold_js_offer_file(path.c_str()); };
    services.onChooseFile = [](const std::string& path, std::function<void()> chosen) {
        Page& p = page();
        const int ticket = p.nextPick++;
        p.picks[ticket] = std::move(chosen);
        runehold_js_choose_file(path.c_str(), ticket);
        return false;
    };
    char* tag = runehold_js_language();
    const std::string language = tag ? tag : "en";
    free(tag);
    services.systemLanguage = BrowserLanguage();
    const size_t dash = language.find('-');
    if (dash != std::string::npos && language.size() >= dash + 3) {
        std::string region = language.substr(dash + 1, 2);
        for (char& c : region) c = static_cast<char>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);
        // "zh-Hant" names the script, not a region: traditional characters, as in Taiwan.
        services.deviceCountry = language.compare(dash + 1, 4, "Hant") == 0 ? "TW" : region;
    }
    runehold_js_catch_back();
}

void FrameDone(double updateMs, double drawMs) { runehold_js_frame(updateMs, drawMs); }

bool CjkFontReady(const std::string& path) { return runehold_js_cjk_font(path.c_str()) != 0; }
void CjkFontNotNeeded() { runehold_js_cjk_font_not_needed(); }

void GameClosed() { runehold_js_closed(); }

const char* BrowserLanguage() {
    struct Entry {
        const char* prefix;
        const char* name;
    };
    static constexpr Entry kTable[] = {
        {"ko", "Korean"}, {"ja", "Japanese"}, {"zh", "Chinese"},    {"fr", "French"},     {"de", "German"},
        {"es", "Spanish"}, {"ru", "Russian"}, {"id", "Indonesian"}, {"vi", "Vietnamese"},
    };
    char* tag = runehold_js_language();
    const std::string language = tag ? tag : "en";
    free(tag);
    for (const Entry& e : kTable)
        if (language.compare(0, 2, e.prefix) == 0) return e.name;
    return "English";
}

}  // namespace runehold::backends::web
