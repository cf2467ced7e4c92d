/*
 * Describes the rune and magic windows to the type registry: each Register call pairs a type name
 * with a chain that maps layout field names to C++ members. Methods that a layout calls by name go
 * into the shared WindowOperations table instead, filed under the window's type name.
 * ButtonBindingsField is given that same type name, which ties a window's buttons to its
 * operations.
 */
#include "ui/RuneMagicRegistration.h"

#include "battle/UIGaugeBar.h"
#include "magic/UIBuffDesc.h"
#include "platform/widgets/Image.h"
#include "platform/widgets/Text.h"
#include "runes/UIRuneSlot.h"
#include "ui/UICustomButton.h"

#include "ui/UIMagicInfo.h"
#include "ui/UIMagicListItem.h"
#include "ui/UIMagicMenu.h"
#include "ui/UIRuneInfo.h"
#include "ui/UIRuneMenu.h"
#include "ui/UIRuneSlotItem.h"
#include "ui/UIRuneUpgrade.h"
#include "ui/UISelectMagic.h"
#include "ui/WindowBindings.h"

namespace runehold {

// To expose a new member, add its Field line under the type that owns it; to expose a new method,
// add it to ops under that type's name. The compiler does not compare these strings with the C++
// names, so renaming a member leaves its layout name as it was, and a mistyped string still
// builds.
void RegisterRuneMagicWindowTypes(platform::TypeRegistry& registry) {
    WindowOperations& ops = WindowOperations::Global();

    // ---- runes
    registry.Register<UIRuneSlotItem>("UIRuneSlotItem", "Widget")
        .Field("iconImg", &UIRuneSlotItem::iconImg)
        .Field("levelText", &UIRuneSlotItem::levelText)
        .Field("runeSlots", &UIRuneSlotItem::runeSlots);
    // A window with operations has its type name written in several places: here, in Register and
    // in ButtonBindingsField. They must all read the same, and nothing checks that at compile
    // time.
    ops.Add("UIRuneMenu", "SelectAndExtract", &UIRuneMenu::SelectAndExtract);
    // prefApprSlotItem and prefRuneSlot go through the TemplateNamesField wrapper, unlike the
    // other members, which plain Field takes by member pointer. Keep to the wrapper when adding
    // another member of this kind.
    registry.Register<UIRuneMenu>("UIRuneMenu", "UIMenu")
        .Field("wizardSlot", &UIRuneMenu::wizardSlot)
        .Field("apprSlotGrid", &UIRuneMenu::apprSlotGrid)
        .CustomField(TemplateNamesField("prefApprSlotItem", &UIRuneMenu::prefApprSlotItem))
        .Field("invenGrid", &UIRuneMenu::invenGrid)
        .CustomField(TemplateNamesField("prefRuneSlot", &UIRuneMenu::prefRuneSlot))
        .Field("runeInfo", &UIRuneMenu::runeInfo)
        .Field("runeUpgrade", &UIRuneMenu::runeUpgrade)
        .Field("invenColumns", &UIRuneMenu::invenColumns)
        .Field("invenCellSize", &UIRuneMenu::invenCellSize)
        .Field("apprRowHeight", &UIRuneMenu::apprRowHeight)
        .CustomField(ButtonBindingsField("UIRuneMenu"));
    ops.Add("UIRuneInfo", "UpgradeRune", &UIRuneInfo::UpgradeRune);
    ops.Add("UIRuneInfo", "ToggleToEquip", &UIRuneInfo::ToggleToEquip);
    registry.Register<UIRuneInfo>("UIRuneInfo", "UIBase")
        .Field("runeName", &UIRuneInfo::runeName)
        .Field("runeDesc", &UIRuneInfo::runeDesc)
        .Field("equipBuffDesc", &UIRuneInfo::equipBuffDesc)
        .Field("promoteText", &UIRuneInfo::promoteText)
        .Field("runeUpCost", &UIRuneInfo::runeUpCost)
        .Field("unequipCost", &UIRuneInfo::unequipCost)
        .Field("runeSlot", &UIRuneInfo::runeSlot)
        .Field("runeUpBtn", &UIRuneInfo::runeUpBtn)
        .Field("promoteBtn", &UIRuneInfo::promoteBtn)
        .Field("equipBtn", &UIRuneInfo::equipBtn)
        .Field("unequipBtn", &UIRuneInfo::unequipBtn)
        .Field("runeMenu", &UIRuneInfo::runeMenu)
        .CustomField(ButtonBindingsField("UIRuneInfo"));
    // This Upgrade and the UpgradeRune of UIRuneInfo are separate entries, filed under different
    // type names.
    ops.Add("UIRuneUpgrade", "Upgrade", &UIRuneUpgrade::Upgrade);
    registry.Register<UIRuneUpgrade>("UIRuneUpgrade", "UIBase")
        .Field("runeMenu", &UIRuneUpgrade::runeMenu)
        .Field("selectedRuneName", &UIRuneUpgrade::selectedRuneName)
        .Field("materialRuneName", &UIRuneUpgrade::materialRuneName)
        .Field("costText", &UIRuneUpgrade::costText)
        .Field("selectedRune", &UIRuneUpgrade::selectedRune)
        .Field("materialRune", &UIRuneUpgrade::materialRune)
        .Field("resultView", &UIRuneUpgrade::resultView)
        .Field("upgradeBtn", &UIRuneUpgrade::upgradeBtn)
        .CustomField(ButtonBindingsField("UIRuneUpgrade"));

    // ---- magic
    registry.Register<UIMagicListItem>("UIMagicListItem", "Widget")
        .Field("magicName", &UIMagicListItem::magicName)
        .Field("level", &UIMagicListItem::level)
        .Field("levelUpCost", &UIMagicListItem::levelUpCost)
        .Field("equipText", &UIMagicListItem::equipText)
        .Field("magicTypeImage", &UIMagicListItem::magicTypeImage)
        .Field("magicIcon", &UIMagicListItem::magicIcon)
        .Field("rankBG", &UIMagicListItem::rankBG)
        .Field("newIcon", &UIMagicListItem::newIcon)
        .Field("selectableLayer", &UIMagicListItem::selectableLayer)
        .Field("magicDescValues", &UIMagicListItem::magicDescValues)
        .Field("collectBuffDescs", &UIMagicListItem::collectBuffDescs)
        .Field("scrollCostBar", &UIMagicListItem::scrollCostBar)
        .Field("equipBtn", &UIMagicListItem::equipBtn)
        .Field("levelUpBtn", &UIMagicListItem::levelUpBtn)
        .Field("infoBtn", &UIMagicListItem::infoBtn);
    // UIMagicMenu and UIMagicInfo carry ButtonBindingsField although this function adds no
    // operations under their names. The two row types, UIMagicListItem and UIRuneSlotItem, carry
    // no such field at all.
    registry.Register<UIMagicMenu>("UIMagicMenu", "UIMenu")
        .Field("selectMagic", &UIMagicMenu::selectMagic)
        .Field("magicInfo", &UIMagicMenu::magicInfo)
        .Field("magicGrid", &UIMagicMenu::magicGrid)
        .CustomField(TemplateNamesField("prefMagicItem", &UIMagicMenu::prefMagicItem))
        .Field("rowHeight", &UIMagicMenu::rowHeight)
        .CustomField(ButtonBindingsField("UIMagicMenu"));
    // Each operation is a plain member pointer with no index beside it, so the three choices need
    // three methods with their own names. A fourth would take another method and another line
    // here.
    ops.Add("UISelectMagic", "SelectMagic0", &UISelectMagic::SelectMagic0);
    ops.Add("UISelectMagic", "SelectMagic1", &UISelectMagic::SelectMagic1);
    ops.Add("UISelectMagic", "SelectMagic2", &UISelectMagic::SelectMagic2);
    registry.Register<UISelectMagic>("UISelectMagic", "UIBase")
        .Field("magicMenu", &UISelectMagic::magicMenu)
        .Field("equippedMagics", &UISelectMagic::equippedMagics)
        .Field("magicObjects", &UISelectMagic::magicObjects)
        .Field("disableLayers", &UISelectMagic::disableLayers)
        .Field("disableTexts", &UISelectMagic::disableTexts)
        .CustomField(ButtonBindingsField("UISelectMagic"));
    registry.Register<UIMagicInfo>("UIMagicInfo", "UIBase")
        .Field("magicName", &UIMagicInfo::magicName)
        .Field("levelUpBuffs", &UIMagicInfo::levelUpBuffs)
        .CustomField(ButtonBindingsField("UIMagicInfo"));
}

}  // namespace runehold
