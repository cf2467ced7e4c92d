#pragma once
#include <string>

#include "platform/Node.h"

namespace runehold {

// What the core asks of the localisation manager, which derives from this.
class LocalizationManagerBase : public platform::Node {
  public:
    // Selects the stored (or the device's) language.
    virtual void Init() {}
    // The text of a key in the selected language; the stand-in shows the key itself.
    virtual std::string GetText(const std::string& key) { return key; }
    // The font that draws the selected language; the stand-in leaves the renderer's default.
    virtual std::string GetProperFont(const std::string& langCode) {
        (void)langCode;
        return {};
    }
    // Counts the changes of language since start.
    virtual int languageStateIndex() const { return 0; }
};

// Something on screen that shows localised texts and refreshes after a change of language.
class LocalizedView {
  public:
    virtual ~LocalizedView() = default;
    virtual void Refresh() = 0;
};

}  // namespace runehold
