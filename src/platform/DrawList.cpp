/*
 * Flattens the two node trees into a list of draw commands. Build syncs both trees, then goes
 * through the visible nodes in the order CollectVisible gives them, turning images and texts into
 * commands and passing over other nodes. Fill sets what both kinds share and may reject the node.
 * The queries scan the finished list, so they answer for the last Build.
 */
#include "platform/DrawList.h"

#include <cmath>

#include "platform/Engine.h"
#include "platform/VisibleTree.h"

namespace platform {

namespace {
// Adds up the z angles of the node and its ancestors; the sum is not wrapped, so 270 under 180
// gives 450.
float WorldRotation(const Node& n) {
    float r = 0;
    for (const Node* p = &n; p; p = p->parent()) r += p->localEulerAngles.z;
    return r;
}

// Turned half round about the vertical axis (a map object facing right): drawn mirrored.
bool WorldTurned(const Node& n) {
    // Each turn toggles the flag, so a turned node under a turned parent is drawn unmirrored. The
    // cosine is negative between 90 and 270 degrees.
    bool turned = false;
    for (const Node* p = &n; p; p = p->parent())
        if (std::cos(p->localEulerAngles.y * 3.14159265358979f / 180.0f) < 0) turned = !turned;
    return turned;
}

// Returns false when nothing would show; `c` may then be half filled and the caller drops it.
bool Fill(DrawCommand& c, const VisibleNode& v, const Widget& w, Color color) {
    LayoutFrame f = w.ChildFrame();
    c.rect = f.ToScreen(f.rect);
    // A negative x scale and a half turn cancel each other out.
    c.flipX = (f.scale.x < 0) != WorldTurned(w);
    c.flipY = f.scale.y < 0;
    c.scale = std::fabs(f.scale.y);
    c.color = color.WithAlpha(color.a * v.alpha);
    if (c.color.a <= 0 || c.rect.width <= 0 || c.rect.height <= 0) return false;
    c.clipped = v.clipped;
    c.clip = v.clip;
    if (v.clipped) {
        // Only tests for overlap: the rectangle stays whole and the clip travels beside it.
        Rect in = c.rect.Intersect(v.clip);
        if (in.width <= 0 || in.height <= 0) return false;
    }
    c.node = &w;
    c.layer = v.layer;
    c.rotation = WorldRotation(w);
    return true;
}
}  // namespace

std::string DrawCommand::plainText() const {
    std::string out;
    for (auto& r : runs) out += r.text;
    return out;
}

void DrawList::Build(Engine& engine) {
    Build(engine.persistentRoot(), engine.sceneRoot());
}

void DrawList::Build(Node& persistentRoot, Node& sceneRoot) {
    commands_.clear();
    SyncDisplayTree(persistentRoot);
    SyncDisplayTree(sceneRoot);
    for (const VisibleNode& v : CollectVisible(persistentRoot, sceneRoot)) {
        DrawCommand c;
        if (auto* img = dynamic_cast<const Image*>(v.node)) {
            // Only the Filled type is skipped at zero; other types are drawn whatever their fill
            // amount.
            if (img->type == ImageType::Filled && img->fillAmount <= 0) continue;
            if (!Fill(c, v, *img, img->TintedColor())) continue;
            c.sprite = img->activeSprite();
            c.kind = c.sprite.empty() ? DrawKind::Rect : DrawKind::Sprite;
            c.imageType = img->type;
            c.fillMethod = img->fillMethod;
            c.fillOrigin = img->fillOrigin;
            c.fillClockwise = img->fillClockwise;
            c.fillAmount = Clamp01(img->fillAmount);
            c.preserveAspect = img->preserveAspect;
        } else if (auto* text = dynamic_cast<const Text*>(v.node)) {
            if (text->runs().empty()) continue;
            if (!Fill(c, v, *text, text->TintedColor())) continue;
            c.kind = DrawKind::Text;
            c.runs = text->runs();
            // Runs without their own colour take the text's; run colours keep the text's alpha.
            for (auto& r : c.runs) {
                // A run's own colour is tinted but gets its own alpha back, which is then
                // multiplied by the command's: 0.5 in a text at 0.4 gives 0.2. These are copies,
                // so the widget's runs stay unchanged.
                Color base = r.hasColor ? (r.color * text->tint).WithAlpha(r.color.a) : c.color;
                r.color = base.WithAlpha(r.hasColor ? base.a * c.color.a : c.color.a);
                r.hasColor = true;
            }
            c.font = text->fontName;
            c.fontSize = text->fontSize;
            c.alignment = text->alignment;
        } else {
            continue;
        }
        // Rejected nodes take no number, so order equals the index in the list.
        c.order = static_cast<int>(commands_.size());
        commands_.push_back(std::move(c));
    }
}

size_t DrawList::Count(DrawKind kind) const {
    size_t n = 0;
    for (auto& c : commands_)
        if (c.kind == kind) ++n;
    return n;
}

// The pointer leads into the list and is invalid after the next Build or Clear.
const DrawCommand* DrawList::Find(const Node* node) const {
    for (auto& c : commands_)
        if (c.node == node) return &c;
    return nullptr;
}

// Runs are joined before the search, so text split between colours still matches. An empty needle
// matches every text.
std::vector<const DrawCommand*> DrawList::TextsContaining(std::string_view needle) const {
    std::vector<const DrawCommand*> out;
    for (auto& c : commands_)
        if (c.kind == DrawKind::Text && c.plainText().find(needle) != std::string::npos) out.push_back(&c);
    return out;
}

}  // namespace platform
