/*
 * Turns sound calls into bookkeeping: a table of live sources changed in place, and a log that
 * gains one record per accepted play. CreateSource has to come first, since Play and PlayOneShot
 * drop calls for an id not in the table and log nothing. Reads of such an id give false or 0.
 */
#include "backends/headless/HeadlessMixer.h"

namespace runehold::backends {

void HeadlessMixer::SetFloat(std::string_view parameter, float decibels) {
    parameters[std::string(parameter)] = decibels;
}

float HeadlessMixer::GetFloat(std::string_view parameter) const {
    auto it = parameters.find(parameter);
    return it == parameters.end() ? 0.0f : it->second;
}

bool HeadlessMixer::HasClip(std::string_view clip) const {
    if (clip.empty()) return false;
    // Erasing the last known name would make every non-empty name a clip.
    return clips.empty() || clips.count(clip) > 0;
}

int HeadlessMixer::CreateSource(std::string_view group) {
    // Ids count up from 1 without reuse, which leaves 0 free to mark PlayAt records.
    const int id = nextSource_++;
    sources[id].group = std::string(group);
    return id;
}

void HeadlessMixer::ReleaseSource(int source) {
    sources.erase(source);
}

void HeadlessMixer::Play(int source, std::string_view clip, bool loop, float volume) {
    auto it = sources.find(source);
    if (it == sources.end()) return;
    it->second.clip = std::string(clip);
    it->second.loop = loop;
    it->second.volume = volume;
    it->second.playing = true;
    plays.push_back({source, std::string(clip), loop, volume, false});
}

void HeadlessMixer::PlayOneShot(int source, std::string_view clip, float volumeScale) {
    auto it = sources.find(source);
    if (it == sources.end()) return;
    // The source's own clip and playing flag stay untouched; volume 0.5 with scale 0.5 is logged
    // as 0.25.
    plays.push_back({source, std::string(clip), false, it->second.volume * volumeScale, true});
}

void HeadlessMixer::PlayAt(std::string_view clip, float, float, float volume) {
    plays.push_back({0, std::string(clip), false, volume, true});
}

void HeadlessMixer::Stop(int source) {
    auto it = sources.find(source);
    if (it != sources.end()) it->second.playing = false;
}

bool HeadlessMixer::IsPlaying(int source) const {
    auto it = sources.find(source);
    // No clip runs out here: even without loop, playing stays true until Stop or ReleaseSource.
    return it != sources.end() && it->second.playing;
}

void HeadlessMixer::SetVolume(int source, float volume) {
    auto it = sources.find(source);
    if (it != sources.end()) it->second.volume = volume;
}

float HeadlessMixer::Volume(int source) const {
    auto it = sources.find(source);
    return it == sources.end() ? 0.0f : it->second.volume;
}

std::vector<std::string> HeadlessMixer::PlayedClips() const {
    std::vector<std::string> out;
    out.reserve(plays.size());
    for (const PlayRecord& p : plays) out.push_back(p.clip);
    return out;
}

}  // namespace runehold::backends
