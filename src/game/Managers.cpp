#include "core/Managers.h"

#include <memory>
#include <stdexcept>
#include <string>
#include <typeinfo>
#include <vector>

#include "battle/ObjectManager.h"
#include "core/DataManagerBase.h"
#include "core/GAMEManager.h"
#include "core/MapHost.h"
#include "core/QuestManagerBase.h"
#include "core/StageManagerBase.h"
#include "core/TimeManager.h"
#include "core/TutorialManagerBase.h"
#include "core/UIManagerBase.h"
#include "economy/UIPlayer.h"
#include "magic/BuffManager.h"
#include "persistence/StatisticsManager.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "runes/RuneManagerBase.h"
#include "services/AdsManagerBase.h"
#include "services/LocalizationManagerBase.h"
#include "services/SocialManagerBase.h"
#include "services/SoundManagerBase.h"

namespace runehold {

namespace {

// The stand-ins of one engine. They are members here, not children, so no search of the tree finds
// them; they go with the engine's persistent root, while the engine they count themselves in lives.
class StandIns final : public platform::Node {
  public:
    template <class T>
    T& Get() {
        for (auto& n : kept_) {
            platform::Node& kept = *n;  // typeid of a plain reference: nothing evaluated twice
            if (typeid(kept) == typeid(T)) return static_cast<T&>(kept);
        }
        kept_.push_back(std::make_unique<T>());
        return static_cast<T&>(*kept_.back());
    }

    // A kind whose stand-in is built differently from its plain one (see StatisticsStandIn).
    template <class T, class Made>
    T& Get() {
        for (auto& n : kept_) {
            platform::Node& kept = *n;
            if (typeid(kept) == typeid(Made)) return static_cast<Made&>(kept);
        }
        kept_.push_back(std::make_unique<Made>());
        return static_cast<Made&>(*kept_.back());
    }

    static StandIns& OfCurrentEngine() {
        platform::Engine* engine = platform::Engine::Current();
        if (!engine) throw std::logic_error("a manager look-up needs a running engine");
        platform::Node& root = engine->persistentRoot();
        for (platform::Node* child : root.children())
            if (auto* s = dynamic_cast<StandIns*>(child)) return *s;
        return *root.AddChild<StandIns>();
    }

  private:
    std::vector<std::unique_ptr<platform::Node>> kept_;
};

// Counts as loaded from the start, so it never reads the player's statistics file; and as its
// storage never loaded anything, a save through it writes nothing either.
class StatisticsStandIn final : public StatisticsManager {
  public:
    StatisticsStandIn() { isInited = true; }
};

// The battle map while there is none: nothing to start, to pay or to speed up.
class NoMap final : public MapHost {
  public:
    bool exists() const override { return false; }
    void StartGame() override {}
    BigInt currBossReward() const override { return BigInt(); }
    void AccelerateTime(bool) override {}
};

// The running game's manager, else the stand-in of its kind. A running game manager without the
// manager was built wrong; that is said once per kind rather than hidden.
template <class Base>
Base& ManagerOrStandIn(Base* (GAMEManager::*lookUp)(), const char* kind) {
    GAMEManager* gm = GAMEManager::instance();
    if (gm)
        if (Base* found = (gm->*lookUp)()) return *found;
    if (gm) {
        static bool told = false;
        if (!told) {
            told = true;
            platform::Log(platform::LogLevel::Error, "managers",
                          std::string("the game manager has no ") + kind + "; its stand-in answers");
        }
    }
    return StandIns::OfCurrentEngine().Get<Base>();
}

}  // namespace

DataManagerBase& Data() {
    return ManagerOrStandIn(&GAMEManager::dataMgr, "DataManager");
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

StatisticsManager& Stats() {
    GAMEManager* gm = GAMEManager::instance();
    if (StatisticsManager* found = gm ? gm->statMgr() : nullptr) return *found;
    return StandIns::OfCurrentEngine().Get<StatisticsManager, StatisticsStandIn>();
}
TimeManager& Time() {
    return ManagerOrStandIn(&GAMEManager::timeMgr, "TimeManager");
}
UIPlayer& Wallet() {
    return ManagerOrStandIn(&GAMEManager::player, "UIPlayer");
}
namespace managers_detail {
BuffManager& FindBuffs() {
    if (BuffManager* live = BuffManager::instance()) {
        liveBuffs.node = live;
        liveBuffs.manager = live;
        return *live;
    }
    return StandIns::OfCurrentEngine().Get<BuffManager>();
}
ObjectManager& FindObjects() {
    if (ObjectManager* live = ObjectManager::instance()) {
        liveObjects.node = live;
        liveObjects.manager = live;
        return *live;
    }
    return StandIns::OfCurrentEngine().Get<ObjectManager>();
}
}  // namespace managers_detail

UIManagerBase& Ui() {
    // The window manager lives in the main scene: during a scene reload there is rightly none.
    GAMEManager* gm = GAMEManager::instance();
    if (UIManagerBase* ui = gm ? gm->uiMgr() : nullptr) return *ui;
    return StandIns::OfCurrentEngine().Get<UIManagerBase>();
}

MapHost& Map() {
    if (ObjectManager* live = ObjectManager::instance())
        if (MapHost* map = live->battleMap()) return *map;
    if (MapHost* map = Ui().battleMap()) return *map;
    return StandIns::OfCurrentEngine().Get<NoMap>();
}

std::string Text(const std::string& key) {
    return Localization().GetText(key);
}

std::string ReplacePlaceholder(std::string s, std::string_view from, std::string_view to) {
    if (from.empty()) return s;
    for (size_t at = s.find(from); at != std::string::npos; at = s.find(from, at + to.size()))
        s.replace(at, from.size(), to);
    return s;
}

}  // namespace runehold
