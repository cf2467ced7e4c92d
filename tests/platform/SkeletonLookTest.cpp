// A look drawn from pictures: the pictures named after skins follow the worn skin.
#include <gtest/gtest.h>

#include <memory>

#include "platform/Engine.h"
#include "platform/SkeletonLook.h"
#include "platform/widgets/Image.h"

namespace platform {
namespace {

TEST(SkeletonLookTest, TheWornSkinsPictureShowsAndTheOthersHide) {
    Engine engine;
    SkeletonLook look;
    look.skins = {"normal", "lev"};
    auto* normal = look.AddChild(std::make_unique<Image>());
    normal->SetName("normal");
    auto* lev = look.AddChild(std::make_unique<Image>());
    lev->SetName("lev");
    // Starts as if "normal" were worn, so the first case has to switch both pictures.
    lev->SetActive(false);
    auto* other = look.AddChild(std::make_unique<Image>());
    // Not among the skins, so SetSkin must leave it alone.
    other->SetName("Shadow");

    struct Case {
        const char* skin;
        bool ok, normalShown, levShown;
    };
    // The cases run in order on the same look. "gold" is no known skin: SetSkin returns false and
    // the picture of "lev", left from the case before, keeps showing. "normal" then switches back.
    for (const Case& c : {Case{"lev", true, false, true}, Case{"gold", false, false, true},
                          Case{"normal", true, true, false}}) {
        EXPECT_EQ(look.SetSkin(c.skin), c.ok) << c.skin;
        EXPECT_EQ(normal->activeSelf(), c.normalShown) << c.skin;
        EXPECT_EQ(lev->activeSelf(), c.levShown) << c.skin;
        EXPECT_TRUE(other->activeSelf()) << "a child that is no skin stays: " << c.skin;
    }
}

}  // namespace
}  // namespace platform
