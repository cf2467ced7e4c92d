/*
 * Runs the life of the game from one root node: start-up, restart, pause and quit, and hands out
 * the other managers. OnCreated settles which instance is the root, then wires the hooks; OnStart
 * on that root goes either to the opening or through Init into the start-up sequence. Managers are
 * looked up on first use and cached, and the look-ups answer null once OnApplicationQuit has set
 * appIsFinished_. Callers therefore test each result, and quitting must save before it sets that
 * flag.
 */
#include "core/GAMEManager.h"

#include <memory>

#include "battle/ObjectManager.h"
#include "core/Commons.h"
#include "core/DataManagerBase.h"
#include "core/IntroBase.h"
#include "core/Managers.h"
#include "core/MapHost.h"
#include "core/QuestManagerBase.h"
#include "core/StageManagerBase.h"
#include "core/TimeManager.h"
#include "core/TutorialManagerBase.h"
#include "core/UIManagerBase.h"
#include "economy/RewardType.h"
#include "economy/UIMoney.h"
#include "economy/UIPlayer.h"
#include "magic/BuffManager.h"
#include "persistence/CryptedPlayerPrefs.h"
#include "persistence/StatisticsManager.h"
#include "platform/Engine.h"
#include "platform/HeadlessAppServices.h"
#include "runes/RuneManagerBase.h"
#include "runes/UIRune.h"
#include "services/AdsManagerBase.h"
#include "services/LocalizationManagerBase.h"
#include "services/SocialManagerBase.h"
#include "services/SoundManagerBase.h"

