#pragma once
#include <functional>
#include <string>

#include "platform/Node.h"
#include "platform/Ref.h"
#include "platform/Sequence.h"
#include "platform/widgets/Text.h"

namespace runehold {

class UISpeechController;

// The typewriter speech bubble of the tutorial and the opening: types the localised text one
// character at a time (real time), then waits for a tap or `finalDelayTime` before it finishes.
class UISpeechBox : public platform::Node {
  public:
    // ---- template data
    platform::Ref<UISpeechController> controller;
    platform::Ref<platform::Node> nextArrow;
    float delayTime = 0.1f;     // real seconds per character
    float finalDelayTime = 60;  // real seconds the whole text stays
    bool isLeft = true;
    std::string speakerType;
    platform::Ref<platform::Node> speakerObj;
    platform::Ref<platform::Text> label;  // shows `speechText`; may be empty

    // ---- run time
    bool isSpeaking = false;
    bool isWaiting = false;
    std::string speechText;  // what is shown so far
    std::string wholeText;
    int32_t viewIdx = 0;  // characters shown
    platform::SequenceHandle speak;

    // Text lookup for the keys given to Play in place of the localisation manager (tests, tools).
    static std::function<std::string(const std::string&)> localize;

    // Shows the box and starts typing the localised text of `content`.
    void Play(const std::string& content);
    platform::Sequence Speaking(std::string text);
    // A tap: finishes while waiting; while typing (one character or more shown) shows the whole text.
    void Skip();
    void Finish();

  private:
    platform::Sequence Waiting();
    void ShowText();
};

}  // namespace runehold
