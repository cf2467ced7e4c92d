#pragma once
#include <functional>
#include <vector>

#include "platform/Node.h"

namespace runehold {

class UIItem;

// What the core asks of the game-service and notification manager, which derives from this. The
// stand-in has no game service on this device: every sign-in fails, so the leaderboard is never
// shown and its callers get their failure.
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

    // ---- sign-in and the leaderboard
    // Whether the local player is signed in to the game service.
    virtual bool IsAuthenticated() { return false; }
    // Asks the game service to sign the player in; `done` gets the answer (at once here).
    virtual void Login(std::function<void(bool)> done) {
        if (done) done(false);
    }
    // The game service's leaderboard screen; signs in first when needed. `onFailure` runs when the
    // sign-in fails (the setting menu shows "NetworkError").
    void ShowLeaderBoard(std::function<void()> onFailure);

  protected:
    // Puts the platform's leaderboard screen up (the player is signed in).
    virtual void OpenLeaderboardScreen() {}
};

}  // namespace runehold
