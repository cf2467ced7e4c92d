/*
 * Types a text into a label one character at a time, holds the whole text for a while, then clears
 * itself and tells its controller. Play starts the Speaking sequence, which passes into Waiting;
 * Skip jumps ahead from either stage, and the ways out meet in Finish. The single handle `speak`
 * holds the running sequence, so it is stopped before another one takes its place.
 */
#include "battle/UISpeechBox.h"

#include "battle/UISpeechController.h"
#include "core/GAMEManager.h"
#include "services/LocalizationManagerBase.h"

namespace runehold {

std::function<std::string(const std::string&)> UISpeechBox::localize;

namespace {
// Length of the UTF-8 sequence that starts with `lead`, so a character is never cut in half.
size_t Utf8Length(unsigned char lead) {
    // The high bits of the lead byte give the length: 0xC3 >> 5 is 6, so 2 bytes; 0xE2 >> 4 is
    // 0xE, so 3. A stray continuation byte counts as 1, which keeps the typing loop moving.
    if (lead < 0x80) return 1;
    if ((lead >> 5) == 0x6) return 2;
    if ((lead >> 4) == 0xE) return 3;
    if ((lead >> 3) == 0x1E) return 4;
    return 1;
}

std::string SpeechText(const std::string& key) {
    return UISpeechBox::localize ? UISpeechBox::localize(key) : Text(key);
}
}  // namespace

void UISpeechBox::Play(const std::string& content) {
    SetActive(true);
    if (nextArrow) nextArrow->SetActive(false);
    StopSequence(speak);
    speak = StartSequence(Speaking(SpeechText(content)));
}

platform::Sequence UISpeechBox::Speaking(std::string text) {
    if (text.empty()) {
        // The wait lets Play store the handle before Finish stops it and possibly starts the next
        // text.
        co_await platform::NextFrame();
        Finish();
        co_return;
    }
    isSpeaking = true;
    isWaiting = false;
    wholeText = text;
    speechText.clear();
    ShowText();
    viewIdx = 0;
    size_t at = 0;
    while (at < wholeText.size()) {
        co_await platform::RealSeconds(delayTime);
        size_t n = Utf8Length(static_cast<unsigned char>(wholeText[at]));
        speechText.append(wholeText, at, n);
        at += n;
        ++viewIdx;
        ShowText();
    }
    co_await Waiting();
}

platform::Sequence UISpeechBox::Waiting() {
    speechText = wholeText;
    ShowText();
    isSpeaking = false;
    isWaiting = true;
    if (nextArrow) nextArrow->SetActive(true);
    co_await platform::RealSeconds(finalDelayTime);
    Finish();
}

void UISpeechBox::ShowText() {
    if (platform::Text* t = label.get()) t->SetText(speechText);
}

// A tap before the first character appears is ignored.
void UISpeechBox::Skip() {
    if (isWaiting) {
        Finish();
    } else if (isSpeaking && viewIdx > 0) {
        StopSequence(speak);
        speak = StartSequence(Waiting());
    }
}

void UISpeechBox::Finish() {
    StopSequence(speak);
    speechText.clear();
    wholeText.clear();
    ShowText();
    viewIdx = 0;
    isSpeaking = false;
    isWaiting = false;
    // Comes last because the controller may call Play from here, and a later reset would wipe the
    // new text's state.
    if (controller) controller->OnFinishSpeak();
}

}  // namespace runehold
