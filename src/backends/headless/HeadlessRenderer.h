#pragma once
#include <cstdint>

#include "platform/DrawList.h"
#include "platform/Renderer.h"

namespace runehold::backends {

// Draws nothing: builds each frame's draw list and keeps it, with counts, so tests and the
// simulator can see what a screen would show.
class HeadlessRenderer final : public platform::Renderer {
  public:
    void Render(platform::Engine& engine) override;

    const platform::DrawList& lastFrame() const { return list_; }
    uint64_t framesRendered() const { return frames_; }
    uint64_t commandsRendered() const { return commands_; }
    size_t spritesLastFrame() const { return list_.Count(platform::DrawKind::Sprite); }
    size_t textsLastFrame() const { return list_.Count(platform::DrawKind::Text); }
    size_t rectsLastFrame() const { return list_.Count(platform::DrawKind::Rect); }

  private:
    platform::DrawList list_;
    uint64_t frames_ = 0;
    uint64_t commands_ = 0;
};

}  // namespace runehold::backends
