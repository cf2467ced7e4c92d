/*
 * Maps numbered sources and named clips onto SDL_mixer: looping "Bgm" clips use the single music
 * stream, other clips a pool of effect channels. The play methods fetch a clip through Chunk or
 * Music, which load it once and keep it, and scale it by the gains of "Master" and the group.
 * Nothing sounds until Open has succeeded, yet sources, volumes and levels are still recorded.
 * musicSource_ names the source that owns the music stream, and Play and Stop keep it current.
 */
#include "backends/sdl/SdlMixer.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <cmath>
#include <filesystem>

#include "platform/Log.h"

namespace runehold::backends {

namespace {
constexpr int kChannels = 24;
constexpr int kMusicFadeMs = 600;

// Rounds a gain to SDL_mixer's volume range, so 0.5 becomes 64 of 128. The lower clamp matters
// because Mix_Volume treats a negative volume as a query and changes nothing.
int MixVolume(float gain) {
    const int v = static_cast<int>(std::lround(gain * MIX_MAX_VOLUME));
    return v < 0 ? 0 : v > MIX_MAX_VOLUME ? MIX_MAX_VOLUME : v;
}
}  // namespace

float DecibelsToGain(float decibels) {
    if (!(decibels > platform::Mixer::kSilentDb)) return 0;  // NaN is silence too
    if (decibels >= 0) return 1;
    // Each 20 dB down divides the gain by ten: -20 gives 0.1 and -40 gives 0.01.
    return std::pow(10.0f, decibels / 20.0f);
}

SdlMixer::SdlMixer(std::string audioDir) : dir_(std::move(audioDir)) {}

SdlMixer::~SdlMixer() {
    // Chunk and Music load nothing while the device is closed, so there is nothing to free here.
    if (!open_) return;
    Mix_HaltMusic();
    Mix_HaltChannel(-1);
    for (auto& [n, c] : chunks_) Mix_FreeChunk(c);
    for (auto& [n, m] : musics_) Mix_FreeMusic(m);
    Mix_CloseAudio();
    Mix_Quit();
}

bool SdlMixer::Open() {
    if (open_) return true;
    Mix_Init(MIX_INIT_OGG);
    if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        platform::Log(platform::LogLevel::Warning, "audio", std::string("no sound: ") + Mix_GetError());
        return false;
    }
    Mix_AllocateChannels(kChannels);
    open_ = true;
    return true;
}

void SdlMixer::Pause(bool paused) {
    if (!open_) return;
    if (paused) {
        Mix_PauseMusic();
        Mix_Pause(-1);
    } else {
        Mix_ResumeMusic();
        Mix_Resume(-1);
    }
}

// The level is kept even without a device. One-shots belong to no source's channel, so they are
// not looked up here.
void SdlMixer::SetFloat(std::string_view parameter, float decibels) {
    params_[std::string(parameter)] = decibels;
    if (!open_) return;
    ApplyMusicVolume();
    // Effects that are still sounding follow the new level.
    for (auto& [id, s] : sources_)
        if (!s.music && s.channel >= 0 && Mix_Playing(s.channel))
            Mix_Volume(s.channel, MixVolume(GroupGain(s.group) * s.volume));
}

float SdlMixer::GetFloat(std::string_view parameter) const {
    auto it = params_.find(parameter);
    return it == params_.end() ? 0.0f : it->second;
}

// Multiplying gains adds the decibels: "Master" at -20 and the group at -20 give 0.01. A level
// never set counts as 0 dB, and silence in either one mutes the result.
float SdlMixer::GroupGain(const std::string& group) const {
    return DecibelsToGain(GetFloat("Master")) * DecibelsToGain(GetFloat(group));
}

bool SdlMixer::HasClip(std::string_view clip) const {
    auto it = exists_.find(clip);
    if (it != exists_.end()) return it->second;
    std::error_code ec;
    const bool ok = std::filesystem::is_regular_file(dir_ + "/" + std::string(clip) + ".ogg", ec);
    // Both answers are remembered, so a file that appears or vanishes later goes unnoticed.
    exists_[std::string(clip)] = ok;
    return ok;
}

bool SdlMixer::Missing(std::string_view clip) {
    if (HasClip(clip)) return false;
    if (missing_.insert(std::string(clip)).second)
        platform::Log(platform::LogLevel::Warning, "audio", "no sound file " + dir_ + "/" + std::string(clip) + ".ogg");
    return true;
}

Mix_Chunk* SdlMixer::Chunk(std::string_view clip) {
    if (!open_ || Missing(clip)) return nullptr;
    auto it = chunks_.find(clip);
    if (it != chunks_.end()) return it->second;
    const std::string path = dir_ + "/" + std::string(clip) + ".ogg";
    Mix_Chunk* c = Mix_LoadWAV(path.c_str());
    if (!c) platform::Log(platform::LogLevel::Warning, "audio", path + ": " + Mix_GetError());
    chunks_[std::string(clip)] = c;  // a file that cannot be read is tried once
    return c;
}

