/*
 * Builds a buff row's texts first and then copies them, with the row's colour, into its widgets;
 * the cast skips a widget that is absent or is not a text node.
 */
#include "magic/UIBuffDesc.h"

#include "magic/UIBuff.h"
#include "platform/widgets/Text.h"

namespace runehold {

void UIBuffDesc::SetBuff(UIBuff* buff, bool isActive, const std::string& namePrefix) {
    if (!buff) {
        // A null buff blanks the row but leaves textColor as it was.
        if (buffLevel) levelText.clear();
        nameText.clear();
        valueText.clear();
    } else {
        if (buffLevel) levelText = "Lv." + std::to_string(buff->level());
        nameText = namePrefix + buff->buffName();
        valueText = buff->buffValueStr();
        textColor = isActive ? kActiveColor : kInactiveColor;
    }
    // A menu's row shows the texts in its widgets.
    auto put = [this](const platform::Ref<platform::Node>& w, const std::string& s) {
        if (auto* t = dynamic_cast<platform::Text*>(w.get())) {
            t->SetText(s);
            t->color = textColor;
        }
    };
    put(buffLevel, levelText);
    put(buffName, nameText);
    put(buffValue, valueText);
}

}  // namespace runehold
