#pragma once
// One portable file that holds a whole save: every entry of the preference store as stored, and the
// statistics file. Layout (little-endian):
//
//   "RHSX"  u16 format version  u16 flags (0)
//   key fingerprint (u32 length + text): which pass phrases and salt the entries were written with
//   u32 entry count, per entry: name and value (each u32 length + bytes), names ascending and unique
//   u8 1 and the statistics file's bytes (u32 length + bytes), or u8 0 when there was no file
//   SHA-256 of everything before it (32 bytes)
#include <optional>
#include <string>
#include <string_view>

#include "platform/KeyValueStore.h"

namespace runehold {

struct SaveExport {
    static constexpr uint16_t kFormatVersion = 1;

    std::string keyFingerprint;
    platform::KeyValueStore::Entries entries;
    std::optional<std::string> statisticsFile;

    struct Decoded;
    static std::string Encode(const SaveExport& save);
    static Decoded Decode(std::string_view bytes);
};

struct SaveExport::Decoded {
    bool ok = false;
    SaveExport save;
    std::string error;
};

}  // namespace runehold
