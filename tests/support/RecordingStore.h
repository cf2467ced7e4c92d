#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "persistence/CryptedPlayerPrefs.h"
#include "platform/MemoryKeyValueStore.h"

namespace runehold::testing {

// A memory store that remembers the order in which names are written.
class RecordingStore : public platform::MemoryKeyValueStore {
  public:
    using MemoryKeyValueStore::MemoryKeyValueStore;
    std::vector<std::string> writes;
    void SetString(std::string_view name, std::string_view value) override {
        writes.emplace_back(name);
        MemoryKeyValueStore::SetString(name, value);
    }
    // Position of the first write of `key`; -1 when it was not written.
    int FirstWrite(std::string_view key) const {
        const std::string stored = CryptedPlayerPrefs::StoredName(key);
        for (size_t i = 0; i < writes.size(); ++i)
            if (writes[i] == stored) return static_cast<int>(i);
        return -1;
    }
};

}  // namespace runehold::testing
