/*
 * Draws the engine's frame through SDL from a list of commands, and leaves the drawing out when
 * nothing visible has changed. Render builds the list, poses the units and sorts the map by depth,
 * marks what cannot be seen, hashes the rest and then decides whether to draw. order_ and visible_
 * are indexed by drawing position, poses_ and posed_ by command index, so a loop needs both. Texts
 * pass through two caches, layouts_ for placement and glyphs_ for textures, whose entries are aged
 * by the frame counter and dropped by Prune.
 */
#include "backends/sdl/SdlRenderer.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>
#include <fstream>

#include <nlohmann/json.hpp>

#include "battle/UIMapObject.h"
#include "battle/UIUnit.h"
#include "core/Managers.h"
#include "core/MapHost.h"
#include "platform/Animator.h"
#include "platform/Engine.h"
#include "platform/Log.h"

namespace runehold::backends {

using platform::Color;
using platform::DrawCommand;
using platform::DrawKind;
using platform::Rect;
using platform::Vec2;

namespace {

// Clamping first keeps an over-bright colour from wrapping round: 1.2 gives 255, and 0.5 gives
// 128.
Uint8 Byte(float v) {
    return static_cast<Uint8>(std::lround(platform::Clamp01(v) * 255.0f));
}

SDL_FRect ToSdl(const Rect& r) {
    return {r.x, r.y, r.width, r.height};
}

// A one-colour texture of w x h, for plain rectangles and the missing-picture marker.
SDL_Texture* MakeTexture(SDL_Renderer* r, int w, int h, const Uint32* pixels) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
    if (!s) return nullptr;
    // Copied row by row because a surface's pitch may be larger than w * 4 bytes.
    for (int y = 0; y < h; ++y)
        std::memcpy(static_cast<Uint8*>(s->pixels) + y * s->pitch, pixels + y * w, static_cast<size_t>(w) * 4);
    SDL_Texture* t = SDL_CreateTextureFromSurface(r, s);
    SDL_FreeSurface(s);
    if (t) SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    return t;
}

// Lays the channels out in memory as R, G, B, A, the byte order SDL_PIXELFORMAT_RGBA32 means on
// both little and big endian machines.
Uint32 Rgba(Uint8 r, Uint8 g, Uint8 b, Uint8 a) {
    Uint32 v;
    const Uint8 bytes[4] = {r, g, b, a};
    std::memcpy(&v, bytes, 4);
    return v;
}

// The code point at `i` of UTF-8 text; advances `i`.
uint32_t NextCodePoint(const std::string& s, size_t& i) {
    const auto c = static_cast<unsigned char>(s[i]);
    // The lead byte tells how many bytes follow and how many of its own bits count. E6 97 A5 has
    // two followers: 6, then 0x197, then 0x65E5.
    int extra = c < 0x80 ? 0 : c < 0xE0 ? 1 : c < 0xF0 ? 2 : 3;
    uint32_t cp = extra == 0 ? c : extra == 1 ? (c & 0x1F) : extra == 2 ? (c & 0x0F) : (c & 0x07);
    ++i;
    // Stops at the end of the string, so a sequence cut short yields a partial value instead of
    // reading past it. Since `i` has already moved by one, callers' loops always advance.
    for (; extra > 0 && i < s.size(); --extra, ++i) cp = (cp << 6) | (static_cast<unsigned char>(s[i]) & 0x3F);
    return cp;
}

enum class Script { Latin, Han, Kana, Hangul };

// Decides by the most telling character. Hangul or kana settles the matter at once, while a Han
// character is only noted because kana may still follow: two Han characters and then a hiragana
// give Kana.
Script ScriptOf(const std::string& text) {
    Script found = Script::Latin;
    for (size_t i = 0; i < text.size();) {
        const uint32_t cp = NextCodePoint(text, i);
        if ((cp >= 0xAC00 && cp <= 0xD7AF) || (cp >= 0x1100 && cp <= 0x11FF) || (cp >= 0x3130 && cp <= 0x318F))
            return Script::Hangul;
        if (cp >= 0x3040 && cp <= 0x30FF) return Script::Kana;
        // This range also spans the kana and Hangul jamo blocks, so it has to be tested after
        // them.
        if ((cp >= 0x2E80 && cp <= 0x9FFF) || (cp >= 0xF900 && cp <= 0xFAFF) || (cp >= 0xFF00 && cp <= 0xFFEF))
            found = Script::Han;
    }
    return found;
}

// Face of the Noto CJK collection: JP, KR, SC, TC.
int CjkFace(Script script, const std::string& language) {
    // Hangul and kana fix the face whatever the language is. Only Han text, whose shapes differ by
    // region, is decided by the language, with face 2 for any language not listed.
    if (script == Script::Hangul) return 1;
    if (script == Script::Kana) return 0;
    if (language == "ja") return 0;
    if (language == "ko") return 1;
    if (language == "zh-CHT") return 3;
    return 2;
}

// Splits text into words, each with the spaces after it, and line breaks of their own.
std::vector<std::string> Words(const std::string& text) {
    std::vector<std::string> out;
    std::string cur;
    for (char ch : text) {
        if (ch == '\n') {
            if (!cur.empty()) out.push_back(cur);
            out.emplace_back("\n");
            cur.clear();
            continue;
        }
        // A word ends when a non-space follows a space, so "ab cd\nef" becomes "ab ", "cd", "\n",
        // "ef". Joining the pieces gives the text back unchanged.
        if (ch != ' ' && !cur.empty() && cur.back() == ' ') {
            out.push_back(cur);
            cur.clear();
        }
        cur += ch;
    }
    if (!cur.empty()) out.push_back(cur);
    return out;
}

}  // namespace

SdlRenderer::SdlRenderer(SDL_Window* window, SDL_Renderer* renderer) : window_(window), renderer_(renderer) {
    const Uint32 white = Rgba(255, 255, 255, 255);
    // A single white pixel, stretched and coloured by DrawTexture, serves for every plain
    // rectangle.
    white_ = MakeTexture(renderer_, 1, 1, &white);
    const Uint32 m = Rgba(255, 0, 255, 255), k = Rgba(0, 0, 0, 255);
    const Uint32 checker[16] = {m, m, k, k, m, m, k, k, k, k, m, m, k, k, m, m};
    marker_ = MakeTexture(renderer_, 4, 4, checker);
    if (marker_) SDL_SetTextureScaleMode(marker_, SDL_ScaleModeNearest);
    // Gives box_ a usable value before the first frame; Render then fits it to the engine's own
    // screen size.
    UpdateLetterbox({1080, 1920});
}

