#include "battle/UIWizard.h"

#include "magic/UIAbility.h"
#include "magic/UIBuff.h"
#include "magic/UISkill.h"

namespace runehold {

UIWizard::UIWizard() = default;
UIWizard::~UIWizard() = default;
UIWizard* UIWizard::instance() {
    return nullptr;
}
void UIWizard::SetSkinNo(int value) {
    skinNo_ = value;
}
bool UIWizard::ChangeSkin(int) {
    return false;
}
bool UIWizard::IsEnableSkin(int) const {
    return false;
}
void UIWizard::SetEnableSkin(int, bool) {}
bool UIWizard::HasEnablePurchaseSkin() {
    return false;
}
int UIWizard::SetTouchCount(int, int tCnt) {
    return currTouchCount = tCnt;
}
platform::Sequence UIWizard::PlaySkill(platform::Ref<UISkill>, bool) {
    co_return;
}
UISkill* UIWizard::GetMagic(int) const {
    return nullptr;
}
void UIWizard::SetMagic(UISkill*, int) {}
bool UIWizard::GetMagicIsEnable(int) const {
    return false;
}
std::string UIWizard::GetMagicOpenDesc(int) const {
    return {};
}
bool UIWizard::hasEmptyMagicSlot() const {
    return false;
}
bool UIWizard::AddAbilityPoint(int, int) {
    return false;
}
void UIWizard::ResetAbilityPoint(int) {}
bool UIWizard::enableRebirth() const {
    return false;
}
std::string UIWizard::effectSound() const {
    return {};
}
std::string UIWizard::unitAttackSound() const {
    return {};
}
void UIWizard::PlaySkillHitSound() {}
void UIWizard::SetLevel(int value) {
    UIUnit::SetLevel(value);
}
void UIWizard::Init(bool isFirst, bool setVisible) {
    UIUnit::Init(isFirst, setVisible);
}
void UIWizard::ChangeAnimation(UnitState uState) {
    UIUnit::ChangeAnimation(uState);
}
platform::Sequence UIWizard::Attack() {
    co_return;
}
platform::Sequence UIWizard::Die() {
    co_return;
}
void UIWizard::RecountUsedAbilityPoint() {}

}  // namespace runehold
