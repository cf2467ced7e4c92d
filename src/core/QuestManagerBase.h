#pragma once
#include "platform/Node.h"

namespace runehold {

// Registry slot of the quest manager, which derives from this.
class QuestManagerBase : public platform::Node {
  public:
    // Sets up the quests at the start of play (loads them when `isFirst`).
    virtual void InitQuest(bool isFirst) { (void)isFirst; }
};

}  // namespace runehold
