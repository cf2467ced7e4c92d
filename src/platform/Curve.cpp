/*
 * Turns a time into a progress value, by a formula for the named eases or by interpolating between
 * keyframes, and reads both forms from JSON. A key list is checked before a curve takes it: it
 * must hold a key, and the times must strictly rise. Evaluate depends on this, since it reads the
 * first and last key and divides by the gap between neighbours without checking again.
 */
#include "platform/Curve.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace platform {

namespace {
struct NamedEase {
    const char* name;
    Curve::Ease ease;
};
constexpr NamedEase kEases[] = {
    {"Linear", Curve::Ease::Linear},
    {"EaseIn", Curve::Ease::EaseIn},
    {"EaseOut", Curve::Ease::EaseOut},
    {"EaseInOut", Curve::Ease::EaseInOut},
    {"EaseInBack", Curve::Ease::EaseInBack},
    {"EaseOutBack", Curve::Ease::EaseOutBack},
    {"EaseInOutBack", Curve::Ease::EaseInOutBack},
};
// The usual "back" overshoot: about 10 % past the end.
constexpr float kBack = 1.70158f;
}  // namespace

Curve Curve::Named(Ease e) {
    Curve c;
    // Keys with no key list would make Evaluate read the front of an empty vector, so it becomes
    // Linear.
    c.ease_ = e == Ease::Keys ? Ease::Linear : e;
    return c;
}

std::optional<Curve> Curve::FromKeys(std::vector<Key> keys) {
    if (keys.empty()) return std::nullopt;
    // The negated comparison also refuses a NaN; equal times would make Evaluate divide by zero.
    for (size_t i = 1; i < keys.size(); ++i)
        if (!(keys[i].time > keys[i - 1].time)) return std::nullopt;
    Curve c;
    c.ease_ = Ease::Keys;
    c.keys_ = std::move(keys);
    return c;
}

std::optional<Curve::Ease> Curve::EaseByName(std::string_view name) {
    for (auto& e : kEases)
        if (name == e.name) return e.ease;
    return std::nullopt;
}

const char* Curve::NameOf(Ease e) {
    for (auto& n : kEases)
        if (n.ease == e) return n.name;
    // Keys has no row in kEases, so EaseByName("Keys") finds nothing.
    return "Keys";
}

float Curve::Evaluate(float t) const {
    if (!(t > 0)) t = 0;  // also NaN
    if (t > 1) t = 1;
    switch (ease_) {
        case Ease::Linear:
            return t;
        case Ease::EaseIn:
            return t * t;
        case Ease::EaseOut:
            return t * (2 - t);
        case Ease::EaseInOut:
            // The halves meet at 0.5: t = 0.25 gives 0.125 and t = 0.75 gives 0.875.
            return t < 0.5f ? 2 * t * t : -1 + (4 - 2 * t) * t;
        case Ease::EaseInBack:
            // Dips below 0 first: t = 0.5 gives about -0.088.
            return t * t * ((kBack + 1) * t - kBack);
        case Ease::EaseOutBack: {
            // u runs from -1 to 0, which makes this EaseInBack turned end for end: t = 0.5 gives
            // about 1.088.
            float u = t - 1;
            return 1 + u * u * ((kBack + 1) * u + kBack);
        }
        case Ease::EaseInOutBack: {
            const float s = kBack * 1.525f;
            float u = t * 2;
            if (u < 1) return 0.5f * (u * u * ((s + 1) * u - s));
            u -= 2;
            return 0.5f * (u * u * ((s + 1) * u + s) + 2);
        }
        case Ease::Keys:
            break;
    }
    // With both ends handled here, t lies strictly between the first and last times, so the search
    // below finds a key that has one before it.
    if (t <= keys_.front().time) return keys_.front().value;
    if (t >= keys_.back().time) return keys_.back().value;
    auto it =
        std::upper_bound(keys_.begin(), keys_.end(), t, [](float v, const Key& k) { return v < k.time; });
    const Key& b = *it;
    const Key& a = *(it - 1);
    // With keys (0.7, 1.1) and (1, 1), t = 0.85 is halfway: 1.1 - 0.1 * 0.5 = 1.05.
    return a.value + (b.value - a.value) * ((t - a.time) / (b.time - a.time));
}

// Writes `out` only on success. Errors about a key start with its index as a path, such as "/2".
bool FieldTraits<Curve>::Parse(const Json& j, Curve& out, std::string& error) {
    if (j.is_string()) {
        auto name = j.get<std::string>();
        if (auto e = Curve::EaseByName(name)) {
            out = Curve::Named(*e);
            return true;
        }
        error = "unknown curve \"" + name + "\" (expected Linear, EaseIn, EaseOut, EaseInOut, EaseInBack, " +
                "EaseOutBack, EaseInOutBack or an array of [time, value] keys)";
        return false;
    }
    if (!j.is_array() || j.empty()) {
        error = std::string("expected a curve name or an array of [time, value] keys, got ") +
                detail::JsonKindName(j);
        return false;
    }
    std::vector<Curve::Key> keys;
    for (size_t i = 0; i < j.size(); ++i) {
        const Json& k = j[i];
        if (!k.is_array() || k.size() != 2 || !k[0].is_number() || !k[1].is_number()) {
            error = "/" + std::to_string(i) + ": expected a [time, value] pair of numbers";
            return false;
        }
        keys.push_back({k[0].get<float>(), k[1].get<float>()});
        // Compared after conversion to float, so two times that round to the same float are
        // refused.
        if (i > 0 && !(keys[i].time > keys[i - 1].time)) {
            error = "/" + std::to_string(i) + ": key times must rise";
            return false;
        }
    }
    // Cannot be nullopt: the loop has already applied the tests of FromKeys.
    out = *Curve::FromKeys(std::move(keys));
    return true;
}

}  // namespace platform
