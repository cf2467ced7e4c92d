/*
 * Runs the battle screen: it creates the units and skills from template names and drives stages,
 * taps, timers, potions and waiting rewards. StartGame loads the player, sets up the battle, then
 * starts the first stage and the tap ticker. InitStage runs the set-up as a single sequence, which
 * ends a normal stage's preparation by creating the monster portal. isFinished guards the way out:
 * whatever ends a stage sets it, and the next set-up clears it, so a second ending in between is
 * ignored. Rebirths and every hundredth stage save and restart the game instead of going through
 * InitStage.
 */
#include "battle/UIBattleMap.h"

#include "persistence/CryptedPlayerPrefs.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "battle/ObjectManager.h"
#include "battle/StageManager.h"
#include "battle/UIBigGaugeBar.h"
#include "battle/UITower.h"
#include "battle/UIUnit.h"
#include "battle/UIWizard.h"
#include "core/Commons.h"
#include "core/DataManagerBase.h"
#include "core/GAMEManager.h"
#include "core/Managers.h"
#include "services/SoundManagerBase.h"
#include "core/QuestManagerBase.h"
#include "core/TutorialManagerBase.h"
#include "core/UIManagerBase.h"
#include "economy/RewardType.h"
#include "economy/UIItem.h"
#include "economy/UIMoney.h"
#include "economy/UIPlayer.h"
#include "economy/UIPotion.h"
#include "magic/BuffManager.h"
#include "magic/UIActiveSkill.h"
#include "magic/UISkill.h"
#include "persistence/StatisticsManager.h"
#include "platform/Engine.h"
#include "platform/widgets/Button.h"
#include "platform/widgets/Image.h"
#include "platform/widgets/Text.h"
#include "runes/RuneManagerBase.h"
#include "services/LocalizationManagerBase.h"
#include "services/SocialManagerBase.h"
#include "ui/tween/UITweenPosition.h"

