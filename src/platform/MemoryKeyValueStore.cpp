/*
 * Keeps the entries in a map and imitates saving by counting, with nothing written out.
 */
#include "platform/MemoryKeyValueStore.h"

namespace platform {

std::string MemoryKeyValueStore::GetString(std::string_view name) const {
    auto it = entries_.find(name);
    // A missing key reads like an empty value; HasKey tells them apart.
    return it == entries_.end() ? std::string() : it->second;
}

void MemoryKeyValueStore::SetString(std::string_view name, std::string_view value) {
    entries_.insert_or_assign(std::string(name), std::string(value));
}

bool MemoryKeyValueStore::HasKey(std::string_view name) const {
    return entries_.find(name) != entries_.end();
}

void MemoryKeyValueStore::DeleteKey(std::string_view name) {
    if (auto it = entries_.find(name); it != entries_.end()) entries_.erase(it);
}

void MemoryKeyValueStore::DeleteAll() {
    entries_.clear();
}

bool MemoryKeyValueStore::Save() {
    ++saveCount_;
    // saveCount_ has already grown, so it includes failed saves; saveSequence_ advances on success
    // alone.
    if (!error_.empty()) return false;
    ++saveSequence_;
    return true;
}

}  // namespace platform
