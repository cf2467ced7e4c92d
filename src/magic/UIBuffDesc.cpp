#include "magic/UIBuffDesc.h"

#include "magic/UIBuff.h"

namespace runehold {

void UIBuffDesc::SetBuff(UIBuff* buff, bool isActive, const std::string& namePrefix) {
    if (!buff) {
        if (buffLevel) levelText.clear();
        nameText.clear();
        valueText.clear();
        return;
    }
    if (buffLevel) levelText = "Lv." + std::to_string(buff->level());
    nameText = namePrefix + buff->buffName();
    valueText = buff->buffValueStr();
    textColor = isActive ? kActiveColor : kInactiveColor;
}

}  // namespace runehold
