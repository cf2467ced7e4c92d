#pragma once

namespace platform {

class Engine;

// Walks the visible tree once a frame and draws it. Game code never draws; the backends do.
class Renderer {
  public:
    virtual ~Renderer() = default;
    virtual void Render(Engine& engine) = 0;
};

}  // namespace platform
