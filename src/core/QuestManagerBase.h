#pragma once
#include "platform/Node.h"

namespace runehold {

// Registry slot of the quest manager, which derives from this.
class QuestManagerBase : public platform::Node {};

}  // namespace runehold
