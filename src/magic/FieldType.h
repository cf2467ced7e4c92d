#pragma once
#include <cstdint>

namespace runehold {

// How a field skill covers the map.
enum class FieldType : int32_t {
    Normal = 0,       // every targettable unit on the map
    LeftToRight = 1,  // a point runs from the aim towards +x and hits around it
    RightToLeft = 2,  // no sweep
    Spread = 3,       // a circle around the skill grows and hits inside it
};

}  // namespace runehold
