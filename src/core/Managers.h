#pragma once
#include <string>
#include <string_view>

namespace runehold {

class AdsManagerBase;
class DataManagerBase;
class LocalizationManagerBase;
class QuestManagerBase;
class RuneManagerBase;
class SocialManagerBase;
class SoundManagerBase;
class StageManagerBase;
class TutorialManagerBase;
class UIManagerBase;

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
// The window manager of the main scene; the stand-in (no windows) while a scene reload replaces it.
UIManagerBase& Ui();

// The localised text of a key in the selected language; the key itself while no localisation
// manager runs.
std::string Text(const std::string& key);
// `s` with every `from` replaced by `to` (the "##" and "@@" of localised texts).
std::string ReplacePlaceholder(std::string s, std::string_view from, std::string_view to);

}  // namespace runehold
