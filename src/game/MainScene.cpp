#include "game/MainScene.h"

#include <cstdlib>
#include <memory>
#include <stdexcept>

#include "game/GameBuilder.h"
#include "platform/Engine.h"
#include "platform/TemplateLibrary.h"

namespace runehold {

namespace {

GameBuilder::NodeFactory FromTemplate(std::string name, std::string nodeName) {
    return [name, nodeName] {
        auto* engine = platform::Engine::Current();
        std::unique_ptr<platform::Node> node = engine ? engine->templates().Build(name) : nullptr;
        if (!node) throw std::runtime_error("no template named " + name);
        node->SetName(nodeName);
        return node;
    };
}

}  // namespace

GameBuilder& UseMainScene(GameBuilder& builder, const std::string& assetsDir) {
    return builder.TemplateDirectory(assetsDir + "/templates")
        .SceneTemplate(kMainScene)
        .Manager(FromTemplate(kStageManagerTemplate, "StageManager"))
        .Manager(FromTemplate(kObjectManagerTemplate, "ObjectManager"))
        .Manager(FromTemplate(kRuneManagerTemplate, "RuneManager"));
}

std::string DefaultAssetsDir() {
    if (const char* env = std::getenv("RUNEHOLD_ASSETS"); env && *env) return env;
    return RUNEHOLD_ASSETS_DIR;
}

}  // namespace runehold
