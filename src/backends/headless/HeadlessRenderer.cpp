/*
 * Render builds the list first, so the running command total includes this frame.
 */
#include "backends/headless/HeadlessRenderer.h"

#include "platform/Engine.h"

namespace runehold::backends {

void HeadlessRenderer::Render(platform::Engine& engine) {
    list_.Build(engine);
    ++frames_;
    commands_ += list_.size();
}

}  // namespace runehold::backends