// The window and the renderer are not destroyed here. The renderer and SDL_ttf must still be alive
// when this runs, since textures and fonts are released through them.
SdlRenderer::~SdlRenderer() {
    for (auto& [k, g] : glyphs_) SDL_DestroyTexture(g.texture);
    for (auto& [k, f] : fonts_) TTF_CloseFont(f);
    for (SDL_Texture* t : pages_) SDL_DestroyTexture(t);
    if (white_) SDL_DestroyTexture(white_);
    if (marker_) SDL_DestroyTexture(marker_);
}

// Reads the page pictures and the sprite table into local containers and swaps them in at the end,
// so after a failure the previous atlas is still in place and `error` tells why.
bool SdlRenderer::LoadAtlas(const std::string& artDir, std::string& error) {
    const std::string path = artDir + "/atlas.json";
    std::ifstream in(path);
    if (!in) {
        error = path + ": missing (build the art first)";
        return false;
    }
    nlohmann::json j;
    try {
        in >> j;
        std::vector<SDL_Texture*> pages;
        for (const auto& p : j.at("pages")) {
            const std::string file = artDir + "/" + p.get<std::string>();
            SDL_Texture* t = IMG_LoadTexture(renderer_, file.c_str());
            if (!t) {
                for (SDL_Texture* done : pages) SDL_DestroyTexture(done);
                error = file + ": " + IMG_GetError();
                return false;
            }
            SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
            pages.push_back(t);
        }
        std::unordered_map<std::string, AtlasSprite> sprites;
        for (const auto& [name, s] : j.at("sprites").items()) {
            AtlasSprite a;
            a.page = s.at("page").get<int>();
            a.x = s.at("x").get<int>();
            a.y = s.at("y").get<int>();
            a.w = s.at("w").get<int>();
            a.h = s.at("h").get<int>();
            // Optional. DrawSliced reads the four numbers as left, bottom, right and top, in the
            // picture's pixels.
            if (s.contains("border"))
                for (int i = 0; i < 4; ++i) a.border[i] = s.at("border").at(i).get<int>();
            // DrawSprite indexes pages_ and divides by the sprite's size without checking, so a
            // bad page or an empty size has to be refused here.
            if (a.page < 0 || a.page >= static_cast<int>(pages.size()) || a.w <= 0 || a.h <= 0) {
                for (SDL_Texture* done : pages) SDL_DestroyTexture(done);
                error = path + ": sprite " + name + " lies on no page";
                return false;
            }
            sprites[name] = a;
        }
        // The old textures go only now that every page and sprite has been read.
        for (SDL_Texture* t : pages_) SDL_DestroyTexture(t);
        pages_ = std::move(pages);
        sprites_ = std::move(sprites);
    } catch (const std::exception& e) {
        error = path + ": " + e.what();
        return false;
    }
    return true;
}

void SdlRenderer::SetFontFiles(std::string latin, std::string cjk) {
    latinFont_ = std::move(latin);
    cjkFont_ = std::move(cjk);
}

// Fits the reference picture into the renderer's present output size. Layouts hold positions in
// window pixels and go when the scale changes; glyph textures may stay, because their keys name a
// font opened at one pixel size, and Prune removes those no longer drawn.
void SdlRenderer::UpdateLetterbox(Vec2 reference) {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    const Letterbox next = Letterbox::Fit(reference, {static_cast<float>(w), static_cast<float>(h)});
    if (next.scale != box_.scale) {
        // Texts are rasterised at the window's size: a new scale makes new textures.
        layouts_.clear();
    }
    box_ = next;
}

