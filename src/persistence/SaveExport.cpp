/*
 * Packs the preference store's entries and the statistics file into one checksummed block of
 * bytes, and puts such a block back. Collect and Encode lead out, Decode and Restore lead in;
 * Encode and Decode touch only bytes, while Collect reads the live store and Restore replaces its
 * contents. Entries travel as stored, still encrypted, so the key fingerprint goes with them and
 * Restore compares it before changing anything. The store's save sequence ties the statistics to
 * the store: Collect picks a generation by it and Restore stamps the new number in.
 */
#include "persistence/SaveExport.h"

#include <fmt/format.h>

#include <algorithm>

#include "persistence/CryptedPlayerPrefs.h"
#include "persistence/StatisticsFile.h"
#include "persistence/StatisticsStorage.h"
#include "platform/AtomicFile.h"
#include "platform/BinaryIO.h"
#include "platform/Crypto.h"
#include "platform/DataFolder.h"

namespace runehold {

namespace {
constexpr std::string_view kExportMagic = "RHSX";
// Magic, version and flags: 8 bytes. With the 32-byte SHA-256 digest at the end, anything below 40
// bytes is refused as cut short.
constexpr size_t kHeaderSize = 4 + 2 + 2;

bool WriteStatistics(const std::string& path, std::string_view bytes, std::string& error) {
    // For "a/b/stats" the folder "a/b" is ensured; a bare name or a file directly under "/" has no
    // folder to create.
    size_t slash = path.find_last_of('/');
    if (slash != std::string::npos && slash > 0 &&
        !platform::DataFolder::Ensure(path.substr(0, slash), error))
        return false;
    return platform::WriteFileAtomically(path, bytes, StatisticsStorage::kKeepGenerations, error);
}

// Changes the store's contents but does not save them, so the caller must call Save. The entries
// passed in must not be the store's own map, since DeleteAll would empty it before the loop.
void ReplaceEntries(platform::KeyValueStore& store, const platform::KeyValueStore::Entries& entries) {
    store.DeleteAll();
    for (const auto& [name, value] : entries) store.SetString(name, value);
}
}  // namespace

std::string SaveExport::Encode(const SaveExport& save) {
    platform::ByteWriter w;
    w.Raw(kExportMagic);
    w.U16(kFormatVersion);
    w.U16(0);
    w.Text(save.keyFingerprint);
    w.U32(static_cast<uint32_t>(save.entries.size()));
    // Decode insists on strictly ascending names, so this relies on the container iterating in
    // that order.
    for (const auto& [name, value] : save.entries) {
        w.Text(name);
        w.Text(value);
    }
    w.U8(save.statisticsFile ? 1 : 0);
    if (save.statisticsFile) w.Text(*save.statisticsFile);
    // The digest covers every byte written so far and therefore has to come last.
    w.Raw(platform::crypto::Sha256Bytes(w.bytes()));
    return w.Take();
}

SaveExport::Decoded SaveExport::Decode(std::string_view bytes) {
    Decoded d;
    // Clears whatever was already read, so a failed decode never hands out part of a save.
    auto fail = [&d](std::string why) {
        d.ok = false;
        d.save = {};
        d.error = std::move(why);
        return d;
    };
    if (bytes.size() < kExportMagic.size() || bytes.substr(0, kExportMagic.size()) != kExportMagic)
        return fail("not a save export");
    if (bytes.size() < kHeaderSize + platform::crypto::kSha256Size) return fail("damaged (cut short)");
    std::string_view body = bytes.substr(0, bytes.size() - platform::crypto::kSha256Size);
    platform::ByteReader r(body);
    std::string_view magic;
    uint16_t version = 0, flags = 0;
    // These three reads need no check: the length test above leaves at least 8 bytes in the body.
    r.Raw(kExportMagic.size(), magic);
    r.U16(version);
    r.U16(flags);
    if (platform::crypto::Sha256Bytes(body) != bytes.substr(body.size())) return fail("damaged (checksum mismatch)");
    // Only an intact file can say truthfully that it is of a newer format.
    if (version == 0 || version > kFormatVersion)
        return fail(fmt::format("export format version {} (this build reads {})", version, kFormatVersion));
    if (flags != 0) return fail(fmt::format("unknown flags {:#x}", flags));
    uint32_t count = 0;
    if (!r.Text(d.save.keyFingerprint) || !r.U32(count)) return fail("damaged (cut short)");
    // Tested before the loop, so an absurd count is refused without reading a single entry.
    if (count > kMaxEntries)
        return fail(fmt::format("it holds {} entries, more than a save of this game ever has (at most {})", count,
                                kMaxEntries));
    std::string previous;
    for (uint32_t i = 0; i < count; ++i) {
        std::string name, value;
        if (!r.Text(name) || !r.Text(value))
            return fail(fmt::format("damaged (entry {} of {} is cut short)", i, count));
        if (name.size() > kMaxNameBytes || value.size() > kMaxValueBytes)
            return fail(fmt::format("entry {} has a {} of {} bytes, more than a save of this game ever has "
                                    "(names at most {}, values at most {} bytes)",
                                    i, name.size() > kMaxNameBytes ? "name" : "value",
                                    std::max(name.size() > kMaxNameBytes ? name.size() : 0, value.size()),
                                    kMaxNameBytes, kMaxValueBytes));
        // The i > 0 test matters because previous starts empty and an empty first name would look
        // like a repeat. Names a, b, b fail here at entry 2, counting from 0.
        if (i > 0 && name == previous) return fail(fmt::format("damaged (entry {} repeats a name)", i));
        if (i > 0 && name < previous)
            return fail(fmt::format("damaged (entry {} is out of order: names must ascend)", i));
        previous = name;
        // Names ascend, so the end is always the right place and the hint spares a search.
        d.save.entries.emplace_hint(d.save.entries.end(), std::move(name), std::move(value));
    }
    uint8_t hasStatistics = 0;
    if (!r.U8(hasStatistics) || hasStatistics > 1) return fail("damaged (statistics marker)");
    if (hasStatistics) {
        std::string file;
        if (!r.Text(file)) return fail("damaged (statistics cut short)");
        if (file.size() > kMaxStatisticsBytes)
            return fail(fmt::format("its statistics take {} bytes, more than this game ever writes (at most {})",
                                    file.size(), kMaxStatisticsBytes));
        // Decoded only to check it; the original bytes are what the save keeps.
        StatisticsFile::Decoded stats = StatisticsFile::Decode(file);
        if (stats.kind == StatisticsFile::Kind::Damaged)
            return fail("its statistics are damaged (" + stats.error + ")");
        d.save.statisticsFile = std::move(file);
    }
    // The checksum covers surplus bytes too, so it would not reveal them; only this test does.
    if (!r.atEnd()) return fail("damaged (bytes after the end)");
    d.ok = true;
    return d;
}

std::optional<SaveExport> SaveExport::Collect(const platform::KeyValueStore& store,
                                              const std::string& statisticsPath, std::string& error) {
    SaveExport save;
    // The statistics that go with the store as it stands, as the game would load them.
    StatisticsStorage::Pick pick =
        StatisticsStorage::ReadGenerations(statisticsPath, store.saveSequence(), false);
    // No generation and no problems means there are no statistics, and the save goes on without
    // them. No generation but some problems is an error, so that damaged statistics are not
    // exported as missing ones.
    if (pick.generation < 0 && !pick.problems.empty()) {
        error = "the statistics file " + statisticsPath + " is damaged and no earlier one can be read (" +
                pick.problems.front() + ")";
        return std::nullopt;
    }
    if (pick.generation >= 0) save.statisticsFile = std::move(pick.bytes);
    save.entries = store.entries();
    save.keyFingerprint = CryptedPlayerPrefs::KeyFingerprint();
    return save;
}

// Runs the checks that change nothing first, then saves the store, then writes the statistics, and
// puts the old entries back if either write fails.
bool SaveExport::Restore(const SaveExport& save, platform::KeyValueStore& store,
                         const std::string& statisticsPath, std::string& error) {
    if (save.keyFingerprint != CryptedPlayerPrefs::KeyFingerprint()) {
        error =
            "it was written with other pass phrases or salt than this game uses, so none of its values "
            "could be read; nothing was changed";
        return false;
    }
    if (save.statisticsFile &&
        StatisticsFile::Decode(*save.statisticsFile).kind == StatisticsFile::Kind::Damaged) {
        error = "its statistics are damaged; nothing was changed";
        return false;
    }
    // Without statistics the save is a fresh record: an empty one takes the place of a file that is
    // there; where there is none, none is needed.
    std::optional<std::string> statistics = save.statisticsFile;
    // Any status but Missing counts, so a file that exists but cannot be read is replaced as well.
    if (!statistics && platform::ReadWholeFile(statisticsPath).status != platform::ReadStatus::Missing)
        statistics = StatisticsFile::Encode(Statistics{});

    // Taken before the replacement, as both failure paths below restore from it.
    const platform::KeyValueStore::Entries before = store.entries();
    ReplaceEntries(store, save.entries);
    if (!store.Save()) {
        error = "the store could not be saved (" + store.lastError() + "); nothing was changed";
        ReplaceEntries(store, before);
        return false;
    }
    // Renumbered so that the statistics go with the store save just written.
    if (statistics) {
        // Has to follow the store's Save, which settles the sequence number to stamp. Only a
        // decoded Record is encoded again; other kinds are written byte for byte.
        StatisticsFile::Decoded d = StatisticsFile::Decode(*statistics);
        if (d.kind == StatisticsFile::Kind::Record) statistics = StatisticsFile::Encode(d.record, store.saveSequence());
    }
    std::string statsError;
    if (statistics && !WriteStatistics(statisticsPath, *statistics, statsError)) {
        // The new entries are already on the device by now, so putting the old ones back takes a
        // second Save, which can fail too.
        ReplaceEntries(store, before);
        if (store.Save()) {
            error = "the statistics file could not be written (" + statsError +
                    "); the store was put back, nothing was changed";
        } else {
            error =
                "the statistics file could not be written (" + statsError +
                ") and putting the store back failed (" + store.lastError() +
                "); the store now holds the imported entries, its previous contents are its first earlier "
                "generation";
        }
        return false;
    }
    return true;
}

}  // namespace runehold
