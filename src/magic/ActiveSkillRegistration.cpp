/*
 * Tells the type registry how to build two skill widgets from templates. Each registration ties a
 * type name to a class, and each field name to the member that receives its value. The names are
 * matched as plain strings, so they have to stay equal to those the templates use, while the
 * members behind them can be renamed freely.
 */
#include "magic/MagicRegistration.h"
#include "magic/UIActiveSkill.h"
#include "magic/UIActiveSkillListItem.h"
#include "magic/UISkill.h"
#include "platform/widgets/Button.h"
#include "platform/widgets/Image.h"
#include "platform/widgets/Slider.h"
#include "platform/widgets/Text.h"

namespace runehold {

void RegisterActiveSkillTypes(platform::TypeRegistry& registry) {
    // Two names differ from their members: skillName fills skillNameKey and description fills
    // descriptionKey.
    registry.Register<UIActiveSkill>("UIActiveSkill", "Widget")
        .Field("skillImage", &UIActiveSkill::skillImage)
        .Field("skillName", &UIActiveSkill::skillNameKey)
        .Field("description", &UIActiveSkill::descriptionKey)
        .Field("cooltime", &UIActiveSkill::cooltime)
        .Field("manaCost", &UIActiveSkill::manaCost)
        .Field("maxLevel", &UIActiveSkill::maxLevel)
        .Field("actionSkill", &UIActiveSkill::actionSkill)
        .Field("skillButton", &UIActiveSkill::skillButton)
        .Field("cooltimeBar", &UIActiveSkill::cooltimeBar)
        .Field("cooltimeText", &UIActiveSkill::cooltimeText)
        .Field("activeLayer", &UIActiveSkill::activeLayer)
        .Field("duration", &UIActiveSkill::duration)
        .Field("initValue", &UIActiveSkill::initValue)
        .Field("valueIncreaseRate", &UIActiveSkill::valueIncreaseRate)
        .Field("addValue", &UIActiveSkill::addValue)
        .Field("initCost", &UIActiveSkill::initCost)
        .Field("costIncreaseRate", &UIActiveSkill::costIncreaseRate)
        .Field("addCost", &UIActiveSkill::addCost);
    // Here skillName goes to a member of the same name, unlike in UIActiveSkill, so the two field
    // lists cannot be swapped or shared.
    registry.Register<UIActiveSkillListItem>("UIActiveSkillListItem", "Widget")
        .Field("skillImage", &UIActiveSkillListItem::skillImage)
        .Field("skillName", &UIActiveSkillListItem::skillName)
        .Field("skillDesc", &UIActiveSkillListItem::skillDesc)
        .Field("level", &UIActiveSkillListItem::level)
        .Field("cost", &UIActiveSkillListItem::cost)
        .Field("btnText", &UIActiveSkillListItem::btnText)
        .Field("levelUpBtn", &UIActiveSkillListItem::levelUpBtn);
}

}  // namespace runehold
