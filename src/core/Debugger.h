#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "platform/Node.h"

namespace runehold {

// Forwards tagged messages to the device's analytics service as custom events, for the tags listed
// in _analyticsList. A scene object, found when first asked for.
class Debugger : public platform::Node {
  public:
    // The debugger of the loaded scenes, or null.
    static Debugger* instance();
    // Sends an event named `tag` with the field "Message" when the tag is listed; otherwise nothing.
    static void Log(std::string_view tag, std::string_view message);

    // ---- template data
    bool containsFrame = true;
    std::vector<std::string> _tagList;
    std::vector<std::string> _analyticsList;
};

}  // namespace runehold
