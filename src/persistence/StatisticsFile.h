#pragma once
// The byte layout of statistics files: a small tagged object format, so a file names the type of the
// object it holds and each field by name.
//
//   "RHOB"  u16 format version  u16 flags (0)
//   type name (u32 length + bytes)   u32 field count
//   per field: name (u32 length + bytes), u8 kind, contents
//     kind 1 text: u32 length + bytes
//     kind 2 list of texts: u32 count, each a text
//     kind 3 list of 32-bit integers: u32 count, each 4 bytes
//     kind 4 unsigned 64-bit integer (version 2 on)
//   SHA-256 of everything before it (32 bytes)
//
// All numbers little-endian. From version 2 a statistics file also carries "saveSequence", the number
// of the store save it was written with (see KeyValueStore::saveSequence); version 1 files read as 0.
#include <cstdint>
#include <string>
#include <string_view>

#include "persistence/Statistics.h"

namespace runehold {

struct StatisticsFile {
    static constexpr uint16_t kFormatVersion = 2;
    static constexpr std::string_view kTypeName = "Statistics";

    enum class Kind {
        Record,       // a statistics record
        OtherObject,  // an intact file of some other object
        Damaged,      // not an intact file of this layout (or a record with broken fields)
    };
    struct Decoded {
        Kind kind = Kind::Damaged;
        Statistics record;
        uint64_t saveSequence = 0;
        std::string error;
    };

    static std::string Encode(const Statistics& record, uint64_t saveSequence = 0);
    static Decoded Decode(std::string_view bytes);
    // "TotalData.stat" for the empty id, otherwise the id followed by ".stat". Throws
    // std::invalid_argument for an id that is not a plain file name.
    static std::string FileName(std::string_view statisticsId);
};

}  // namespace runehold
