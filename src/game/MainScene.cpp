/*
 * Prepares a builder to start the real game from an assets folder. The content files are checked
 * first, then the template folder, scene name and four template-built managers are recorded; those
 * managers are made only when Build runs their factories.
 */
#include "game/MainScene.h"

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <stdexcept>

#include "game/GameBuilder.h"
#include "platform/Engine.h"
#include "platform/TemplateLibrary.h"

namespace runehold {

namespace {

// Both names are captured by value, since the factory runs long after this call returns.
GameBuilder::NodeFactory FromTemplate(std::string name, std::string nodeName) {
    return [name, nodeName] {
        auto* engine = platform::Engine::Current();
        // Without a current engine the result is null too, and ends in the same error as an
        // unknown template.
        std::unique_ptr<platform::Node> node = engine ? engine->templates().Build(name) : nullptr;
        if (!node) throw std::runtime_error("no template named " + name);
        node->SetName(nodeName);
        return node;
    };
}

// The content files the main scene is made of. One that is missing (or no file) stops the start with its
// name, instead of a game in which, say, no monster ever comes.
constexpr const char* kContentFiles[] = {
    "apprentices.json", "bosses.json", "buffs.json",  "effects.json", "items.json",  "magics.json", "main.json",
    "monsters.json",    "runes.json",  "skills.json", "stages.json", "tower.json", "units.json", "wizard.json",
};

}  // namespace

GameBuilder& UseMainScene(GameBuilder& builder, const std::string& assetsDir) {
    for (const char* name : kContentFiles) {
        const std::filesystem::path file = std::filesystem::path(assetsDir) / "templates" / name;
        // The error_code forms make a failed file query count as false, so it is reported below
        // with the file's path.
        std::error_code ec;
        if (!std::filesystem::is_regular_file(file, ec))
            throw platform::TemplateLoadError(file.string() + ": " +
                                              (std::filesystem::exists(file, ec) ? "not a file" : "missing") +
                                              "; the game's content is incomplete and it cannot start");
    }
    return builder.TemplateDirectory(assetsDir + "/templates")
        .SceneTemplate(kMainScene)
        .Manager(FromTemplate(kStageManagerTemplate, "StageManager"))
        .Manager(FromTemplate(kObjectManagerTemplate, "ObjectManager"))
        .Manager(FromTemplate(kRuneManagerTemplate, "RuneManager"))
        .Manager(FromTemplate(kPlayerTemplate, "Player"));
}

std::string DefaultAssetsDir() {
    // A variable that is set but empty counts as unset.
    if (const char* env = std::getenv("RUNEHOLD_ASSETS"); env && *env) return env;
    return RUNEHOLD_ASSETS_DIR;
}

}  // namespace runehold
