#include "ui/UIOpening.h"

#include "battle/UISpeechController.h"
#include "core/GAMEManager.h"
#include "services/SocialManagerBase.h"

namespace runehold {

bool UIOpening::OnOpen() {
    bool go = UIWindow::OnOpen();
    Play();
    return go;
}

void UIOpening::Play() {
    UISpeechController* speech = openingText.get();
    if (!speech || openingLength <= 0) {
        // Nothing to tell: the story counts as ended.
        FinishOrSkip();
        return;
    }
    speech->Init();
    for (int i = 0; i < openingLength; ++i) {
        // Keys: the speech box looks up their texts itself.
        std::string line = "Opening" + std::to_string(i);
        if (i + 1 < openingLength)
            speech->Speak(line);
        else
            speech->Speak(line, [this] { FinishOrSkip(); });
    }
}

void UIOpening::FinishOrSkip() {
    if (finished_) return;
    finished_ = true;
    StopAllSequences();
    auto* gm = GAMEManager::instance();
    if (gm) {
        gm->SetIsFirstPlay(false);
        if (auto* social = gm->socialMgr()) social->SetFirstNotifications();
    }
    // Closed for good: the story is never told again, and the back key must not stop the start-up.
    uiLock = false;
    Close();
    if (gm) gm->Init();
}

}  // namespace runehold
