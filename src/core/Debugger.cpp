/*
 * Forwards log messages as analytics custom events, but only for tags listed on the Debugger
 * component found under the engine's roots.
 */
#include "core/Debugger.h"

#include <algorithm>

#include "core/GAMEManager.h"
#include "platform/AppServices.h"
#include "platform/Engine.h"
#include "platform/Ref.h"

namespace runehold {

namespace {
platform::Ref<Debugger> cached;
}

Debugger* Debugger::instance() {
    if (Debugger* d = cached.get()) return d;
    auto* engine = platform::Engine::Current();
    if (!engine) return nullptr;
    Debugger* found = engine->sceneRoot().GetComponentInChildren<Debugger>(true);
    if (!found) found = engine->persistentRoot().GetComponentInChildren<Debugger>(true);
    // A miss stores null, so the next call searches both roots again; only a hit spares the
    // search.
    cached = found;
    return found;
}

void Debugger::Log(std::string_view tag, std::string_view message) {
    Debugger* d = instance();
    if (!d) return;
    auto& list = d->_analyticsList;
    // An unlisted tag is dropped here, so an empty list sends nothing.
    if (std::find(list.begin(), list.end(), tag) == list.end()) return;
    auto* gm = GAMEManager::instance();
    if (!gm) return;
    gm->appServices().analytics().SendCustomEvent(tag, {{"Message", std::string(message)}});
}

}  // namespace runehold
