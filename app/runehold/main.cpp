// runehold: the game in a window.
#include "runehold/FrontEnd.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>

#include "backends/web/WebPage.h"
#endif

int main(int argc, char** argv) {
    runehold::FrontEndOptions options;
    if (int status = runehold::ParseFrontEndOptions(argc, argv, options); status != 0) return status < 0 ? 0 : status;
    runehold::FrontEnd app(std::move(options));
    if (!app.Start()) return 1;
#ifdef __EMSCRIPTEN__
    static runehold::FrontEnd* front = &app;
    emscripten_set_main_loop([] {
        if (!front->Step()) {
            front->Finish();
            emscripten_cancel_main_loop();
            // In a page, closing is starting anew (an import goes in at the next start).
            runehold::backends::web::GameClosed();
        }
    }, 0, 1);
    return 0;
#else
    while (app.Step()) {
    }
    return app.Finish();
#endif
}
