#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "platform/KeyValueStore.h"

namespace platform {

// The key-value store kept in one file of the data folder, written atomically with earlier generations
// beside it (see AtomicFile.h).
//
// Opening reads the newest generation that is intact. A newer one that cannot be read (cut short,
// flipped bits, zeroes, a newer format, missing) is reported in one log line and, when it exists, moved
// aside as <file>.damaged-<time> so that no save replaces it. If a file cannot be read and cannot be
// moved aside either, the store refuses to save rather than overwrite it.
//
// File layout (little-endian):
//   "RHKV"  u16 format version  u16 flags (0)  u32 entry count
//   per entry: u32 name length, name bytes, u32 value length, value bytes (names ascending, unique)
//   SHA-256 of everything before it (32 bytes)
class FileKeyValueStore : public KeyValueStore {
  public:
    static constexpr uint16_t kFormatVersion = 1;
    static constexpr int kDefaultGenerations = 3;
    static constexpr std::string_view kDefaultFileName = "prefs.store";

    struct Decoded {
        bool ok = false;
        Entries entries;
        std::string error;
    };
    static std::string Encode(const Entries& entries);
    static Decoded Decode(std::string_view bytes);

    struct LoadReport {
        int generation = -1;                // generation that was loaded; -1 when none was (fresh store)
        std::vector<std::string> problems;  // why newer generations could not be used
        std::vector<std::string> setAside;  // where damaged files were moved
    };

    // The store in `path`; `keepGenerations` earlier versions are kept beside it.
    explicit FileKeyValueStore(std::string path, int keepGenerations = kDefaultGenerations);
    // The store in the data folder's preference file.
    static std::string DefaultPath();

    std::string GetString(std::string_view name) const override;
    void SetString(std::string_view name, std::string_view value) override;
    bool HasKey(std::string_view name) const override;
    void DeleteKey(std::string_view name) override;
    void DeleteAll() override;
    bool Save() override;
    const std::string& lastError() const override { return error_; }
    const Entries& entries() const override { return entries_; }

    const std::string& path() const { return path_; }
    const LoadReport& loadReport() const { return report_; }
    bool dirty() const { return dirty_; }
    // False when a file that could not be read is still in the way (see above).
    bool canSave() const { return blocked_.empty(); }

  private:
    void Load();

    std::string path_;
    int keep_;
    Entries entries_;
    bool dirty_ = false;
    LoadReport report_;
    std::string blocked_;
    std::string error_;
};

}  // namespace platform
