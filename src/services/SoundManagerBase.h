#pragma once
#include <string>

#include "platform/Node.h"

namespace runehold {

// What the game asks of the sound manager, which derives from this. The stand-in plays nothing and
// keeps the two mute settings in memory only.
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
    // The player's music and effect settings (the setting menu's toggles).
    virtual bool bgSoundMute() { return bgMute_; }
    virtual void SetBgSoundMute(bool mute) { bgMute_ = mute; }
    virtual bool effectSoundMute() { return effectMute_; }
    virtual void SetEffectSoundMute(bool mute) { effectMute_ = mute; }

  private:
    bool bgMute_ = false;
    bool effectMute_ = false;
};

}  // namespace runehold
