#pragma once
#include <deque>
#include <functional>
#include <string>

#include "platform/Node.h"
#include "platform/Ref.h"

namespace runehold {

class UISpeechBox;

// Queues speech texts for its box and plays them one after another; hides itself when the queue
// runs dry and then calls the callback of the last Speak.
class UISpeechController : public platform::Node {
  public:
    platform::Ref<UISpeechBox> speechBox;
    std::deque<std::string> contentsQueue;
    std::function<void()> onFinishSpeak;

    // Hides the box, shows the controller, forgets the queue and the callback.
    void Init();
    void Speak(const std::string& content, std::function<void()> onFinish = {});
    void Skip();
    void OnFinishSpeak();
};

}  // namespace runehold
