#pragma once
#include "platform/Node.h"

namespace runehold {

// What the core asks of the game-service and notification manager, which derives from this.
class SocialManagerBase : public platform::Node {
  public:
    // Removes the notifications the device shows.
    virtual void ClearNotifications() {}
    // Records the first-start date and schedules the date-reward notifications.
    virtual void SetFirstNotifications() {}
};

}  // namespace runehold
