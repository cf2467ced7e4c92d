#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "platform/AnalyticsClient.h"

namespace platform {

// Keeps every event it is sent (there is no analytics service on a desktop or in tests).
class RecordingAnalytics final : public AnalyticsClient {
  public:
    struct Event {
        std::string name;
        Fields fields;
    };
    void SendCustomEvent(std::string_view name, const Fields& fields) override {
        events.push_back({std::string(name), fields});
    }
    std::vector<Event> events;
};

}  // namespace platform
