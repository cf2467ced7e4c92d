#include "services/SocialManagerBase.h"

#include "platform/Ref.h"

namespace runehold {

void SocialManagerBase::ShowLeaderBoard(std::function<void()> onFailure) {
    if (IsAuthenticated()) {
        OpenLeaderboardScreen();
        return;
    }
    // The answer may come after this manager is gone (a scene reload).
    platform::Ref<SocialManagerBase> self(this);
    Login([self, onFailure = std::move(onFailure)](bool signedIn) {
        if (signedIn) {
            if (SocialManagerBase* social = self.get()) social->OpenLeaderboardScreen();
        } else if (onFailure) {
            onFailure();
        }
    });
}

}  // namespace runehold
