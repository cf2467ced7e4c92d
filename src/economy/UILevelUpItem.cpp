/*
 * Carries a number of levels to one unit and raises it on use, up to the level cap. Create fills
 * in the unit and count whether the item came from the template or was built plain.
 */
#include "economy/UILevelUpItem.h"

#include <algorithm>
#include <limits>

#include "battle/ObjectManager.h"
#include "battle/UIUnit.h"
#include "core/Commons.h"
#include "core/GAMEManager.h"
#include "core/Managers.h"
#include "economy/UIPlayer.h"
#include "platform/Engine.h"
#include "services/LocalizationManagerBase.h"

namespace runehold {

UILevelUpItem* UILevelUpItem::Create(UIUnit* u, int v) {
    UILevelUpItem* item = Objects().CreateLevelUpItem();
    if (!item) {
        auto* engine = platform::Engine::Current();
        if (!engine) return nullptr;
        platform::Node* parent = UIPlayer::instance();
        if (!parent) parent = &engine->sceneRoot();
        item = parent->AddChild<UILevelUpItem>();
        item->SetName("LevelUpItem");
    }
    item->unit = u;
    item->itemCount = v;
    return item;
}

std::string UILevelUpItem::ItemName() const {
    std::string text = Text("LevelUp");
    return unit ? unit->unitName() + " " + text : text;
}

bool UILevelUpItem::Use() {
    // The unit is tested first, so an item without one is not marked used.
    if (!unit || !UIItem::Use()) return false;
    // Never past the level cap, and a negative count lowers nothing.
    const long long target = static_cast<long long>(unit->level()) + std::max(itemCount, 0);
    // With a cap of 100, level 95 plus 10 levels gives 105 and sets 100. The sum is a long long,
    // so a huge count cannot overflow it.
    unit->SetLevel(static_cast<int>(std::min<long long>(target, Commons::maxLevel)));
    return true;
}

}  // namespace runehold
