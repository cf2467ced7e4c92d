#pragma once
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace platform {

// The device's analytics service: custom events with named text fields.
class AnalyticsClient {
  public:
    using Fields = std::vector<std::pair<std::string, std::string>>;
    virtual ~AnalyticsClient() = default;
    virtual void SendCustomEvent(std::string_view name, const Fields& fields) = 0;
};

}  // namespace platform