// The order of steps is fixed: PoseMapObjects sizes and fills order_ and posed_, FindVisible needs
// both to fill visible_, and FrameHash covers only what is visible.
void SdlRenderer::Render(platform::Engine& engine) {
    const auto start = std::chrono::steady_clock::now();
    const platform::Screen& screen = engine.screen();
    UpdateLetterbox({screen.width, screen.height});
    list_.Build(engine);
    PoseMapObjects(engine);
    FindVisible();
    const uint64_t hash = FrameHash();
    listMs_ = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    // The window size is compared on its own because the hash describes the commands, while a
    // resize also changes where they land.
    drew_ = forceRedraw_ || hash != lastHash_ || !(box_.window == lastWindow_);
    if (drew_) {
        Draw(engine);
        ++framesDrawn_;
    }
    lastHash_ = hash;
    lastWindow_ = box_.window;
    forceRedraw_ = false;
    // Counts undrawn frames too; the caches and the unit tracks measure their age by it.
    ++frames_;
    if (frames_ % 300 == 0) Prune();
    buildMs_ = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

void SdlRenderer::Draw(platform::Engine&) {
    SDL_RenderSetClipRect(renderer_, nullptr);
    // Black is what remains in the letterbox bars, as DrawCommand clips each command to the
    // picture.
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
    const auto& cmds = list_.commands();
    for (size_t k = 0; k < order_.size(); ++k) {
        if (!visible_[k]) continue;
        const size_t i = order_[k];
        DrawCommand(cmds[i], posed_[i] ? &poses_[i] : nullptr);
    }
    // DrawCommand leaves its own clip set, which would cut whatever is drawn on this renderer
    // next.
    SDL_RenderSetClipRect(renderer_, nullptr);
}

// Walks from the front to the back, collecting opaque rectangles, and hides a command that lies
// wholly within one of them. Something covered only by two of them together still counts as
// visible. All of this is in reference pixels.
void SdlRenderer::FindVisible() {
    const auto& cmds = list_.commands();
    visible_.assign(order_.size(), 1);
    std::vector<Rect> covers;
    // Bounds the comparisons for each command. Past the limit nothing goes wrong: a covered
    // command may merely be drawn in vain.
    constexpr size_t kMaxCovers = 8;
    auto inside = [](const Rect& r, const Rect& cover) {
        return r.x >= cover.x && r.y >= cover.y && r.xMax() <= cover.xMax() && r.yMax() <= cover.yMax();
    };
    // Decrements in the test, so the unsigned counter ends at zero without wrapping.
    for (size_t k = order_.size(); k-- > 0;) {
        const size_t i = order_[k];
        const platform::DrawCommand& c = cmds[i];
        // What the command may touch: its rectangle moved by its pose, turned, texts a little beyond.
        Rect r = c.rect;
        if (posed_[i]) {
            r.x += poses_[i].offset.x;
            r.y += poses_[i].offset.y;
        }
        const float turn = c.rotation + (posed_[i] ? poses_[i].rotation : 0.0f);
        if (turn != 0 || c.kind == DrawKind::Text) {
            // Half the diagonal reaches every corner at any angle, plus 2 for rounding and
            // overhang: a 30 x 40 box gives 25 + 2 = 27, so a square of 54 around its centre.
            const float grow = std::sqrt(r.width * r.width + r.height * r.height) * 0.5f + 2;
            const platform::Vec2 m = r.center();
            r = {m.x - grow, m.y - grow, grow * 2, grow * 2};
        }
        if (c.clipped) r = r.Intersect(c.clip);
        // Off the screen (a shot flying high above the map) is not seen either.
        bool hidden = r.xMax() < 0 || r.yMax() < 0 || r.x > box_.reference.x || r.y > box_.reference.y;
        for (const Rect& cover : covers)
            if (!hidden && inside(r, cover)) {
                hidden = true;
                break;
            }
        if (hidden) {
            visible_[k] = 0;
            continue;
        }
        // Only a plain, fully opaque rectangle that is neither turned, clipped nor posed surely
        // hides all beneath it; a sprite may have transparent pixels. It joins the covers after
        // its own test, so it cannot hide itself.
        if (c.kind == DrawKind::Rect && c.color.a >= 1.0f && c.rotation == 0 && !c.clipped && !posed_[i] &&
            covers.size() < kMaxCovers)
            covers.push_back(c.rect);
    }
}

size_t SdlRenderer::hiddenLastFrame() const {
    size_t n = 0;
    for (char v : visible_) n += v ? 0 : 1;
    return n;
}

namespace {
// A running hash that xors each byte in and then multiplies, so the order of the bytes matters. It
// is only compared with the previous frame's value.
struct Fnv {
    uint64_t h = 1469598103934665603ull;
    void Bytes(const void* p, size_t n) {
        const auto* b = static_cast<const unsigned char*>(p);
        for (size_t i = 0; i < n; ++i) h = (h ^ b[i]) * 1099511628211ull;
    }
    template <class T>
    void Add(const T& v) {
        // Hashes the value's memory as it lies. That suits plain values; padding bytes could make
        // equal values differ, and a pointer would count by its address.
        Bytes(&v, sizeof v);
    }
    void Add(const std::string& s) {
        // The length goes first so that "ab" then "c" differs from "a" then "bc".
        Add(s.size());
        Bytes(s.data(), s.size());
    }
};
}  // namespace

// How much of a filled picture shows, in steps of about a window pixel along its edge: a smaller change
// shows nothing, so it neither redraws a still frame nor is drawn.
float SdlRenderer::ShownFill(const platform::DrawCommand& c) const {
    const float edge = 2 * (c.rect.width + c.rect.height) * box_.scale;
    // A 100 x 20 bar at scale 1 has an edge of 240 pixels, so 240 steps: a fill of 0.501 is 120.24
    // steps and shows as 0.5. Tiny pictures still get 8 steps. FrameHash and DrawFilled both use
    // this value, so what is compared is what is drawn.
    const float steps = std::max(8.0f, std::ceil(edge));
    return std::round(platform::Clamp01(c.fillAmount) * steps) / steps;
}

// Sums up what the visible commands would put on the screen, in drawing order, so two map objects
// changing places in depth alters the hash as well.
uint64_t SdlRenderer::FrameHash() const {
    Fnv f;
    // Positions in half window pixels: a move too small to see is no change.
    const float px = box_.scale > 0 ? box_.scale * 2 : 1;
    // At a scale of 0.5 one reference pixel is half a window pixel, so `px` is 1 and 10.4 and 10.3
    // both become 10.
    auto q = [px](float v) { return static_cast<int64_t>(std::lround(v * px)); };
    auto addRect = [&](const Rect& r) {
        f.Add(q(r.x));
        f.Add(q(r.y));
        f.Add(q(r.width));
        f.Add(q(r.height));
    };
    const auto& cmds = list_.commands();
    size_t shown = 0;
    for (size_t k = 0; k < order_.size(); ++k) {
        if (!visible_[k]) continue;
        ++shown;
        const platform::DrawCommand& c = cmds[order_[k]];
        f.Add(c.kind);
        addRect(c.rect);
        f.Add(c.rotation);
        f.Add(c.flipX);
        f.Add(c.flipY);
        f.Add(c.color);
        f.Add(c.clipped);
        if (c.clipped) addRect(c.clip);
        f.Add(c.sprite);
        f.Add(c.imageType);
        f.Add(c.fillMethod);
        f.Add(c.fillOrigin);
        f.Add(c.fillClockwise);
        // Other image types ignore the fill amount, so a change of it there must not cause a
        // redraw.
        if (c.imageType == platform::ImageType::Filled) f.Add(ShownFill(c));
        f.Add(c.preserveAspect);
        // Colours are not part of a text's layout key but do change the picture, so they have to
        // be counted here.
        for (const auto& r : c.runs) {
            f.Add(r.text);
            f.Add(r.color);
            f.Add(r.bold);
            f.Add(r.italic);
            f.Add(r.size);
        }
        f.Add(c.font);
        f.Add(c.fontSize);
        f.Add(c.alignment);
        f.Add(c.scale);
        // The command holds the unposed rectangle, so a moving unit shows up only through its
        // pose. Turn, alpha and tint are taken exactly, without rounding.
        if (posed_[order_[k]]) {
            const LookPose& p = poses_[order_[k]];
            f.Add(q(p.offset.x));
            f.Add(q(p.offset.y));
            f.Add(p.rotation);
            f.Add(p.alpha);
            f.Add(p.tint);
        }
    }
    f.Add(shown);
    return f.h;
}

// Finds the commands that belong to objects on the map, gives the pictures of units a pose and
// sorts the objects by depth. What a unit did lately is worked out by comparing it with its
// UnitTrack from earlier frames.
void SdlRenderer::PoseMapObjects(platform::Engine& engine) {
    const auto& cmds = list_.commands();
    const size_t n = cmds.size();
    // The arrays are sized and reset before the early return below, because the later steps index
    // them even when there is no map.
    order_.resize(n);
    for (size_t i = 0; i < n; ++i) order_[i] = i;
    poses_.assign(n, LookPose{});
    posed_.assign(n, 0);
    platform::Node* root = Map().mapRoot();
    if (!root) return;
    std::vector<float> depth(n, 0);
    std::vector<char> onMap(n, 0);
    const double now = engine.clock().time();
    for (size_t i = 0; i < n; ++i) {
        const platform::Node* look = nullptr;
        const platform::Node* top = nullptr;
        // Climbs from the command's node to the direct child of the map root, which stands for the
        // whole object. On the way it notes the nearest node named "Look"; a command without one
        // is depth-sorted but not posed.
        for (const platform::Node* p = cmds[i].node; p; p = p->parent()) {
            if (p->parent() == root) {
                top = p;
                break;
            }
            if (!look && p->name() == "Look") look = p;
        }
        if (!top) continue;
        onMap[i] = 1;
        depth[i] = top->localPosition.z;
        // Texts never get a pose, so lettering on a unit neither shakes nor turns.
        if (!look || cmds[i].kind == DrawKind::Text) continue;
        auto* object = dynamic_cast<const UIMapObject*>(top);
        UIUnit* unit = object ? object->AsUnit() : nullptr;
        if (!unit) continue;
        UnitTrack& t = units_[top];
        // Tracks are keyed by the node's address, which another object may take over later.
        // Comparing the unit also catches a new entry, and either way the history starts afresh.
        if (t.unit.get() != unit) {
            t = UnitTrack{};
            t.unit = platform::Ref<platform::Node>(unit);
            // Spreads units over up to one second of the movement clock so they do not bob in
            // step: a remainder of 499 gives about 0.5 seconds.
            t.phase = static_cast<float>(reinterpret_cast<uintptr_t>(top) % 997) / 997.0f;
        }
        // A unit may have several pictures in the list. Its track is brought up to date at the
        // first one and the others share the same times.
        if (t.seen != frames_) {
            t.seen = frames_;
            if (unit->animUnitState != t.state) {
                t.state = unit->animUnitState;
                t.stateStart = now;
            }
            if (auto* a = dynamic_cast<platform::Animator*>(unit->anim.get())) {
                // The play count shows a restart even when "Attack" follows "Attack", which the
                // state's name alone would not. While the stored count is negative it is only
                // recorded, so a unit first seen in mid-attack does not lunge.
                if (a->playCount != t.playCount) {
                    if (t.playCount >= 0 && a->playedState == "Attack") t.attackStart = now;
                    t.playCount = a->playCount;
                }
            }
            const double hp = unit->currHealthPoint().value;
            // Only a loss starts the flinch: 50 to 40 does, 40 to 60 does not. A negative stored
            // value means no health has been noted yet.
            if (t.health >= 0 && hp < t.health) t.hitStart = now;
            t.health = hp;
        }
        LookInput in;
        in.unitState = t.state;
        // Subtracted as double before narrowing; a float clock would lose fine steps after a long
        // run.
        in.secondsInState = static_cast<float>(now - t.stateStart);
        in.secondsSinceAttack = static_cast<float>(now - t.attackStart);
        in.secondsSinceHit = static_cast<float>(now - t.hitStart);
        in.time = static_cast<float>(now) + t.phase;
        in.height = cmds[i].rect.height;
        in.facing = unit->mapDirection().x < 0 ? -1.0f : 1.0f;
        in.reduceEffects = reduceEffects_;
        poses_[i] = LookMotion::Pose(in);
        posed_[i] = 1;
    }
    // Far to near (larger depth first) within each run of map objects; the rest keeps its order.
    for (size_t i = 0; i < n;) {
        // Commands off the map keep their places and end a run, so nothing is sorted across them.
        if (!onMap[i]) {
            ++i;
            continue;
        }
        size_t j = i;
        while (j < n && onMap[j] && cmds[j].layer == cmds[i].layer) ++j;
        // order_ still counts straight up here, so positions i to j hold the commands i to j.
        // Depths 5, 2, 9 for commands 0, 1, 2 give the order 2, 0, 1. The sort must be stable: the
        // parts of one object share its depth and have to keep their order among themselves.
        std::stable_sort(order_.begin() + static_cast<std::ptrdiff_t>(i), order_.begin() + static_cast<std::ptrdiff_t>(j),
                         [&depth](size_t a, size_t b) { return depth[a] > depth[b]; });
        i = j;
    }
}

void SdlRenderer::DrawCommand(const platform::DrawCommand& c, const LookPose* pose) {
    Rect ref = c.rect;
    Color color = c.color;
    float rotation = c.rotation;
    // The offset is added in reference pixels, before ToWindow, so the movement grows and shrinks
    // with the window.
    if (pose) {
        ref.x += pose->offset.x;
        ref.y += pose->offset.y;
        rotation += pose->rotation;
        color = color * pose->tint;
        color.a *= pose->alpha;
        // A dead unit gets here once the fall of 0.4 and the fade of 0.6 seconds are over.
        if (color.a <= 0) return;
    }
    const Rect picture = box_.Picture();
    Rect clip = picture;
    if (c.clipped) clip = clip.Intersect(box_.ToWindow(c.clip));
    if (clip.width <= 0 || clip.height <= 0) return;
    // Rounds outwards so that a partly covered pixel is kept: 10.3 to 20.2 becomes x 10 and width
    // 11.
    const SDL_Rect sclip{static_cast<int>(std::floor(clip.x)), static_cast<int>(std::floor(clip.y)),
                         static_cast<int>(std::ceil(clip.xMax()) - std::floor(clip.x)),
                         static_cast<int>(std::ceil(clip.yMax()) - std::floor(clip.y))};
    SDL_RenderSetClipRect(renderer_, &sclip);
    const Rect dst = box_.ToWindow(ref);
    platform::DrawCommand posed;
    const platform::DrawCommand* cmd = &c;
    // DrawSprite and what it calls read the rotation from the command. The copy, with its strings
    // and runs, is made only when the pose really turns the picture.
    if (rotation != c.rotation) {
        posed = c;
        posed.rotation = rotation;
        cmd = &posed;
    }
    switch (c.kind) {
        case DrawKind::Rect:
            DrawTexture(white_, nullptr, dst, rotation, false, false, color);
            break;
        case DrawKind::Sprite:
            DrawSprite(*cmd, dst, color);
            break;
        case DrawKind::Text:
            // A text takes its colours from its runs, so only the tint is passed on and not
            // `color`.
            DrawText(c, dst, pose ? pose->tint : Color::White());
            break;
    }
}

// Draws a texture, or the part of it given by `src`, with a colour, turn and flip. A null `src`
// means the whole texture, and a null texture draws nothing.
void SdlRenderer::DrawTexture(SDL_Texture* t, const int* src, const Rect& dst, float rotation, bool flipX, bool flipY,
                              const Color& color) {
    if (!t) return;
    // The colour is stored on the texture itself and an atlas page is shared by many sprites, so
    // it is set anew before each draw.
    SDL_SetTextureColorMod(t, Byte(color.r), Byte(color.g), Byte(color.b));
    SDL_SetTextureAlphaMod(t, Byte(color.a));
    const SDL_FRect d = ToSdl(dst);
    SDL_Rect s;
    if (src) s = {src[0], src[1], src[2], src[3]};
    const int flip = (flipX ? SDL_FLIP_HORIZONTAL : 0) | (flipY ? SDL_FLIP_VERTICAL : 0);
    // SDL turns clockwise while angles here run counter-clockwise, hence the minus sign. A null
    // centre turns the picture about the middle of `dst`.
    if (rotation == 0 && flip == 0)
        SDL_RenderCopyF(renderer_, t, src ? &s : nullptr, &d);
    else
        SDL_RenderCopyExF(renderer_, t, src ? &s : nullptr, &d, -rotation, nullptr, static_cast<SDL_RendererFlip>(flip));
}

void SdlRenderer::DrawMissing(const platform::DrawCommand& c, const Rect& dst) {
    // The log gets each name once, while missingDraws_ counts every draw.
    if (missing_.insert(c.sprite).second) platform::Log(platform::LogLevel::Warning, "renderer", "no picture named " + c.sprite);
    ++missingDraws_;
    DrawTexture(marker_, nullptr, dst, c.rotation, false, false, Color::White().WithAlpha(c.color.a));
}

void SdlRenderer::DrawSprite(const platform::DrawCommand& c, const Rect& dstIn, const Color& color) {
    auto it = sprites_.find(c.sprite);
    if (it == sprites_.end()) {
        DrawMissing(c, dstIn);
        return;
    }
    const AtlasSprite& s = it->second;
    SDL_Texture* page = pages_[static_cast<size_t>(s.page)];
    Rect dst = dstIn;
    if (c.preserveAspect && c.imageType != platform::ImageType::Sliced) {
        // The smaller ratio makes the picture fit both ways: 100 x 50 in a 200 x 200 box gives
        // min(2, 4) = 2, so 200 x 100 with 50 left free above and below.
        const float k = std::min(dst.width / static_cast<float>(s.w), dst.height / static_cast<float>(s.h));
        const float w = s.w * k, h = s.h * k;
        dst = {dst.x + (dst.width - w) * 0.5f, dst.y + (dst.height - h) * 0.5f, w, h};
    }
    const bool bordered = s.border[0] || s.border[1] || s.border[2] || s.border[3];
    // A picture drawn with nine-slice borders is a frame or a panel: it keeps its corners however it
    // is stretched, also where a layout left the image type at Simple.
    platform::ImageType type = c.imageType;
    if (type == platform::ImageType::Simple && bordered && !c.preserveAspect) type = platform::ImageType::Sliced;
    switch (type) {
        case platform::ImageType::Sliced:
        case platform::ImageType::Tiled:
            // Without borders these types break out to the plain stretched draw at the end.
            if (bordered) {
                // DrawSliced copies its cells without going through DrawTexture, so the colour has
                // to be on the page beforehand.
                SDL_SetTextureColorMod(page, Byte(color.r), Byte(color.g), Byte(color.b));
                SDL_SetTextureAlphaMod(page, Byte(color.a));
                DrawSliced(page, s, dst, c.imageType == platform::ImageType::Tiled);
                return;
            }
            break;
        case platform::ImageType::Filled:
            DrawFilled(page, s, c, dst, color);
            return;
        default:
            break;
    }
    const int src[4] = {s.x, s.y, s.w, s.h};
    DrawTexture(page, src, dst, c.rotation, c.flipX, c.flipY, color);
}

// Cuts the picture into a 3 x 3 grid at its borders. The corners keep their size at the window's
// scale, the sides stretch along one direction and the middle along both.
void SdlRenderer::DrawSliced(SDL_Texture* t, const AtlasSprite& s, const Rect& dst, bool) {
    // Borders are in the picture's pixels at the reference size; the window scale applies to them.
    const float k = box_.scale;
    float l = s.border[0] * k, b = s.border[1] * k, r = s.border[2] * k, top = s.border[3] * k;
    // A box smaller than its borders shrinks them evenly.
    if (l + r > dst.width && l + r > 0) {
        // Borders of 20 and 20 in a box 30 wide get the factor 0.75: 15 each, with nothing left
        // for the middle.
        const float f = dst.width / (l + r);
        l *= f;
        r *= f;
    }
    if (b + top > dst.height && b + top > 0) {
        const float f = dst.height / (b + top);
        b *= f;
        top *= f;
    }
    const int sx[4] = {s.x, s.x + s.border[0], s.x + s.w - s.border[2], s.x + s.w};
    // Rows are counted from the top, so the top border, index 3, comes first and the bottom one,
    // index 1, last. The source cuts are in unscaled atlas pixels, the target cuts in scaled
    // window pixels.
    const int sy[4] = {s.y, s.y + s.border[3], s.y + s.h - s.border[1], s.y + s.h};
    const float dx[4] = {dst.x, dst.x + l, dst.xMax() - r, dst.xMax()};
    const float dy[4] = {dst.y, dst.y + top, dst.yMax() - b, dst.yMax()};
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 3; ++col) {
            const SDL_Rect src{sx[col], sy[row], sx[col + 1] - sx[col], sy[row + 1] - sy[row]};
            const SDL_FRect d{dx[col], dy[row], dx[col + 1] - dx[col], dy[row + 1] - dy[row]};
            // A picture with only left and right borders has empty top and bottom rows, and a
            // shrunken box an empty middle.
            if (src.w <= 0 || src.h <= 0 || d.w <= 0 || d.h <= 0) continue;
            SDL_RenderCopyF(renderer_, t, &src, &d);
        }
}

