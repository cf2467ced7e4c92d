/*
 * Enters the buff system's enums, node types and fields in the type registry under string names.
 * The enums go in first, then the node types, with a base ahead of the types that name it. The
 * names of buff types and targets are built from the catalogue arrays in BuffType.h, while the
 * three smaller enums are spelled out by hand.
 */
#include <string>
#include <utility>
#include <vector>

#include "battle/UIUnit.h"
#include "magic/BuffManager.h"
#include "magic/BuffType.h"
#include "magic/ElementType.h"
#include "magic/MagicRegistration.h"
#include "magic/UIAbility.h"
#include "magic/UIBonus.h"
#include "magic/UIBuff.h"
#include "magic/UIBuffDesc.h"
#include "magic/UIDoTBuff.h"
#include "magic/UIRuneBuff.h"
#include "magic/UISkill.h"
#include "magic/UITempBuff.h"

namespace runehold {

namespace {
// Pairs the values of a catalogue array with their names and numbers, in array order. For
// kAllBuffTypes the first pair is ("AttackUp", 0) and the sixteenth is ("DamageUp", 1000). A value
// left out of the array gets no pair, even if the name function has a case for it.
template <class E, size_t N>
std::vector<std::pair<std::string, int>> NamesOf(const std::array<E, N>& values, const char* (*name)(E)) {
    std::vector<std::pair<std::string, int>> out;
    for (E v : values) out.emplace_back(name(v), static_cast<int>(v));
    return out;
}
}  // namespace

void RegisterBuffTypes(platform::TypeRegistry& registry) {
    registry.Enum<BuffType>(NamesOf(kAllBuffTypes, &BuffTypeName));
    registry.Enum<BuffTarget>(NamesOf(kAllBuffTargets, &BuffTargetName));
    // Typed in by hand, like the two enums below, so a new or renamed value has to be changed here
    // as well as in the enum and its name function.
    registry.Enum<BuffPart>({{"Undefined", -1}, {"Normal", 0}, {"Rune", 1}, {"Bonus", 2}});
    registry.Enum<RuneColor>(
        {{"White", 0}, {"Red", 1}, {"Blue", 2}, {"Purple", 3}, {"Green", 4}, {"Yellow", 5}});
    registry.Enum<ElementType>({{"None", 0}, {"Fire", 1}, {"Ice", 2}, {"Nature", 3}, {"Physics", 4}});

    // "level" is the one field in this function whose registered name differs from its member,
    // level_.
    registry.Register<UIBuff>("UIBuff", "Node")
        .Field("oneTarget", &UIBuff::oneTarget)
        .Field("oneSkill", &UIBuff::oneSkill)
        .Field("type", &UIBuff::type)
        .Field("part", &UIBuff::part)
        .Field("target", &UIBuff::target)
        .Field("rank", &UIBuff::rank)
        .Field("targetEffectName", &UIBuff::targetEffectName)
        .Field("level", &UIBuff::level_)
        .Field("initBuffValue", &UIBuff::initBuffValue)
        .Field("valueIncreaseRate", &UIBuff::valueIncreaseRate)
        .Field("addBuffValue", &UIBuff::addBuffValue)
        .Field("maxLevel", &UIBuff::maxLevel);
    // UIBonus and UIAbility register no fields of their own, only a type name over the UIBuff
    // base.
    registry.Register<UIBonus>("UIBonus", "UIBuff");
    registry.Register<UIAbility>("UIAbility", "UIBuff");
    registry.Register<UIRuneBuff>("UIRuneBuff", "UIBuff")
        .Field("initDecimalValue", &UIRuneBuff::initDecimalValue)
        .Field("minDecimalValues", &UIRuneBuff::minDecimalValues)
        .Field("maxDecimalValues", &UIRuneBuff::maxDecimalValues)
        .Field("rankDecimalLevelUpValues", &UIRuneBuff::rankDecimalLevelUpValues)
        .Field("transBonus", &UIRuneBuff::transBonus)
        .Field("fullTransBonus", &UIRuneBuff::fullTransBonus)
        .Field("enableTranscendent", &UIRuneBuff::enableTranscendent)
        .Field("runeColor", &UIRuneBuff::runeColor);
    registry.Register<UITempBuff>("UITempBuff", "UIBuff")
        .Field("initDuration", &UITempBuff::initDuration)
        .Field("addDuration", &UITempBuff::addDuration)
        .Field("destroyOnFinish", &UITempBuff::destroyOnFinish);
    // Its base is UITempBuff, not UIBuff directly, so the chain runs UIDoTBuff, UITempBuff,
    // UIBuff, Node.
    registry.Register<UIDoTBuff>("UIDoTBuff", "UITempBuff")
        .Field("interval", &UIDoTBuff::interval)
        .Field("elemType", &UIDoTBuff::elemType);
    registry.Register<UIBuffDesc>("UIBuffDesc", "Node")
        .Field("buffLevel", &UIBuffDesc::buffLevel)
        .Field("buffName", &UIBuffDesc::buffName)
        .Field("buffValue", &UIBuffDesc::buffValue);

    // Only the template list is registered; wizardAddSlot, bonusPercent and hooks are run-time
    // state and stay out.
    registry.Register<BuffManager>("BuffManager", "Node").Field("tempBuffList", &BuffManager::tempBuffList);
}

}  // namespace runehold
