// The statistics file reader on arbitrary bytes: never out of bounds, never throws; a record it
// accepts has parallel lists and writes back to a file that reads as the same record.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "FuzzSupport.h"
#include "persistence/StatisticsFile.h"

namespace {
void Check(std::string_view bytes) {
    using runehold::StatisticsFile;
    StatisticsFile::Decoded d = StatisticsFile::Decode(bytes);
    if (d.kind != StatisticsFile::Kind::Record) {
        FUZZ_CHECK(!d.error.empty() && d.record == runehold::Statistics{});
        return;
    }
    const runehold::Statistics& s = d.record;
    FUZZ_CHECK(s.dataIds.size() == s.dataParts.size() && s.dataIds.size() == s.dataValues.size());
    StatisticsFile::Decoded again = StatisticsFile::Decode(StatisticsFile::Encode(s, d.saveSequence));
    FUZZ_CHECK(again.kind == StatisticsFile::Kind::Record && again.record == s &&
               again.saveSequence == d.saveSequence);
    // Reading values of what was loaded is safe whatever it holds.
    for (size_t i = 0; i < s.size(); ++i) (void)s.GetValue(s.dataIds[i], s.dataParts[i]);
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view bytes(reinterpret_cast<const char*>(data), size);
    Check(bytes);
    Check(fuzz::Sealed(bytes));
    return 0;
}
