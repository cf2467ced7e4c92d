#pragma once
#include <string>
#include <string_view>

#include "platform/Ref.h"

namespace runehold {

class AdsManagerBase;
class BuffManager;
class DataManagerBase;
class LocalizationManagerBase;
class MapHost;
class ObjectManager;
class QuestManagerBase;
class RuneManagerBase;
class SocialManagerBase;
class SoundManagerBase;
class StageManagerBase;
class StatisticsManager;
class TimeManager;
class TutorialManagerBase;
class UIManagerBase;
class UIPlayer;

// The managers of the running game as game code reaches them. Each look-up returns the game
// manager's manager; while there is no game (before the start, after quit, a test that builds none)
// it returns a stand-in whose defaults do nothing, so callers never check for null. A running game
// manager that lacks one is a wiring mistake: it is logged once, and the stand-in answers.
// `X::instance()` and the game manager's own look-ups stay for callers that must know whether a
// manager is there.
DataManagerBase& Data();
AdsManagerBase& Ads();
SocialManagerBase& Social();
SoundManagerBase& Sound();
LocalizationManagerBase& Localization();
QuestManagerBase& Quests();
RuneManagerBase& Runes();
StageManagerBase& Stages();
TutorialManagerBase& Tutorials();
// The play statistics; the stand-in starts empty and never reads or writes the statistics file.
StatisticsManager& Stats();
// Game speed, pauses and named dates; the stand-in leaves the engine clock and the class-wide speed
// and pause state alone.
TimeManager& Time();
// The player's wallet; the stand-in's balances start at zero and are never saved (the save reads
// `UIPlayer::instance()`, which stays null without a game).
UIPlayer& Wallet();
// The live buff and object managers (the first of a reload's two copies); a stand-in while none is
// live (and for objects, after quit). A stand-in object manager has no templates, so it makes no map objects.
BuffManager& Buffs();
ObjectManager& Objects();

namespace managers_detail {
// A live manager as the last full look-up found it. Objects() and Buffs() are asked in the hottest
// loops (every shot and walker, every frame), so they answer from here while that manager is not
// destroyed; joining, leaving and the quit forget it (ForgetLiveManagers), and the next look-up
// finds the live one again.
template <class T>
struct LiveManager {
    platform::Ref<platform::Node> node;  // empty once that manager is destroyed
    T* manager = nullptr;
    T* get() const { return node.get() ? manager : nullptr; }
};
inline LiveManager<ObjectManager> liveObjects;
inline LiveManager<BuffManager> liveBuffs;
ObjectManager& FindObjects();
BuffManager& FindBuffs();
inline void ForgetLiveManagers() {
    liveObjects = {};
    liveBuffs = {};
}
}  // namespace managers_detail

[[gnu::always_inline]] inline ObjectManager& Objects() {
    if (ObjectManager* live = managers_detail::liveObjects.get()) return *live;
    return managers_detail::FindObjects();
}
[[gnu::always_inline]] inline BuffManager& Buffs() {
    if (BuffManager* live = managers_detail::liveBuffs.get()) return *live;
    return managers_detail::FindBuffs();
}
// The window manager of the main scene; the stand-in (no windows) while a scene reload replaces it.
UIManagerBase& Ui();
// The battle map: the live object manager's map, else the window manager's, else a stand-in that has
// no root and does nothing (its `exists()` is false). `UIBattleMap::instance()` stays, nullable, for
// the few callers that need the real map's own parts.
MapHost& Map();

// The localised text of a key in the selected language; the key itself while no localisation
// manager runs.
std::string Text(const std::string& key);
// `s` with every `from` replaced by `to` (the "##" and "@@" of localised texts).
std::string ReplacePlaceholder(std::string s, std::string_view from, std::string_view to);

}  // namespace runehold
