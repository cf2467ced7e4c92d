/*
 * Tells the type registry which rune nodes templates may create and which of their members
 * templates may fill. Each registration pairs a type name with the name of its base, then binds
 * field names to member pointers. The quoted names are what content files write, so changing one
 * means changing the templates that use it. The item types must be registered earlier, because two
 * of the types here extend UIItem.
 */
#include "game/GameTypes.h"
#include "platform/widgets/Image.h"
#include "platform/widgets/Text.h"
#include "runes/RuneManager.h"
#include "runes/RuneRank.h"
#include "runes/UIExpectedRune.h"
#include "runes/UIRune.h"
#include "runes/UIRuneSlot.h"

namespace runehold {

// Node types of this subsystem that templates can name.
void RegisterRunesTypes(platform::TypeRegistry& registry) {
    // Lets templates give a rank by name: "Triangle" stands for 1 and "Brilliant" for 5. No name
    // is given to 0.
    registry.Enum<RuneRank>({{"Triangle", 1}, {"Square", 2}, {"Intact", 3}, {"Shiny", 4}, {"Brilliant", 5}});
    registry.Register<UIRune>("UIRune", "UIItem")
        .Field("levelIncreaseCost", &UIRune::levelIncreaseCost)
        .Field("rankIncreaseCost", &UIRune::rankIncreaseCost);
    // Extends Widget rather than UIItem, so a slot is not itself an item.
    registry.Register<UIRuneSlot>("UIRuneSlot", "Widget")
        .Field("slotColor", &UIRuneSlot::slotColor)
        .Field("equipBonus", &UIRuneSlot::equipBonus)
        .Field("slotBorder", &UIRuneSlot::slotBorder)
        .Field("runeImg", &UIRuneSlot::runeImg)
        .Field("activeLayer", &UIRuneSlot::activeLayer)
        .Field("levelText", &UIRuneSlot::levelText)
        .Field("gradeText", &UIRuneSlot::gradeText)
        .Field("locker", &UIRuneSlot::locker)
        .Field("selectLayer", &UIRuneSlot::selectLayer)
        .Field("newIcon", &UIRuneSlot::newIcon);
    // Its cost fields share their names with those of UIRune but are bound to this type's own
    // members.
    registry.Register<UIExpectedRune>("UIExpectedRune", "UIItem")
        .Field("runeImg", &UIExpectedRune::runeImg)
        .Field("runeSprites", &UIExpectedRune::runeSprites)
        .Field("levelIncreaseCost", &UIExpectedRune::levelIncreaseCost)
        .Field("rankIncreaseCost", &UIExpectedRune::rankIncreaseCost)
        .Field("maxLevel", &UIExpectedRune::maxLevel);
    // The base name lets this type stand where a RuneManagerBase is expected.
    registry.Register<RuneManager>("RuneManager", "RuneManagerBase")
        .Field("redRuneBuffs", &RuneManager::redRuneBuffs)
        .Field("blueRuneBuffs", &RuneManager::blueRuneBuffs)
        .Field("purpleRuneBuffs", &RuneManager::purpleRuneBuffs)
        .Field("greenRuneBuffs", &RuneManager::greenRuneBuffs)
        .Field("yellowRuneBuffs", &RuneManager::yellowRuneBuffs)
        .Field("equipBuff", &RuneManager::equipBuff)
        .Field("prefExpectedRune", &RuneManager::prefExpectedRune)
        .Field("runeSlotImages", &RuneManager::runeSlotImages)
        .Field("triangleRuneSprites", &RuneManager::triangleRuneSprites)
        .Field("squareRuneSprites", &RuneManager::squareRuneSprites)
        .Field("intactRuneSprites", &RuneManager::intactRuneSprites)
        .Field("shinyRuneSprites", &RuneManager::shinyRuneSprites)
        .Field("brilliantRuneSprites", &RuneManager::brilliantRuneSprites)
        .Field("transcendentRuneSprites", &RuneManager::transcendentRuneSprites);
}

}  // namespace runehold