namespace runehold {

platform::Ref<GAMEManager> GAMEManager::instance_;
bool GAMEManager::appIsFinished_ = false;

GAMEManager::GAMEManager() = default;
GAMEManager::~GAMEManager() = default;

namespace {
template <class T>
T* FindInRoots(platform::Engine& engine, bool sceneFirst) {
    // The persistent root comes first by default; sceneFirst swaps the two, which decides the
    // winner when both trees hold a T.
    platform::Node* roots[2] = {&engine.persistentRoot(), &engine.sceneRoot()};
    if (sceneFirst) std::swap(roots[0], roots[1]);
    for (platform::Node* root : roots)
        if (T* found = root->GetComponentInChildren<T>(true)) return found;
    return nullptr;
}
}  // namespace

// Searching the persistent root first lets a manager living there win over a second copy in the
// scene. A failed search overwrites instance_ with null, while a missing engine leaves it
// untouched.
GAMEManager* GAMEManager::FindInstance() {
    auto* engine = platform::Engine::Current();
    if (!engine) return nullptr;
    instance_ = FindInRoots<GAMEManager>(*engine, false);
    return instance_.get();
}

// Undoes the static part of OnApplicationQuit. Without it a second game in the same process would
// find appIsFinished_ still true and get null from every look-up.
void GAMEManager::ResetProcessState() {
    appIsFinished_ = false;
    instance_.reset();
}

// ---- registry

template <class T>
T* GAMEManager::FindManager(platform::Ref<T>& cache) {
    // The flag is tested before the cache, so a manager still cached is no longer handed out after
    // quitting. A miss is not remembered: the next call searches below this node again, so a
    // manager added later is found.
    if (appIsFinished_) return nullptr;
    if (T* found = cache.get()) return found;
    cache = GetComponentInChildren<T>(true);
    return cache.get();
}

DataManagerBase* GAMEManager::dataMgr() {
    return FindManager(dataMgr_);
}
ObjectManager* GAMEManager::objMgr() {
    return FindManager(objMgr_);
}
BuffManager* GAMEManager::buffMgr() {
    return FindManager(buffMgr_);
}
StatisticsManager* GAMEManager::statMgr() {
    return FindManager(statMgr_);
}
AdsManagerBase* GAMEManager::adsMgr() {
    return FindManager(adsMgr_);
}
SocialManagerBase* GAMEManager::socialMgr() {
    return FindManager(socialMgr_);
}
TimeManager* GAMEManager::timeMgr() {
    return FindManager(timeMgr_);
}
SoundManagerBase* GAMEManager::soundMgr() {
    return FindManager(soundMgr_);
}
QuestManagerBase* GAMEManager::questMgr() {
    return FindManager(questMgr_);
}
RuneManagerBase* GAMEManager::runeMgr() {
    return FindManager(runeMgr_);
}
LocalizationManagerBase* GAMEManager::locMgr() {
    return FindManager(locMgr_);
}
StageManagerBase* GAMEManager::stageMgr() {
    return FindManager(stageMgr_);
}
TutorialManagerBase* GAMEManager::tutorialMgr() {
    return FindManager(tutorialMgr_);
}
UIPlayer* GAMEManager::player() {
    return FindManager(player_);
}

UIManagerBase* GAMEManager::uiMgr() {
    if (appIsFinished_) return nullptr;
    if (UIManagerBase* ui = uiMgr_.get()) return ui;
    // Unlike the other managers, this one is searched for in both root trees and not just below
    // this node, with the scene taking precedence.
    uiMgr_ = FindInRoots<UIManagerBase>(engine(), true);
    return uiMgr_.get();
}

// Passing null empties the cache, so the next uiMgr() call searches again.
void GAMEManager::SetUiMgr(UIManagerBase* ui) {
    uiMgr_ = ui;
}

platform::AppServices& GAMEManager::appServices() {
    if (services_) return *services_;
    // Static, so the returned reference stays valid after the call; managers without services of
    // their own share this one object.
    static platform::HeadlessAppServices fallback;
    return fallback;
}

bool GAMEManager::isFirstPlay() {
    // A missing key reads as 1, so a new player counts as first play until SetIsFirstPlay(false)
    // stores 0.
    return CryptedPlayerPrefs::GetInt("IsFirstPlay", 1) == 1;
}

void GAMEManager::SetIsFirstPlay(bool first) {
    CryptedPlayerPrefs::SetInt("IsFirstPlay", first ? 1 : 0);
}

// ---- creation

void GAMEManager::OnCreated() {
    // A reload of the main scene brings a second root; the first one stays.
    GAMEManager* current = instance();
    // Must come before any set-up. The duplicate leaves with isRoot_ unset, so its OnStart, pause
    // and quit handlers do nothing.
    if (current && current != this) {
        Destroy();
        return;
    }
    instance_ = this;
    isRoot_ = true;
    auto& services = appServices();
    services.SetSleepTimeout(platform::AppServices::kNeverSleep);
    engine().MakePersistent(this);
    services.SetRunInBackground(false);
    if (auto* loc = locMgr()) loc->Init();
    services.SetTargetFrameRate(60);
    services.SetMultiTouchEnabled(true);
    ConnectBuffHooks();
    ConnectTimeHooks();
}

void GAMEManager::ConnectTimeHooks() {
    // The statistics pass every second of play on to the dungeon and map timers.
    auto* time = timeMgr();
    // A handler already present is kept, which also makes a repeated call harmless: seconds are
    // not counted twice.
    if (!time || time->onPlaySecond) return;
    time->onPlaySecond = [] { Stats().AddStatistics("PlayTime", "", 1); };
}

void GAMEManager::ConnectBuffHooks() {
    // What the buff rules read from the wallet and the time manager; hooks set by others stay.
    auto* buffs = buffMgr();
    // Each hook is checked separately, so a caller may replace one and still get the defaults for
    // the rest. The lambdas capture nothing and look up the wallet or time manager when they run.
    if (!buffs) return;
    BuffHooks& h = buffs->hooks;
    if (!h.elementLevel)
        h.elementLevel = [](ElementType e) { return Wallet().GetElementLevel(e); };
    if (!h.runeColorOf)
        h.runeColorOf = [](const UIItem& item) -> std::optional<RuneColor> {
            // The pointer form of dynamic_cast gives null for an item that is not a rune, which
            // becomes nullopt instead of an exception.
            if (auto* rune = dynamic_cast<const UIRune*>(&item)) return rune->color;
            return std::nullopt;
        };
    if (!h.enableGameSpeedUp)
        h.enableGameSpeedUp = [] { Time().SetEnableAccelTimer(true); };
    if (!h.localize)
        h.localize = [](const std::string& key) { return Text(key); };
}

void GAMEManager::OnStart() {
    // The opening or the intro are windows of the main scene, which is complete by the first frame.
    if (!isRoot_) return;
    // On a first play Init is not called from here; the opening takes the place of the intro
    // sequence.
    if (isFirstPlay()) {
        if (auto* ui = uiMgr()) ui->PlayOpening();
        return;
    }
    Init();
}

void GAMEManager::Init() {
    StartSequence(Initializing(true));
}

// Takes the intro through Update, Init and Finish, with the waits between. The intro is optional,
// so each step tests it, and data update and ads wait run without it.
platform::Sequence GAMEManager::Initializing(bool isFirst) {
    if (!isFirst) co_return;
    platform::Ref<IntroBase> intro;
    if (auto* ui = uiMgr()) intro = ui->OpenIntro();
    if (intro) intro->SetState(IntroState::Update);

    // Future save-data migrations hook in here.
    if (auto* data = dataMgr()) {
        std::string stored = data->GetDataVersion();
        // A negative result means the stored version is older; equal or newer data is left alone.
        if (Commons::CompareVersion(stored, dataVersion) < 0) data->UpdateData(dataVersion);
    }

    co_await platform::NextFrame();
    if (intro) intro->SetState(IntroState::Init);

    // The terms popup of the intro must be accepted before play; without an intro there is none.
    while (intro && !intro->isCheckedTerms()) co_await platform::Seconds(0.5);

    co_await WaitAdsLoaded();
    if (intro) intro->SetState(IntroState::Finish);
}

platform::Sequence GAMEManager::WaitAdsLoaded() {
    // Single precision on purpose: ten steps of 0.3f stay just below 3, so this waits up to 11 times.
    float dt = 0.0f;
    for (;;) {
        // Checked before the first wait, so ready ads cost no time, and fetched anew on each pass.
        // At worst the eleventh wait brings dt to about 3.3 and the sequence ends without another
        // check, so missing ads cannot block start-up.
        auto* ads = adsMgr();
        if (ads && ads->AdsIsReady("")) co_return;
        co_await platform::Seconds(0.3);
        dt += 0.3f;
        if (!(dt < 3.0f)) co_return;
    }
}

// ---- transitions

void GAMEManager::RestartGame() {
    // Repeated calls are ignored while a restart is under way, so the scene is not loaded twice at
    // once.
    if (IsSequenceRunning(restarting_)) return;
    if (auto* ui = uiMgr()) ui->CloseByLevel(1);
    isPlayable = false;
    if (auto* buffs = buffMgr()) buffs->InitBuffs();
    if (auto* objects = objMgr()) objects->InitMapObjects(true);
    restarting_ = StartSequence(RestartingGame());
}

platform::Sequence GAMEManager::RestartingGame() {
    co_await platform::Seconds(0.5);
    // Shared between this sequence and the load callback, so the flag lives as long as either
    // still holds it.
    auto loaded = std::make_shared<bool>(false);
    engine().LoadScene([loaded] { *loaded = true; });
    // Named rather than a temporary inside co_await: g++ 12 destroys a lambda temporary there twice,
    // which here drops the shared flag while the scheduler still holds it.
    platform::Until sceneLoaded([loaded] { return *loaded; });
    co_await sceneLoaded;
    // Play was switched off in RestartGame and is enabled again only with the new scene loaded,
    // before the map starts.
    isPlayable = true;
    Map().StartGame();
}

void GAMEManager::QuitGame() {
    appServices().Quit();
}

// ---- engine reports

void GAMEManager::OnApplicationPause(bool paused) {
    if (appIsFinished_ || !isRoot_) return;
    if (paused) {
        if (auto* time = timeMgr()) time->OnApplicationPause(true);
        if (auto* data = dataMgr()) data->SaveAllData();
        return;
    }
    if (auto* social = socialMgr()) social->ClearNotifications();
    auto* ui = uiMgr();
    MapHost& map = Map();
    if (!ui || map.isFirst) return;
    auto* wallet = player();
    if (!wallet) return;
    platform::WallDuration away = engine().calendar().Now() - wallet->lastPlayTime;
    // Strictly more than an hour since lastPlayTime: 61 minutes opens the idle reward, exactly 60
    // goes to the date reward check instead.
    if (away.TotalHours() > 1.0) {
        UIMoney* reward = wallet->CreateIdleReward(away);
        ui->OpenIdleRewardPopup(RewardType::Gold, reward);
        if (auto* data = dataMgr()) data->SaveAllData();
    } else {
        map.CheckDateReward();
    }
}

void GAMEManager::OnApplicationQuit() {
    if (appIsFinished_ || !isRoot_) return;
    // Has to precede appIsFinished_ = true, after which dataMgr() would return null and nothing
    // would be saved.
    if (auto* data = dataMgr()) data->SaveAllData();
    if (afterFinalSave) {
        // Moved out and cleared before the call, so the action cannot run a second time even if it
        // leads back here. It runs while the managers can still be reached.
        auto action = std::move(afterFinalSave);
        afterFinalSave = nullptr;
        action();
    }
    instance_.reset();
    appIsFinished_ = true;
    managers_detail::ForgetLiveManagers();  // the object manager look-ups answer the stand-in now
    // Clearing the caches makes look-ups search afresh if ResetProcessState later lifts the flag.
    dataMgr_.reset();
    objMgr_.reset();
    buffMgr_.reset();
    statMgr_.reset();
    adsMgr_.reset();
    socialMgr_.reset();
    timeMgr_.reset();
    soundMgr_.reset();
    questMgr_.reset();
    runeMgr_.reset();
    locMgr_.reset();
    stageMgr_.reset();
    tutorialMgr_.reset();
    player_.reset();
    uiMgr_.reset();
}

}  // namespace runehold
