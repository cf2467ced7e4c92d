#pragma once
// Small pieces the upgrade menus share: the level caption, the wallet's gold, a rune slot's
// caption and their lists of rows.
#include <cstddef>
#include <string>
#include <vector>

#include "battle/UIUnit.h"
#include "core/BigInt.h"
#include "core/Commons.h"
#include "core/Managers.h"
#include "economy/UIPlayer.h"
#include "platform/Ref.h"
#include "platform/widgets/Text.h"
#include "runes/UIRune.h"
#include "runes/UIRuneSlot.h"
#include "ui/TextCache.h"

namespace runehold::menu {

inline void SetShown(const platform::Ref<platform::Text>& t, std::string s) {
    if (t) t->SetText(std::move(s));
}

// A level that can go no higher.
inline bool AtLevelCap(int level) {
    return level >= Commons::maxLevel;
}

inline std::string LevelText(int level) {
    return AtLevelCap(level) ? std::string("Lv.MAX") : "Lv." + std::to_string(level);
}

inline BigInt Gold() {
    UIPlayer* wallet = UIPlayer::instance();
    return wallet ? wallet->gold() : BigInt(0);
}

// Locked, empty, or the rune it holds with its level; empty text for a slot the unit lacks.
inline std::string RuneSlotText(UIUnit* unit, int idx, TextCache& texts) {
    UIRuneSlot* slot = unit ? unit->GetRuneSlot(idx) : nullptr;
    if (!slot) return {};
    if (!slot->isUsable) return texts.GetText("RuneSlotClosed");
    if (UIRune* r = slot->rune.get()) return r->ItemName() + " Lv." + std::to_string(r->level());
    return texts.GetText("RuneSlotOpen");
}

// Destroys the rows past the first `keep`: the menu now shows fewer than it made.
template <class Row>
void DropRowsFrom(std::vector<platform::Ref<Row>>& rows, size_t keep) {
    while (rows.size() > keep) {
        if (Row* row = rows.back().get()) row->Destroy();
        rows.pop_back();
    }
}

// The row at `idx`, or null.
template <class Row>
Row* RowAt(const std::vector<platform::Ref<Row>>& rows, int idx) {
    return idx >= 0 && idx < static_cast<int>(rows.size()) ? rows[static_cast<size_t>(idx)].get() : nullptr;
}

}  // namespace runehold::menu
