/*
 * Turns a statistics record into a checksummed sequence of named, typed fields and back. Encoding
 * appends header, fields and hash to one writer. Decoding first checks size, magic, version and
 * hash, then collects the fields into a map by name, and only then fills a record, so field order
 * in the file does not matter. Failures come back as a kind with an error text.
 */
#include "persistence/StatisticsFile.h"

#include <fmt/format.h>

#include <map>
#include <stdexcept>
#include <variant>
#include <vector>

#include "platform/BinaryIO.h"
#include "platform/Crypto.h"

namespace runehold {

namespace {
constexpr std::string_view kStatsMagic = "RHOB";
enum : uint8_t { kText = 1, kTextList = 2, kIntList = 3, kU64 = 4 };

using FieldValue = std::variant<std::string, std::vector<std::string>, std::vector<int32_t>, uint64_t>;

// Decode finds a field by this name and checks its kind, so both must match what it asks for.
void WriteTexts(platform::ByteWriter& w, std::string_view name, const std::vector<std::string>& list) {
    w.Text(name);
    w.U8(kTextList);
    w.U32(static_cast<uint32_t>(list.size()));
    for (const auto& s : list) w.Text(s);
}

// Reads one field's contents; false when cut short or of an unknown kind.
bool ReadField(platform::ByteReader& r, uint8_t kind, FieldValue& out) {
    uint32_t count = 0;
    switch (kind) {
        case kText: {
            std::string s;
            if (!r.Text(s)) return false;
            out = std::move(s);
            return true;
        }
        case kTextList: {
            // A text takes at least the 4 bytes of its length, so a larger count cannot be
            // genuine. With 40 bytes left, a count of 11 is refused here, before memory is
            // reserved for it.
            if (!r.U32(count) || count > r.left() / 4) return false;
            std::vector<std::string> list;
            list.reserve(count);
            for (uint32_t i = 0; i < count; ++i) {
                std::string s;
                if (!r.Text(s)) return false;
                list.push_back(std::move(s));
            }
            out = std::move(list);
            return true;
        }
        case kIntList: {
            // The list is allocated at full size before it is read, so the count is first held to
            // the 4-byte integers that still fit.
            if (!r.U32(count) || count > r.left() / 4) return false;
            std::vector<int32_t> list(count);
            for (auto& v : list)
                if (!r.I32(v)) return false;
            out = std::move(list);
            return true;
        }
        case kU64: {
            uint64_t v = 0;
            if (!r.U64(v)) return false;
            out = v;
            return true;
        }
        default:
            return false;
    }
}
}  // namespace

std::string StatisticsFile::Encode(const Statistics& record, uint64_t saveSequence) {
    platform::ByteWriter w;
    w.Raw(kStatsMagic);
    w.U16(kFormatVersion);
    w.U16(0);
    w.Text(kTypeName);
    // Must equal the number of fields written below: Decode reads exactly this many and then
    // rejects leftover bytes.
    w.U32(5);
    w.Text("statisticsId");
    w.U8(kText);
    w.Text(record.statisticsId);
    WriteTexts(w, "dataIds", record.dataIds);
    WriteTexts(w, "dataParts", record.dataParts);
    w.Text("dataValues");
    w.U8(kIntList);
    w.U32(static_cast<uint32_t>(record.dataValues.size()));
    for (int32_t v : record.dataValues) w.I32(v);
    w.Text("saveSequence");
    w.U8(kU64);
    w.U64(saveSequence);
    // Has to come last, as the hash covers all the bytes written so far.
    w.Raw(platform::crypto::Sha256Bytes(w.bytes()));
    return w.Take();
}

StatisticsFile::Decoded StatisticsFile::Decode(std::string_view bytes) {
    Decoded d;
    // Clears the record as well, so a damaged result does not carry part of one.
    auto damaged = [&d](std::string why) {
        d.kind = Kind::Damaged;
        d.record = {};
        d.error = std::move(why);
        return d;
    };
    // The smallest size is 8 header bytes plus the hash. This keeps the subtraction below from
    // wrapping round and guarantees that the three header reads succeed, which is why their
    // results are not checked.
    if (bytes.size() < 4 + 2 + 2 + platform::crypto::kSha256Size)
        return damaged(bytes.empty() ? "the file is empty" : "the file is cut short");
    std::string_view body = bytes.substr(0, bytes.size() - platform::crypto::kSha256Size);
    platform::ByteReader r(body);
    std::string_view magic;
    uint16_t version = 0, flags = 0;
    r.Raw(4, magic);
    r.U16(version);
    r.U16(flags);
    // Magic and version are tested before the checksum, so a foreign file or a newer format gets
    // its own message instead of a checksum mismatch.
    if (magic != kStatsMagic) return damaged("not an object file");
    if (version == 0 || version > kFormatVersion)
        return damaged(fmt::format("format version {} (this build reads {})", version, kFormatVersion));
    if (platform::crypto::Sha256Bytes(body) != bytes.substr(body.size())) return damaged("checksum mismatch");
    if (flags != 0) return damaged(fmt::format("unknown flags {:#x}", flags));

    std::string typeName;
    uint32_t fieldCount = 0;
    if (!r.Text(typeName) || !r.U32(fieldCount)) return damaged("the header is cut short");
    std::map<std::string, FieldValue> fields;
    for (uint32_t i = 0; i < fieldCount; ++i) {
        std::string name;
        uint8_t kind = 0;
        FieldValue value;
        if (!r.Text(name) || !r.U8(kind) || !ReadField(r, kind, value))
            return damaged(fmt::format("field {} of {} is cut short or of an unknown kind", i, fieldCount));
        // The map's emplace does not overwrite, so a second field of the same name is an error
        // rather than a silent replacement.
        if (!fields.emplace(std::move(name), std::move(value)).second)
            return damaged(fmt::format("field {} repeats a name", i));
    }
    if (!r.atEnd()) return damaged("bytes after the last field");
    // Reached only once the checksum and all fields have proved readable, so an intact file of
    // another type is told apart from a damaged one.
    if (typeName != kTypeName) {
        d.kind = Kind::OtherObject;
        d.error = "the file holds a " + typeName + ", not statistics";
        return d;
    }

    // Moves the value out of the map, so a name can be taken only once. Returns false for a
    // missing name and for a value of another type.
    auto take = [&fields]<class T>(const char* name, T& out) {
        auto it = fields.find(name);
        if (it == fields.end() || !std::holds_alternative<T>(it->second)) return false;
        out = std::move(std::get<T>(it->second));
        return true;
    };
    Statistics s;
    if (!take("statisticsId", s.statisticsId) || !take("dataIds", s.dataIds) ||
        !take("dataParts", s.dataParts) || !take("dataValues", s.dataValues))
        return damaged("a field of the record is missing or of the wrong kind");
    // Statistics uses one index for all three lists, so unequal lengths would let a lookup read
    // past the end of the shorter one.
    if (s.dataIds.size() != s.dataParts.size() || s.dataIds.size() != s.dataValues.size())
        return damaged("the record's lists differ in length");
    // An absent field is accepted and leaves the sequence at 0; a present one must be of the right
    // kind.
    if (fields.count("saveSequence") && !take("saveSequence", d.saveSequence))
        return damaged("the save sequence is of the wrong kind");
    d.kind = Kind::Record;
    d.record = std::move(s);
    return d;
}

std::string StatisticsFile::FileName(std::string_view statisticsId) {
    if (statisticsId.empty()) return "TotalData.stat";
    // The id becomes part of a path, so a slash or a dot name could lead out of the folder, and a
    // zero byte would end the name early in C file calls.
    if (statisticsId.find('/') != std::string_view::npos ||
        statisticsId.find('\0') != std::string_view::npos || statisticsId == "." || statisticsId == "..")
        throw std::invalid_argument("a statistics id must be a plain file name");
    return std::string(statisticsId) + ".stat";
}

}  // namespace runehold
