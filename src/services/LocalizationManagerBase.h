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
};

}  // namespace runehold