void SdlRenderer::DrawFilled(SDL_Texture* t, const AtlasSprite& s, const platform::DrawCommand& c, const Rect& dst,
                             const Color& color) {
    const float f = ShownFill(c);
    if (f <= 0) return;
    if (c.fillMethod == platform::FillMethod::Horizontal || c.fillMethod == platform::FillMethod::Vertical) {
        const bool horizontal = c.fillMethod == platform::FillMethod::Horizontal;
        int src[4] = {s.x, s.y, s.w, s.h};
        Rect d = dst;
        // Source and target are cut by the same fraction, so the picture is uncovered and not
        // squeezed: at 0.25 a sprite 64 wide shows 16 of its pixels in 50 of 200 window pixels.
        if (horizontal) {
            const int w = static_cast<int>(std::lround(s.w * f));
            src[2] = w;
            d.width = dst.width * f;
            if (c.fillOrigin == 1) {  // from the right
                src[0] = s.x + s.w - w;
                d.x = dst.xMax() - d.width;
            }
        } else {
            const int h = static_cast<int>(std::lround(s.h * f));
            src[3] = h;
            d.height = dst.height * f;
            if (c.fillOrigin != 1) {  // from the bottom (window rows grow downwards)
                // Filling from the bottom keeps the lower rows: a sprite 40 high at 0.25 shows 10
                // rows, starting 30 below its top.
                src[1] = s.y + s.h - h;
                d.y = dst.yMax() - d.height;
            }
        }
        DrawTexture(t, src, d, c.rotation, c.flipX, c.flipY, color);
        return;
    }
    // Radial: a fan of triangles from the centre to the rectangle's edge, corners included.
    constexpr float kPi = 3.14159265f;
    Vec2 centre = {dst.x + dst.width * 0.5f, dst.y + dst.height * 0.5f};
    float start = 0, sweep = 360;
    // Keeps the origin within 0 to 3, as it indexes the tables below.
    int origin = c.fillOrigin & 3;
    // Angles counter-clockwise from the right, in a y-up sense; window y is flipped below.
    if (c.fillMethod == platform::FillMethod::Radial360) {
        const float starts[4] = {-90, 0, 90, 180};  // bottom, right, top, left
        start = starts[origin];
    } else if (c.fillMethod == platform::FillMethod::Radial180) {
        const Vec2 edges[4] = {{centre.x, dst.yMax()}, {dst.x, centre.y}, {centre.x, dst.y}, {dst.xMax(), centre.y}};
        const float inward[4] = {90, 0, -90, 180};  // bottom, left, top, right edge
        centre = edges[origin];
        // The sweep is centred on the inward direction, so it starts a quarter turn to one side.
        // From the bottom edge, clockwise, it runs from 180 (left) over 90 (up) to 0 (right).
        start = inward[origin] + (c.fillClockwise ? 90.0f : -90.0f);
        sweep = 180;
    } else {
        const Vec2 corners[4] = {{dst.x, dst.yMax()}, {dst.x, dst.y}, {dst.xMax(), dst.y}, {dst.xMax(), dst.yMax()}};
        const float inward[4] = {45, -45, -135, 135};  // bottom-left, top-left, top-right, bottom-right
        centre = corners[origin];
        // The same with an eighth of a turn: from the bottom-left corner, clockwise, it runs from
        // 90 (up) to 0 (right), the two sides that meet there.
        start = inward[origin] + (c.fillClockwise ? 45.0f : -45.0f);
        sweep = 90;
    }
    // Clockwise means falling angles. A full-circle fill from the top, clockwise, at 0.25 goes
    // from 90 to 0 and shows the upper right quarter.
    const float end = start + (c.fillClockwise ? -sweep * f : sweep * f);
    // Follows a ray from the centre to the first side it meets, by taking the smallest distance to
    // the sides it points at. In a 100 x 100 box with the centre in the middle, 0 degrees gives 50
    // and 45 degrees about 70.7, the corner.
    auto edgePoint = [&](float deg) {
        const float a = deg * kPi / 180.0f;
        const float ux = std::cos(a), uy = -std::sin(a);  // window y grows downwards
        float tmax = 1e9f;
        // The small threshold matters when the centre lies on a side: the cosine of 90 degrees
        // comes out as a tiny number of either sign, and a negative one would give a distance of 0
        // to the left side and flatten the triangle.
        if (ux > 1e-6f) tmax = std::min(tmax, (dst.xMax() - centre.x) / ux);
        if (ux < -1e-6f) tmax = std::min(tmax, (dst.x - centre.x) / ux);
        if (uy > 1e-6f) tmax = std::min(tmax, (dst.yMax() - centre.y) / uy);
        if (uy < -1e-6f) tmax = std::min(tmax, (dst.y - centre.y) / uy);
        if (tmax > 1e8f) tmax = 0;
        return Vec2{centre.x + ux * tmax, centre.y + uy * tmax};
    };
    std::vector<float> angles;
    const float lo = std::min(start, end), hi = std::max(start, end);
    for (float a = lo; a < hi; a += 6.0f) angles.push_back(a);
    // Closes the fan exactly at its end, which need not be a multiple of 6 degrees: a sweep from 0
    // to 45 has 42 and then 45.
    angles.push_back(hi);
    // The corners as seen from the centre, so the edge is followed exactly.
    const Vec2 corners[4] = {{dst.x, dst.y}, {dst.xMax(), dst.y}, {dst.x, dst.yMax()}, {dst.xMax(), dst.yMax()}};
    for (const Vec2& k : corners) {
        float a = std::atan2(-(k.y - centre.y), k.x - centre.x) * 180.0f / kPi;
        // atan2 answers between -180 and 180, but the sweep may lie beyond. A full fill from the
        // left, counter-clockwise, covers 180 to 540, where a square's upper left corner at 135 is
        // found as 495.
        for (float turn : {-720.0f, -360.0f, 0.0f, 360.0f, 720.0f})
            if (a + turn > lo && a + turn < hi) angles.push_back(a + turn);
    }
    // The corners were appended last, and the triangles need neighbouring angles in order.
    std::sort(angles.begin(), angles.end());
    const SDL_Color col{Byte(color.r), Byte(color.g), Byte(color.b), Byte(color.a)};
    int tw = 0, th = 0;
    SDL_QueryTexture(t, nullptr, nullptr, &tw, &th);
    auto vertex = [&](Vec2 p) {
        SDL_Vertex v;
        v.position = {p.x, p.y};
        v.color = col;
        // Texture coordinates follow from where the point lies in the rectangle, so the picture
        // stays still while the fan uncovers it.
        float u = dst.width > 0 ? (p.x - dst.x) / dst.width : 0, w = dst.height > 0 ? (p.y - dst.y) / dst.height : 0;
        if (c.flipX) u = 1 - u;
        if (c.flipY) w = 1 - w;
        // SDL_RenderGeometry wants coordinates as fractions of the whole page, not of the sprite.
        v.tex_coord = {(s.x + u * s.w) / static_cast<float>(tw), (s.y + w * s.h) / static_cast<float>(th)};
        return v;
    };
    std::vector<SDL_Vertex> verts;
    verts.reserve(angles.size() * 3);
    const SDL_Vertex mid = vertex(centre);
    // Each neighbouring pair of angles makes one triangle with the centre, so n angles give n - 1
    // triangles.
    for (size_t i = 0; i + 1 < angles.size(); ++i) {
        verts.push_back(mid);
        verts.push_back(vertex(edgePoint(angles[i])));
        verts.push_back(vertex(edgePoint(angles[i + 1])));
    }
    // The colour travels in the vertices here, so the shared page's own modulation goes back to
    // neutral.
    SDL_SetTextureColorMod(t, 255, 255, 255);
    SDL_SetTextureAlphaMod(t, 255);
    if (!verts.empty()) SDL_RenderGeometry(renderer_, t, verts.data(), static_cast<int>(verts.size()), nullptr, 0);
}