namespace runehold {

namespace {

// Prepares a tutorial and starts it when it may run.
void PrepareAndStart(Tutorial t) {
    // Nothing starts when InitTutorial answers false.
    if (Tutorials().InitTutorial(t)) Tutorials().StartTutorial();
}

}  // namespace

UIBattleMap::UIBattleMap() {
    raycastTarget = true;
}
UIBattleMap::~UIBattleMap() = default;

UIBattleMap* UIBattleMap::instance() {
    // Null when the registered map is of another class.
    return dynamic_cast<UIBattleMap*>(&Map());
}

void UIBattleMap::OnCreated() {
    if (auto* b = dynamic_cast<platform::Button*>(stageRewardBtn.get()))
        b->onClick.AddListener(this, [] {
            Ui().OpenStageRewardPopup();
        });
    // Also called from OnStart and StartGame. It may run any number of times, since each part
    // first checks whether its work is done.
    Connect();
}

void UIBattleMap::OnStart() {
    Connect();
}

void UIBattleMap::Connect() {
    // The first scene is built before the managers exist; every later hook tries again.
    auto* gm = GAMEManager::instance();
    if (auto* om = ObjectManager::instance()) {
        if (om->battleMap() != this) om->SetBattleMap(this);
    } else {
        // Without the object manager nothing is created yet; the next call starts over from here.
        return;
    }
    if (auto* stats = gm ? gm->statMgr() : nullptr; stats && stats != stats_.get()) {
        // Leaves the old manager before joining the new one, so the map listens to one at a time.
        // stats_ remembers which one to leave in OnDestroyed.
        if (StatisticsManager* old = stats_.get()) old->RemoveListener(this);
        stats->AddListener(this);
        stats_ = stats;
    }
    platform::Node* root = mapRoot();
    // Filled only while empty, so a unit that is already there is kept and a repeated call creates
    // no second one.
    if (!wizardRef && !prefWizard.empty()) wizardRef = engine().Instantiate<UIWizard>(prefWizard, root);
    if (!towerRef && !prefTower.empty()) towerRef = engine().Instantiate<UITower>(prefTower, root);
    if (magicSkillList.empty()) {
        for (const std::string& name : prefMagics) {
            // Magic objects only hold level and data; what flies is a copy of them.
            auto* magic = engine().Instantiate<UISkill>(name, this);
            if (!magic) continue;
            // Kept inactive because the object is only a data holder.
            magic->SetActive(false);
            magicSkillList.emplace_back(magic);
        }
    }
    // Apprentices are permanent map objects: hidden, not destroyed, while not hired.
    if (apprentices.empty())
        for (const std::string& name : prefApprentices)
            if (auto* appr = engine().Instantiate<UIUnit>(name, root)) apprentices.emplace_back(appr);
    if (activeSkills.empty())
        for (const std::string& name : prefActiveSkills)
            if (auto* skill = engine().Instantiate<UIActiveSkill>(name, this))
                activeSkills.emplace_back(skill);
}

void UIBattleMap::OnDestroyed() {
    // Also after a quit, when the registry no longer answers.
    if (StatisticsManager* stats = stats_.get()) stats->RemoveListener(this);
}

// ---- stage number and derived values

void UIBattleMap::SetStageNo(int value) {
    // A stored stage below 1 (damaged save) starts at the first one.
    stageNo_ = std::clamp(value, 1, StageManagerBase::finalStageNo);
}

BigInt UIBattleMap::currBossReward() const {
    return Commons::ComputeLevelValue(stageNo_, 500, 0.05, 0);
}

UIUnit* UIBattleMap::nextApprentice() const {
    // Negative levels count as not hired too, as an apprentice with nothing stored can have one
    // before its Init. Null once everyone is hired.
    for (auto& a : apprentices)
        if (a && a->level() <= 0) return a.get();
    return nullptr;
}

UIActiveSkill* UIBattleMap::nextSkill() const {
    for (auto& s : activeSkills)
        if (s && s->level() == 0) return s.get();
    return nullptr;
}

bool UIBattleMap::hasNewMagic() const {
    return std::any_of(magicSkillList.begin(), magicSkillList.end(), [](auto& m) { return m && m->isNew; });
}

UIWizard* UIBattleMap::wizardUnit() const {
    return wizardRef.get();
}
UITower* UIBattleMap::towerUnit() const {
    return towerRef.get();
}

// ---- stage flow

void UIBattleMap::StartGame() {
    // Creates whatever is still missing, so that InitBattle finds the units. The saved player must
    // be loaded before the two set-up calls that work from it.
    Connect();
    Data().LoadPlayer();
    InitBattle(isFirst);
    InitStage(stageNo_, true);
    // Cleared only after InitBattle has seen it, so the one-time loading is done on the first
    // start alone.
    isFirst = false;
    // A second ticker beside the old one would advance touchIdx twice as fast, so the old one goes
    // first.
    StopSequence(touchListener);
    touchIdx = 0;
    touchListener = StartSequence(TouchListener());
}

void UIBattleMap::InitBattle(bool first) {
    GAMEManager* gm = GAMEManager::instance();
    if (first) Stats().InitStatistics();
    // Must come before the units are initialised: apprentices register their level-up buffs as
    // their level is set, and a later reset would drop them.
    Buffs().InitBuffs();
    // Triple gold is owned for good: the reset took its buff, so it is switched on again.
    if (Wallet().tripleGold()) Wallet().SetTripleGold(true);
    UIManagerBase& ui = Ui();
    ui.ApplyMapVisible();
    if (auto* stages = StageManager::instance()) stages->InitDungeon(first);
    if (auto* w = wizardUnit()) w->Init(first, true);
    if (auto* t = towerUnit()) t->Init(first, true);
    Quests().InitQuest(first);
    RefreshPotionView();
    // Includes apprentices not hired, whose Init reads their saved level and hides them if it is
    // 0.
    for (auto& a : apprentices)
        if (a) a->Init(first, true);
    if (first) {
        // Magic levels are read once per map. The second argument keeps the data holders from
        // being shown.
        for (auto& m : magicSkillList) {
            if (!m) continue;
            Data().LoadMagic(m.get());
            m->Init(true, false);
        }
    }

    // Back after more than an hour: the idle reward comes first, rebirth rewards keep waiting. They
    // live under the rune manager itself, so only a real one holds any. Only a real wallet has
    // been away.
    UIPlayer* wallet = UIPlayer::instance();
    RuneManagerBase* runes = gm ? gm->runeMgr() : nullptr;
    const platform::WallDuration away =
        wallet ? engine().calendar().Now() - wallet->lastPlayTime : platform::WallDuration();
    if (wallet && away.TotalHours() > 1.0) {
        UIMoney* reward = wallet->CreateIdleReward(away);
        ui.OpenIdleRewardPopup(RewardType::Gold, reward);
        Data().SaveAllData();
    } else if (runes && !runes->rebirthRewards.empty()) {
        // Pointers are copied out before the list is cleared, because the view needs the items and
        // the list must not offer them again. RebirthWizard put them there before the restart.
        std::vector<UIItem*> items;
        for (auto& r : runes->rebirthRewards)
            if (r) items.push_back(r.get());
        runes->rebirthRewards.clear();
        if (!items.empty()) ui.ShowRewardView(items);
    }
    // Comes after the popups above, since date rewards are held back while a window is open over
    // the map.
    CheckDateReward();
    ui.RefreshAllMenu();
}

void UIBattleMap::InitStage(int sNo, bool fader) {
    // A set-up under way wins over a new request. RestartStage therefore stops the running one
    // before it calls this.
    if (IsSequenceRunning(initializer)) return;
    initializer = StartSequence(StageInitializer(sNo, fader));
}

// With a fade this takes one second, half of it waiting in the dark and half fading in. Without
// one it finishes without waiting.
platform::Sequence UIBattleMap::FadeInAfterSetUp(bool fader) {
    if (!fader) {
        Ui().SetFadedIn();
        co_return;
    }
    co_await platform::Seconds(0.5);
    Ui().FadeIn(0.5f);
    co_await platform::Seconds(0.5);
}

platform::Sequence UIBattleMap::StageInitializer(int sNo, bool fader) {
    // Beyond letting a frame pass, this makes sure InitStage has stored the handle in initializer
    // before the code below clears it.
    co_await platform::NextFrame();

    UIManagerBase& ui = Ui();
    ui.RefreshElementView(false);
    ui.RefreshStageRewardPopup();
    if (auto* w = wizardUnit()) w->Init(false, true);
    if (auto* t = towerUnit()) t->Init(false, true);
    // Only hired ones are set up again; the others stay hidden.
    for (auto& a : apprentices)
        if (a && a->level() > 0) a->Init(false, true);

    // The dungeon takes the place of the stage: no portal is created, and the stage number keeps
    // its value for afterwards.
    if (nextIsPiggy) {
        StartPiggy();
        ShowNode(dungeonOutBtn.get(), false);
        co_await FadeInAfterSetUp(fader);
        initializer = {};
        co_return;
    }

    // Removes a portal left by the previous stage before a new one is made, so two never send
    // monsters at once.
    if (UIUnit* old = portal_.get()) old->RemoveObject();
    portal_.reset();
    SetTitle(std::to_string(sNo) + Text("days"));
    if (auto* bg = dynamic_cast<platform::Image*>(backgroundImage.get()))
        bg->sprite = ui.GetStageBackground(sNo);
    ShowNode(bossHealthBarRef.get(), false);
    isInDungeon = false;
    ShowNode(dungeonOutBtn.get(), false);
    co_await FadeInAfterSetUp(fader);

    // Held back until the fade is over, so an ending that led here keeps blocking ClearStage,
    // RestartStage and the rebirths during the set-up.
    isFinished = false;
    portal_ = Objects().CreateMonsterPortal(sNo);
    // Gives the slot back before the remaining steps, so an InitStage call from here on is not
    // turned away.
    initializer = {};

    TutorialManagerBase& tut = Tutorials();
    if (sNo == 1) {
        if (tut.InitTutorial(Tutorial::Magic)) {
            // Queued behind the magic tutorial before the single start, and only if that one could
            // be prepared.
            tut.InitTutorial(Tutorial::Quest);
            tut.InitTutorial(Tutorial::UpgradeWizard);
            tut.InitTutorial(Tutorial::UpgradeTower);
            tut.StartTutorial();
        }
    } else if (sNo == 11) {
        PrepareAndStart(Tutorial::AutoTouch);
    } else if (sNo == StageManagerBase::unlockTimeStone + 1) {
        PrepareAndStart(Tutorial::TimeStone);
    } else if (sNo == 401) {
        PrepareAndStart(Tutorial::WizardSkin);
    }

    if (stageRewardBtn && !stageRewardBtn->activeSelf() && Wallet().maxStageNo() > 600)
        stageRewardBtn->SetActive(true);
}

void UIBattleMap::ClearStage() {
    UITower* t = towerUnit();
    // Once the tower has fallen the stage is lost, even if the last enemy dies after it.
    if (t && t->state() == UnitState::Dead) return;
    // Two enemies dying in one frame both see an empty map; the stage is cleared once.
    if (isFinished) return;
    // Must read stageNo_ before GoNextStage raises it, or the clear would be credited to the wrong
    // stage.
    if (stageNo_ % 1000 == 0)
        if (auto* stages = StageManager::instance()) stages->AddClearCount(stageNo_);
    // The record holds the highest stage reached, not cleared: clearing stage 40 for the first
    // time makes it 41. The last stage is the ceiling.
    if (UIPlayer& wallet = Wallet(); wallet.maxStageNo() < stageNo_ + 1)
        wallet.SetMaxStageNo(std::min(stageNo_ + 1, StageManagerBase::finalStageNo));
    Sound().Play("stage_clear");
    GoNextStage();
}

void UIBattleMap::GoNextStage() {
    if (isFinished) return;
    isFinished = true;
    // SetStageNo clamps, so after the final stage the same one is played again.
    SetStageNo(stageNo_ + 1);
    // stageNo_ is already the new stage: a remainder of 1 means a stage such as 10 or 20 was just
    // cleared.
    const bool fade = stageNo_ % 10 == 1;
    if (fade) {
        FadeOut(0.5f);
        Data().SaveAllData();
    }
    // True at 101, 201 and so on. These also satisfy the test for a fade, so the save the restart
    // depends on has just been written.
    if (stageNo_ % 100 == 1) {
        // The reloaded battle map starts this stage from the save.
        if (auto* gm = GAMEManager::instance()) gm->RestartGame();
        return;
    }
    InitStage(stageNo_, fade);
}

void UIBattleMap::RestartStage() {
    if (isFinished) return;
    isFinished = true;
    // Falls back to the first stage of the block: with an interval of 10, stage 37 returns to 31,
    // and stage 30 to 21. With 0 or less the same stage is played again.
    if (stageInterval > 0) SetStageNo(stageNo_ - (stageNo_ - 1) % stageInterval);
    Objects().InitMapObjects(false);
    portal_.reset();
    if (auto* t = towerUnit()) t->Init(false, true);
    // A defeat wins over a set-up still under way; otherwise the restart would be ignored and the map
    // would wait for a stage that never comes.
    StopSequence(initializer);
    InitStage(stageNo_, true);
}

void UIBattleMap::RebirthWizard(bool isReset) {
    if (isFinished) return;
    // Not cleared again in this method, which keeps a second rebirth out until the restart takes
    // effect.
    isFinished = true;
    GAMEManager* gm = GAMEManager::instance();
    RuneManagerBase* runes = gm ? gm->runeMgr() : nullptr;  // a real one keeps the rewards across the reload

    if (auto* stages = StageManager::instance()) {
        // The current stage is not cleared yet, so the one before it counts. This must run before
        // SetStageNo(1), which would leave nothing to reward.
        std::vector<UIItem*> rewards = stages->GetRebirthReward(stageNo_ - 1);
        if (runes) {
            for (UIItem* item : rewards) {
                // Kept under the manager: the scene reload would take them with the map.
                item->SetParent(runes);
                item->SetActive(false);
                // The items were already granted by GetRebirthReward; they are parked here so that
                // InitBattle can show them after the restart.
                runes->rebirthRewards.emplace_back(item);
            }
        }
    }

    Objects().InitMapObjects(false);
    portal_.reset();
    SetStageNo(1);
    UIPlayer& wallet = Wallet();
    wallet.SetRebirthCount(wallet.rebirthCount() + 1);
    wallet.SetGold(BigInt(0.0));

    if (UIWizard* w = wizardUnit()) {
        // Both branches read totalAbilityPoint before SetLevel(1), so whatever the reached level
        // contributes is still in it.
        if (isReset)
            w->ResetAbilityPoint(w->totalAbilityPoint());
        else
            w->savedAbilityPoint = w->totalAbilityPoint();
        w->SetLevel(1);
    }
    if (UITower* t = towerUnit()) t->SetLevel(1);
    for (auto& a : apprentices)
        if (a) a->SetLevel(0);
    for (auto& s : activeSkills)
        if (s) {
            s->ResetCooldown();
            s->SetLevel(0);
        }

    // The count was raised above, so 1 means this is the very first rebirth. The time accelerator
    // raises the same count, so the first rune comes from whichever is used first.
    if (wallet.rebirthCount() == 1 && runes) runes->GetFirstRune();
    Stats().AddStatistics("UseTimeStone", "Rebirth", 1);
    // Has to follow all the resets and precede the restart, because the reloaded battle starts
    // from what is stored here.
    Data().SaveAllData();
    if (gm) gm->RestartGame();
}

ActionResult UIBattleMap::Rebirth(bool isReset) {
    // RebirthWizard does not check the stage itself, so the minimum is enforced here.
    if (isFinished || stageNo_ <= StageManagerBase::unlockTimeStone) return ActionResult::Refused;
    RebirthWizard(isReset);
    return ActionResult::Done;
}

ActionResult UIBattleMap::UseTimeAccelerator(std::vector<UIItem*>* given) {
    if (isFinished || stageNo_ <= StageManagerBase::unlockTimeStone) return ActionResult::Refused;
    UIPlayer* wallet = UIPlayer::instance();
    StageManager* stages = StageManager::instance();
    // All that can refuse is checked before the payment; until the gems are spent nothing has
    // changed.
    if (!wallet || !stages) return ActionResult::Refused;
    const BigInt price = StageManager::GetTimeAcceleratorCost(stageNo_ - 1);
    // A payment that fails in spite of a sufficient balance gives the same answer as too few gems.
    if (wallet->blueGem() < price || !wallet->UseBlueGem(price, "TimeAccelerator"))
        return ActionResult::NotEnoughGems;
    wallet->SetRebirthCount(wallet->rebirthCount() + 1);
    // The level's ability points are banked once more; the level stays.
    if (UIWizard* w = wizardUnit()) w->savedAbilityPoint += w->level() / 10;
    // Pays what a rebirth at this stage would, but stage, gold and levels stay as they are.
    std::vector<UIItem*> rewards = stages->GetRebirthReward(stageNo_ - 1);
    GAMEManager* gm = GAMEManager::instance();
    if (wallet->rebirthCount() == 1)
        if (RuneManagerBase* runes = gm ? gm->runeMgr() : nullptr) runes->GetFirstRune();
    if (gm)
        if (auto* stats = gm->statMgr()) stats->AddStatistics("UseTimeStone", "Accelerator", 1);
    Data().SaveAllData();
    // A caller that asks for the list shows it itself; otherwise the reward view opens here.
    if (given)
        *given = std::move(rewards);
    else
        Ui().ShowRewardView(rewards);
    return ActionResult::Done;
}

void UIBattleMap::OpenWizardRuneSlot(int index) {
    if (UIWizard* w = wizardUnit()) w->SetEnableRuneSlot(index, true);
}

void UIBattleMap::InitPiggy(int mode) {
    // The piggy dungeon arms itself with its mode; the map only remembers that it comes next.
    (void)mode;
    // Used up by the next StageInitializer, which then starts the dungeon in place of a stage.
    nextIsPiggy = true;
}

void UIBattleMap::StartPiggy() {
    nextIsPiggy = false;
    SetTitle(Text("PiggyDungeon"));
    // Seconds, counted down by ProcessMapTimer.
    remainTime = 180;
    // The normal path clears this after its fade, but the dungeon branch returns before reaching
    // it.
    isFinished = false;
    isInDungeon = true;
}

// ---- taps

platform::Sequence UIBattleMap::TouchListener() {
    constexpr double kStep = 0.125;
    bool firstStep = true;
    // Steps are due on a fixed grid of game time: a wait ends on the first frame past its end, and the
    // overshoot is taken off the next wait so the ticker keeps eight steps a second.
    double due = engine().clock().time();
    for (;;) {
        // The first pass does not advance, so index 0 is handled before 1.
        if (!firstStep) ++touchIdx;
        firstStep = false;
        // Odd indexes only: four of the eight steps, which makes four automatic taps a second.
        if (isAutoTouch && touchIdx % 2 == 1) touchCount = 1;
        if (touchIdx == 8) touchIdx = 0;
        UIWizard* w = wizardUnit();
        // The wizard may change the count; its answer replaces the collected one.
        const int a = w ? w->SetTouchCount(touchIdx, touchCount) : touchCount;
        touchCount = a;
        if (a >= 3) touchCount = 2;
        // One attack per step however many taps came in, after which the count starts again from
        // zero.
        if (touchCount >= 1) {
            if (w) w->ChangeState(UnitState::Attack);
            touchCount = 0;
        }
        // Example: a step due at 10.125 runs on the frame at 10.140. The next is due at 10.250, so
        // the wait is 0.110 instead of 0.125.
        due += kStep;
        const double now = engine().clock().time();
        if (due < now - kStep) due = now;  // after a long pause, no burst of catch-up steps
        co_await platform::Seconds(std::max(due - now, 0.0));
    }
}

// ---- map timer

void UIBattleMap::OnPlayTime(int32_t seconds) {
    ProcessMapTimer(static_cast<float>(seconds));
}

void UIBattleMap::ProcessMapTimer(float value) {
    // The worm countdown stands still while the dungeon timer runs.
    if (isInDungeon) {
        remainTime -= value;
        if (remainTime <= 0) {
            remainTime = 0;
            // Running out of time ends the dungeon the way a defeat does, through the tower's
            // fall.
            if (UITower* t = towerUnit()) t->ChangeState(UnitState::Dead);
        }
        if (auto* text = dynamic_cast<platform::Text*>(dungeonRemainTimer.get())) {
            // Rounded down to whole seconds: 75.0 shows as 01:15.
            const int total = static_cast<int>(std::floor(remainTime));
            char buf[16];
            std::snprintf(buf, sizeof buf, "%02d:%02d", total / 60, total % 60);
            text->SetText(buf);
        }
        return;
    }
    wormRemainTime -= value;
    if (wormRemainTime > 0) return;
    // A worm nobody caught is taken away before the next one appears, so there is at most one.
    if (UIMapObject* worm = currWorm.get()) worm->RemoveObject();
    currWorm.reset();
    currWorm = Objects().CreateWorm(stageNo_);
    // Set afresh, so any overshoot of the old countdown is dropped.
    wormRemainTime = 120;
    if (Tutorials().InitTutorial(Tutorial::CatchWorm)) {
        Tutorials().InitTutorial(Tutorial::AdsReward);
        Tutorials().StartTutorial();
    }
}

// ---- mana potion

ActionResult UIBattleMap::UsePotion(UIPotion* potion) {
    if (!potion) return ActionResult::Refused;
    UITower* t = towerUnit();
    // The order of the checks decides which message the player sees: cooldown first, then full
    // mana, then missing stock. Nothing is used up until all three have passed.
    if (potion->remainTime > 0) {
        Ui().ShowInstantMessage("PotionCooldown");
        return ActionResult::CoolingDown;
    }
    // Without a tower there is no mana to compare, so the check is skipped.
    if (t && t->currManaPoint() == t->maxManaPoint()) {
        Ui().ShowInstantMessage("ManaIsAlreadyFull");
        return ActionResult::AlreadyFull;
    }
    if (potion->itemCount > 0 && potion->Use()) {
        Ui().ShowInstantMessage("ManaIsFull");
        Sound().Play("potion_drink");
        RefreshPotionView();
        return ActionResult::Done;
    }
    // Reached with an empty stock and also when Use() declines.
    Ui().ShowInstantMessage("PotionIsNeeded");
    return ActionResult::NothingToUse;
}

void UIBattleMap::RefreshPotionView() {
    UIPotion* view = manaPotionView.get();
    if (!view) return;
    view->itemCount = Wallet().manaPotionCount();
    // One waiter at a time; two would each subtract the frame time and the cooldown would run at
    // double speed.
    if (view->remainTime > 0 && !IsSequenceRunning(potionWaiter))
        potionWaiter = StartSequence(PotionWaiter());
}

platform::Sequence UIBattleMap::PotionWaiter() {
    for (;;) {
        co_await platform::NextFrame();
        // Fetched anew each frame, as the view may be gone after a wait.
        UIPotion* view = manaPotionView.get();
        if (!view) co_return;
        view->remainTime =
            std::max(0.0f, view->remainTime - static_cast<float>(engine().clock().deltaTime()));
        if (view->remainTime <= 0) co_return;
    }
}

// ---- shake

void UIBattleMap::ShakeMap(float duration) {
    if (CryptedPlayerPrefs::GetInt(kReduceEffectsKey, 0) == 1) return;
    // Otherwise the timer of an earlier shake would cut this one short.
    StopSequence(shaker);
    UITweenPosition* tween = mapShaker.get();
    if (!tween) return;
    tween->Stop();
    tween->ResetToBeginning(true);
    tween->PlayForward();
    shaker = StartSequence(Shaking(duration));
}

platform::Sequence UIBattleMap::Shaking(float duration) {
    co_await platform::Seconds(duration);
    if (UITweenPosition* tween = mapShaker.get()) {
        // The tween does not end by itself here: it is stopped after the duration and put back to
        // its start, so the map is not left off its place.
        tween->Stop();
        tween->ResetToBeginning(true);
    }
}

// ---- rewards and icons

void UIBattleMap::CheckDateReward() {
    // Collected even when they cannot be shown now; they stay in dateRewards until a later call
    // finds no window in the way.
    for (UIItem* item : Social().GetDateReward())
        if (item) dateRewards.emplace_back(item);
    // Drops references whose item no longer exists, so the list below holds no null.
    std::erase_if(dateRewards, [](auto& r) { return !r; });
    if (dateRewards.empty()) return;
    UIManagerBase& ui = Ui();
    if (ui.topWindowLevel() > 1) return;
    std::vector<UIItem*> items;
    for (auto& r : dateRewards) items.push_back(r.get());
    dateRewards.clear();
    ui.ShowRewardView(items);
}

void UIBattleMap::ShowAdsSkip(bool skip) {
    ShowNode(adsSkipIcon.get(), skip);
}

void UIBattleMap::ShowDoubleGold(bool dbGold) {
    ShowNode(doubleGoldIcon.get(), dbGold);
}

// ---- MapHost

platform::Node* UIBattleMap::mapRoot() {
    // Without a separate root the units hang directly under the map.
    return objectRoot ? objectRoot.get() : this;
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

UIUnit* UIBattleMap::wizard() const {
    return wizardRef.get();
}
UIUnit* UIBattleMap::tower() const {
    return towerRef.get();
}
UIBigGaugeBar* UIBattleMap::bossHealthBar() const {
    return bossHealthBarRef.get();
}

std::vector<UIUnit*> UIBattleMap::hiredApprentices() const {
    std::vector<UIUnit*> out;
    // UIApprentice hands this list to the buff rules, so dismissed apprentices are left out.
    for (auto& a : apprentices)
        if (a && a->level() > 0) out.push_back(a.get());
    return out;
}

void UIBattleMap::RemoveUnusedWorm() {
    // Leaves wormRemainTime alone, so the next worm still comes when the countdown ends.
    if (UIMapObject* worm = currWorm.get()) worm->RemoveObject();
    currWorm.reset();
}

std::vector<UISkill*> UIBattleMap::magicSkills() const {
    std::vector<UISkill*> out;
    for (auto& m : magicSkillList)
        if (m) out.push_back(m.get());
    return out;
}

void UIBattleMap::FadeOut(float seconds) {
    Ui().FadeOut(seconds);
}

// ---- input and views

bool UIBattleMap::HitTest(platform::Vec2 screenPoint) const {
    // The map fills the screen under the windows.
    (void)screenPoint;
    return true;
}

void UIBattleMap::SetTitle(const std::string& text) {
    if (auto* t = dynamic_cast<platform::Text*>(stageName.get())) t->SetText(text);
}

void UIBattleMap::ShowNode(platform::Node* n, bool show) {
    // Skips nodes already in the wanted state, so SetActive is called only for a real change.
    if (n && n->activeSelf() != show) n->SetActive(show);
}

}  // namespace runehold
