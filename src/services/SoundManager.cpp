/*
 * Plays music and effects by clip name through the platform mixer, with one source kept for music
 * and one for effects. OnCreated or SetMixer makes these sources, InitSounds pushes the stored
 * volumes into the mixer and starts the current music, and PlayBGSound changes the track later.
 * Two levels act on the music: its mixer group's decibels, which are the player's stored setting,
 * and the source's own level, which the fade moves between 0.3 and 0.6.
 */
#include "services/SoundManager.h"

#include <cmath>

#include "core/GAMEManager.h"
#include "persistence/CryptedPlayerPrefs.h"
#include "platform/Mixer.h"

namespace runehold {

namespace {

// These are the keys under which the settings persist. Renaming one orphans the saved value, and
// the next read returns the default.
constexpr const char* kBgVolumeKey = "BGSoundVolume";
constexpr const char* kEffectVolumeKey = "EffectSoundVolume";
constexpr const char* kVibrationKey = "Vibration";
// kBgm and kEffect serve twice, as the group a source is created in and as the mixer value that
// sets its decibels, so both uses must stay in step.
constexpr const char* kMaster = "Master";
constexpr const char* kBgm = "Bgm";
constexpr const char* kEffect = "Effect";

}  // namespace

// ---------------------------------------------------------------- AudioSource

AudioSource::~AudioSource() {
    Release();
}

void AudioSource::Attach(platform::Mixer* mixer, const std::string& group) {
    Release();
    mixer_ = mixer;
    id_ = mixer ? mixer->CreateSource(group) : 0;
}

// Clearing both members makes a second call do nothing, which matters because OnDestroyed and the
// destructor both come here.
void AudioSource::Release() {
    if (mixer_ && id_) mixer_->ReleaseSource(id_);
    mixer_ = nullptr;
    id_ = 0;
}

void AudioSource::Play(const std::string& clip, bool loop, float volume) {
    if (mixer_ && id_) mixer_->Play(id_, clip, loop, volume);
}

void AudioSource::PlayOneShot(const std::string& clip, float volumeScale) {
    if (mixer_ && id_) mixer_->PlayOneShot(id_, clip, volumeScale);
}

void AudioSource::Stop() {
    if (mixer_ && id_) mixer_->Stop(id_);
}

bool AudioSource::isPlaying() const {
    return mixer_ && id_ && mixer_->IsPlaying(id_);
}

float AudioSource::volume() const {
    return mixer_ && id_ ? mixer_->Volume(id_) : 0.0f;
}

void AudioSource::SetVolume(float v) {
    if (mixer_ && id_) mixer_->SetVolume(id_, v);
}

// ---------------------------------------------------------------- SoundManager

SoundManager* SoundManager::instance() {
    auto* gm = GAMEManager::instance();
    return gm ? dynamic_cast<SoundManager*>(gm->soundMgr()) : nullptr;
}

void SoundManager::OnCreated() {
    EnsureSources();
}

void SoundManager::SetMixer(platform::Mixer* mixer) {
    mixer_ = mixer;
    // The old sources belong to the previous mixer and must go first, since EnsureSources fills
    // only empty references. With a null mixer both stay empty and the play methods return false.
    if (bgAudio_) bgAudio_->Destroy();
    if (effectAudio_) effectAudio_->Destroy();
    bgAudio_.reset();
    effectAudio_.reset();
    EnsureSources();
}

void SoundManager::EnsureSources() {
    if (!mixer_) return;
    if (!bgAudio_) {
        auto* a = AddChild<AudioSource>();
        a->SetName("BGAudio");
        a->Attach(mixer_, kBgm);
        bgAudio_ = a;
    }
    if (!effectAudio_) {
        auto* a = AddChild<AudioSource>();
        a->SetName("EffectAudio");
        a->Attach(mixer_, kEffect);
        effectAudio_ = a;
    }
}

bool SoundManager::HasClip(const std::string& soundId) const {
    return !soundId.empty() && mixer_ && mixer_->HasClip(soundId);
}

// ---- settings

float SoundManager::bgSoundVolume() {
    // The cache starts at 1, outside the 0 and -80 that the mute toggles write, so a value above 0
    // means the store has not been read. Once 0 or -80 is loaded, later calls skip the store.
    if (bgSoundVolume_ > 0) bgSoundVolume_ = CryptedPlayerPrefs::GetFloat(kBgVolumeKey, defaultVolume);
    return bgSoundVolume_;
}

void SoundManager::SetBgSoundVolume(float decibels) {
    CryptedPlayerPrefs::SetFloat(kBgVolumeKey, decibels);
    bgSoundVolume_ = decibels;
    if (mixer_) mixer_->SetFloat(kBgm, decibels);
}

float SoundManager::effectSoundVolume() {
    if (effectSoundVolume_ > 0)
        effectSoundVolume_ = CryptedPlayerPrefs::GetFloat(kEffectVolumeKey, defaultVolume);
    return effectSoundVolume_;
}

void SoundManager::SetEffectSoundVolume(float decibels) {
    CryptedPlayerPrefs::SetFloat(kEffectVolumeKey, decibels);
    effectSoundVolume_ = decibels;
    if (mixer_) mixer_->SetFloat(kEffect, decibels);
}

bool SoundManager::vibration() {
    if (vibration_ < 0) vibration_ = CryptedPlayerPrefs::GetInt(kVibrationKey, defaultVibration);
    return vibration_ == 1;
}

void SoundManager::SetVibration(bool on) {
    vibration_ = on ? 1 : 0;
    CryptedPlayerPrefs::SetInt(kVibrationKey, vibration_);
}

void SoundManager::InitSounds() {
    SetBgSoundVolume(CryptedPlayerPrefs::GetFloat(kBgVolumeKey, defaultVolume));
    SetEffectSoundVolume(CryptedPlayerPrefs::GetFloat(kEffectVolumeKey, defaultVolume));
    PlayBGSound(currBGSound);
}

// ---- playing

bool SoundManager::Play(const std::string& soundId) {
    if (!HasClip(soundId) || !effectAudio_) return false;
    effectAudio_->PlayOneShot(soundId, 1.0f);
    return true;
}

bool SoundManager::Play(platform::Node* parent, const std::string& soundId, bool loop) {
    if (!HasClip(soundId)) return false;
    // The cast picks the AudioSource overload; a bare nullptr would match both pointer overloads.
    if (!parent) return Play(static_cast<AudioSource*>(nullptr), soundId, loop);
    if (loop) {
        AudioSource* own = nullptr;
        // Only direct children are searched. A source found here is reused, so repeated loops on
        // one object do not pile up sources.
        for (platform::Node* c : parent->children())
            if ((own = dynamic_cast<AudioSource*>(c))) break;
        if (!own) {
            own = parent->AddChild<AudioSource>();
            own->SetName("AudioSource");
            own->Attach(mixer_, kEffect);
        }
        own->Play(soundId, true, 1.0f);
        return true;
    }
    parent->SyncDisplay();
    mixer_->PlayAt(soundId, parent->localPosition.x, parent->localPosition.y, 1.0f);
    return true;
}

bool SoundManager::Play(AudioSource* audio, const std::string& soundId, bool loop) {
    if (!HasClip(soundId)) return false;
    AudioSource* source = audio ? audio : effectAudio_.get();
    if (!source) return false;
    source->Play(soundId, loop, 1.0f);
    return true;
}

void SoundManager::Stop(AudioSource* audio) {
    if (audio) audio->Stop();
}

bool SoundManager::PlayBGSound(const std::string& soundId) {
    if (!HasClip(soundId) || !bgAudio_) return false;
    currBGSound = soundId;
    if (bgAudio_->isPlaying()) bgAudio_->Stop();
    StartFade();
    SetBgSoundVolume(bgSoundVolume());
    // The source keeps the level the fade is moving.
    bgAudio_->Play(soundId, true, bgAudio_->volume());
    return true;
}

void SoundManager::StopBGSound() {
    if (bgAudio_ && bgAudio_->isPlaying()) bgAudio_->Stop();
    currBGSound.clear();
}

void SoundManager::ReduceBGVolume() {
    reduceBGSound_ = true;
    StartFade();
}

void SoundManager::RecoveryBGVolume() {
    reduceBGSound_ = false;
    StartFade();
}

void SoundManager::StartFade() {
    // A running fade is stopped first, or two would write the same source level. The flag is
    // cleared here because a stopped fade never reaches its own last line.
    StopSequence(volumeFader_);
    fading_ = false;
    if (!bgAudio_) return;
    volumeFader_ = StartSequence(VolumeFader());
}

platform::Sequence SoundManager::VolumeFader() {
    fading_ = true;
    const double target = reduceBGSound_ ? kReducedBgLevel : kNormalBgLevel;
    double level = bgAudio_ ? bgAudio_->volume() : target;
    // A fade takes 30 steps of 0.1 seconds, about 3 seconds, whatever the distance. From 0.6 to
    // 0.3 the step is -0.01; reversed halfway at 0.45, it is 0.005 back up to 0.6. With the level
    // already at the target the step is 0 and the loop is skipped.
    const double step = (target - level) / kFadeSteps;
    // The level is counted here, not read back from the source, so float rounding adds no step.
    constexpr double kEps = 1e-6;
    while (step != 0 && (step > 0 ? level < target - kEps : level > target + kEps)) {
        co_await platform::Seconds(kFadeInterval);
        level += step;
        if (bgAudio_) bgAudio_->SetVolume(static_cast<float>(level));
    }
    if (bgAudio_) bgAudio_->SetVolume(static_cast<float>(target));
    fading_ = false;
}

void SoundManager::Mute(bool mute) {
    // Works on the master value alone, so lifting the mute brings back the group volumes without
    // setting them again.
    if (mixer_) mixer_->SetFloat(kMaster, mute ? muteVolume : defaultVolume);
}

}  // namespace runehold
