#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "platform/Math.h"

namespace platform {

// A piece of text with one look.
struct TextRun {
    std::string text;
    bool hasColor = false;  // false: the text's own colour
    Color color;
    bool bold = false;
    bool italic = false;
    float size = 0;  // 0: the text's own size
    bool operator==(const TextRun&) const = default;
};

// Rich-text markup: <color=#rrggbb>, <color=#rrggbbaa>, <color=#rgb> or a colour name (red, green,
// blue, white, black, yellow, cyan, magenta, orange, grey/gray), <b>, <i>, <size=N>, each closed by
// its </tag>, nestable. What is not a well-formed tag (an unknown tag, a closing tag that closes
// nothing open) stays as literal text; tags left open run to the end.
class RichText {
  public:
    static std::vector<TextRun> Parse(std::string_view text);
    // The text without its markup.
    static std::string Strip(std::string_view text);
    static bool ParseColor(std::string_view value, Color& out);
};

}  // namespace platform
