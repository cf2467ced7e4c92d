#pragma once
#include <string_view>

namespace platform {

// The audio engine as the game sees it: a mixer with volume parameters in decibels ("Master",
// "Bgm", "Effect"), clips known by name, and sources that play them. A source belongs to one of the
// mixer's groups ("Bgm" or "Effect") and has its own volume (0 .. 1) under the group's level.
// The desktop front end plays for real; the headless mixer records what was asked.
class Mixer {
  public:
    static constexpr float kSilentDb = -80.0f;

    virtual ~Mixer() = default;

    virtual void SetFloat(std::string_view parameter, float decibels) = 0;
    // The parameter's level; 0 dB when it was never set.
    virtual float GetFloat(std::string_view parameter) const = 0;

    // Whether a clip of that exact name exists.
    virtual bool HasClip(std::string_view clip) const = 0;

    // Sources are numbered from 1; 0 is no source.
    virtual int CreateSource(std::string_view group) = 0;
    virtual void ReleaseSource(int source) = 0;

    // Gives the source the clip and starts it (from the beginning).
    virtual void Play(int source, std::string_view clip, bool loop, float volume) = 0;
    // Plays the clip once over whatever the source plays, at the source's volume times `volumeScale`.
    virtual void PlayOneShot(int source, std::string_view clip, float volumeScale) = 0;
    // Plays the clip once from a point of the map, without a source of its own.
    virtual void PlayAt(std::string_view clip, float x, float y, float volume) = 0;
    virtual void Stop(int source) = 0;
    virtual bool IsPlaying(int source) const = 0;
    virtual void SetVolume(int source, float volume) = 0;
    virtual float Volume(int source) const = 0;
};

}  // namespace platform
