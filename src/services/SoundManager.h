#pragma once
#include <string>

#include "platform/Node.h"
#include "platform/Ref.h"
#include "platform/Sequence.h"
#include "services/SoundManagerBase.h"

namespace platform {
class Mixer;
}

namespace runehold {

// An audio source of the mixer, held by the object it plays for (created on first need, released
// with the object).
class AudioSource : public platform::Node {
  public:
    ~AudioSource() override;

    // Takes a source of `group` from `mixer`; a source already held is released first.
    void Attach(platform::Mixer* mixer, const std::string& group);
    int id() const { return id_; }
    platform::Mixer* mixer() const { return mixer_; }

    void Play(const std::string& clip, bool loop, float volume);
    void PlayOneShot(const std::string& clip, float volumeScale);
    void Stop();
    bool isPlaying() const;
    float volume() const;
    void SetVolume(float v);

    void OnDestroyed() override { Release(); }

  private:
    void Release();
    platform::Mixer* mixer_ = nullptr;
    int id_ = 0;
};

// Music and sound effects by name, the player's music and effect volumes (on 0 dB or off -80 dB,
// stored), the mute while an ad plays and the music fade between a normal and a reduced level.
// Everything is played through the platform mixer; without one the manager plays nothing.
class SoundManager : public SoundManagerBase {
  public:
    static constexpr float defaultVolume = 0.0f;
    static constexpr float muteVolume = -80.0f;
    static constexpr int defaultVibration = 1;
    static constexpr float kNormalBgLevel = 0.6f;
    static constexpr float kReducedBgLevel = 0.3f;
    static constexpr int kFadeSteps = 30;
    static constexpr double kFadeInterval = 0.1;

    static SoundManager* instance();

    // ---- template data
    // The music now playing; before the first call the start-up music.
    std::string currBGSound = "bgm_main";

    // The mixer (not owned) and the two sources the manager plays on.
    void SetMixer(platform::Mixer* mixer);
    platform::Mixer* mixer() const { return mixer_; }
    AudioSource* bgAudio() const { return bgAudio_.get(); }
    AudioSource* effectAudio() const { return effectAudio_.get(); }

    // ---- settings (read lazily from the store, written at every change)
    float bgSoundVolume();
    void SetBgSoundVolume(float decibels);
    bool bgSoundMute() override { return bgSoundVolume() == muteVolume; }
    void SetBgSoundMute(bool mute) override { SetBgSoundVolume(mute ? muteVolume : defaultVolume); }
    float effectSoundVolume();
    void SetEffectSoundVolume(float decibels);
    bool effectSoundMute() override { return effectSoundVolume() == muteVolume; }
    void SetEffectSoundMute(bool mute) override { SetEffectSoundVolume(mute ? muteVolume : defaultVolume); }
    bool vibration();
    void SetVibration(bool on);
    bool vibrationMute() { return !vibration(); }
    void SetVibrationMute(bool mute) { SetVibration(!mute); }

    // Applies the stored volumes and starts the music `currBGSound`.
    void InitSounds() override;

    // Each returns false and plays nothing for an empty or unknown name.
    // Once on the effect source at full volume.
    bool Play(const std::string& soundId) override;
    // Looping: on the object's own source (given one when it has none); otherwise once from its place.
    virtual bool Play(platform::Node* parent, const std::string& soundId, bool loop);
    // On `audio` (the effect source when null), with looping set to `loop`, at volume 1.
    virtual bool Play(AudioSource* audio, const std::string& soundId, bool loop);
    void Stop(AudioSource* audio);

    virtual bool PlayBGSound(const std::string& soundId);
    void StopBGSound();
    void ReduceBGVolume();
    void RecoveryBGVolume();
    bool reduceBGSound() const { return reduceBGSound_; }
    bool isFading() const { return fading_; }

    // The whole mix silent (an ad plays) or back to the settings; never stored.
    void Mute(bool mute) override;

    void OnCreated() override;

  private:
    bool HasClip(const std::string& soundId) const;
    void EnsureSources();
    void StartFade();
    platform::Sequence VolumeFader();

    platform::Mixer* mixer_ = nullptr;
    platform::Ref<AudioSource> bgAudio_;
    platform::Ref<AudioSource> effectAudio_;
    float bgSoundVolume_ = 1;      // above 0: not read yet
    float effectSoundVolume_ = 1;  // above 0: not read yet
    int vibration_ = -1;           // below 0: not read yet
    bool reduceBGSound_ = false;
    platform::SequenceHandle volumeFader_;
    bool fading_ = false;
};

}  // namespace runehold
