#include "battle/UIBattleMap.h"

#include <algorithm>

#include "battle/UIBigGaugeBar.h"
#include "battle/UIUnit.h"
#include "core/Commons.h"
#include "core/GAMEManager.h"
#include "core/StageManagerBase.h"
#include "core/UIManagerBase.h"

namespace runehold {

UIBattleMap::UIBattleMap() = default;
UIBattleMap::~UIBattleMap() = default;

UIBattleMap* UIBattleMap::instance() {
    auto* gm = GAMEManager::instance();
    auto* ui = gm ? gm->uiMgr() : nullptr;
    return ui ? dynamic_cast<UIBattleMap*>(ui->battleMap()) : nullptr;
}

void UIBattleMap::SetStageNo(int value) {
    stageNo_ = std::clamp(value, 1, StageManagerBase::finalStageNo);
}

BigInt UIBattleMap::currBossReward() const {
    return Commons::ComputeLevelValue(stageNo_, 500, 0.05, 0);
}

UIUnit* UIBattleMap::nextApprentice() const {
    return nullptr;
}
UISkill* UIBattleMap::nextSkill() const {
    return nullptr;
}
bool UIBattleMap::hasNewMagic() const {
    return false;
}
UIWizard* UIBattleMap::wizardUnit() const {
    return nullptr;
}
UITower* UIBattleMap::towerUnit() const {
    return nullptr;
}
UIUnit* UIBattleMap::portal() const {
    return portal_.get();
}
void UIBattleMap::ClearPortal() {
    portal_.reset();
}
void UIBattleMap::SetPortal(UIUnit* p) {
    portal_ = p;
}
UIBigGaugeBar* UIBattleMap::bossHealthBar() const {
    return bossHealthBarRef.get();
}

void UIBattleMap::StartGame() {
    isFirst = false;
}
void UIBattleMap::InitBattle(bool) {}
void UIBattleMap::InitStage(int, bool) {}
platform::Sequence UIBattleMap::StageInitializer(int, bool) {
    co_return;
}
void UIBattleMap::ClearStage() {}
void UIBattleMap::GoNextStage() {}
void UIBattleMap::RestartStage() {}
void UIBattleMap::RebirthWizard(bool) {}
void UIBattleMap::ProcessMapTimer(float) {}
platform::Sequence UIBattleMap::TouchListener() {
    co_return;
}
void UIBattleMap::UsePotion(UIPotion*) {}
void UIBattleMap::RefreshPotionView() {}
platform::Sequence UIBattleMap::PotionWaiter() {
    co_return;
}
void UIBattleMap::ShakeMap(float) {}
platform::Sequence UIBattleMap::Shaking(float) {
    co_return;
}
void UIBattleMap::CheckDateReward() {}
void UIBattleMap::ShowAdsSkip(bool) {}
void UIBattleMap::ShowDoubleGold(bool) {}
void UIBattleMap::InitPiggy(int) {}
void UIBattleMap::StartPiggy() {}
platform::Node* UIBattleMap::mapRoot() {
    return this;
}
UIUnit* UIBattleMap::wizard() const {
    return nullptr;
}
void UIBattleMap::RemoveUnusedWorm() {}
std::vector<UISkill*> UIBattleMap::magicSkills() const {
    return {};
}
void UIBattleMap::OnPlayTime(int32_t) {}
UIUnit* UIBattleMap::tower() const {
    return nullptr;
}
std::vector<UIUnit*> UIBattleMap::hiredApprentices() const {
    return {};
}
void UIBattleMap::FadeOut(float) {}
void UIBattleMap::OnCreated() {}
void UIBattleMap::OnDestroyed() {}
bool UIBattleMap::HitTest(platform::Vec2) const {
    return true;
}
void UIBattleMap::SetTitle(const std::string&) {}
void UIBattleMap::ShowNode(platform::Node*, bool) {}

}  // namespace runehold
