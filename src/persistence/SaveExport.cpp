#include "persistence/SaveExport.h"

#include <fmt/format.h>

#include "persistence/StatisticsFile.h"
#include "platform/BinaryIO.h"
#include "platform/Crypto.h"

namespace runehold {

namespace {
constexpr std::string_view kMagic = "RHSX";
constexpr size_t kChecksumSize = 32;

std::string Checksum(std::string_view bytes) {
    auto sum = platform::crypto::Sha256(platform::crypto::AsBytes(bytes));
    return std::string(reinterpret_cast<const char*>(sum.data()), sum.size());
}
}  // namespace

std::string SaveExport::Encode(const SaveExport& save) {
    platform::ByteWriter w;
    w.Raw(kMagic);
    w.U16(kFormatVersion);
    w.U16(0);
    w.Text(save.keyFingerprint);
    w.U32(static_cast<uint32_t>(save.entries.size()));
    for (const auto& [name, value] : save.entries) {
        w.Text(name);
        w.Text(value);
    }
    w.U8(save.statisticsFile ? 1 : 0);
    if (save.statisticsFile) w.Text(*save.statisticsFile);
    w.Raw(Checksum(w.bytes()));
    return w.Take();
}

SaveExport::Decoded SaveExport::Decode(std::string_view bytes) {
    Decoded d;
    auto fail = [&d](std::string why) {
        d.ok = false;
        d.save = {};
        d.error = std::move(why);
        return d;
    };
    if (bytes.size() < 8 + kChecksumSize || bytes.substr(0, 4) != kMagic) return fail("not a save export");
    std::string_view body = bytes.substr(0, bytes.size() - kChecksumSize);
    platform::ByteReader r(body);
    std::string_view magic;
    uint16_t version = 0, flags = 0;
    r.Raw(4, magic);
    r.U16(version);
    r.U16(flags);
    if (version == 0 || version > kFormatVersion)
        return fail(fmt::format("export format version {} (this build reads {})", version, kFormatVersion));
    if (Checksum(body) != bytes.substr(body.size())) return fail("damaged (checksum mismatch)");
    if (flags != 0) return fail(fmt::format("unknown flags {:#x}", flags));
    uint32_t count = 0;
    if (!r.Text(d.save.keyFingerprint) || !r.U32(count)) return fail("damaged (cut short)");
    for (uint32_t i = 0; i < count; ++i) {
        std::string name, value;
        if (!r.Text(name) || !r.Text(value)) return fail(fmt::format("damaged (entry {} of {} is cut short)", i, count));
        if (!d.save.entries.emplace(std::move(name), std::move(value)).second)
            return fail(fmt::format("damaged (entry {} repeats a name)", i));
    }
    uint8_t hasStatistics = 0;
    if (!r.U8(hasStatistics) || hasStatistics > 1) return fail("damaged (statistics marker)");
    if (hasStatistics) {
        std::string file;
        if (!r.Text(file)) return fail("damaged (statistics cut short)");
        StatisticsFile::Decoded stats = StatisticsFile::Decode(file);
        if (stats.kind == StatisticsFile::Kind::Damaged) return fail("its statistics are damaged (" + stats.error + ")");
        d.save.statisticsFile = std::move(file);
    }
    if (!r.atEnd()) return fail("damaged (bytes after the end)");
    d.ok = true;
    return d;
}

}  // namespace runehold
