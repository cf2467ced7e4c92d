#pragma once
#include "platform/Node.h"

namespace runehold {

// Registry slot of the rune manager, which derives from this.
class RuneManagerBase : public platform::Node {};

}  // namespace runehold
