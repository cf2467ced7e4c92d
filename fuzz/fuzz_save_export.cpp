// The reader of exported saves (what runehold-save import reads) on arbitrary bytes: never out of
// bounds, never throws; what it accepts writes back to a file that reads the same.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "FuzzSupport.h"
#include "persistence/SaveExport.h"

namespace {
void Check(std::string_view bytes) {
    using runehold::SaveExport;
    SaveExport::Decoded d = SaveExport::Decode(bytes);
    if (!d.ok) {
        FUZZ_CHECK(!d.error.empty() && d.save.entries.empty() && !d.save.statisticsFile);
        return;
    }
    SaveExport::Decoded again = SaveExport::Decode(SaveExport::Encode(d.save));
    FUZZ_CHECK(again.ok && again.save.entries == d.save.entries &&
               again.save.keyFingerprint == d.save.keyFingerprint &&
               again.save.statisticsFile == d.save.statisticsFile);
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view bytes(reinterpret_cast<const char*>(data), size);
    Check(bytes);
    Check(fuzz::Sealed(bytes));
    return 0;
}
