/*
 * Fills one row of the tower menu from an active skill and turns its button into purchases.
 * SetSkill binds the skill and writes what stays fixed, then RefreshButton writes what changes
 * with the level. LevelUpSkill leaves payment to the skill's BuyLevel and refreshes the row only
 * if something was bought.
 */
#include "magic/UIActiveSkillListItem.h"

#include "core/GAMEManager.h"
#include "core/UIManagerBase.h"
#include "economy/UIPlayer.h"
#include "magic/UIActiveSkill.h"
#include "platform/widgets/Button.h"
#include "platform/widgets/Image.h"
#include "platform/widgets/Text.h"
#include "services/LocalizationManagerBase.h"

namespace runehold {

namespace {

void SetText(const platform::Ref<platform::Text>& t, std::string s) {
    if (t) t->SetText(std::move(s));
}

}  // namespace

void UIActiveSkillListItem::OnCreated() {
    if (platform::Button* b = levelUpBtn.get()) b->onClick.AddListener(this, [this] { LevelUpSkill(1); });
}

bool UIActiveSkillListItem::AtLimit() const {
    UIActiveSkill* s = skill_.get();
    return s && s->maxLevel > 0 && s->level() >= s->maxLevel;
}

void UIActiveSkillListItem::SetSkill(UIActiveSkill* s) {
    skill_ = s;
    // A null skill unbinds the row but leaves its widgets showing the previous contents.
    if (!s) return;
    if (skillImage) skillImage->sprite = s->skillImage;
    SetText(skillName, s->skillName());
    SetText(btnText, Text(s->level() > 0 ? "Upgrade" : "Acquire"));
    RefreshButton();
}

void UIActiveSkillListItem::RefreshButton() {
    UIActiveSkill* s = skill_.get();
    if (!s) return;
    SetText(skillDesc, s->description());
    // Only the level limit locks the button; with too little gold it stays clickable and the click
    // brings up the message.
    const bool open = !AtLimit();
    SetText(level, open ? "Lv." + std::to_string(s->level()) : std::string("Lv.MAX"));
    SetText(cost, open ? s->GetFinalCost().ToString() : std::string("0"));
    if (platform::Button* b = levelUpBtn.get()) b->SetInteractable(open);
}

void UIActiveSkillListItem::LevelUpSkill(int lvl) {
    UIActiveSkill* s = skill_.get();
    if (!s || AtLimit()) return;
    // True when this call starts from an unacquired skill; it must be read before the loop raises
    // the level.
    const bool acquired = s->level() <= 0;
    bool bought = false;
    // Levels are paid one by one and the first failure ends the loop. With lvl 3 and gold for two,
    // two levels are kept and the message appears once.
    for (int i = 0; i < lvl; ++i) {
        const ActionResult r = s->BuyLevel();
        if (r == ActionResult::NotEnoughGold) Ui().ShowInstantMessage("NotEnoughGold");
        if (r != ActionResult::Done) break;
        bought = true;
    }
    if (!bought) return;
    if (acquired) SetText(btnText, Text("Upgrade"));
    RefreshButton();
    // The menu shows the skills up to the first one not yet acquired: a new one may show now.
    if (acquired) Ui().RefreshTowerMenu();
}

}  // namespace runehold
