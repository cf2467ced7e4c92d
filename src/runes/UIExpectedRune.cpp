/*
 * Makes display-only runes for previews and works out their picture, name and cost. Create builds
 * the object from the rune manager's template under the player, and Show fills in the picture from
 * the current rank and colour.
 */
#include "runes/UIExpectedRune.h"

#include "core/Managers.h"
#include "economy/UIPlayer.h"
#include "platform/Engine.h"
#include "platform/widgets/Image.h"
#include "runes/RuneManager.h"
#include "runes/UIRune.h"

namespace runehold {

UIExpectedRune* UIExpectedRune::Create(int r, int count) {
    return Create(r, RuneColor::White, count, false);
}

UIExpectedRune* UIExpectedRune::Create(int r, RuneColor c, int count, bool transcendent) {
    RuneManager* runes = RuneManager::instance();
    platform::Engine* engine = platform::Engine::Current();
    if (!runes || !engine || runes->prefExpectedRune.empty()) return nullptr;
    platform::Node* n = engine->Instantiate(runes->prefExpectedRune, UIPlayer::instance());
    auto* rune = dynamic_cast<UIExpectedRune*>(n);
    if (!rune) {
        // A template of another type has already been placed under the player, so it must be
        // destroyed here or it would stay there.
        if (n) n->Destroy();
        return nullptr;
    }
    rune->rank = r;
    rune->color = c;
    rune->itemCount = count;
    rune->isTranscendent = transcendent;
    return rune;
}

std::string UIExpectedRune::icon() const {
    // Rank 6 and a transcendent rank 5 both lead to block 5. Rank 3 with colour number 2 gives 2 +
    // 6 * 2 = 14.
    const int block = rank == 5 && isTranscendent ? 5 : rank - 1;
    const int idx = static_cast<int>(color) + 6 * block;
    if (idx < 0 || idx >= static_cast<int>(runeSprites.size())) return {};
    return runeSprites[static_cast<size_t>(idx)];
}

int64_t UIExpectedRune::GetUpgradeCost(int k) const {
    return UIRune::UpgradeCostAt(k, maxLevel, levelIncreaseCost, rankIncreaseCost);
}

int64_t UIExpectedRune::GetTotalCost(int lvl) const {
    // With the default costs, rank 2 at level 1 sums steps 0 to 10, which is 760; three such runes
    // give 2280.
    const int kMax = lvl + maxLevel * (rank - 1);
    if (kMax <= 0) return 0;
    int64_t sum = 0;
    for (int k = 0; k < kMax; ++k) sum += GetUpgradeCost(k);
    return sum * itemCount;
}

std::string UIExpectedRune::ItemName() const {
    const int r = rank > 5 ? 5 : rank;
    return Text(std::string(RuneRankName(static_cast<RuneRank>(r))) + "Rune");
}

void UIExpectedRune::Show(platform::Node* parent) {
    UIItem::Show(parent);
    if (runeImg) runeImg->sprite = icon();
}

}  // namespace runehold
