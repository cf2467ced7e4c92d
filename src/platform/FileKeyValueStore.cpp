/*
 * Keeps the entries in memory and turns them into one checksummed file and back. The constructor
 * loads at once, trying generations from 0 (the newest) upwards until Decode accepts one. Setters
 * and deletes touch only the map and mark the store dirty; nothing is written out until Save,
 * which encodes the whole map and replaces the file atomically. Load can leave a blocking reason
 * behind, and Save turns down every write while that or a refusal is set.
 */
#include "platform/FileKeyValueStore.h"

#include <fmt/format.h>

#include "platform/AtomicFile.h"
#include "platform/BinaryIO.h"
#include "platform/Crypto.h"
#include "platform/DataFolder.h"
#include "platform/Log.h"

namespace platform {

namespace {
constexpr std::string_view kStoreMagic = "RHKV";
// The version 1 header: magic, version, flags and entry count, 12 bytes. With the 32-byte digest,
// anything under 44 bytes is rejected at once; the extra version 2 fields are checked as they are
// read.
constexpr size_t kHeaderSize = 4 + 2 + 2 + 4;

}  // namespace

std::string FileKeyValueStore::Encode(const Entries& entries, uint64_t sequence, std::string_view fingerprint) {
    ByteWriter w;
    w.Raw(kStoreMagic);
    w.U16(kFormatVersion);
    w.U16(0);
    w.U64(sequence);
    w.Text(fingerprint);
    w.U32(static_cast<uint32_t>(entries.size()));
    for (const auto& [name, value] : entries) {
        w.Text(name);
        w.Text(value);
    }
    // New fields must be written before this, because Decode takes the last 32 bytes as the
    // digest.
    w.Raw(crypto::Sha256Bytes(w.bytes()));
    return w.Take();
}

FileKeyValueStore::Decoded FileKeyValueStore::Decode(std::string_view bytes) {
    Decoded d;
    if (bytes.size() < kHeaderSize + crypto::kSha256Size) {
        d.error = bytes.empty() ? "the file is empty" : "the file is cut short";
        return d;
    }
    ByteReader r(bytes.substr(0, bytes.size() - crypto::kSha256Size));
    std::string_view magic;
    uint16_t version = 0, flags = 0;
    uint32_t count = 0;
    r.Raw(4, magic);
    r.U16(version);
    r.U16(flags);
    if (magic != kStoreMagic) {
        d.error = "not a store file";
        return d;
    }
    // Checked before the checksum, so a file in a newer format is reported as such even if its
    // digest were made differently.
    if (version == 0 || version > kFormatVersion) {
        d.error = fmt::format("format version {} (this build reads {})", version, kFormatVersion);
        return d;
    }
    if (crypto::Sha256Bytes(bytes.substr(0, bytes.size() - crypto::kSha256Size)) !=
        bytes.substr(bytes.size() - crypto::kSha256Size)) {
        d.error = "checksum mismatch";
        return d;
    }
    if (flags != 0) {
        d.error = fmt::format("unknown flags {:#x}", flags);
        return d;
    }
    if (version >= 2) {
        std::string fingerprint;
        if (!r.U64(d.sequence) || !r.Text(fingerprint)) {
            d.error = "the header is cut short";
            return d;
        }
        // An empty text stays nullopt, so callers see the same as for a version 1 file.
        if (!fingerprint.empty()) d.fingerprint = std::move(fingerprint);
    }
    if (!r.U32(count)) {
        d.error = "the header is cut short";
        return d;
    }
    // Each entry takes at least its two lengths.
    if (count > r.left() / 8) {
        // With 20 bytes left, for example, at most 2 entries fit, so a count of 3 stops here
        // before the loop runs.
        d.error = fmt::format("{} entries cannot fit in the file", count);
        return d;
    }
    for (uint32_t i = 0; i < count; ++i) {
        std::string name, value;
        if (!r.Text(name) || !r.Text(value)) {
            d.error = fmt::format("entry {} of {} is cut short", i, count);
            d.entries.clear();
            return d;
        }
        // emplace keeps the first of two equal names; the whole file is rejected rather than
        // choosing between them.
        if (!d.entries.emplace(std::move(name), std::move(value)).second) {
            d.error = fmt::format("entry {} repeats a name", i);
            d.entries.clear();
            return d;
        }
    }
    if (!r.atEnd()) {
        d.error = "bytes after the last entry";
        d.entries.clear();
        return d;
    }
    d.ok = true;
    return d;
}

// A negative count becomes 0, so Load still tries the newest file. The default of 3 means up to
// four files, generations 0 to 3.
FileKeyValueStore::FileKeyValueStore(std::string path, int keepGenerations)
    : path_(std::move(path)), keep_(keepGenerations < 0 ? 0 : keepGenerations) {
    Load();
}

std::string FileKeyValueStore::DefaultPath() {
    return DataFolder::File(kDefaultFileName);
}

void FileKeyValueStore::Load() {
    RemoveStaleTemporaries(path_);
    bool sawAny = false;
    for (int g = 0; g <= keep_; ++g) {
        const std::string file = GenerationPath(path_, g);
        FileRead read = ReadWholeFile(file);
        if (read.status == ReadStatus::Missing) {
            if (g == 0) report_.problems.push_back(file + " is missing");
            continue;
        }
        sawAny = true;
        std::string problem;
        if (read.status == ReadStatus::Ok) {
            Decoded d = Decode(read.bytes);
            if (d.ok) {
                entries_ = std::move(d.entries);
                saveSequence_ = d.sequence;
                storedFingerprint_ = std::move(d.fingerprint);
                report_.generation = g;
                break;
            }
            problem = file + ": " + d.error;
        } else {
            problem = read.error;
        }
        report_.problems.push_back(problem);
        // An unreadable older generation is moved aside too, but only a newest file that cannot be
        // moved blocks saving.
        std::string moveError;
        std::string aside = SetAsideDamaged(file, moveError);
        if (!aside.empty()) {
            report_.setAside.push_back(aside);
        } else if (g == 0) {
            // Never write over a newest file that could not be read.
            blocked_ = problem + "; " + moveError;
        }
    }
    if (report_.generation == 0) {
        report_.problems.clear();
        return;
    }
    if (!sawAny) {
        // A first start: nothing on the device yet.
        report_.problems.clear();
        return;
    }
    // Something newer could not be used: say so once, and write a fresh newest file at the next save.
    dirty_ = true;
    std::string message;
    for (const auto& p : report_.problems) message += (message.empty() ? "" : "; ") + p;
    if (report_.generation > 0)
        message += "; loaded the earlier save " + GenerationPath(path_, report_.generation);
    else
        message += "; no readable save left, starting empty";
    if (!report_.setAside.empty()) {
        message += "; damaged files kept as";
        for (const auto& s : report_.setAside) message += " " + s;
    }
    if (!blocked_.empty()) message += "; saving is refused until the file is moved away";
    Log(LogLevel::Warning, "store", message);
}

// A missing name reads as an empty string; HasKey tells the two apart.
std::string FileKeyValueStore::GetString(std::string_view name) const {
    auto it = entries_.find(name);
    return it == entries_.end() ? std::string() : it->second;
}

// Setting the value already held leaves the dirty flag alone, so a Save after it can skip the
// write.
void FileKeyValueStore::SetString(std::string_view name, std::string_view value) {
    auto it = entries_.find(name);
    if (it != entries_.end()) {
        if (it->second == value) return;
        it->second.assign(value);
    } else {
        entries_.emplace(std::string(name), std::string(value));
    }
    dirty_ = true;
}

bool FileKeyValueStore::HasKey(std::string_view name) const {
    return entries_.find(name) != entries_.end();
}

void FileKeyValueStore::DeleteKey(std::string_view name) {
    if (auto it = entries_.find(name); it != entries_.end()) {
        entries_.erase(it);
        dirty_ = true;
    }
}

void FileKeyValueStore::DeleteAll() {
    if (!entries_.empty()) dirty_ = true;
    entries_.clear();
}

// Refusals are tested before dirty_, so a refused store reports failure even when it has nothing
// to write. After a failed write, dirty_ and saveSequence_ keep their values, and the next Save
// tries again with the same sequence number.
bool FileKeyValueStore::Save() {
    if (!refused_.empty()) {
        error_ = refused_;
        return false;
    }
    if (!blocked_.empty()) {
        error_ = "not saving over a file that could not be read: " + blocked_;
        return false;
    }
    if (!dirty_) {
        error_.clear();
        return true;
    }
    size_t slash = path_.find_last_of('/');
    // A path without a slash, or with its only slash at the front, names no folder to create.
    if (slash != std::string::npos && slash > 0 && !DataFolder::Ensure(path_.substr(0, slash), error_))
        return false;
    if (!WriteFileAtomically(path_, Encode(entries_, saveSequence_ + 1, fingerprint_), keep_, error_))
        return false;
    error_.clear();
    dirty_ = false;
    ++saveSequence_;
    if (!fingerprint_.empty()) storedFingerprint_ = fingerprint_;
    return true;
}

}  // namespace platform