TTF_Font* SdlRenderer::Font(const std::string& name, int pixelSize, bool bold, bool italic, int cjkFace) {
    (void)name;  // every Latin and Cyrillic font name the game uses maps to the one sans face
    // A negative face chooses the Latin file; otherwise the number is the face within the CJK
    // collection.
    const std::string& file = cjkFace >= 0 ? cjkFont_ : latinFont_;
    const int face = cjkFace >= 0 ? cjkFace : 0;
    // Size and style belong to an opened TTF_Font, so each combination is an entry of its own.
    const std::string key = file + "#" + std::to_string(face) + "@" + std::to_string(pixelSize) + (bold ? "b" : "") +
                            (italic ? "i" : "");
    auto it = fonts_.find(key);
    if (it != fonts_.end()) return it->second;
    TTF_Font* f = file.empty() ? nullptr : TTF_OpenFontIndex(file.c_str(), pixelSize, face);
    if (!f && !file.empty()) platform::Log(platform::LogLevel::Warning, "renderer", "cannot open font " + file + ": " + TTF_GetError());
    if (f) TTF_SetFontStyle(f, (bold ? TTF_STYLE_BOLD : 0) | (italic ? TTF_STYLE_ITALIC : 0));
    // A failure is stored as null too, so a font that cannot be opened is tried and reported once
    // per key.
    fonts_[key] = f;
    return f;
}

