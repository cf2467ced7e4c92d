// The SDL renderer drawing into a software surface (no window needed): pictures from an atlas where
// the draw list puts them, missing pictures counted, texts kept between frames, and the pictures of
// map objects drawn far to near and moved by what their unit does.
#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "backends/sdl/SdlRenderer.h"
#include "battle/UIBattleMap.h"
#include "battle/UIMapObject.h"
#include "battle/UITower.h"
#include "battle/UIUnit.h"
#include "battle/UIWizard.h"
#include "core/IntroBase.h"
#include "game/GameBuilder.h"
#include "game/MainScene.h"
#include "platform/widgets/Image.h"
#include "platform/widgets/Text.h"
#include "support/PlayUntilBattle.h"

namespace runehold::backends {
namespace {

constexpr int kW = 270, kH = 480;  // a quarter of the reference screen

class SdlRendererTest : public ::testing::Test {
  protected:
    void SetUp() override {
#ifdef __EMSCRIPTEN__
        // The browser build's picture library reads PNG but cannot write the test's atlas, and the
        // system fonts are not there; the page test draws the real game in a browser instead.
        GTEST_SKIP() << "needs PNG writing and the system fonts, which the browser build does not have";
#endif
        ASSERT_EQ(TTF_Init(), 0) << TTF_GetError();
        surface_ = SDL_CreateRGBSurfaceWithFormat(0, kW, kH, 32, SDL_PIXELFORMAT_ARGB8888);
        ASSERT_NE(surface_, nullptr);
        sdl_ = SDL_CreateSoftwareRenderer(surface_);
        ASSERT_NE(sdl_, nullptr) << SDL_GetError();
        renderer_ = std::make_unique<SdlRenderer>(nullptr, sdl_);
        dir_ = std::filesystem::temp_directory_path() / ("runehold-atlas-" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir_);
        WriteAtlas();
        std::string error;
        ASSERT_TRUE(renderer_->LoadAtlas(dir_.string(), error)) << error;
        renderer_->SetFontFiles("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", "");
    }
    void TearDown() override {
        renderer_.reset();
        if (sdl_) SDL_DestroyRenderer(sdl_);
        if (surface_) SDL_FreeSurface(surface_);
        TTF_Quit();
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }
    // One page: a red 8x8 sprite "Red" and a green one "Green" beside it.
    void WriteAtlas() {
        SDL_Surface* page = SDL_CreateRGBSurfaceWithFormat(0, 32, 16, 32, SDL_PIXELFORMAT_ARGB8888);
        SDL_FillRect(page, nullptr, SDL_MapRGBA(page->format, 0, 0, 0, 0));
        SDL_Rect red{0, 0, 8, 8}, green{10, 0, 8, 8};
        SDL_FillRect(page, &red, SDL_MapRGBA(page->format, 255, 0, 0, 255));
        SDL_FillRect(page, &green, SDL_MapRGBA(page->format, 0, 255, 0, 255));
        ASSERT_EQ(IMG_SavePNG(page, (dir_ / "atlas-0.png").string().c_str()), 0);
        SDL_FreeSurface(page);
        std::ofstream(dir_ / "atlas.json") << R"({"pages": ["atlas-0.png"], "sprites": {
            "Red": {"page": 0, "x": 0, "y": 0, "w": 8, "h": 8, "border": [0, 0, 0, 0]},
            "Green": {"page": 0, "x": 10, "y": 0, "w": 8, "h": 8, "border": [0, 0, 0, 0]}}})";
    }
    // The colour at a point of the reference screen (origin lower left).
    SDL_Color At(float x, float y) {
        const int px = static_cast<int>(x * kW / 1080.0f), py = kH - 1 - static_cast<int>(y * kH / 1920.0f);
        const Uint32 v = static_cast<const Uint32*>(surface_->pixels)[py * (surface_->pitch / 4) + px];
        SDL_Color c;
        SDL_GetRGBA(v, surface_->format, &c.r, &c.g, &c.b, &c.a);
        return c;
    }
    std::unique_ptr<Game> BuildGame() {
        GameBuilder builder;
        builder.Seed(5).FirstPlay(false);
        UseMainScene(builder, DefaultAssetsDir());
        return builder.Build();
    }

    SDL_Surface* surface_ = nullptr;
    SDL_Renderer* sdl_ = nullptr;
    std::unique_ptr<SdlRenderer> renderer_;
    std::filesystem::path dir_;
};

platform::Image* AddImage(platform::Node& parent, const char* name, const char* sprite, platform::Vec2 at,
                          platform::Vec2 size) {
    auto* img = parent.AddChild<platform::Image>();
    img->SetName(name);
    img->sprite = sprite;
    img->SetAnchoredPosition(at);
    img->sizeDelta = size;
    return img;
}

