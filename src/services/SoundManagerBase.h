#pragma once
#include <string>

#include "platform/Node.h"

namespace runehold {

// What the game asks of the sound manager, which derives from this. The stand-in plays nothing.
class SoundManagerBase : public platform::Node {
  public:
    // Reads the volume settings and starts the music.
    virtual void InitSounds() {}
    // Plays a named sound once; false when there is no such sound.
    virtual bool Play(const std::string& soundId) {
        (void)soundId;
        return false;
    }
    // Silences everything while an ad plays (not stored).
    virtual void Mute(bool mute) { (void)mute; }
};

}  // namespace runehold
