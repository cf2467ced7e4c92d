#pragma once
// The page around the browser build (web/page.js holds its other half): the game's background path
// when the page is hidden or left, the browser's back action as the back key, the save export as a
// download and the import from a picked file, and the frame figures the page keeps.
#include <functional>
#include <string>

namespace platform {
class HeadlessAppServices;
}

namespace runehold::backends::web {

struct PageHooks {
    std::function<void()> background;  // the game goes to the background (it saves)
    std::function<void()> foreground;  // and comes back
};

// Connects the page to the game. `services` hands files over through the page from now on.
void ConnectPage(platform::HeadlessAppServices& services, PageHooks hooks);

// After each frame: the milliseconds its update and its drawing took. The first call takes the
// loading picture away.
void FrameDone(double updateMs, double drawMs);

// The CJK font collection, fetched from the site only when a language needs it: true once it is
// at `path`; the first call starts the fetch.
bool CjkFontReady(const std::string& path);
// The language shown needs no CJK font: the page stops fetching it at each start.
void CjkFontNotNeeded();

// The game closed itself (quit, or an import that goes in at the next start): the page stores the
// save and loads itself anew, which is the next start.
void GameClosed();

// The device's language as the game names it ("English", "Korean", ...), from the browser's.
const char* BrowserLanguage();

}  // namespace runehold::backends::web
