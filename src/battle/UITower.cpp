/*
 * Runs the player's tower: level values, regeneration, damage taken, its fall and its pictures.
 * Init loads the tower, enters Idle and starts Recovery, which runs beside the state sequence and
 * so outlives state changes. SetLevel refreshes the cached values and then the pictures; buff
 * changes arrive through a hook that calls RefreshTower. When health reaches zero, Die fells the
 * wizard and apprentices, refills the tower, stands it up through RemoveObject and restarts the
 * stage.
 */
#include "battle/UITower.h"

#include <algorithm>

#include "battle/ActorSupport.h"
#include "battle/UIEffect.h"
#include "core/Commons.h"
#include "core/DataManagerBase.h"
#include "core/Managers.h"
#include "magic/UISkill.h"
#include "platform/widgets/Image.h"

namespace runehold {

using platform::NextFrame;
using platform::Seconds;
using platform::Sequence;

UITower::UITower() {
    team = Team::Ally;
    targetTeam = Team::Enemy;
}
UITower::~UITower() = default;

UITower* UITower::instance() {
    return dynamic_cast<UITower*>(Map().tower());
}

// ---------------------------------------------------------------- level values

void UITower::SetLevel(int value) {
    // UIUnit::SetLevel also reaches this class's GetFinalManaPoint, so mana is refreshed there and
    // just the two recovery caches are left to do here. They are filled before the pictures
    // change.
    if (value == level()) return;
    actors::SetStatistic("MaxTowerLevel", value);
    UIUnit::SetLevel(value);
    if (value > 0) {
        GetFinalRecoveryValue(value, true);
        GetFinalManaRecoveryValue(value, true);
        SetTowerView(value);
    }
}

BigInt UITower::GetFinalRecoveryValue(int lvl, bool forcedUpdate) {
    // A negative cache means not computed yet. Once it is filled, `lvl` has no effect unless the
    // update is forced, so a level change must force it. The buff factor stays outside the cache
    // and is read anew on each call.
    if (recoveryValue < BigInt(0) || forcedUpdate)
        recoveryValue = Commons::ComputeLevelValue(lvl, initRecovery, recoveryRate, 0);
    return recoveryValue * BigInt(1 + actors::BuffValue(this, BuffType::RecoveryUp, 0) / 100);
}

BigInt UITower::GetFinalManaRecoveryValue(int lvl, bool forcedUpdate) {
    if (manaRecoveryValue < BigInt(0) || forcedUpdate)
        manaRecoveryValue = Commons::ComputeLevelValue(lvl, initManaRecovery, manaRecoveryRate, 0);
    return manaRecoveryValue * BigInt(1 + actors::BuffValue(this, BuffType::ManaRecoveryUp, 0) / 100);
}

BigInt UITower::GetFinalManaPoint(int lvl, bool forcedUpdate) {
    // Despite its name this also writes the pool. With a maximum of 100 and 70 mana left, a new
    // maximum of 120 gives 90 mana. Calling it again adds nothing, because the gain is measured
    // against the maximum just stored.
    if (manaPoint < BigInt(0) || forcedUpdate)
        manaPoint = Commons::ComputeLowLevelValue(lvl, initMana, manaIncreaseRate, addMana);
    BigInt m = manaPoint * BigInt(1 + actors::BuffValue(this, BuffType::ManaUp, 0) / 100);
    // A larger pool fills by the gain; a smaller one leaves the current mana alone.
    BigInt diff = m - maxManaPoint();
    SetMaxManaPoint(m);
    if (diff > BigInt(0)) SetCurrManaPoint(currManaPoint() + diff);
    return m;
}

void UITower::RefreshTower() {
    GetFinalHealthPoint(level(), true);
    GetFinalManaPoint(level(), true);
    GetFinalRecoveryValue(level(), true);
    GetFinalManaRecoveryValue(level(), true);
}

// ---------------------------------------------------------------- life

void UITower::Init(bool isFirst, bool setVisible) {
    UIUnit::Init(isFirst, setVisible);
    if (isFirst) {
        Data().LoadTower(this);
        // The hook is set once and looks the tower up when it is called, so it holds no pointer to
        // a tower that may be gone by then.
        if (BuffManager& bm = Buffs(); !bm.hooks.refreshTower)
            bm.hooks.refreshTower = [] {
                if (UITower* t = UITower::instance()) t->RefreshTower();
            };
    }
    ChangeState(UnitState::Idle);
    // A second Init without this stop would leave two loops running and double the regeneration.
    StopSequence(recovery);
    recovery = StartSequence(Recovery());
}

void UITower::OnStart() {
    // Set up by the battle's initialisation, after the saved state is read and the buffs are reset.
    if (Map().tower() == this) return;
    UIUnit::OnStart();
}

Sequence UITower::Recovery() {
    for (;;) {
        // The loop keeps turning while the tower is down but adds nothing, so regeneration cannot
        // lift the health of a fallen tower.
        if (state() != UnitState::Dead && state() != UnitState::Destroy) {
            if (currHealthPoint() < maxHealthPoint()) {
                BigInt hp = currHealthPoint() + GetFinalRecoveryValue(level(), false);
                // The last step is cut at the maximum: 95 of 100 with a step of 10 ends at 100.
                // Mana needs the same cut here because SetCurrManaPoint does not limit it.
                SetCurrHealthPoint(hp < maxHealthPoint() ? hp : maxHealthPoint());
            }
            if (currManaPoint() < maxManaPoint()) {
                BigInt mp = currManaPoint() + GetFinalManaRecoveryValue(level(), false);
                SetCurrManaPoint(mp < maxManaPoint() ? mp : maxManaPoint());
            }
        }
        co_await Seconds(recoveryInterval);
    }
}

BigInt UITower::SetDamage(BigInt damage, UIMapObject* attacker) {
    BigInt v = damage * BigInt(1 - actors::BuffValue(this, BuffType::DamageDown, 0) / 100);
    UIUnit* attackingUnit = dynamic_cast<UIUnit*>(attacker);
    // A skill counts as its owner's attack, so the boss reduction also covers a boss's skills.
    // Without a unit behind the hit nothing is lost and the current health is returned.
    if (!attackingUnit)
        if (auto* skill = dynamic_cast<UISkill*>(attacker)) attackingUnit = skill->owner();
    if (!attackingUnit) return currHealthPoint();
    if (IsBossKind(attackingUnit->unitKind()))
        v = v * BigInt(1 - actors::BuffValue(this, BuffType::BossDamageDown, 0) / 100);
    // The original attacker is passed on, not the resolved owner, so the base class still sees the
    // skill and can apply its hit buffs.
    return UIUnit::SetDamage(v, attacker);
}

Sequence UITower::Idle() {
    // Replaces the base class's search for targets, which would lead to Move or Attack.
    for (;;) co_await Seconds(10);
}

Sequence UITower::Die() {
    // Lets the damage call that brought the health to zero finish before the others are felled.
    co_await NextFrame();
    MapHost* host = &Map();
    if (UIUnit* w = host->wizard()) w->ChangeState(UnitState::Dead);
    PlayUnitSound("tower_destroy");
    for (UIUnit* a : host->hiredApprentices())
            if (a) a->ChangeState(UnitState::Dead);
    co_await Seconds(1);
    // Refilled while still Dead, so the tower has full health when it stands up.
    SetCurrHealthPoint(maxHealthPoint());
    RemoveObject();
    // RemoveObject stopped this sequence; it ends at its next wait, so what follows still runs.
    host = &Map();
    host->FadeOut(0.5f);
    host->RestartStage();
}

void UITower::RemoveObject() {
    // The tower never leaves the map: it stands in Idle again.
    StopAllSequences();
    // ChangeState refuses to leave Dead, so the state is set directly first; the later ChangeState
    // then starts the Idle sequence.
    SetState(UnitState::Idle);
    // The stop above ended the regeneration too; Init is what starts it again.
    recovery = {};
    ChangeAnimation(UnitState::Idle);
    ChangeState(UnitState::Idle);
}

// ---------------------------------------------------------------- look

void UITower::ShowPicture(platform::Ref<platform::Node>& view, std::string& shown, const std::string& img) {
    // Recorded even if the view is no image, so SetTowerView does not take the same picture for a
    // change next time.
    shown = img;
    if (auto* image = dynamic_cast<platform::Image*>(view.get())) {
        image->sprite = img;
        // The empty image shows nothing (an image without a sprite would draw a plain rectangle).
        image->SetActive(!img.empty());
    }
}

void UITower::LevelUpEffectAt(platform::Node* view, bool doubled) {
    auto* anchor = dynamic_cast<UIMapObject*>(view);
    // The anchor is the view itself or a map object below it. One that is not initialised yet gets
    // no effect.
    if (!anchor) anchor = view ? view->GetComponentInChildren<UIMapObject>() : nullptr;
    if (!anchor || !anchor->isInited) return;
    ObjectManager* om = &Objects();
    if (platform::Node* fx = om->CreateEffect("LevelUp", anchor->mapPosition()); fx && doubled)
        fx->localScale = fx->localScale * 2.0f;
}

namespace {
// Side towers upgraded for a level within its 200-level era.
int UpgradedSideTowers(int a) {
    // The count climbs by one per 10 levels with two pauses: 35 gives 3, 40 to 69 give 4, 85 gives
    // 6, 100 to 129 give 8, 150 gives 11, and from 170 on it is 13.
    if (a < 40) return a / 10;
    if (a < 70) return 4;
    if (a < 100) return 5 + (a - 70) / 10;
    if (a < 130) return 8;
    if (a < 170) return 9 + (a - 130) / 10;
    return 13;
}

const std::string& At(const std::vector<std::string>& list, int idx) {
    static const std::string empty;
    if (list.empty()) return empty;
    // Clamping makes an index past the end show the last picture, so short lists still work at
    // high levels.
    idx = std::clamp(idx, 0, static_cast<int>(list.size()) - 1);
    return list[static_cast<size_t>(idx)];
}
}  // namespace

void UITower::SetTowerView(int lvl) {
    const std::string emptyImage;
    // Keeps this list in step with the views; new entries start as the empty image.
    shownSubTowerImgs.resize(subTowerViews.size());
    if (lvl > maxViewLevel) {
        const int n = static_cast<int>(towerLayerImgs.size());
        if (!towerImgs.empty() && shownTowerImg != towerImgs.back())
            ShowPicture(towerView, shownTowerImg, towerImgs.back());
        if (n >= 2 && shownLayer1Img != At(towerLayerImgs, n - 2))
            ShowPicture(towerLayer1, shownLayer1Img, At(towerLayerImgs, n - 2));
        if (n >= 1 && shownLayer2Img != towerLayerImgs.back())
            ShowPicture(towerLayer2, shownLayer2Img, towerLayerImgs.back());
        if (!subTowerImgs.empty())
            for (size_t i = 0; i < subTowerViews.size(); ++i)
                if (shownSubTowerImgs[i] != subTowerImgs.back())
                    ShowPicture(subTowerViews[i], shownSubTowerImgs[i], subTowerImgs.back());
        return;
    }

    const int q = lvl / 200;
    const int a = lvl % 200;
    bool mainChanged = false;

    // The main picture changes at 60 within each 200 levels, and the layers build up on it
    // afterwards. Level 260 gives b = 2 with no layers, level 330 adds layer image 2, and level
    // 400 shows images 2 and 3. Level 50 gives b = 0, which has no layers.
    int b = q + (a >= 60 ? 1 : 0);
    if (!towerImgs.empty()) {
        b = std::min(b, static_cast<int>(towerImgs.size()) - 1);
        const std::string& img = towerImgs[static_cast<size_t>(b)];
        if (shownTowerImg != img) {
            ShowPicture(towerView, shownTowerImg, img);
            mainChanged = true;
        }
    }

    std::string layer1 = emptyImage, layer2 = emptyImage;
    if (b == 0 || (a >= 60 && a < 120)) {
        // both empty
    } else if (a >= 120) {
        layer1 = At(towerLayerImgs, 2 * b - 2);
    } else {
        layer1 = At(towerLayerImgs, 2 * b - 2);
        layer2 = At(towerLayerImgs, 2 * b - 1);
    }
    if (shownLayer1Img != layer1) {
        ShowPicture(towerLayer1, shownLayer1Img, layer1);
        // Taking a layer away is no growth, so it plays no effect.
        if (!layer1.empty()) mainChanged = true;
    }
    if (shownLayer2Img != layer2) {
        ShowPicture(towerLayer2, shownLayer2Img, layer2);
        if (!layer2.empty()) mainChanged = true;
    }
    if (mainChanged) LevelUpEffectAt(towerView.get(), true);

    if (subTowerImgs.empty()) return;
    // Side towers below n already wear the next era's picture. At level 285, q is 1 and a is 85,
    // so the first 6 show picture 2 and the rest picture 1.
    const int n = UpgradedSideTowers(a);
    const std::string& upper = At(subTowerImgs, q + 1);
    const std::string& lower = At(subTowerImgs, q);
    for (size_t i = 0; i < subTowerViews.size(); ++i) {
        const bool up = static_cast<int>(i) < n;
        const std::string& img = up ? upper : lower;
        if (shownSubTowerImgs[i] == img) continue;
        ShowPicture(subTowerViews[i], shownSubTowerImgs[i], img);
        if (up) LevelUpEffectAt(subTowerViews[i].get(), false);
    }
}

}  // namespace runehold
