/*
 * Splits the text into styled runs on demand and keeps the result for later reads.
 */
#include "platform/widgets/Text.h"

namespace platform {

const std::vector<TextRun>& Text::runs() const {
    // The public fields can be written directly, so both are compared with copies from the last
    // parse. The returned reference shows new runs after the next call that finds a change.
    if (!parsed_ || parsedText_ != text || parsedRich_ != richText) {
        parsedText_ = text;
        parsedRich_ = richText;
        parsed_ = true;
        if (richText) {
            runs_ = RichText::Parse(text);
        } else {
            runs_.clear();
            if (!text.empty()) {
                TextRun r;
                r.text = text;
                runs_.push_back(std::move(r));
            }
        }
    }
    return runs_;
}

std::string Text::plainText() const {
    std::string out;
    for (auto& r : runs()) out += r.text;
    return out;
}

}  // namespace platform
