#pragma once
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Mixer.h"

namespace runehold::backends {

// A mixer without sound: it keeps the parameters and the sources' state and records every play, so
// tests and the simulator can read back what would have been heard. With no clip names given it
// knows every name (the game's sound files arrive with the front end).
class HeadlessMixer final : public platform::Mixer {
  public:
    struct PlayRecord {
        int source = 0;  // 0: played from a point
        std::string clip;
        bool loop = false;
        float volume = 1;
        bool oneShot = false;
    };
    struct SourceState {
        std::string group;
        std::string clip;
        bool loop = false;
        bool playing = false;
        float volume = 1;
    };

    HeadlessMixer() = default;
    explicit HeadlessMixer(std::set<std::string, std::less<>> knownClips) : clips(std::move(knownClips)) {}

    void SetFloat(std::string_view parameter, float decibels) override;
    float GetFloat(std::string_view parameter) const override;
    bool HasClip(std::string_view clip) const override;
    int CreateSource(std::string_view group) override;
    void ReleaseSource(int source) override;
    void Play(int source, std::string_view clip, bool loop, float volume) override;
    void PlayOneShot(int source, std::string_view clip, float volumeScale) override;
    void PlayAt(std::string_view clip, float x, float y, float volume) override;
    void Stop(int source) override;
    bool IsPlaying(int source) const override;
    void SetVolume(int source, float volume) override;
    float Volume(int source) const override;

    // The clips of every play, in order.
    std::vector<std::string> PlayedClips() const;

    std::set<std::string, std::less<>> clips;  // empty: every name is a clip
    std::map<std::string, float, std::less<>> parameters;
    std::map<int, SourceState> sources;
    std::vector<PlayRecord> plays;

  private:
    int nextSource_ = 1;
};

}  // namespace runehold::backends
