#include "game/GameTypes.h"
#include "runes/RuneRank.h"

namespace runehold {

// Node types of this subsystem that templates can name.
void RegisterRunesTypes(platform::TypeRegistry& registry) {
    registry.Enum<RuneRank>({{"Triangle", 1}, {"Square", 2}, {"Intact", 3}, {"Shiny", 4}, {"Brilliant", 5}});
}

}  // namespace runehold
