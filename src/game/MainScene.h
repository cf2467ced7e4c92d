#pragma once
#include <string>

namespace runehold {

class GameBuilder;

// Name of the real game's main scene template (assets/templates/main.json): the window manager
// holding the battle map with the wizard, the tower and the magics.
inline constexpr const char* kMainScene = "MainScene";
// Content templates of the managers whose data is content.
inline constexpr const char* kStageManagerTemplate = "StageManager";
inline constexpr const char* kObjectManagerTemplate = "MainObjectManager";
inline constexpr const char* kRuneManagerTemplate = "RuneManager";
inline constexpr const char* kPlayerTemplate = "Player";

// Sets a builder up for the real game: the templates of `assetsDir`/templates, the main scene, and
// the stage catalogue, the object manager and the wallet built from their templates.
GameBuilder& UseMainScene(GameBuilder& builder, const std::string& assetsDir);

// $RUNEHOLD_ASSETS when set, else the assets folder of the source tree.
std::string DefaultAssetsDir();

}  // namespace runehold
