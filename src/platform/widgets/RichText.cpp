/*
 * Splits text with inline tags into runs of uniform style. Parse keeps the current style and a
 * stack of open tags, each with the style to return to, and emits the pending text as a run when a
 * tag is accepted. ApplyOpen decides which opening tags count, and a rejected tag stays in the
 * text as ordinary characters. Strip joins the text of the runs, so it removes just the tags that
 * Parse accepts.
 */
#include "platform/widgets/RichText.h"

#include <cstdlib>

namespace platform {

namespace {
struct Style {
    bool hasColor = false;
    Color color;
    bool bold = false;
    bool italic = false;
    // Stays 0 until a size tag applies, since ApplyOpen accepts only sizes above 0.
    float size = 0;
};

struct OpenTag {
    std::string name;
    // The complete style from before the tag, so closing it restores the outer values without
    // undoing single attributes.
    Style before;
};

int Hex(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

std::string_view Unquote(std::string_view v) {
    // The length check keeps a lone quote from being taken as both ends of a pair.
    if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front())
        return v.substr(1, v.size() - 2);
    return v;
}

// Applies an opening tag to `s`; false when it is not one we know.
bool ApplyOpen(std::string_view name, std::string_view value, bool hasValue, Style& s) {
    if (name == "b" && !hasValue) {
        s.bold = true;
        return true;
    }
    if (name == "i" && !hasValue) {
        s.italic = true;
        return true;
    }
    if (name == "color" && hasValue) {
        Color c;
        if (!RichText::ParseColor(Unquote(value), c)) return false;
        s.hasColor = true;
        s.color = c;
        return true;
    }
    if (name == "size" && hasValue) {
        std::string v(Unquote(value));
        char* end = nullptr;
        float f = std::strtof(v.c_str(), &end);
        // The number must use up the whole value, so "12px" is rejected; writing the test as !(f >
        // 0) turns away NaN as well.
        if (v.empty() || end != v.c_str() + v.size() || !(f > 0)) return false;
        s.size = f;
        return true;
    }
    return false;
}
}  // namespace

bool RichText::ParseColor(std::string_view v, Color& out) {
    if (!v.empty() && v[0] == '#') {
        std::string_view h = v.substr(1);
        // Checking each digit first keeps Hex's -1 out of the arithmetic below.
        for (char c : h)
            if (Hex(c) < 0) return false;
        auto byte = [&](size_t i) { return (Hex(h[i]) * 16 + Hex(h[i + 1])) / 255.0f; };
        // Multiplying by 17 doubles the digit: 8 becomes 136, or 0x88, so "#F80" equals "#FF8800".
        auto nib = [&](size_t i) { return Hex(h[i]) * 17 / 255.0f; };
        if (h.size() == 6 || h.size() == 8) {
            out = {byte(0), byte(2), byte(4), h.size() == 8 ? byte(6) : 1.0f};
            return true;
        }
        if (h.size() == 3 || h.size() == 4) {
            out = {nib(0), nib(1), nib(2), h.size() == 4 ? nib(3) : 1.0f};
            return true;
        }
        return false;
    }
    struct Named {
        const char* name;
        Color c;
    };
    static const Named kNames[] = {
        {"red", {1, 0, 0, 1}},
        {"green", {0, 0.5f, 0, 1}},
        {"lime", {0, 1, 0, 1}},
        {"blue", {0, 0, 1, 1}},
        {"white", {1, 1, 1, 1}},
        {"black", {0, 0, 0, 1}},
        {"yellow", {1, 0.92f, 0.016f, 1}},
        {"cyan", {0, 1, 1, 1}},
        {"magenta", {1, 0, 1, 1}},
        {"orange", {1, 0.65f, 0, 1}},
        {"grey", {0.5f, 0.5f, 0.5f, 1}},
        {"gray", {0.5f, 0.5f, 0.5f, 1}},
    };
    // Names must match exactly, so "Red" is not found.
    for (auto& n : kNames)
        if (v == n.name) {
            out = n.c;
            return true;
        }
    return false;
}

std::vector<TextRun> RichText::Parse(std::string_view text) {
    std::vector<TextRun> runs;
    std::vector<OpenTag> open;
    Style style;
    std::string pending;
    auto flush = [&] {
        if (pending.empty()) return;
        runs.push_back(
            {std::move(pending), style.hasColor, style.color, style.bold, style.italic, style.size});
        // A moved-from string has unspecified content, so it is emptied explicitly before reuse.
        pending.clear();
    };
    size_t i = 0;
    while (i < text.size()) {
        char c = text[i];
        if (c == '<') {
            size_t close = text.find('>', i + 1);
            size_t nextOpen = text.find('<', i + 1);
            // Another '<' before the '>' makes this one literal: in "a < <b>x" the first stays as
            // text and the second starts the tag.
            if (close != std::string_view::npos && (nextOpen == std::string_view::npos || close < nextOpen)) {
                std::string_view body = text.substr(i + 1, close - i - 1);
                bool handled = false;
                if (!body.empty() && body[0] == '/') {
                    std::string_view name = body.substr(1);
                    // Only the innermost open tag can be closed: in "<b><i>x</b>" the "</b>" stays
                    // as text and the style remains bold italic.
                    if (!open.empty() && open.back().name == name) {
                        flush();
                        style = open.back().before;
                        open.pop_back();
                        handled = true;
                    }
                } else if (!body.empty()) {
                    size_t eq = body.find('=');
                    std::string_view name = body.substr(0, eq);
                    std::string_view value =
                        eq == std::string_view::npos ? std::string_view{} : body.substr(eq + 1);
                    Style next = style;
                    if (ApplyOpen(name, value, eq != std::string_view::npos, next)) {
                        // The pending text belongs to the old style, and flush reads the current
                        // one, so it must run before the change.
                        flush();
                        open.push_back({std::string(name), style});
                        style = next;
                        handled = true;
                    }
                }
                if (handled) {
                    i = close + 1;
                    continue;
                }
            }
        }
        pending += c;
        ++i;
    }
    // Emits the text after the last tag; an unclosed tag holds to the end, so "<b>x" gives one
    // bold run.
    flush();
    return runs;
}

std::string RichText::Strip(std::string_view text) {
    std::string out;
    for (auto& r : Parse(text)) out += r.text;
    return out;
}

}  // namespace platform
