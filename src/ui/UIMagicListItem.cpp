/*
 * Binds a row to a magic and keeps it current. SetMagic writes what is set once per binding and
 * ends in RefreshMagic, which rewrites what can change with level, scrolls, gems and equipment. A
 * level-up goes to the magic itself, while equipping and information go through the parent menu
 * and do nothing without one.
 */
#include "ui/UIMagicListItem.h"

#include "battle/UIGaugeBar.h"
#include "core/Commons.h"
#include "core/Managers.h"
#include "economy/UIPlayer.h"
#include "magic/UIBuff.h"
#include "magic/UIBuffDesc.h"
#include "magic/UISkill.h"
#include "platform/widgets/Image.h"
#include "platform/widgets/Text.h"
#include "ui/UICustomButton.h"
#include "ui/UIMagicMenu.h"
#include "ui/UIManager.h"

namespace runehold {

void UIMagicListItem::OnCreated() {
    platform::Widget::OnCreated();
    if (UICustomButton* b = levelUpBtn.get()) b->onClick.AddListener(this, [this] { LevelUpMagic(); });
    if (UICustomButton* b = equipBtn.get()) b->onClick.AddListener(this, [this] { EquipMagic(); });
    if (UICustomButton* b = infoBtn.get()) b->onClick.AddListener(this, [this] { ShowInfo(); });
}

void UIMagicListItem::SetMagic(UISkill* m) {
    magic_ = m;
    // A null magic only unbinds the row: the old texts and pictures stay on it.
    if (!m) return;
    if (magicName) magicName->SetText(m->skillName());
    UIManager* ui = UIManager::instance();
    if (magicTypeImage && ui) magicTypeImage->sprite = ui->GetMagicTypeImage(m->magicTypeNo());
    if (magicIcon) magicIcon->sprite = m->skillIcon;
    if (newIcon) newIcon->SetActive(m->isNew);
    if (rankBG && ui) rankBG->sprite = ui->GetRankTitle(static_cast<int>(m->rank));
    // Index 0 is left to RefreshMagic, so that the damage follows a level-up; these two are
    // written once per binding.
    if (magicDescValues.size() > 1 && magicDescValues[1]) magicDescValues[1]->SetText(m->descValue2());
    if (magicDescValues.size() > 2 && magicDescValues[2]) magicDescValues[2]->SetText(m->descValue3());
    RefreshMagic();
}

void UIMagicListItem::RefreshMagic() {
    UISkill* m = magic_.get();
    if (!m) return;
    if (!magicDescValues.empty() && magicDescValues[0]) magicDescValues[0]->SetText(m->descValue1());
    const int lvl = m->level();
    // Both prices are taken at the current level and kept, as the button and the gauge below use
    // them.
    scrollCost = m->GetScrollCost(lvl);
    redGemCost = m->GetFinalCost(lvl);
    const bool atTop = lvl >= Commons::maxLevel;
    if (level) level->SetText(atTop ? std::string("Lv.MAX") : "Lv." + std::to_string(lvl));
    if (UICustomButton* b = levelUpBtn.get()) {
        if (levelUpCost) levelUpCost->SetText(redGemCost.ToString("N"));
        UIPlayer* wallet = UIPlayer::instance();
        // At the top level the button is neither interactable nor usable. Below it, a price out of
        // reach only makes it unusable, and it stays interactable.
        b->SetInteractable(!atTop);
        b->SetUsable(!atTop && m->hasScroll() >= scrollCost && wallet && wallet->redGem() >= redGemCost);
    }
    if (UIGaugeBar* bar = scrollCostBar.get()) bar->SetValue(m->hasScroll(), scrollCost);
    for (size_t i = 0; i < collectBuffDescs.size(); ++i) {
        UIBuffDesc* row = collectBuffDescs[i].get();
        if (!row) continue;
        if (i < m->levelUpBuffs.size() && m->levelUpBuffs[i]) {
            // The threshold is inclusive: for a buff at level 10, a magic of level 9 passes false
            // and one of level 10 passes true.
            const int from = i < m->buffLevels.size() ? m->buffLevels[i] : 0;
            row->SetBuff(m->levelUpBuffs[i].get(), lvl >= from, "Lv." + std::to_string(from) + " ");
            row->SetActive(true);
        } else {
            row->SetBuff(nullptr, false, {});
            row->SetActive(false);
        }
    }
    if (UICustomButton* b = equipBtn.get()) {
        const bool equipped = m->isEquipped();
        if (equipText) equipText->SetText(Text(equipped ? "Equipped" : "Equip"));
        b->SetUsable(!equipped);
        b->SetInteractable(!equipped);
    }
    if (selectableLayer) selectableLayer->SetActive(isSelectable);
}

void UIMagicListItem::LevelUpMagic() {
    UISkill* m = magic_.get();
    if (!m || m->BuyLevel() != ActionResult::Done) return;
    // The gems come from a wallet shared by the rows, so the whole menu is refreshed: another
    // row's level-up may no longer be affordable.
    if (UIMagicMenu* menu = parent.get())
        menu->Refresh();
    else
        RefreshMagic();
}

void UIMagicListItem::EquipMagic() {
    UISkill* m = magic_.get();
    if (!m || m->isEquipped()) return;
    if (UIMagicMenu* menu = parent.get()) menu->ChangeMagic(m);
}

void UIMagicListItem::ShowInfo() {
    if (UIMagicMenu* menu = parent.get()) menu->ShowMagicInfo(magic_.get());
}

void UIMagicListItem::SetSelectable(bool selectable) {
    // Kept in a field because RefreshMagic applies it to the layer again.
    isSelectable = selectable;
    if (selectableLayer) selectableLayer->SetActive(selectable);
}

}  // namespace runehold
