#pragma once
// One portable file that holds a whole save: every entry of the preference store as stored, and the
// statistics file. Layout (little-endian):
//
//   "RHSX"  u16 format version  u16 flags (0)
//   key fingerprint (u32 length + text): which pass phrases and salt the entries were written with
//   u32 entry count, per entry: name and value (each u32 length + bytes), names ascending and unique
//   u8 1 and the statistics file's bytes (u32 length + bytes), or u8 0 when there was no file
//   SHA-256 of everything before it (32 bytes)
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/KeyValueStore.h"

namespace runehold {

struct SaveExport {
    static constexpr uint16_t kFormatVersion = 1;
    // Far beyond what the game writes (a few hundred entries of short values); an export past them is
    // refused, so that no save has to carry it from then on.
    static constexpr uint32_t kMaxEntries = 100000;
    static constexpr size_t kMaxNameBytes = 1024;
    static constexpr size_t kMaxValueBytes = 64 * 1024;
    static constexpr size_t kMaxStatisticsBytes = 4 * 1024 * 1024;

    std::string keyFingerprint;
    platform::KeyValueStore::Entries entries;
    std::optional<std::string> statisticsFile;

    struct Decoded;
    static std::string Encode(const SaveExport& save);
    // Never throws; anything but an intact export of a format this build knows is refused with the
    // reason.
    static Decoded Decode(std::string_view bytes);

    // The save as it stands: every entry of `store`, the statistics file at `statisticsPath` (none when
    // there is no file) and the fingerprint of the keys in use. Nullopt with `error` when the
    // statistics file cannot be read or is damaged: an export without it would not restore the save.
    static std::optional<SaveExport> Collect(const platform::KeyValueStore& store,
                                             const std::string& statisticsPath, std::string& error);

    // Puts `save` in place of the current one: the store's entries are replaced and saved, then the
    // statistics file is replaced (by an empty record when the save had none). Both files keep their
    // earlier generations, so the save that was replaced can still be recovered by hand.
    //
    // Refuses a save written with other pass phrases or salt (its entries would read as absent). False
    // with `error` when it refused or failed; the error says what became of the save, which is as
    // before unless putting the store back after a failed statistics write failed too.
    static bool Restore(const SaveExport& save, platform::KeyValueStore& store,
                        const std::string& statisticsPath, std::string& error);
};

struct SaveExport::Decoded {
    bool ok = false;
    SaveExport save;
    std::string error;
};

}  // namespace runehold
