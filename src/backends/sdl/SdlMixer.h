#pragma once
#include <map>
#include <set>
#include <string>
#include <string_view>

#include "platform/Mixer.h"

struct Mix_Chunk;
typedef struct _Mix_Music Mix_Music;

namespace runehold::backends {

// Decibels to a linear gain (0 .. 1): -80 dB and below is silence, 0 dB and above full.
float DecibelsToGain(float decibels);

// The mixer through SDL_mixer. Clips are `<audioDir>/<name>.ogg`, loaded at their first play and kept.
// Looping clips of "Bgm" sources play as the music stream (faded in); everything else plays on the
// effect channels. The group's and "Master"'s levels scale every source. A clip without a file is
// reported once and skipped; without an audio device everything is silent but keeps its state.
class SdlMixer final : public platform::Mixer {
  public:
    explicit SdlMixer(std::string audioDir);
    ~SdlMixer() override;
    SdlMixer(const SdlMixer&) = delete;
    SdlMixer& operator=(const SdlMixer&) = delete;

    // Opens the audio device; false (and silent from then on) when there is none.
    bool Open();
    bool isOpen() const { return open_; }
    // Stops everything (the app went to the background) or lets it go on.
    void Pause(bool paused);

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

    const std::set<std::string, std::less<>>& missingClips() const { return missing_; }
    int playsStarted() const { return plays_; }

  private:
    struct Source {
        std::string group;
        std::string clip;
        float volume = 1;
        bool loop = false;
        int channel = -1;  // effect channel of the last Play, -1: none
        bool music = false;
    };
    float GroupGain(const std::string& group) const;
    Mix_Chunk* Chunk(std::string_view clip);
    Mix_Music* Music(std::string_view clip);
    bool Missing(std::string_view clip);
    int PlayChunk(Mix_Chunk* chunk, float gain, bool loop);
    void ApplyMusicVolume();

    std::string dir_;
    bool open_ = false;
    std::map<std::string, float, std::less<>> params_;
    std::map<int, Source> sources_;
    int next_ = 1;
    int musicSource_ = 0;
    std::map<std::string, Mix_Chunk*, std::less<>> chunks_;
    std::map<std::string, Mix_Music*, std::less<>> musics_;
    std::set<std::string, std::less<>> missing_;
    mutable std::map<std::string, bool, std::less<>> exists_;
    int plays_ = 0;
};

}  // namespace runehold::backends
