// The preference store's file reader on arbitrary bytes: it never reads out of bounds, never throws,
// and whatever it accepts writes back to a file that reads the same.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "FuzzSupport.h"
#include "platform/FileKeyValueStore.h"

namespace {
void Check(std::string_view bytes) {
    using platform::FileKeyValueStore;
    FileKeyValueStore::Decoded d = FileKeyValueStore::Decode(bytes);
    if (!d.ok) {
        FUZZ_CHECK(!d.error.empty() && d.entries.empty());
        return;
    }
    FileKeyValueStore::Decoded again = FileKeyValueStore::Decode(
        FileKeyValueStore::Encode(d.entries, d.sequence, d.fingerprint ? *d.fingerprint : std::string()));
    FUZZ_CHECK(again.ok && again.entries == d.entries && again.sequence == d.sequence &&
               again.fingerprint == d.fingerprint);
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view bytes(reinterpret_cast<const char*>(data), size);
    Check(bytes);
    Check(fuzz::Sealed(bytes));
    return 0;
}
