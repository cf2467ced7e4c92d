/*
 * Runs a fighter driven by taps. SetTouchCount stores how many taps the next Attack is worth,
 * Attack charges the magic in each slot with them, and a fully charged magic is cast by PlaySkill
 * as copies from the object manager. Slots are filled through EquipMagic, which checks unlock and
 * type, or through SetMagic, which the buff manager's hook calls. Ability levels and enabled skins
 * take effect as active buffs, and some skins also set skillAddCount, from which SetTouchCount
 * grants extra taps. Death is temporary, since Die leads back to Idle.
 */
#include "battle/UIWizard.h"

#include <algorithm>

#include "battle/ActorSupport.h"
#include "battle/UITower.h"
#include "core/DataManagerBase.h"
#include "core/Managers.h"
#include "core/StageManagerBase.h"
#include "core/TutorialManagerBase.h"
#include "magic/UIAbility.h"
#include "magic/UIBuff.h"
#include "magic/UISkill.h"
#include "platform/widgets/Image.h"
#include "services/LocalizationManagerBase.h"

namespace runehold {

using platform::NextFrame;
using platform::Ref;
using platform::Seconds;
using platform::Sequence;
using platform::Vec3;

UIWizard::UIWizard() {
    team = Team::Ally;
    targetTeam = Team::Enemy;
}
UIWizard::~UIWizard() = default;

UIWizard* UIWizard::instance() {
    // Null when the map's wizard is unset or of another class, so callers check the result.
    return dynamic_cast<UIWizard*>(Map().wizard());
}

// ---------------------------------------------------------------- life

void UIWizard::Init(bool isFirst, bool /*setVisible*/) {
    UIUnit::Init(isFirst, true);
    if (isFirst) {
        Data().LoadWizard(this);
        // An ability never loaded still has the "no level" mark; it counts as level 0, not as -1
        // times its value.
        for (auto& ab : abilityBuffs)
            if (ab && ab->level() < 0) ab->SetLevel(0);
        RecountUsedAbilityPoint();
        BuffManager& bm = Buffs();
        for (auto& ab : abilityBuffs)
            if (ab) bm.SetActiveBuff(ab.get());
        // Installed only while the hook is empty. The lambda captures nothing and looks the wizard
        // up at each call, so it holds no pointer to this object.
        if (!bm.hooks.setWizardMagic)
            bm.hooks.setWizardMagic = [](int slot, UISkill* skill) {
                if (UIWizard* w = UIWizard::instance()) w->SetMagic(skill, slot);
            };
    }
    SetMapDirection(Vec3(1, 0, 0));
    ChangeState(UnitState::Idle);
}

void UIWizard::OnStart() {
    // Set up by the battle's initialisation, after the saved state is read and the buffs are reset:
    // an earlier start would register ability and skin buffs that the reset then destroys.
    if (Map().wizard() == this) return;
    UIUnit::OnStart();
}

void UIWizard::SetLevel(int value) {
    // Compared before the base call, which changes the level. Setting the same level again
    // triggers neither the tutorial nor the statistic.
    const bool changed = value != level();
    UIUnit::SetLevel(value);
    if (!changed) return;
    if (value > 9 && savedAbilityPoint == 0) Tutorials().InitAndStartTutorial(Tutorial::WizardLevelBuff);
    actors::SetStatistic("MaxWizardLevel", value);
}

void UIWizard::ChangeAnimation(UnitState uState) {
    // The tap attack drives its own motion.
    if (uState == UnitState::Attack) return;
    UIUnit::ChangeAnimation(uState);
}

Sequence UIWizard::Die() {
    co_await NextFrame();
    co_await Seconds(1);
    // ChangeState is refused while the unit is Dead, so SetState has to lift that state first.
    // ChangeState comes last because it stops the running state sequence, which is this one.
    SetState(UnitState::Idle);
    ChangeAnimation(UnitState::Idle);
    ChangeState(UnitState::Idle);
}

// ---------------------------------------------------------------- taps and magic

int UIWizard::SetTouchCount(int tIdx, int tCnt) {
    currTouchCount = tCnt;
    // An extra tap falls on each index divisible by skillAddCount: with 4, taps 0, 4 and 8 count
    // one more. Zero means no extra taps, and testing it first also avoids a modulo by zero.
    if (skillAddCount > 0 && tIdx % skillAddCount == 0) currTouchCount = tCnt + 1;
    return currTouchCount;
}

Sequence UIWizard::Attack() {
    SetTarget();
    actors::AddStatistic("TouchCount", "", 1);
    BuffManager* bm = &Buffs();
    // The last slot takes part only while the buff manager's wizardAddSlot is set.
    const int slots = bm->wizardAddSlot ? magicSlotCount : magicSlotCount - 1;
    bool fired = false;
    for (int i = 0; i < slots; ++i) {
        UISkill* magic = attackSkills[static_cast<size_t>(i)].get();
        // A magic that finds no target is skipped before charging, so its count stays as it was.
        if (!magic || !magic->SetTarget()) continue;
        // Taps are counted one at a time, so one attack can cast the same magic more than once.
        // With maxSkillCount 3, a count of 2 and two taps, the first tap reaches 3 and casts, and
        // the second starts again from 0.
        for (int t = 0; t < currTouchCount; ++t) {
            magic->currSkillCount += 1;
            if (magic->currSkillCount < magic->maxSkillCount) continue;
            actors::AddStatistic("UseMagic", magic->name(), 1);
            // Reset here as well: the next tap of this attack counts towards the next cast.
            magic->currSkillCount = 0;
            StartSequence(PlaySkill(Ref<UISkill>(magic), i == 3));
            fired = true;
        }
    }
    if (fired) {
        if (anim) ApplyAnimation(3, 5.0f, "Attack", 0);
        PlayUnitSound(unitAttackSound());
    } else if (anim && animUnitState == 3) {
        // Nothing was cast, so an attack motion still set from an earlier tap is ended at once.
        UIUnit::ChangeAnimation(UnitState::Idle);
    }
    co_await Seconds(0.2);
    ChangeState(UnitState::Idle);
}

Sequence UIWizard::PlaySkill(Ref<UISkill> skill, bool isBonus) {
    if (!skill) co_return;
    skill->currSkillCount = 0;
    const float r = engine().random().Range(0.0f, 100.0f);
    // Rolled once per cast, so all shots of one cast share the result. The comparison is strict: a
    // buff value of 0 never enchants.
    const bool enchanted = actors::BuffValue(this, BuffType::EnchantRateUp, 0) > r;
    // An attackCount below 2, zero included, still gives one shot.
    const int shots = skill->attackCount < 2 ? 1 : skill->attackCount;
    for (int s = 0; s < shots; ++s) {
        if (!skill) co_return;
        // A later shot aims again when the first target has fallen meanwhile.
        if (s > 0 && !skill->IsTargettable(skill->target()) && !skill->SetTarget()) co_return;
        ObjectManager* om = &Objects();
        UISkill* copy = om->DuplicateSkill(skill.get(), this, skill->target());
        if (copy) {
            // The level is carried over before Enchant and addValue are applied to the copy; the
            // slot's own skill is not altered by them.
            copy->SetLevel(skill->level());
            copy->isInited = true;
            if (enchanted) copy->Enchant();
            if (isBonus)
                copy->addValue = Buffs().bonusPercent;
        }
        if (shots > 1) co_await Seconds(0.1);
    }
}

UISkill* UIWizard::GetMagic(int idx) const {
    if (idx < 0 || idx >= magicSlotCount) return nullptr;
    return attackSkills[static_cast<size_t>(idx)].get();
}

void UIWizard::SetMagic(UISkill* skill, int idx) {
    if (idx < 0 || idx >= magicSlotCount) return;
    // A newly placed magic starts uncharged. Null is accepted and empties the slot.
    if (skill) skill->currSkillCount = 0;
    attackSkills[static_cast<size_t>(idx)] = skill;
}

bool UIWizard::GetMagicIsEnable(int idx) const {
    UIPlayer* wallet = &Wallet();
    // Unlocking follows the best stage reached, not the current one, so an opened slot stays open
    // when the player is on a lower stage.
    const int best = wallet->maxStageNo();
    switch (idx) {
        case 0:
            return true;
        case 1:
            return best >= StageManagerBase::unlockMagicSlot2;
        case 2:
            return best >= StageManagerBase::unlockMagicSlot3;
        default:
            return false;
    }
}

std::string UIWizard::GetMagicOpenDesc(int idx) const {
    std::string text = Text("MagicOpenDesc");
    const int stage = idx == 1   ? StageManagerBase::unlockMagicSlot2
                      : idx == 2 ? StageManagerBase::unlockMagicSlot3
                                 : 0;
    // Slots without an unlock stage get the text with its placeholder unreplaced.
    if (stage == 0) return text;
    return ReplacePlaceholder(std::move(text), "##", std::to_string(stage));
}

ActionResult UIWizard::EquipMagic(UISkill* magic, int idx) {
    // The last slot is excluded here; it can be filled only through SetMagic.
    if (!magic || magic->level() < 1 || idx < 0 || idx >= magicSlotCount - 1) return ActionResult::Refused;
    // Each slot takes one type of magic, the one whose magicTypeNo equals the slot index.
    if (!GetMagicIsEnable(idx) || magic->magicTypeNo() != idx) return ActionResult::Refused;
    SetMagic(magic, idx);
    return ActionResult::Done;
}

bool UIWizard::hasEmptyMagicSlot() const {
    // Slot 0 is not considered, and locked slots do not count as empty.
    for (int i = 1; i <= 2; ++i)
        if (GetMagicIsEnable(i) && !GetMagic(i)) return true;
    return false;
}

// ---------------------------------------------------------------- ability points

void UIWizard::RecountUsedAbilityPoint() {
    int sum = 0;
    for (auto& ab : abilityBuffs)
        if (ab) sum += std::max(ab->level(), 0);
    usedAbilityPoint = sum;
}

bool UIWizard::AddAbilityPoint(int idx, int point) {
    if (idx < 0 || idx >= static_cast<int>(abilityBuffs.size())) return false;
    UIAbility* ab = abilityBuffs[static_cast<size_t>(idx)].get();
    if (!ab || ab->isMaxLevel()) return false;
    // A negative level counts as 0, so adding 1 point to an unloaded ability gives level 1.
    // savedAbilityPoint is not reduced here.
    ab->SetLevel(std::max(ab->level(), 0) + point);
    RecountUsedAbilityPoint();
    RefreshBuffedUnits();
    return true;
}

void UIWizard::ResetAbilityPoint(int savedPoint) {
    // Replaces the unspent points rather than adding to them, so the caller passes the full new
    // total.
    savedAbilityPoint = savedPoint;
    for (auto& ab : abilityBuffs)
        if (ab) ab->SetLevel(0);
    usedAbilityPoint = 0;
    RefreshBuffedUnits();
}

void UIWizard::RefreshBuffedUnits() {
    // An ability's new level changes its value in place; the tower keeps computed maxima, so it
    // recomputes them (health and mana abilities would otherwise show only after its next level-up).
    if (UITower* t = UITower::instance()) t->RefreshTower();
}

bool UIWizard::enableRebirth() const {
    // Uses the current stage, and strictly: standing on the unlock stage itself is not enough.
    return Map().stageNo() > StageManagerBase::unlockTimeStone;
}

// ---------------------------------------------------------------- sounds

std::string UIWizard::unitAttackSound() const {
    // Sounds are laid out two per skin, so skin 2 starts at index 4. A skin beyond the list gives
    // an empty name.
    const int idx = std::max(skinNo_, 0) * 2 + engine().random().Range(0, 2);
    if (idx < 0 || idx >= static_cast<int>(skillSounds.size())) return {};
    return skillSounds[static_cast<size_t>(idx)];
}

std::string UIWizard::effectSound() const {
    if (effectSounds.empty()) return {};
    const int idx = engine().random().Range(0, 4);
    // Clamped so that a list shorter than the random range still yields its last entry.
    return effectSounds[static_cast<size_t>(std::min(idx, static_cast<int>(effectSounds.size()) - 1))];
}

void UIWizard::PlaySkillHitSound() {
    PlayUnitSound(effectSound());
}

// ---------------------------------------------------------------- skins

bool UIWizard::IsEnableSkin(int sNo) const {
    return sNo >= 0 && sNo < static_cast<int>(enableSkin.size()) && enableSkin[static_cast<size_t>(sNo)];
}

void UIWizard::SetEnableSkin(int sNo, bool enable) {
    if (sNo < 0 || sNo >= static_cast<int>(enableSkin.size())) return;
    // Set before SetSkinNo below, because ChangeSkin refuses a skin that is not enabled.
    enableSkin[static_cast<size_t>(sNo)] = enable;
    if (!enable) return;
    BuffManager* bm = &Buffs();
    auto activate = [&](int i) {
        if (i >= 0 && i < static_cast<int>(skinBuffs.size()) && skinBuffs[static_cast<size_t>(i)])
            bm->SetActiveBuff(skinBuffs[static_cast<size_t>(i)].get());
    };
    activate(sNo);
    if (sNo >= 4) {
        // Skins from 4 up carry a second buff three places further on: skin 4 activates 4 and 7.
        // Indexes past the list are ignored.
        activate(sNo + 3);
        // The number is a tap interval, so smaller is faster. Enabling skin 4 sets 4, skin 5 then
        // lowers it to 2, and enabling skin 4 again leaves 2.
        const int add = sNo == 4 ? 4 : sNo == 5 ? 2 : 1;
        // The fastest automatic tap among the owned skins wins.
        if (skillAddCount == 0 || skillAddCount > add) skillAddCount = add;
    }
    SetSkinNo(sNo);
}

void UIWizard::SetSkinNo(int value) {
    // skinNo_ moves only after ChangeSkin accepts, so a refused skin leaves the current choice
    // intact.
    if (value != skinNo_ && ChangeSkin(value)) skinNo_ = value;
}

bool UIWizard::ChangeSkin(int sNo) {
    if (!IsEnableSkin(sNo)) return false;
    ObjectManager* om = &Objects();
    platform::Node* look = om->CreateSkin(this, sNo);
    // Without a look for the skin the old one stays on show; the skin counts as chosen all the same.
    if (!look) return true;
    // The old look is destroyed only once a new one exists, and never when both are the same node.
    if (platform::Node* old = unitView.get(); old && old != look) old->Destroy();
    if (auto* image = look->GetComponentInChildren<platform::Image>(true)) unitImage = image->sprite;
    unitView = look;
    if (platform::Node* a = look->Find("Anim")) anim = a;
    // The new view has not been turned yet, so the current map direction is applied to it.
    SetRotation(mapDirection());
    return true;
}

bool UIWizard::HasEnablePurchaseSkin() {
    // Skins earned by play come with the skin items; until then none is waiting.
    return false;
}

}  // namespace runehold
