/*
 * Shows one unit's statistics in two separate steps. SetOneTarget stores the unit and writes its
 * name and status values; RefreshDetails, which also runs at every open, updates the element
 * bonuses and rebuilds the buff rows for the stored unit. Callers therefore set the target first
 * and then open or refresh.
 */
#include "ui/UIDetails.h"

#include <fmt/format.h>

#include "battle/UIUnit.h"
#include "core/BigInt.h"
#include "core/Managers.h"
#include "economy/UIPlayer.h"
#include "magic/BuffManager.h"
#include "magic/ElementType.h"
#include "platform/Engine.h"
#include "ui/UIDetailItem.h"

namespace runehold {

void UIDetails::SetOneTarget(UIUnit* unit) {
    // Null is stored too, after which a refresh updates the element bonuses but makes no buff
    // rows.
    oneTarget = unit;
    if (!unit || !nameText) return;
    nameText->SetText(unit->unitName());
    BuffManager* buffs = &Buffs();
    // A percentage: 50 turns into the factor 1 + 50 / 100 = 1.5 below.
    const double attackUp = buffs->GetBuffValue(unit, BuffType::AttackUp, 0);
    const std::string values[] = {
        (unit->GetFinalAttackDamage(nullptr, unit->level()) * BigInt(1 + attackUp / 100)).ToString(),
        fmt::format("{:.1f}%", unit->GetFinalCriticalRate()),
        fmt::format("{:.1f}%", unit->GetFinalCriticalAttackRate()),
        fmt::format("{:.2f}", unit->GetCurrentAttackSpeed()),
    };
    // Bounded by both lists, so a layout with three texts simply leaves out the attack speed.
    for (size_t i = 0; i < statusValues.size() && i < std::size(values); ++i)
        if (auto* t = statusValues[i].get()) t->SetText(values[i]);
}

bool UIDetails::OnOpen() {
    bool go = UIWindow::OnOpen();
    RefreshDetails();
    return go;
}

void UIDetails::RefreshDetails() {
    for (auto& row : buffRows_)
        if (UIDetailItem* r = row.get()) r->Destroy();
    buffRows_.clear();

    UIPlayer* wallet = &Wallet();
    const double minValue = wallet->GetElementMinValue();
    for (size_t i = 0; i < elemDetails.size(); ++i) {
        UIDetailItem* row = elemDetails[i].get();
        if (!row) continue;
        // List index 0 stands for enum value 1, so the order of elemDetails must follow the enum.
        const auto e = static_cast<ElementType>(i + 1);
        // The bonus is what exceeds a product of 1: a value of 3 with a minimum of 0.5 gives 1.5,
        // shown as 50%.
        const double bonus = (wallet->GetElementValue(e) * minValue - 1) * 100;
        if (row->valueText) row->valueText->SetText(fmt::format("{:.0f}%", bonus));
    }

    UIUnit* unit = oneTarget.get();
    BuffManager* buffs = &Buffs();
    if (!unit || prefDetail.empty() || prefDetail[0].empty()) return;
    platform::Node* parent = grid ? grid.get() : static_cast<platform::Node*>(this);
    for (size_t i = 0; i < detailTargets.size() && i < detailTypes.size(); ++i) {
        const double value = buffs->GetBuffValue(detailTargets[i], detailTypes[i], unit, 0);
        if (value == 0) continue;
        auto* row = engine().Instantiate<UIDetailItem>(prefDetail[0], parent);
        if (!row) continue;
        std::string name = buffs->GetBuffName(detailTargets[i], detailTypes[i], BuffPart::Undefined, unit);
        if (i < buffColors.size()) {
            // Channels are expected in 0 to 1, and adding 0.5 rounds before the cast cuts off the
            // fraction: 1, 0.5, 0 becomes FF8000.
            const platform::Color c = buffColors[i];
            name = fmt::format("<color=#{:02X}{:02X}{:02X}>{}</color>", static_cast<int>(c.r * 255 + 0.5f),
                               static_cast<int>(c.g * 255 + 0.5f), static_cast<int>(c.b * 255 + 0.5f), name);
        }
        row->Set(name, buffs->GetBuffValueString(detailTargets[i], detailTypes[i], BuffPart::Undefined, value, unit));
        // One under the other from the grid's top.
        row->localPosition = {0, -static_cast<float>(buffRows_.size()) * row->sizeDelta.y, 0};
        // Added after placing, because the list's size is the new row's index: at a height of 40
        // the third row sits at -80. Skipped buffs leave no gap.
        buffRows_.emplace_back(row);
    }
}

}  // namespace runehold
