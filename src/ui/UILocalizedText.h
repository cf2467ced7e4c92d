#pragma once
#include "platform/Ref.h"
#include "platform/widgets/Text.h"
#include "services/LocalizationManagerBase.h"

namespace runehold {

// A text that shows the localised text of its own name (the key) in the font of the selected
// language. It refreshes when created, after a change of language, and when shown again after a
// change it missed while hidden.
class UILocalizedText : public platform::Text, public LocalizedView {
  public:
    // The text it drives; itself when not set.
    platform::Ref<platform::Text> targetText;
    bool doLocalization = true;  // replace the text
    bool localizedFont = true;   // replace the font
    // The manager's count of changes at the last refresh.
    int stateIndex = 0;

    void Refresh() override;

    void OnCreated() override;
    void OnEnabled() override;
};

}  // namespace runehold
