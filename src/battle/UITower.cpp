#include "battle/UITower.h"

namespace runehold {

UITower::UITower() = default;
UITower::~UITower() = default;
UITower* UITower::instance() {
    return nullptr;
}
BigInt UITower::GetFinalRecoveryValue(int, bool) {
    return BigInt(0);
}
BigInt UITower::GetFinalManaRecoveryValue(int, bool) {
    return BigInt(0);
}
void UITower::RefreshTower() {}
void UITower::SetTowerView(int) {}
platform::Sequence UITower::Recovery() {
    co_return;
}
void UITower::SetLevel(int value) {
    UIUnit::SetLevel(value);
}
void UITower::Init(bool isFirst, bool setVisible) {
    UIUnit::Init(isFirst, setVisible);
}
BigInt UITower::GetFinalManaPoint(int lvl, bool forcedUpdate) {
    return UIUnit::GetFinalManaPoint(lvl, forcedUpdate);
}
BigInt UITower::SetDamage(BigInt damage, UIMapObject* attacker) {
    return UIUnit::SetDamage(damage, attacker);
}
void UITower::RemoveObject() {}
platform::Sequence UITower::Idle() {
    co_return;
}
platform::Sequence UITower::Die() {
    co_return;
}
void UITower::ShowPicture(platform::Ref<platform::Node>&, std::string&, const std::string&) {}
void UITower::LevelUpEffectAt(platform::Node*, bool) {}

}  // namespace runehold
