/*
 * Runs a castable skill button from purchase to cooldown. Buying spends gold and goes through
 * SetLevel, which drops the cached value and cost and passes the level on to the action skill.
 * Casting spends the tower's mana, puts a copy of the action skill on the map and starts
 * CooltimeWaiter, which in turn starts DurationWaiter for the active layer. The running countdown
 * sequence, not remainTime, is what blocks another cast. OnStart must load the saved state before
 * it can pick up an unfinished countdown.
 */
#include "magic/UIActiveSkill.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <iterator>

#include "battle/ObjectManager.h"
#include "battle/UIUnit.h"
#include "core/Commons.h"
#include "core/DataManagerBase.h"
#include "core/GAMEManager.h"
#include "core/Managers.h"
#include "core/MapHost.h"
#include "core/UIManagerBase.h"
#include "economy/UIPlayer.h"
#include "magic/UISkill.h"
#include "persistence/StatisticsManager.h"
#include "platform/Engine.h"
#include "platform/widgets/Button.h"
#include "platform/widgets/Slider.h"
#include "platform/widgets/Text.h"
#include "services/LocalizationManagerBase.h"

namespace runehold {

namespace {

}  // namespace

UIActiveSkill::UIActiveSkill() = default;
UIActiveSkill::~UIActiveSkill() = default;

std::string UIActiveSkill::skillName() const {
    return Text(skillNameKey);
}

// At level 0 the text shows the value of level 1, so an unacquired skill still describes what it
// would do.
std::string UIActiveSkill::description() {
    std::string text = Text(descriptionKey);
    if (text.find("##") == std::string::npos) return text;
    return ReplacePlaceholder(std::move(text), "##", GetFinalValue(std::max(level_, 1)).ToString());
}

void UIActiveSkill::SetLevel(int value) {
    // Only the step up from 0 clears the cooldown; going from 3 to 4 leaves a running countdown
    // alone.
    if (value > 0 && level_ == 0) {
        SetButtonUsable(true);
        ResetCooldown();
    } else if (value <= 0 && level_ > 0) {
        // Not acquired any more (rebirth): the button waits for the next acquisition.
        SetButtonUsable(false);
    }
    // -1 marks both caches as not computed. They belong to the old level, so they are dropped on
    // every real change and filled again on the next request.
    if (value != level_) {
        skillValue = BigInt(-1.0);
        levelUpCost = BigInt(-1.0);
    }
    level_ = value;
    if (UISkill* s = actionSkill.get()) s->SetLevel(value);
}

BigInt UIActiveSkill::GetFinalValue(int lvl) {
    UISkill* s = actionSkill.get();
    if (!s) return BigInt(0);
    // Only the current level is cached here. Another level, such as a preview, is computed with a
    // forced update that overwrites the skill's own cache, hence the second call below.
    if (lvl == level_) {
        if (skillValue < BigInt(0)) skillValue = s->GetFinalValue(level_);
        return skillValue;
    }
    BigInt v = s->GetFinalValue(lvl, true);
    s->GetFinalValue(level_, true);  // the skill's own cache stays that of its level
    return v;
}

BigInt UIActiveSkill::GetFinalCost() {
    // The price depends on level_ alone, so it stays valid until SetLevel changes the level.
    if (levelUpCost < BigInt(0))
        levelUpCost = Commons::ComputeLevelValue(level_, initCost, costIncreaseRate, addCost);
    return levelUpCost;
}

bool UIActiveSkill::isUpgradable() {
    UIPlayer* wallet = UIPlayer::instance();
    // Answers only whether the gold suffices; the level limit is checked in BuyLevel.
    return wallet && GetFinalCost() <= wallet->gold();
}

bool UIActiveSkill::isCoolingDown() const {
    return IsSequenceRunning(cooltimeWaiter);
}

ActionResult UIActiveSkill::BuyLevel() {
    UIPlayer* wallet = UIPlayer::instance();
    // A maxLevel of 0 or less never refuses; with maxLevel 5, a purchase at level 4 passes and one
    // at level 5 does not.
    if (!wallet || (maxLevel > 0 && level_ >= maxLevel)) return ActionResult::Refused;
    const BigInt price = GetFinalCost();
    // The level rises only after UseGold has succeeded, so a failed payment changes nothing here.
    if (wallet->gold() < price || !wallet->UseGold(price, "SkillLevelUp")) return ActionResult::NotEnoughGold;
    SetLevel(level_ + 1);
    return ActionResult::Done;
}

ActionResult UIActiveSkill::PlaySkill() {
    // The checks run from acquisition through cooldown and battle to mana, and all of them come
    // before the mana is taken, so a refused cast costs nothing.
    if (level_ <= 0) return ActionResult::Refused;
    if (isCoolingDown()) return ActionResult::CoolingDown;
    MapHost& map = Map();
    UIUnit* tower = map.tower();
    UIUnit* wizard = map.wizard();
    ObjectManager* om = &Objects();
    if (!tower || !wizard || !actionSkill) return ActionResult::Refused;  // no battle to cast into
    const BigInt mana = tower->currManaPoint();
    if (mana < BigInt(static_cast<double>(manaCost))) {
        Ui().ShowInstantMessage("NotEnoughTheMana");
        return ActionResult::NotEnoughMana;
    }
    tower->SetCurrManaPoint(mana - BigInt(static_cast<double>(manaCost)));
    // Cast with no target; a skill that has a way of choosing one (a summon, a blow) aims by it, as
    // it would in the wizard's slots, instead of at the lane's left end.
    if (UISkill* copy = om->DuplicateSkill(actionSkill.get(), wizard, nullptr))
        if (copy->priority != TargetPriority::None) copy->SetTarget();
    // CooltimeWaiter counts down whatever remainTime holds and does not fill it itself, so the
    // full cooldown has to be set before it starts. OnStart relies on the same behaviour to
    // continue a saved remainder.
    remainTime = cooltime;
    cooltimeWaiter = StartSequence(CooltimeWaiter());
    Stats().AddStatistics("UseSkill", skillName(), 1);
    return ActionResult::Done;
}

void UIActiveSkill::ResetCooldown() {
    // Stopped sequences never reach their own closing lines, so the layer, the remaining time and
    // the display are put back by hand below.
    StopSequence(cooltimeWaiter);
    StopSequence(durationWaiter);
    cooltimeWaiter = {};
    durationWaiter = {};
    if (activeLayer) activeLayer->SetActive(false);
    remainTime = 0;
    ShowCooldown(0, false);
}

platform::Sequence UIActiveSkill::DurationWaiter() {
    if (activeLayer) activeLayer->SetActive(true);
    co_await platform::Seconds(duration);
    if (activeLayer) activeLayer->SetActive(false);
}

platform::Sequence UIActiveSkill::CooltimeWaiter() {
    // A previous layer timer could still be running if duration is longer than cooltime; left
    // alone, it would hide the layer in the middle of the new use.
    StopSequence(durationWaiter);
    durationWaiter = StartSequence(DurationWaiter());
    if (platform::Slider* bar = cooltimeBar.get()) {
        bar->minValue = 0;
        bar->maxValue = cooltime;
    }
    // The text when its second changes; the bar follows the countdown when drawn (SyncDisplay).
    static constexpr auto show = [](UIActiveSkill* s) {
        // With 3 seconds left and half-second frames, 2.5 still rounds up to 3 and writes nothing;
        // 2.0 changes the text to 2.
        if (static_cast<long long>(std::ceil(s->remainTime)) != s->shownSeconds_) s->ShowCooldown(s->remainTime, true);
    };
    if (remainTime > 0) {
        show(this);
        // One countdown step a frame, in this sequence's place among the frame's waits.
        constexpr auto tick = [](void* p) {
            // The step captures nothing and gets its object through the pointer; it can still call
            // show because that one is static.
            auto* s = static_cast<UIActiveSkill*>(p);
            s->remainTime -= static_cast<float>(s->engine().clock().deltaTime());
            // Returning false ends the wait, and the lines after it set the exact zero that the
            // last subtraction may have overshot.
            if (!(s->remainTime > 0)) return false;
            show(s);
            return true;
        };
        co_await platform::EveryFrame(tick, this);
    }
    remainTime = 0;
    ShowCooldown(0, false);
}

void UIActiveSkill::ShowCooldown(float value, bool withText) {
    if (platform::Slider* bar = cooltimeBar.get()) bar->SetValue(value);
    // Whole seconds rounded up: the last second reads 1, and the text empties at 0. Asked every
    // frame of a cooldown, so the text is only written when the second changes.
    const long long seconds = withText ? static_cast<long long>(std::ceil(value)) : -1;
    // shownSeconds_ starts at -2, which matches neither a number of seconds nor the -1 of an empty
    // text, so the first call gets past this test.
    if (seconds == shownSeconds_) return;
    if (platform::Text* text = cooltimeText.get()) {
        char digits[24];
        // With -1 seconds, end stays at the start of the buffer and the text becomes empty.
        const char* end = digits;
        if (seconds >= 0) end = std::to_chars(digits, std::end(digits), seconds).ptr;
        const std::string_view shown(digits, static_cast<size_t>(end - digits));
        if (text->text != shown) text->SetText(std::string(shown));
    }
    shownSeconds_ = seconds;
}

void UIActiveSkill::SyncDisplay() {
    Widget::SyncDisplay();
    // Between changes of the second nothing else moves the bar, so it is read from remainTime
    // here.
    if (isCoolingDown())
        if (platform::Slider* bar = cooltimeBar.get()) bar->SetValue(remainTime);
}

void UIActiveSkill::SetButtonUsable(bool usable) {
    if (platform::Button* b = skillButton.get()) b->SetInteractable(usable);
}

void UIActiveSkill::OnCreated() {
    if (platform::Button* b = skillButton.get())
        buttonListener_ = b->onClick.AddListener(this, [this] { PlaySkill(); });
}

void UIActiveSkill::OnStart() {
    // Loading comes first because the branches below decide by the loaded level and remaining
    // time.
    Data().LoadActiveSkill(this);
    bool counting = false;
    if (level_ > 0) {
        SetButtonUsable(true);
        if (remainTime > 0 && !isCoolingDown()) {
            cooltimeWaiter = StartSequence(CooltimeWaiter());
            counting = true;
        } else {
            ShowCooldown(0, false);
        }
    } else {
        SetButtonUsable(false);
        // A skill not yet acquired shows a full bar, whatever maximum the bar currently has.
        if (platform::Slider* bar = cooltimeBar.get()) bar->SetValue(bar->maxValue);
    }
    // Skipped when a countdown was resumed, since clearing the text would wipe out the seconds
    // that countdown shows.
    if (!counting) {
        if (platform::Text* text = cooltimeText.get()) text->SetText({});
        shownSeconds_ = -1;
    }
    // Set last, so saving cannot begin before the loaded state is in place.
    isInited = true;
}

}  // namespace runehold
