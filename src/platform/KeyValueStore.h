#pragma once
#include <cstdint>
#include <map>
#include <string>
#include <string_view>

namespace platform {

// The persistent text key-value store under the encrypted preferences: a map from names to texts that
// survives restarts once Save has returned true.
class KeyValueStore {
  public:
    using Entries = std::map<std::string, std::string, std::less<>>;

    virtual ~KeyValueStore() = default;

    // The text stored under `name`; the empty text when the name is absent.
    virtual std::string GetString(std::string_view name) const = 0;
    virtual void SetString(std::string_view name, std::string_view value) = 0;
    virtual bool HasKey(std::string_view name) const = 0;
    virtual void DeleteKey(std::string_view name) = 0;
    virtual void DeleteAll() = 0;
    // Writes everything to the device now. False (with lastError) when it could not; the contents stay
    // in memory and the next Save tries again.
    virtual bool Save() = 0;
    virtual const std::string& lastError() const = 0;

    // Every entry in name order (tools, export).
    virtual const Entries& entries() const = 0;

    // The number of the save now on the device: each Save that writes counts one up. The statistics
    // file carries the number of the store save it belongs to, so a pair left by a crash between the
    // two writes can be matched again.
    uint64_t saveSequence() const { return saveSequence_; }
    // Makes the next Save write (and count) even when no entry changed.
    virtual void MarkChanged() {}

  protected:
    uint64_t saveSequence_ = 0;
};

}  // namespace platform
