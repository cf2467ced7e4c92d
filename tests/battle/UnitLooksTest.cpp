// The looks of the map objects: every unit on the battle map draws its picture, at its place on the
// screen, and pictures that are not there yet (a tower layer before the tower grows) draw nothing.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "battle/UIBattleMap.h"
#include "battle/UIMonster.h"
#include "battle/UITower.h"
#include "battle/UIUnit.h"
#include "game/GameBuilder.h"
#include "game/MainScene.h"
#include "support/MainGame.h"
#include "platform/DrawList.h"
#include "platform/Engine.h"
#include "platform/widgets/Image.h"
#include "support/PlayUntilBattle.h"

namespace runehold::testing {
namespace {

class UnitLooksTest : public ::testing::Test {
  protected:
    void SetUp() override {
        game = runehold::testing::BuildMainGame(7);
        ASSERT_TRUE(PlayUntilBattle(*game));
        map = UIBattleMap::instance();
        ASSERT_NE(map, nullptr);
    }

    // The monsters on the map once the portal has sent some (it sends them every few seconds).
    std::vector<UIMonster*> WaitForMonsters() {
        std::vector<UIMonster*> found;
        for (int i = 0; i < 60 * 20 && found.empty(); ++i) {
            game->Step();
            found.clear();
            game->engine().sceneRoot().GetComponentsInChildren<UIMonster>(found);
            std::erase_if(found, [](UIMonster* m) { return !m->isInited; });
        }
        return found;
    }

    const platform::DrawCommand* Drawn(platform::Node* n) {
        list.Build(game->engine());
        return list.Find(n);
    }

    // Where a map object's picture is pinned on the screen: the point its frame starts at.
    static platform::Vec2 ScreenFoot(const platform::Node& picture) {
        return platform::Widget::ParentFrameOf(picture).origin;
    }

