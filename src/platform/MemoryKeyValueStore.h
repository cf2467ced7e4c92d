#pragma once
#include "platform/KeyValueStore.h"

namespace platform {

// A store that lives in memory only (tests, tools working on copies). Save counts calls.
class MemoryKeyValueStore : public KeyValueStore {
  public:
    MemoryKeyValueStore() = default;
    explicit MemoryKeyValueStore(Entries entries) : entries_(std::move(entries)) {}

    std::string GetString(std::string_view name) const override;
    void SetString(std::string_view name, std::string_view value) override;
    bool HasKey(std::string_view name) const override;
    void DeleteKey(std::string_view name) override;
    void DeleteAll() override;
    bool Save() override;
    const std::string& lastError() const override { return error_; }
    const Entries& entries() const override { return entries_; }

    int saveCount() const { return saveCount_; }
    // Makes the next saves fail with this message (empty: succeed again).
    void FailSaves(std::string message) { error_ = std::move(message); }

  private:
    Entries entries_;
    std::string error_;
    int saveCount_ = 0;
};

}  // namespace platform
