#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "platform/Math.h"
#include "platform/widgets/Image.h"
#include "platform/widgets/RichText.h"
#include "platform/widgets/Text.h"

namespace platform {

class Engine;
class Node;

enum class DrawKind { Rect, Sprite, Text };

// One thing to draw, in screen pixels (lower-left origin), with everything it inherits applied:
// colour and tint multiplied, alpha multiplied by the canvas groups above, clip from clipping parents.
struct DrawCommand {
    DrawKind kind = DrawKind::Rect;
    const Node* node = nullptr;  // valid for the frame the list was built in
    Rect rect;
    float rotation = 0;  // degrees, counter-clockwise, about the rectangle's centre
    bool flipX = false;  // a negative x scale, or turned half round about y (a unit facing right)
    bool flipY = false;
    Color color;
    int layer = 0;
    int order = 0;  // place in the list: later commands are drawn over earlier ones
    bool clipped = false;
    Rect clip;
    // Pictures.
    std::string sprite;
    ImageType imageType = ImageType::Simple;
    FillMethod fillMethod = FillMethod::Radial360;
    int fillOrigin = 0;
    bool fillClockwise = true;
    float fillAmount = 1;
    bool preserveAspect = false;
    // Texts.
    std::vector<TextRun> runs;
    std::string font;
    int fontSize = 0;
    TextAnchor alignment = TextAnchor::UpperLeft;
    // How much the parents scale the widget (a text's size grows with it; 1 on an unscaled screen).
    float scale = 1;

    std::string plainText() const;
};

// What a frame would draw: the visible tree (VisibleTree.h) turned into commands, back to front.
// Pictures without a sprite are plain rectangles; nothing fully transparent or clipped away is listed.
class DrawList {
  public:
    void Build(Engine& engine);
    void Build(Node& persistentRoot, Node& sceneRoot);
    void Clear() { commands_.clear(); }

    const std::vector<DrawCommand>& commands() const { return commands_; }
    size_t size() const { return commands_.size(); }
    bool empty() const { return commands_.empty(); }
    size_t Count(DrawKind kind) const;
    // The command drawn for `node`, or null when it draws nothing this frame.
    const DrawCommand* Find(const Node* node) const;
    // Texts whose plain text contains `needle`, back to front.
    std::vector<const DrawCommand*> TextsContaining(std::string_view needle) const;

  private:
    std::vector<DrawCommand> commands_;
};

}  // namespace platform
