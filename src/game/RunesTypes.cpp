#include "game/GameTypes.h"
#include "runes/RuneManager.h"
#include "runes/RuneRank.h"
#include "runes/UIRune.h"
#include "runes/UIRuneSlot.h"

namespace runehold {

// Node types of this subsystem that templates can name.
void RegisterRunesTypes(platform::TypeRegistry& registry) {
    registry.Enum<RuneRank>({{"Triangle", 1}, {"Square", 2}, {"Intact", 3}, {"Shiny", 4}, {"Brilliant", 5}});
    registry.Register<UIRune>("UIRune", "UIItem")
        .Field("levelIncreaseCost", &UIRune::levelIncreaseCost)
        .Field("rankIncreaseCost", &UIRune::rankIncreaseCost);
    registry.Register<UIRuneSlot>("UIRuneSlot", "Node")
        .Field("slotColor", &UIRuneSlot::slotColor)
        .Field("equipBonus", &UIRuneSlot::equipBonus);
    registry.Register<RuneManager>("RuneManager", "RuneManagerBase")
        .Field("redRuneBuffs", &RuneManager::redRuneBuffs)
        .Field("blueRuneBuffs", &RuneManager::blueRuneBuffs)
        .Field("purpleRuneBuffs", &RuneManager::purpleRuneBuffs)
        .Field("greenRuneBuffs", &RuneManager::greenRuneBuffs)
        .Field("yellowRuneBuffs", &RuneManager::yellowRuneBuffs)
        .Field("equipBuff", &RuneManager::equipBuff);
}

}  // namespace runehold