// Returns the texture for a piece of text, making it at first use. If SDL_ttf fails, an entry
// without a texture is kept, which DrawText passes over and which stops repeated attempts.
const SdlRenderer::Glyphs* SdlRenderer::Raster(const std::string& key, TTF_Font* font, const std::string& text) {
    auto it = glyphs_.find(key);
    if (it != glyphs_.end()) {
        it->second.lastUsed = frames_;
        return &it->second;
    }
    Glyphs g;
    g.lastUsed = frames_;
    // White glyphs, coloured when drawn: a colour change (a fade, a rich-text tag) rasterises nothing.
    if (SDL_Surface* s = TTF_RenderUTF8_Blended(font, text.c_str(), SDL_Color{255, 255, 255, 255})) {
        g.texture = SDL_CreateTextureFromSurface(renderer_, s);
        g.w = s->w;
        g.h = s->h;
        SDL_FreeSurface(s);
        ++rasterised_;
    }
    return &(glyphs_[key] = g);
}

// Places the text once for each layout key, in window pixels relative to the box, and then draws
// the stored pieces. Later draws of the same text only look up textures.
void SdlRenderer::DrawText(const platform::DrawCommand& c, const Rect& dst, const Color& tint) {
    const float k = box_.scale * (c.scale > 0 ? c.scale : 1);
    const int baseSize = c.fontSize > 0 ? c.fontSize : 24;
    // The key lists what placement depends on: font, size, scale in thousandths, alignment, box
    // size, and each run's text, style and size. Position and colour are left out, so a moving or
    // fading text keeps its layout.
    std::string layoutKey = c.font + "|" + std::to_string(baseSize) + "|" + std::to_string(std::lround(k * 1000)) + "|" + std::to_string(static_cast<int>(c.alignment)) +
                            "|" + std::to_string(static_cast<int>(dst.width)) + "|" + std::to_string(static_cast<int>(dst.height));
    for (const auto& r : c.runs) {
        layoutKey += '\x1f';
        layoutKey += r.text;
        layoutKey += r.bold ? 'b' : '-';
        layoutKey += r.italic ? 'i' : '-';
        layoutKey += std::to_string(static_cast<int>(r.size));
    }
    Layout* layout = nullptr;
    if (auto it = layouts_.find(layoutKey); it != layouts_.end()) {
        layout = &it->second;
    } else {
        Layout built;
        struct Item {
            std::string text;
            std::string glyphKey;
            TTF_Font* font;
            size_t run;
            int w, h;
            bool newline;
        };
        std::vector<std::vector<Item>> lines(1);
        // Kept in step with `lines`: each new line adds one entry to all three.
        std::vector<int> lineW(1, 0), lineH(1, 0);
        // A box without a real width does not wrap at all.
        const float maxW = dst.width > 1 ? dst.width : 1e9f;
        for (size_t ri = 0; ri < c.runs.size(); ++ri) {
            const auto& r = c.runs[ri];
            // Fonts are opened at window pixels: size 24 at a factor of 1.5 is 36. The minimum of
            // 1 guards against very small windows.
            const int px = std::max(1, static_cast<int>(std::lround((r.size > 0 ? r.size : baseSize) * k)));
            const Script script = ScriptOf(r.text);
            TTF_Font* font =
                Font(c.font, px, r.bold, r.italic, script == Script::Latin ? -1 : CjkFace(script, language_));
            if (!font) continue;
            // The address stands for file, face, size and style in glyph keys. This relies on
            // fonts staying open until the destructor; closing one earlier could let a new font
            // take its address and match old textures.
            const std::string fontKey = std::to_string(reinterpret_cast<uintptr_t>(font));
            std::vector<std::string> words = Words(r.text);
            for (size_t wi = 0; wi < words.size(); ++wi) {
                const std::string& word = words[wi];
                if (word == "\n") {
                    lines.emplace_back();
                    lineW.push_back(0);
                    // Gives an empty line the height of the font, so blank lines take up room.
                    lineH.push_back(TTF_FontLineSkip(font));
                    continue;
                }
                int w = 0, h = 0;
                TTF_SizeUTF8(font, word.c_str(), &w, &h);
                // With 70 of 100 pixels used, a word of 40 starts a new line. The first word of a
                // line never wraps, as that would only leave an empty line behind.
                if (lineW.back() > 0 && lineW.back() + w > maxW) {
                    // The trailing space of the line before does not count.
                    lines.emplace_back();
                    lineW.push_back(0);
                    lineH.push_back(0);
                }
                if (w > maxW && lineW.back() == 0 && word.size() > 1) {
                    // A word (or CJK text without spaces) wider than the box: cut it by characters.
                    std::string head;
                    size_t i = 0, cut = 0;
                    while (i < word.size()) {
                        size_t j = i;
                        NextCodePoint(word, j);
                        int tw = 0, th = 0;
                        TTF_SizeUTF8(font, (head + word.substr(i, j - i)).c_str(), &tw, &th);
                        // The first character is accepted even if it is too wide by itself;
                        // otherwise the cut would never advance. Whole code points are taken, so
                        // no UTF-8 sequence is split.
                        if (tw > maxW && !head.empty()) break;
                        head += word.substr(i, j - i);
                        i = j;
                        cut = j;
                    }
                    if (cut < word.size()) {
                        // The rest becomes the next word and is cut again if need be: with
                        // characters 30 wide in a box of 100, three go on each line. The insert
                        // may move the strings, so `word` must not be read after it.
                        words.insert(words.begin() + static_cast<std::ptrdiff_t>(wi) + 1, word.substr(cut));
                        TTF_SizeUTF8(font, head.c_str(), &w, &h);
                        lines.back().push_back({head, fontKey, font, ri, w, h, false});
                        lineW.back() += w;
                        lineH.back() = std::max(lineH.back(), TTF_FontLineSkip(font));
                        continue;
                    }
                }
                lines.back().push_back({word, fontKey, font, ri, w, h, false});
                lineW.back() += w;
                lineH.back() = std::max(lineH.back(), TTF_FontLineSkip(font));
            }
        }
        int total = 0;
        for (int h : lineH) total += h;
        const int a = static_cast<int>(c.alignment);
        const int col = a % 3, row = a / 3;  // 0 left/upper, 1 centre/middle, 2 right/lower
        // Text taller than its box gets a negative start: 80 in a box of 50, centred, begins at
        // -15 and sticks out equally above and below.
        float y = row == 0 ? 0 : row == 1 ? (dst.height - total) * 0.5f : dst.height - total;
        for (size_t li = 0; li < lines.size(); ++li) {
            // Pieces of one run on one line are drawn as one texture.
            std::vector<Item> merged;
            for (auto& it : lines[li]) {
                if (!merged.empty() && merged.back().run == it.run && merged.back().font == it.font) {
                    merged.back().text += it.text;
                    merged.back().w += it.w;
                } else {
                    merged.push_back(it);
                }
            }
            // Trailing spaces do not take part in the alignment.
            int width = 0;
            for (auto& m : merged) {
                int w = 0, h = 0;
                // Measured again because joined text can differ in width from the sum of its
                // words, for instance through kerning.
                TTF_SizeUTF8(m.font, m.text.c_str(), &w, &h);
                m.w = w;
                width += w;
            }
            if (!merged.empty()) {
                std::string trimmed = merged.back().text;
                while (!trimmed.empty() && trimmed.back() == ' ') trimmed.pop_back();
                int w = 0, h = 0;
                TTF_SizeUTF8(merged.back().font, trimmed.c_str(), &w, &h);
                width -= merged.back().w - w;
            }
            float x = col == 0 ? 0 : col == 1 ? (dst.width - width) * 0.5f : dst.width - width;
            for (auto& m : merged) {
                Piece p;
                p.key = m.glyphKey + "|" + m.text;
                p.x = x;
                p.y = y + (lineH[li] - TTF_FontLineSkip(m.font));
                p.run = m.run;
                // Only the key is stored in the piece, and the texture is looked up at each draw.
                Raster(p.key, m.font, m.text);
                built.pieces.push_back(p);
                x += m.w;
            }
            y += lineH[li];
        }
        layout = &(layouts_[layoutKey] = std::move(built));
    }
    layout->lastUsed = frames_;
    for (const Piece& p : layout->pieces) {
        auto it = glyphs_.find(p.key);
        if (it == glyphs_.end() || !it->second.texture) continue;
        // Layout and textures are marked in the same frame, so Prune never drops a texture while
        // keeping a layout that still uses it.
        it->second.lastUsed = frames_;
        // Taken from the command at hand and not from the layout, since texts that differ only in
        // colour share one.
        const Color col = (p.run < c.runs.size() ? c.runs[p.run].color : c.color) * tint;
        const Rect d{dst.x + p.x, dst.y + p.y, static_cast<float>(it->second.w), static_cast<float>(it->second.h)};
        DrawTexture(it->second.texture, nullptr, d, c.rotation, false, false, col);
    }
}

// Render calls this every 300 frames, so an unused entry goes between 601 and 900 frames after its
// last use. Fonts are not pruned.
void SdlRenderer::Prune() {
    // What no frame drew for ten seconds goes; steady screens keep everything they show.
    const uint64_t keep = 600;
    for (auto it = layouts_.begin(); it != layouts_.end();)
        it = frames_ - it->second.lastUsed > keep ? layouts_.erase(it) : std::next(it);
    for (auto it = glyphs_.begin(); it != glyphs_.end();) {
        if (frames_ - it->second.lastUsed > keep) {
            SDL_DestroyTexture(it->second.texture);
            it = glyphs_.erase(it);
        } else {
            ++it;
        }
    }
    // A unit that returns after its track is gone starts without a history, so its first frame
    // shows no lunge or flinch.
    for (auto it = units_.begin(); it != units_.end();)
        it = !it->second.unit || frames_ - it->second.seen > keep ? units_.erase(it) : std::next(it);
}

}  // namespace runehold::backends
