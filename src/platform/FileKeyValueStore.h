#pragma once
#include <cstdint>
#include <optional>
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
// The file also names the key set its values were written with (a fingerprint, see SetFingerprint). A
// store whose fingerprint differs from the one in use can be read but is refused for saving, so that a
// game run with other keys never writes over a save it cannot read.
//
// File layout (little-endian):
//   "RHKV"  u16 format version  u16 flags (0)
//   version 2 on: u64 save sequence, key fingerprint (u32 length + text, empty when none was given)
//   u32 entry count
//   per entry: u32 name length, name bytes, u32 value length, value bytes (names ascending, unique)
//   SHA-256 of everything before it (32 bytes)
// Version 1 files (no sequence, no fingerprint) are still read.
class FileKeyValueStore : public KeyValueStore {
  public:
    static constexpr uint16_t kFormatVersion = 2;
    static constexpr int kDefaultGenerations = 3;
    static constexpr std::string_view kDefaultFileName = "prefs.store";

    struct Decoded {
        bool ok = false;
        Entries entries;
        uint64_t sequence = 0;
        std::optional<std::string> fingerprint;  // none in a version 1 file, or when none was written
        std::string error;
    };
    static std::string Encode(const Entries& entries, uint64_t sequence = 0, std::string_view fingerprint = {});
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
    // False when a file that could not be read is still in the way (see above), or the store is refused.
    bool canSave() const { return blocked_.empty() && refused_.empty(); }

    // The key fingerprint written with every save from now on.
    void SetFingerprint(std::string fingerprint) { fingerprint_ = std::move(fingerprint); }
    // The fingerprint of the file that was loaded; none for a file written before there were any.
    const std::optional<std::string>& storedFingerprint() const { return storedFingerprint_; }
    // Saving is refused with this reason (empty: allowed again); the files stay as they are.
    void Refuse(std::string why) { refused_ = std::move(why); }
    const std::string& refused() const { return refused_; }

    void MarkChanged() override { dirty_ = true; }

  private:
    void Load();

    std::string path_;
    int keep_;
    Entries entries_;
    bool dirty_ = false;
    LoadReport report_;
    std::string blocked_;
    std::string refused_;
    std::string fingerprint_;
    std::optional<std::string> storedFingerprint_;
    std::string error_;
};

}  // namespace platform
