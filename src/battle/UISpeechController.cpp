/*
 * Feeds texts to one speech box in order: Speak plays at once or queues while the box is busy, and
 * the box reports back through OnFinishSpeak, which plays the next text or closes up.
 */
#include "battle/UISpeechController.h"

#include "battle/UISpeechBox.h"

namespace runehold {

void UISpeechController::Init() {
    if (speechBox) speechBox->SetActive(false);
    SetActive(true);
    contentsQueue.clear();
    onFinishSpeak = nullptr;
}

void UISpeechController::Speak(const std::string& content, std::function<void()> onFinish) {
    // Must precede storing the callback, since Init clears it.
    if (!activeSelf()) Init();
    onFinishSpeak = std::move(onFinish);
    if (!speechBox) return;
    if (speechBox->isSpeaking || speechBox->isWaiting)
        contentsQueue.push_back(content);
    else
        speechBox->Play(content);
}

void UISpeechController::Skip() {
    if (speechBox) speechBox->Skip();
}

void UISpeechController::OnFinishSpeak() {
    if (!contentsQueue.empty()) {
        std::string next = std::move(contentsQueue.front());
        contentsQueue.pop_front();
        if (speechBox) speechBox->Play(next);
        return;
    }
    if (speechBox) speechBox->SetActive(false);
    // Deactivated before the callback runs, so a Speak from inside it starts afresh through Init.
    SetActive(false);
    if (onFinishSpeak) {
        auto cb = onFinishSpeak;  // the callback may speak again and replace it
        cb();
    }
}

}  // namespace runehold
