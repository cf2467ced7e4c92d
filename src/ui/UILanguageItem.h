#pragma once
#include <string>

#include "platform/Node.h"
#include "platform/Ref.h"
#include "platform/widgets/Button.h"
#include "platform/widgets/Text.h"

namespace runehold {

class UILanguageList;

// One row of the language window: a language's name in its own font and a button that selects it.
class UILanguageItem : public platform::Node {
  public:
    std::string language;
    platform::Ref<UILanguageList> parent;
    platform::Ref<platform::Button> langBtn;
    platform::Ref<platform::Text> langNameText;

    // Shows `code` and makes the button usable unless it is the selected language.
    void Set(UILanguageList* list, const std::string& code);
    void RefreshButton();
    // Changes to this row's language, saves (after the change: some save keys are the skills'
    // names in the language) and restarts the game. The selected language does nothing.
    void SelectLanguage();

    void OnStart() override;

  private:
    bool listening_ = false;
};

}  // namespace runehold
