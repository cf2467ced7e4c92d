#pragma once
#include <functional>
#include <string>

#include "core/Managers.h"
#include "platform/Node.h"
#include "platform/Ref.h"
#include "platform/Sequence.h"

namespace platform {
class AppServices;
}

namespace runehold {

class DataManagerBase;
class ObjectManager;
class BuffManager;
class StatisticsManager;
class AdsManagerBase;
class SocialManagerBase;
class TimeManager;
class SoundManagerBase;
class QuestManagerBase;
class RuneManagerBase;
class LocalizationManagerBase;
class StageManagerBase;
class TutorialManagerBase;
class UIPlayer;
class UIManagerBase;

// The root of the game: created once, it survives every reload of the main scene. It is the
// registry through which all code reaches the managers (its child nodes), runs the start-up
// sequence, reacts to the app going to the background and coming back, and performs the two
// whole-game transitions, restart and quit.
class GAMEManager : public platform::Node {
  public:
    // The save-data version this build writes.
    static constexpr const char* dataVersion = "0.0";

    GAMEManager();
    ~GAMEManager() override;

    // The one live game manager; null after the app has quit. Inline: asked all over every frame.
    static GAMEManager* instance() {
        if (appIsFinished_) return nullptr;
        if (GAMEManager* gm = instance_.get()) return gm;
        return FindInstance();
    }
    static bool appIsFinished() { return appIsFinished_; }
    // Forgets the class-wide state of an earlier game in this process (a new game is being built).
    static void ResetProcessState();

    // ---- template data
    // Development switch: every tutorial counts as shown and rewarded ads pay out at once; inside
    // the development environment the balances also read as huge.
    bool testMode = false;

    // False from the start of a restart until the reloaded battle map has been started.
    bool isPlayable = true;
    // Runs once when the app quits, after its last save (an imported save replaces that one).
    std::function<void()> afterFinalSave;

    // ---- the registry: managers are child nodes of the root, found by type and cached
    DataManagerBase* dataMgr();
    ObjectManager* objMgr();
    BuffManager* buffMgr();
    StatisticsManager* statMgr();
    AdsManagerBase* adsMgr();
    SocialManagerBase* socialMgr();
    TimeManager* timeMgr();
    SoundManagerBase* soundMgr();
    QuestManagerBase* questMgr();
    RuneManagerBase* runeMgr();
    LocalizationManagerBase* locMgr();
    StageManagerBase* stageMgr();
    TutorialManagerBase* tutorialMgr();
    UIPlayer* player();
    // The window manager lives in the main scene and is rebuilt by every scene load.
    UIManagerBase* uiMgr();
    void SetUiMgr(UIManagerBase* ui);

    // The device and app services (headless ones unless a front end supplies its own).
    platform::AppServices& appServices();
    void SetAppServices(platform::AppServices* services) { services_ = services; }

    // Stored as "IsFirstPlay"; absent reads as a first play.
    bool isFirstPlay();
    void SetIsFirstPlay(bool first);

    // ---- start-up
    // Starts Initializing(true); called when the opening story ends.
    void Init();
    platform::Sequence Initializing(bool isFirst);
    // Waits for a rewarded ad to be ready, about 3 s at most.
    platform::Sequence WaitAdsLoaded();

    // ---- whole-game transitions
    // Closes the windows, resets buffs, clears the map and reloads the main scene after 0.5 s, then
    // starts the new battle map. A restart while one is running is refused.
    void RestartGame();
    platform::Sequence RestartingGame();
    // Asks the platform to close the app.
    void QuitGame();

    // ---- reports from the engine
    // The app goes to the background (true) or comes back (false).
    void OnApplicationPause(bool paused);
    void OnApplicationQuit();

    void OnCreated() override;
    void OnStart() override;

  private:
    // instance() when none is kept: the first game manager of the current engine's roots.
    static GAMEManager* FindInstance();
    void ConnectBuffHooks();
    void ConnectTimeHooks();
    template <class T>
    T* FindManager(platform::Ref<T>& cache);

    platform::Ref<DataManagerBase> dataMgr_;
    platform::Ref<ObjectManager> objMgr_;
    platform::Ref<BuffManager> buffMgr_;
    platform::Ref<StatisticsManager> statMgr_;
    platform::Ref<AdsManagerBase> adsMgr_;
    platform::Ref<SocialManagerBase> socialMgr_;
    platform::Ref<TimeManager> timeMgr_;
    platform::Ref<SoundManagerBase> soundMgr_;
    platform::Ref<QuestManagerBase> questMgr_;
    platform::Ref<RuneManagerBase> runeMgr_;
    platform::Ref<LocalizationManagerBase> locMgr_;
    platform::Ref<StageManagerBase> stageMgr_;
    platform::Ref<TutorialManagerBase> tutorialMgr_;
    platform::Ref<UIPlayer> player_;
    platform::Ref<UIManagerBase> uiMgr_;

    platform::AppServices* services_ = nullptr;
    platform::SequenceHandle restarting_;
    bool isRoot_ = false;  // survived the second-root check

    static platform::Ref<GAMEManager> instance_;
    static bool appIsFinished_;
};

}  // namespace runehold
