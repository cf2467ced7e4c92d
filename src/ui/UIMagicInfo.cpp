/*
 * Fills the lines by index, pairing each buff with the level at the same position; a line without
 * a buff is blanked, so nothing remains of the previous magic.
 */
#include "ui/UIMagicInfo.h"

#include "magic/UIBuff.h"
#include "magic/UISkill.h"

namespace runehold {

void UIMagicInfo::SetMagic(UISkill* m) {
    magic_ = m;
    if (magicName) magicName->SetText(m ? m->skillName() : std::string());
    for (size_t i = 0; i < levelUpBuffs.size(); ++i) {
        platform::Text* t = levelUpBuffs[i].get();
        if (!t) continue;
        UIBuff* buff = m && i < m->levelUpBuffs.size() ? m->levelUpBuffs[i].get() : nullptr;
        if (!buff) {
            t->SetText({});
            continue;
        }
        // A buff without an entry in buffLevels shows as Lv.0.
        const int from = i < m->buffLevels.size() ? m->buffLevels[i] : 0;
        t->SetText("Lv." + std::to_string(from) + " " + buff->buffName() + " " + buff->buffValueStr());
    }
}

}  // namespace runehold
