#include "core/Managers.h"

#include <string>

#include "core/DataManagerBase.h"
#include "core/GAMEManager.h"
#include "core/QuestManagerBase.h"
#include "core/StageManagerBase.h"
#include "core/TutorialManagerBase.h"
#include "core/UIManagerBase.h"
#include "platform/Log.h"
#include "runes/RuneManagerBase.h"
#include "services/AdsManagerBase.h"
#include "services/LocalizationManagerBase.h"
#include "services/SocialManagerBase.h"
#include "services/SoundManagerBase.h"

namespace runehold {

namespace {

// The stand-in of the save: it stores nothing, and a node outside any engine has no calendar to
// give "now" from.
class NoSaveData final : public DataManagerBase {
  public:
    platform::WallTime LoadTimeData(const std::string& name, bool& exists) override {
        (void)name;
        exists = false;
        return {};
    }
};

// The running game's manager, else the stand-in of its kind. A running game manager without the
// manager was built wrong; that is said once per kind rather than hidden.
// The stand-ins are made once and never destroyed: a node counts itself in the engine it was made
// in, which is gone long before the program's static objects are.
template <class Base, class StandIn = Base>
Base& ManagerOrStandIn(Base* (GAMEManager::*lookUp)(), const char* kind) {
    static StandIn& standIn = *new StandIn();
    GAMEManager* gm = GAMEManager::instance();
    if (!gm) return standIn;
    if (Base* found = (gm->*lookUp)()) return *found;
    static bool told = false;
    if (!told) {
        told = true;
        platform::Log(platform::LogLevel::Error, "managers",
                      std::string("the game manager has no ") + kind + "; its stand-in answers");
    }
    return standIn;
}

}  // namespace

DataManagerBase& Data() {
    return ManagerOrStandIn<DataManagerBase, NoSaveData>(&GAMEManager::dataMgr, "DataManager");
}
AdsManagerBase& Ads() {
    return ManagerOrStandIn(&GAMEManager::adsMgr, "AdsManager");
}
SocialManagerBase& Social() {
    return ManagerOrStandIn(&GAMEManager::socialMgr, "SocialManager");
}
SoundManagerBase& Sound() {
    return ManagerOrStandIn(&GAMEManager::soundMgr, "SoundManager");
}
LocalizationManagerBase& Localization() {
    return ManagerOrStandIn(&GAMEManager::locMgr, "LocalizationManager");
}
QuestManagerBase& Quests() {
    return ManagerOrStandIn(&GAMEManager::questMgr, "QuestManager");
}
RuneManagerBase& Runes() {
    return ManagerOrStandIn(&GAMEManager::runeMgr, "RuneManager");
}
StageManagerBase& Stages() {
    return ManagerOrStandIn(&GAMEManager::stageMgr, "StageManager");
}
TutorialManagerBase& Tutorials() {
    return ManagerOrStandIn(&GAMEManager::tutorialMgr, "TutorialManager");
}

UIManagerBase& Ui() {
    // The window manager lives in the main scene: during a scene reload there is rightly none.
    static UIManagerBase& standIn = *new UIManagerBase();
    GAMEManager* gm = GAMEManager::instance();
    UIManagerBase* ui = gm ? gm->uiMgr() : nullptr;
    return ui ? *ui : standIn;
}

std::string Text(const std::string& key) {
    return Localization().GetText(key);
}

}  // namespace runehold
