/*
 * Registers the core managers and scene objects with the type registry, together with two enums.
 * Most entries give just a type name and its parent, "Node"; the few with fields also let a
 * template fill those members. The quoted names are the link to the templates and need not match
 * the C++ member names.
 */
#include "core/DataManagerBase.h"
#include "core/Debugger.h"
#include "core/GAMEManager.h"
#include "core/IntroBase.h"
#include "core/MapHost.h"
#include "core/QuestManagerBase.h"
#include "core/StageManagerBase.h"
#include "core/TimeManager.h"
#include "core/TutorialManagerBase.h"
#include "core/UIManagerBase.h"
#include "economy/UIStageRewardPopup.h"
#include "game/GameTypes.h"
#include "runes/RuneManagerBase.h"
#include "services/AdsManagerBase.h"
#include "services/LocalizationManagerBase.h"
#include "services/SocialManagerBase.h"
#include "services/SoundManagerBase.h"

namespace runehold {

// Node types of this subsystem that templates can name.
void RegisterCoreTypes(platform::TypeRegistry& registry) {
    registry.Enum<TimeState>({{"Play", 0}, {"Pause", 1}});
    // Init is 2 and comes after Update, so the numbers do not follow the order the names suggest.
    registry.Enum<IntroState>({{"Start", 0}, {"Update", 1}, {"Init", 2}, {"Finish", 3}});

    registry.Register<GAMEManager>("GAMEManager", "Node").Field("testMode", &GAMEManager::testMode);
    registry.Register<TimeManager>("TimeManager", "Node");
    // The two lists are bound without the leading underscore of their members: a template writes
    // tagList to fill _tagList.
    registry.Register<Debugger>("Debugger", "Node")
        .Field("containsFrame", &Debugger::containsFrame)
        .Field("tagList", &Debugger::_tagList)
        .Field("analyticsList", &Debugger::_analyticsList);

    // Stand-ins for the managers and scene objects the core calls into; the real ones derive from them.
    registry.Register<DataManagerBase>("DataManagerBase", "Node");
    registry.Register<QuestManagerBase>("QuestManagerBase", "Node");
    registry.Register<RuneManagerBase>("RuneManagerBase", "Node");
    // RegisterContentTypes names this type as the parent of StageManager, so the string here and
    // the one there must stay equal.
    registry.Register<StageManagerBase>("StageManagerBase", "Node");
    registry.Register<TutorialManagerBase>("TutorialManagerBase", "Node");
    registry.Register<AdsManagerBase>("AdsManagerBase", "Node");
    registry.Register<SocialManagerBase>("SocialManagerBase", "Node");
    registry.Register<SoundManagerBase>("SoundManagerBase", "Node");
    registry.Register<LocalizationManagerBase>("LocalizationManagerBase", "Node");
    // battleMap and intro fill the members battleMapRef and introRef; only stageRewardPopup has
    // the same name on both sides.
    registry.Register<UIManagerBase>("UIManagerBase", "Node")
        .Field("battleMap", &UIManagerBase::battleMapRef)
        .Field("intro", &UIManagerBase::introRef)
        .Field("stageRewardPopup", &UIManagerBase::stageRewardPopup);
    registry.Register<IntroBase>("IntroBase", "Node");
    registry.Register<MapHost>("MapHost", "Node");
}

}  // namespace runehold
