#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include "backends/sdl/Letterbox.h"
#include "backends/sdl/LookMotion.h"
#include "platform/DrawList.h"
#include "platform/Ref.h"
#include "platform/Renderer.h"

struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Window;
typedef struct _TTF_Font TTF_Font;

namespace runehold::backends {

// The sprite atlas: pages of pictures and where each named sprite lies on them.
struct AtlasSprite {
    int page = 0;
    int x = 0, y = 0, w = 0, h = 0;  // upper-left corner, page pixels
    int border[4] = {0, 0, 0, 0};    // left, bottom, right, top (nine-slice)
};

// Draws the engine's draw list with SDL_Renderer, letterboxed into the window: sprites from the
// atlas (simple, nine-slice, tiled, filled), plain rectangles, rich texts through SDL_ttf, rotation,
// flips and clip rectangles. Map objects' pictures move with what their unit does (LookMotion) and
// are drawn far to near.
class SdlRenderer final : public platform::Renderer {
  public:
    SdlRenderer(SDL_Window* window, SDL_Renderer* renderer);
    ~SdlRenderer() override;
    SdlRenderer(const SdlRenderer&) = delete;
    SdlRenderer& operator=(const SdlRenderer&) = delete;

    // Loads `<artDir>/atlas.json` and its pages. False with `error` when there is none or it is
    // unreadable; sprites then draw as missing pictures.
    bool LoadAtlas(const std::string& artDir, std::string& error);
    void SetFontFiles(std::string latin, std::string cjk);
    // The language whose CJK face is used for Chinese characters (ko, ja, zh-CHS, zh-CHT).
    void SetLanguage(std::string code) { language_ = std::move(code); }
    // No map shake and no flashing (an accessibility setting).
    void SetReduceEffects(bool on) { reduceEffects_ = on; }

    void Render(platform::Engine& engine) override;
    // Whether the last Render drew anything: a frame that would look exactly like the one before
    // is not drawn again (and need not be presented).
    bool drewLastFrame() const { return drew_; }
    // The next Render draws even when nothing changed (the window was uncovered, a screenshot).
    void ForceRedraw() { forceRedraw_ = true; }
    uint64_t framesDrawn() const { return framesDrawn_; }
    // Clears, draws the last built list and presents; Render calls it.
    void Draw(platform::Engine& engine);

    const platform::DrawList& lastFrame() const { return list_; }
    // The order the last frame's commands were drawn in (indices into lastFrame()).
    const std::vector<size_t>& drawOrder() const { return order_; }
    // The pose a command's picture was drawn with, or null when it was drawn as it stands.
    const LookPose* PoseOf(size_t command) const {
        return command < posed_.size() && posed_[command] ? &poses_[command] : nullptr;
    }
    const Letterbox& letterbox() const { return box_; }
    // The window picture mapping, after the window size changed.
    void UpdateLetterbox(platform::Vec2 reference);

    // Commands of the last frame hidden under an opaque cover.
    size_t hiddenLastFrame() const;
    // Distinct sprite names drawn as a missing picture so far.
    const std::set<std::string>& missingSprites() const { return missing_; }
    uint64_t missingDraws() const { return missingDraws_; }
    uint64_t textRasterisations() const { return rasterised_; }
    size_t atlasSpriteCount() const { return sprites_.size(); }
    uint64_t frames() const { return frames_; }
    // Milliseconds of the last Render: all of it, and the part spent building the list (the rest is SDL).
    double lastBuildMs() const { return buildMs_; }
    double lastListMs() const { return listMs_; }

  private:
    struct Glyphs {
        SDL_Texture* texture = nullptr;
        int w = 0, h = 0;
        uint64_t lastUsed = 0;
    };
    struct Piece {
        std::string key;  // into glyphs_
        float x = 0, y = 0;  // window pixels from the text box's upper-left corner
        size_t run = 0;      // the run whose colour it is drawn in
    };
    struct Layout {
        std::vector<Piece> pieces;
        uint64_t lastUsed = 0;
    };
    struct UnitTrack {
        platform::Ref<platform::Node> unit;
        int state = -1;
        double stateStart = 0;
        int playCount = -1;
        double attackStart = -1e9;
        double health = -1;
        double hitStart = -1e9;
        float phase = 0;
        uint64_t seen = 0;
    };

    void DrawCommand(const platform::DrawCommand& c, const LookPose* pose);
    void DrawSprite(const platform::DrawCommand& c, const platform::Rect& dst, const platform::Color& color);
    void DrawTexture(SDL_Texture* t, const int* src, const platform::Rect& dst, float rotation, bool flipX,
                     bool flipY, const platform::Color& color);
    void DrawSliced(SDL_Texture* t, const AtlasSprite& s, const platform::Rect& dst, bool tiled);
    void DrawFilled(SDL_Texture* t, const AtlasSprite& s, const platform::DrawCommand& c, const platform::Rect& dst,
                    const platform::Color& color);
    void DrawMissing(const platform::DrawCommand& c, const platform::Rect& dst);
    void DrawText(const platform::DrawCommand& c, const platform::Rect& dst, const platform::Color& tint);
    TTF_Font* Font(const std::string& name, int pixelSize, bool bold, bool italic, int cjkFace);
    const Glyphs* Raster(const std::string& key, TTF_Font* font, const std::string& text);
    // Moves of map objects' pictures and their far-to-near order.
    void PoseMapObjects(platform::Engine& engine);
    void Prune();
    // Marks in visible_ what can be seen: a picture or text wholly under an opaque rectangle drawn
    // later (the cover of the hidden map, a full-screen window) is skipped.
    void FindVisible();
    uint64_t FrameHash() const;
    float ShownFill(const platform::DrawCommand& c) const;

    SDL_Window* window_;
    SDL_Renderer* renderer_;
    Letterbox box_;
    platform::DrawList list_;
    std::vector<size_t> order_;      // draw order of list_ (map objects sorted by depth)
    std::vector<LookPose> poses_;    // per command
    std::vector<char> posed_;        // per command: has a pose
    std::vector<SDL_Texture*> pages_;
    std::unordered_map<std::string, AtlasSprite> sprites_;
    SDL_Texture* white_ = nullptr;
    SDL_Texture* marker_ = nullptr;
    std::set<std::string> missing_;
    uint64_t missingDraws_ = 0;
    std::string latinFont_, cjkFont_, language_;
    std::map<std::string, TTF_Font*> fonts_;
    std::unordered_map<std::string, Glyphs> glyphs_;
    std::unordered_map<std::string, Layout> layouts_;
    std::unordered_map<const platform::Node*, UnitTrack> units_;
    uint64_t rasterised_ = 0;
    uint64_t frames_ = 0;
    double buildMs_ = 0;
    double listMs_ = 0;
    bool reduceEffects_ = false;
    bool drew_ = false;
    bool forceRedraw_ = true;
    uint64_t lastHash_ = 0;
    std::vector<char> visible_;  // per entry of order_
    platform::Vec2 lastWindow_;
    uint64_t framesDrawn_ = 0;
};

}  // namespace runehold::backends
