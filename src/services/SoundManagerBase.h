#pragma once
#include "platform/Node.h"

namespace runehold {

// Registry slot of the sound manager, which derives from this.
class SoundManagerBase : public platform::Node {
  public:
    // Reads the volume settings and starts the music.
    virtual void InitSounds() {}
};

}  // namespace runehold