    std::unique_ptr<Game> game;
    UIBattleMap* map = nullptr;
    platform::DrawList list;
};

TEST_F(UnitLooksTest, AMonsterDrawsItsPictureStandingWhereItWalks) {
    auto monsters = WaitForMonsters();
    ASSERT_FALSE(monsters.empty()) << "no monster came out of the portal";
    UIMonster* m = monsters.front();
    auto* look = dynamic_cast<platform::Image*>(m->Find("UnitView/Look"));
    ASSERT_NE(look, nullptr) << m->name() << " has no look";
    const platform::DrawCommand* c = Drawn(look);
    ASSERT_NE(c, nullptr) << m->name() << "'s look draws nothing";
    EXPECT_EQ(c->kind, platform::DrawKind::Sprite);
    EXPECT_EQ(c->sprite, look->sprite);
    EXPECT_FALSE(c->sprite.empty());
    // The picture keeps its proportions and stands on the monster's place: centred on it, the
    // feet (a few pixels of ground shadow below them) at its height.
    EXPECT_NEAR(c->rect.width / c->rect.height, look->sizeDelta.x / look->sizeDelta.y, 0.01f);
    platform::Vec2 foot = ScreenFoot(*look);
    EXPECT_NEAR(c->rect.center().x, foot.x, 1.0f);
    EXPECT_NEAR(c->rect.y + c->rect.height * look->pivot.y, foot.y, 1.0f);
    // Out of the portal, to the tower's right, at the height of the lane.
    UIUnit* tower = map->tower();
    ASSERT_NE(tower, nullptr);
    platform::Node* towerView = tower->Find("TowerView");
    ASSERT_NE(towerView, nullptr);
    EXPECT_GT(foot.x, ScreenFoot(*towerView).x);
    // On the stage's background, which spans the lane.
    const platform::DrawCommand* bg = list.Find(map->backgroundImage.get());
    ASSERT_NE(bg, nullptr);
    EXPECT_EQ(bg->sprite, "Background1");
    EXPECT_TRUE(bg->rect.Contains(foot)) << "the monster stands off the background";
    EXPECT_TRUE(bg->rect.Contains(ScreenFoot(*towerView)));
    EXPECT_LT(bg->order, c->order) << "the background is drawn over the monster";
}

TEST_F(UnitLooksTest, TheWizardStandsOnTopOfTheTower) {
    UIUnit* wizard = map->wizard();
    UIUnit* tower = map->tower();
    ASSERT_NE(wizard, nullptr);
    ASSERT_NE(tower, nullptr);
    auto* look = wizard->unitView.get() ? wizard->unitView->GetComponentInChildren<platform::Image>() : nullptr;
    ASSERT_NE(look, nullptr) << "the wizard has no look";
    auto* towerView = dynamic_cast<platform::Image*>(tower->Find("TowerView"));
    ASSERT_NE(towerView, nullptr);
    const platform::DrawCommand* w = Drawn(look);
    ASSERT_NE(w, nullptr);
    const platform::DrawCommand* t = list.Find(towerView);
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(w->kind, platform::DrawKind::Sprite);
    EXPECT_EQ(t->kind, platform::DrawKind::Sprite);
    EXPECT_EQ(t->sprite, "tower_0");
    // The tower is 420 units high and its picture shows the platform at that height: the wizard's
    // feet are there, within the tower's width, and the wizard is drawn over the tower's top.
    float scale = t->rect.height / towerView->sizeDelta.y;
    float towerFoot = t->rect.y + t->rect.height * towerView->pivot.y;
    float wizardFoot = w->rect.y + w->rect.height * look->pivot.y;
    EXPECT_NEAR(wizardFoot - towerFoot, 420 * scale, 2.0f);
    EXPECT_GT(w->rect.center().x, t->rect.x);
    EXPECT_LT(w->rect.center().x, t->rect.x + t->rect.width);
}

TEST_F(UnitLooksTest, AHurtMonstersHealthBarShowsWhatIsLeft) {
    auto monsters = WaitForMonsters();
    ASSERT_FALSE(monsters.empty());
    UIMonster* m = monsters.front();
    platform::Node* fill = m->Find("HealthBar/Fill");
    ASSERT_NE(fill, nullptr);
    EXPECT_EQ(Drawn(fill), nullptr) << "a full bar is hidden";
    for (double left : {0.75, 0.3, 0.75}) {
        m->SetCurrHealthPoint(BigInt(m->maxHealthPoint().value * left));
        const platform::DrawCommand* d = Drawn(fill);
        ASSERT_NE(d, nullptr) << left;
        EXPECT_EQ(d->kind, platform::DrawKind::Sprite);
        EXPECT_EQ(d->imageType, platform::ImageType::Filled);
        EXPECT_NEAR(d->fillAmount, left, 0.01) << "health left " << left;
        const platform::DrawCommand* back = list.Find(m->Find("HealthBar/Back"));
        ASSERT_NE(back, nullptr);
        EXPECT_LT(back->order, d->order) << "the bar's trough is drawn over its fill";
        // Above the monster's picture.
        const platform::DrawCommand* look = list.Find(m->Find("UnitView/Look"));
        ASSERT_NE(look, nullptr);
        EXPECT_GT(d->rect.y, look->rect.y + look->rect.height * 0.6f);
    }
}

TEST_F(UnitLooksTest, PicturesFaceWhereTheirUnitFaces) {
    // The pictures are drawn facing left, the way a unit not turned faces; turned to the right they
    // are mirrored.
    auto monsters = WaitForMonsters();
    ASSERT_FALSE(monsters.empty());
    UIMonster* m = monsters.front();
    platform::Node* look = m->Find("UnitView/Look");
    ASSERT_NE(look, nullptr);
    struct Case {
        platform::Vec3 direction;
        bool mirrored;
    };
    for (const Case& c : {Case{{-1, 0, 0}, false}, Case{{1, 0, 0}, true}, Case{{-1, 0, 0}, false}}) {
        m->SetRotation(c.direction);
        const platform::DrawCommand* d = Drawn(look);
        ASSERT_NE(d, nullptr);
        EXPECT_EQ(d->flipX, c.mirrored) << "facing " << c.direction.x;
    }
}

TEST_F(UnitLooksTest, TowerLayersShowTheirPictureOrNothing) {
    UITower* tower = map->towerUnit();
    ASSERT_NE(tower, nullptr);
    platform::Node* layer1 = tower->Find("TowerLayer1");
    platform::Node* layer2 = tower->Find("TowerLayer2");
    ASSERT_TRUE(layer1 && layer2);
    struct Case {
        int level;
        const char* first;  // "" = draws nothing
        const char* second;
    };
    // Up a growth stage, then in its plain stretch, then one layer: each time from a shown layer.
    for (const Case& c : {Case{210, "tower_layer_0", "tower_layer_1"}, Case{270, "", ""},
                          Case{210, "tower_layer_0", "tower_layer_1"}, Case{330, "tower_layer_2", ""}}) {
        tower->SetTowerView(c.level);
        list.Build(game->engine());
        for (auto [node, want] : {std::pair{layer1, c.first}, std::pair{layer2, c.second}}) {
            const platform::DrawCommand* d = list.Find(node);
            if (*want == 0) {
                EXPECT_EQ(d, nullptr) << node->name() << " at level " << c.level << " draws a blank picture";
            } else {
                ASSERT_NE(d, nullptr) << node->name() << " at level " << c.level;
                EXPECT_EQ(d->sprite, want) << node->name() << " at level " << c.level;
            }
        }
    }
}

TEST_F(UnitLooksTest, PicturesNotShownYetDrawNoPlainRectangles) {
    WaitForMonsters();
    list.Build(game->engine());
    // A picture without a sprite draws a plain rectangle: on the map that is a blank box.
    for (const platform::DrawCommand& c : list.commands()) {
        if (c.kind != platform::DrawKind::Rect || !c.node) continue;
        for (const platform::Node* p = c.node; p; p = p->parent())
            if (dynamic_cast<const UIUnit*>(p))
                ADD_FAILURE() << "a plain rectangle on the map under " << p->name() << " (" << c.node->name() << ")";
    }
}

}  // namespace
}  // namespace runehold::testing
