#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "economy/UIItem.h"
#include "magic/BuffType.h"
#include "platform/Ref.h"

namespace platform {
class Image;
}

namespace runehold {

// A rune to come, shown and never taken: a reward preview, the result of a promotion. Its colour
// may not be decided yet (White).
class UIExpectedRune : public UIItem {
  public:
    // ---- template data
    platform::Ref<platform::Image> runeImg;
    std::vector<std::string> runeSprites;  // blocks of six colours per rank; the sixth block transcended
    int32_t levelIncreaseCost = 10;
    int32_t rankIncreaseCost = 200;
    int32_t maxLevel = 10;

    // ---- state
    int32_t rank = 1;  // 6 stands for a transcended Brilliant
    RuneColor color = RuneColor::White;
    bool isTranscendent = false;

    // A preview of `count` runes of rank `r`, colour to come. Null without the template.
    static UIExpectedRune* Create(int r, int count);
    static UIExpectedRune* Create(int r, RuneColor c, int count, bool transcendent);

    // The picture of this rank and colour.
    std::string icon() const;
    // As a rune's step cost, with this preview's costs.
    int64_t GetUpgradeCost(int k) const;
    // What `itemCount` runes of this rank at level `lvl` have cost.
    int64_t GetTotalCost(int lvl) const;

    std::string ItemName() const override;
    void Show(platform::Node* parent) override;
    bool Get() override { return false; }
    void Hide() override { SetActive(false); }
    void Remove() override { Destroy(); }
};

}  // namespace runehold
