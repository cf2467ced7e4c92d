#pragma once
#include <algorithm>
#include <cmath>
#include <limits>

namespace runehold {

// Where along the lane the units of one of the object manager's team lists are: every x they stood at
// since the list was made, and the widest body (bodies keep their size once on the map). Moves only
// widen it, so it holds every unit of the list; a NaN anywhere leaves it open (ruling nothing out).
// Spans outlive their manager (a unit may still widen the span of a manager that went): the manager
// takes them from a pool that keeps them and hands them back `retired`.
struct LaneSpan {
    float lo = std::numeric_limits<float>::infinity();
    float hi = -std::numeric_limits<float>::infinity();
    float maxWidth = -std::numeric_limits<float>::infinity();
    bool retired = false;

    void Reset() {
        lo = std::numeric_limits<float>::infinity();
        hi = -std::numeric_limits<float>::infinity();
        maxWidth = -std::numeric_limits<float>::infinity();
    }
    // Every move of a listed unit comes here: two comparisons unless a NaN is about.
    void Widen(float x) {
        if (!(x >= lo)) lo = std::isnan(lo) ? lo : x;
        if (!(x <= hi)) hi = std::isnan(hi) ? hi : x;
    }
    void WidenBody(float width) {
        if (!(width <= maxWidth)) maxWidth = std::isnan(maxWidth) ? maxWidth : width;
    }
    // Whether no unit of the span can be within `range` of a searcher at x of `width` measuring along
    // the lane: the gap to the span's near end with its widest body is farther already. GetDistance's
    // steps round monotonically, so no unit's gap comes out smaller than this one.
    bool RulesOut(float x, float width, float range) const {
        const float half = (width + maxWidth) * 0.5f;
        if (x <= lo) return std::max(0.0f, (lo - x) - half) > range;
        if (x >= hi) return std::max(0.0f, (x - hi) - half) > range;
        return false;
    }
};

}  // namespace runehold
