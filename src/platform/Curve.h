#pragma once
#include <optional>
#include <string_view>
#include <vector>

#include "platform/TypeRegistry.h"

namespace platform {

// An easing curve over [0, 1]: maps normalised time to normalised progress. Either one of a few
// named eases, or keyframes (time, value) joined by straight lines. Values may leave [0, 1] (an
// ease that overshoots); times outside [0, 1] are clamped.
//
// In templates: a name ("EaseOutBack") or an array of [time, value] pairs with rising times
// ([[0, 0], [0.7, 1.1], [1, 1]]).
class Curve {
  public:
    enum class Ease { Linear, EaseIn, EaseOut, EaseInOut, EaseInBack, EaseOutBack, EaseInOutBack, Keys };
    struct Key {
        float time = 0;
        float value = 0;
        constexpr bool operator==(const Key&) const = default;
    };

    // Linear from (0, 0) to (1, 1).
    Curve() = default;
    static Curve Named(Ease e);
    // Keys must have rising times; returns nullopt otherwise (or when there are none).
    static std::optional<Curve> FromKeys(std::vector<Key> keys);
    static std::optional<Ease> EaseByName(std::string_view name);
    static const char* NameOf(Ease e);

    float Evaluate(float t) const;
    Ease ease() const { return ease_; }
    const std::vector<Key>& keys() const { return keys_; }
    bool operator==(const Curve&) const = default;

  private:
    Ease ease_ = Ease::Linear;
    std::vector<Key> keys_;
};

template <>
struct FieldTraits<Curve> {
    static bool Parse(const Json& j, Curve& out, std::string& error);
};

}  // namespace platform