Mix_Music* SdlMixer::Music(std::string_view clip) {
    if (!open_ || Missing(clip)) return nullptr;
    auto it = musics_.find(clip);
    if (it != musics_.end()) return it->second;
    const std::string path = dir_ + "/" + std::string(clip) + ".ogg";
    Mix_Music* m = Mix_LoadMUS(path.c_str());
    if (!m) platform::Log(platform::LogLevel::Warning, "audio", path + ": " + Mix_GetError());
    musics_[std::string(clip)] = m;
    return m;
}

// Starts the chunk on the first free channel and returns that channel, or -1 if there is no chunk
// or no channel is free. The volume can only be set afterwards, once the channel is known.
int SdlMixer::PlayChunk(Mix_Chunk* chunk, float gain, bool loop) {
    if (!chunk) return -1;
    const int ch = Mix_PlayChannel(-1, chunk, loop ? -1 : 0);
    if (ch >= 0) {
        Mix_Volume(ch, MixVolume(gain));
        ++plays_;
    }
    return ch;
}

void SdlMixer::ApplyMusicVolume() {
    // Ids start at 1, so a musicSource_ of 0 finds no source and the stream's volume is left
    // alone.
    auto it = sources_.find(musicSource_);
    if (it == sources_.end()) return;
    Mix_VolumeMusic(MixVolume(GroupGain(it->second.group) * it->second.volume));
}

int SdlMixer::CreateSource(std::string_view group) {
    const int id = next_++;
    sources_[id].group = std::string(group);
    return id;
}

void SdlMixer::ReleaseSource(int source) {
    Stop(source);
    sources_.erase(source);
}

void SdlMixer::Play(int source, std::string_view clip, bool loop, float volume) {
    auto it = sources_.find(source);
    if (it == sources_.end()) return;
    // Must come before the fields change: Stop needs the old clip, channel and music flag to find
    // what to end.
    Stop(source);
    Source& s = it->second;
    s.clip = std::string(clip);
    s.loop = loop;
    s.volume = volume;
    s.music = loop && s.group == "Bgm";
    if (s.music) {
        // Set before ApplyMusicVolume, which looks the source up through it.
        musicSource_ = source;
        if (Mix_Music* m = Music(clip)) {
            ApplyMusicVolume();
            if (Mix_FadeInMusic(m, -1, kMusicFadeMs) == 0) ++plays_;
        }
        return;
    }
    s.channel = PlayChunk(Chunk(clip), GroupGain(s.group) * volume, loop);
}

// The channel is not stored in the source, so one-shots may overlap and Stop does not end them.
void SdlMixer::PlayOneShot(int source, std::string_view clip, float volumeScale) {
    auto it = sources_.find(source);
    if (it == sources_.end()) return;
    PlayChunk(Chunk(clip), GroupGain(it->second.group) * it->second.volume * volumeScale, false);
}

void SdlMixer::PlayAt(std::string_view clip, float, float, float volume) {
    PlayChunk(Chunk(clip), GroupGain("Effect") * volume, false);
}

void SdlMixer::Stop(int source) {
    auto it = sources_.find(source);
    if (it == sources_.end()) return;
    Source& s = it->second;
    if (open_) {
        if (s.music && musicSource_ == source) Mix_FadeOutMusic(kMusicFadeMs / 2);
        // SDL_mixer reuses a channel once its sound has ended, so it is halted only if it still
        // holds this clip's chunk.
        if (s.channel >= 0 && Mix_Playing(s.channel) && Mix_GetChunk(s.channel) == chunks_[s.clip])
            Mix_HaltChannel(s.channel);
    }
    if (musicSource_ == source) musicSource_ = 0;
    s.channel = -1;
    s.music = false;
    s.clip.clear();
}

// With a device this asks SDL_mixer and checks that the channel still holds the source's own
// chunk. Without one, a looping clip plays until stopped and any other clip has already ended.
bool SdlMixer::IsPlaying(int source) const {
    auto it = sources_.find(source);
    if (it == sources_.end() || it->second.clip.empty()) return false;
    const Source& s = it->second;
    // Without sound a started clip counts as playing until stopped, as the game expects.
    if (!open_) return s.loop;
    if (s.music) return musicSource_ == source && Mix_PlayingMusic();
    if (s.channel < 0) return false;
    auto c = chunks_.find(s.clip);
    return Mix_Playing(s.channel) && c != chunks_.end() && Mix_GetChunk(s.channel) == c->second;
}

void SdlMixer::SetVolume(int source, float volume) {
    auto it = sources_.find(source);
    if (it == sources_.end()) return;
    it->second.volume = volume;
    if (!open_) return;
    if (source == musicSource_) ApplyMusicVolume();
    else if (IsPlaying(source)) Mix_Volume(it->second.channel, MixVolume(GroupGain(it->second.group) * volume));
}

float SdlMixer::Volume(int source) const {
    auto it = sources_.find(source);
    return it == sources_.end() ? 0.0f : it->second.volume;
}

}  // namespace runehold::backends