TEST_F(SdlRendererTest, PicturesLandWhereTheDrawListPutsThemUnknownOnesAreCountedAndStillFramesAreNotRedrawn) {
    platform::Engine engine;
    engine.SetRenderer(renderer_.get());
    auto* layer = engine.sceneRoot().AddChild<platform::Node>();
    AddImage(*layer, "A", "Red", {200, 300}, {200, 200});      // lower left part of the screen
    AddImage(*layer, "B", "Green", {880, 1600}, {200, 200});   // upper right
    AddImage(*layer, "C", "NoSuchPicture", {540, 960}, {200, 200});
    engine.Step(Game::kStep);
    const SDL_Color a = At(200, 300), b = At(880, 1600), c = At(540, 960);
    EXPECT_GT(a.r, 200);
    EXPECT_LT(a.g, 50);
    EXPECT_GT(b.g, 200);
    EXPECT_LT(b.r, 50);
    // The missing-picture mark is magenta and black.
    EXPECT_TRUE((c.r > 200 && c.b > 200 && c.g < 50) || (c.r < 50 && c.g < 50 && c.b < 50));
    EXPECT_EQ(renderer_->missingSprites(), std::set<std::string>{"NoSuchPicture"});
    EXPECT_EQ(renderer_->missingDraws(), 1u);
    EXPECT_TRUE(renderer_->drewLastFrame());
    // A frame that would look the same is not drawn again; a change is.
    engine.Step(Game::kStep);
    EXPECT_FALSE(renderer_->drewLastFrame());
    EXPECT_EQ(renderer_->missingDraws(), 1u);
    static_cast<platform::Image*>(layer->child(0))->color.a = 0.5f;
    engine.Step(Game::kStep);
    EXPECT_TRUE(renderer_->drewLastFrame());
    EXPECT_EQ(renderer_->missingSprites().size(), 1u);
    EXPECT_EQ(renderer_->missingDraws(), 2u);
}

TEST_F(SdlRendererTest, AStillTextIsRasterisedOnceAndAColourChangeRasterisesNothing) {
    platform::Engine engine;
    engine.SetRenderer(renderer_.get());
    auto* layer = engine.sceneRoot().AddChild<platform::Node>();
    auto* text = layer->AddChild<platform::Text>();
    text->SetText("Gold <color=#ffcc00>27.6a</color>");
    text->fontSize = 60;
    text->sizeDelta = {600, 100};
    text->SetAnchoredPosition({540, 500});
    engine.Step(Game::kStep);
    const uint64_t first = renderer_->textRasterisations();
    EXPECT_GT(first, 0u);
    for (int i = 0; i < 30; ++i) engine.Step(Game::kStep);
    text->color = {0.5f, 0.5f, 1, 0.5f};
    for (int i = 0; i < 30; ++i) engine.Step(Game::kStep);
    EXPECT_EQ(renderer_->textRasterisations(), first);
    text->SetText("Gold <color=#ffcc00>27.7a</color>");
    engine.Step(Game::kStep);
    EXPECT_GT(renderer_->textRasterisations(), first);
}

TEST_F(SdlRendererTest, MapObjectsAreDrawnFarToNearAndTheLooksOfUnitsArePosed) {
    std::unique_ptr<Game> game = BuildGame();
    ASSERT_TRUE(testing::PlayUntilBattle(*game));
    platform::Engine& engine = game->engine();
    UIBattleMap* map = UIBattleMap::instance();
    ASSERT_NE(map, nullptr);
    // Two objects of the map that stand on it side by side (the tower, the portal ...).
    std::vector<UIMapObject*> objects;
    for (platform::Node* n : map->mapRoot()->children())
        if (auto* o = dynamic_cast<UIMapObject*>(n); o && !o->isDestroyed() && o->activeInHierarchy())
            objects.push_back(o);
    ASSERT_GE(objects.size(), 2u);
    UIMapObject* tower = objects[0];
    UIMapObject* wizard = objects[1];
    // Looks as the art brings them: an Image "Look" in each object's tree.
    AddImage(*tower, "Look", "Red", {0, 0}, {120, 120});
    AddImage(*wizard, "Look", "Green", {0, 0}, {120, 120});
    engine.SetRenderer(renderer_.get());
    // The first a step farther back than the second this frame.
    tower->localPosition.z = wizard->localPosition.z + 5;
    game->Step();
    const auto& cmds = renderer_->lastFrame().commands();
    const auto& order = renderer_->drawOrder();
    auto drawnAt = [&](const char* sprite) {
        for (size_t k = 0; k < order.size(); ++k)
            if (cmds[order[k]].sprite == sprite && cmds[order[k]].node->name() == "Look") return static_cast<int>(k);
        return -1;
    };
    ASSERT_GE(drawnAt("Red"), 0);
    ASSERT_GE(drawnAt("Green"), 0);
    EXPECT_LT(drawnAt("Red"), drawnAt("Green"));  // the farther one first
    tower->localPosition.z = wizard->localPosition.z - 5;
    game->Step();
    EXPECT_GT(drawnAt("Red"), drawnAt("Green"));

    // A unit's look is posed (a tower standing unhurt keeps its colour); a look of no unit is not.
    for (size_t i = 0; i < cmds.size(); ++i) {
        // A look as the art brings it: "Look" (or a picture inside it) somewhere under the object.
        const platform::Node* look = cmds[i].node;
        while (look && look->name() != "Look") look = look->parent();
        if (!look || cmds[i].kind != platform::DrawKind::Sprite) continue;
        const UIMapObject* owner = nullptr;
        for (const platform::Node* p = look; p && !owner; p = p->parent()) owner = dynamic_cast<const UIMapObject*>(p);
        if (!owner || owner->parent() != map->mapRoot()) continue;  // effects carried by another object
        EXPECT_EQ(renderer_->PoseOf(i) != nullptr, owner->AsUnit() != nullptr) << owner->name();
        if (const LookPose* p = renderer_->PoseOf(i)) {
            EXPECT_FLOAT_EQ(p->tint.g, 1.0f) << owner->name();
        }
    }
}

}  // namespace
}  // namespace runehold::backends
