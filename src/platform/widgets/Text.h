#pragma once
#include <string>
#include <vector>

#include "platform/widgets/Graphic.h"
#include "platform/widgets/RichText.h"

namespace platform {

enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight
};

// A text on the screen. With `richText`, colour, bold, italic and size tags in `text` are parsed
// into runs (see RichText); tests and scripts read plainText().
class Text : public Graphic {
  public:
    Text() { raycastTarget = false; }

    std::string text;
    std::string fontName;  // empty: the renderer's default font
    int fontSize = 24;
    TextAnchor alignment = TextAnchor::UpperLeft;
    bool richText = true;

    void SetText(std::string t) { text = std::move(t); }
    // The runs of the current text (parsed again only when the text has changed).
    const std::vector<TextRun>& runs() const;
    // The text as it reads on the screen, without markup.
    std::string plainText() const;

  private:
    mutable std::string parsedText_;
    mutable bool parsedRich_ = false;
    mutable bool parsed_ = false;
    mutable std::vector<TextRun> runs_;
};

}  // namespace platform
