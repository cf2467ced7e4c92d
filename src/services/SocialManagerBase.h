#pragma once
#include <vector>

#include "platform/Node.h"

namespace runehold {

class UIItem;

// What the core asks of the game-service and notification manager, which derives from this.
class SocialManagerBase : public platform::Node {
  public:
    // Removes the notifications the device shows.
    virtual void ClearNotifications() {}
    // Records the first-start date and schedules the date-reward notifications.
    virtual void SetFirstNotifications() {}
    // Reports the highest stage to the leaderboard (after every save of the player).
    virtual void ReportScore(int score) { (void)score; }
    // The date rewards now due, already in the player's inventory; none until date rewards exist.
    virtual std::vector<UIItem*> GetDateReward() { return {}; }
};

}  // namespace runehold
