/*
 * Loads and saves statistics files so that they stay paired with the key-value store, using the
 * store's save sequence as the link. A load reads the current file and its earlier generations,
 * picks the one that fits the store and remembers the newest sequence found. A later save stamps
 * the record with the store's next sequence and uses the remembered one to decide whether
 * generations are rotated. Saving does nothing until a load has succeeded, and resetting a record
 * closes it again.
 */
#include "persistence/StatisticsStorage.h"

#include <stdexcept>

#include "persistence/CryptedPlayerPrefs.h"
#include "persistence/StatisticsFile.h"
#include "platform/AtomicFile.h"
#include "platform/DataFolder.h"
#include "platform/Log.h"

namespace runehold {

namespace {
void WriteRecord(const std::string& path, const Statistics& record, uint64_t saveSequence,
                 int keepGenerations = StatisticsStorage::kKeepGenerations) {
    std::string error;
    size_t slash = path.find_last_of('/');
    // A bare file name or a file directly under the root has no folder to create.
    if (slash != std::string::npos && slash > 0 &&
        !platform::DataFolder::Ensure(path.substr(0, slash), error))
        throw std::runtime_error("statistics: " + error);
    if (!platform::WriteFileAtomically(path, StatisticsFile::Encode(record, saveSequence), keepGenerations,
                                       error))
        throw std::runtime_error("statistics: " + error);
}

// The statistics go with the store save that is about to be written.
uint64_t NextStoreSequence() {
    return CryptedPlayerPrefs::store().saveSequence() + 1;
}
}  // namespace

std::string StatisticsStorage::PathOf(std::string_view statId) const {
    std::string folder = folder_.empty() ? platform::DataFolder::Path() : folder_;
    if (!folder.empty() && folder.back() != '/') folder += '/';
    return folder + StatisticsFile::FileName(statId);
}

StatisticsStorage::Pick StatisticsStorage::ReadGenerations(const std::string& path, uint64_t storeSequence,
                                                           bool setAside) {
    struct Readable {
        int generation;
        std::string bytes;
        StatisticsFile::Decoded decoded;
    };
    std::vector<Readable> readable;
    Pick pick;
    bool newestMissing = false;
    // Generation 0 is the current file, so with two kept generations up to three files are read,
    // newest first. The choice below relies on that order.
    for (int g = 0; g <= kKeepGenerations; ++g) {
        const std::string file = platform::GenerationPath(path, g);
        platform::FileRead read = platform::ReadWholeFile(file);
        if (read.status == platform::ReadStatus::Missing) {
            if (g == 0) newestMissing = true;
            continue;
        }
        std::string problem;
        if (read.status == platform::ReadStatus::Ok) {
            StatisticsFile::Decoded d = StatisticsFile::Decode(read.bytes);
            // A file holding another object still counts as readable here: it can be chosen, and
            // is not set aside.
            if (d.kind != StatisticsFile::Kind::Damaged) {
                readable.push_back({g, std::move(read.bytes), std::move(d)});
                continue;
            }
            problem = file + ": " + d.error;
        } else {
            problem = read.error;
        }
        pick.problems.push_back(problem);
        // Without this flag, damaged files are only reported and the disk is left as it was.
        if (!setAside) continue;
        std::string moveError;
        std::string aside = platform::SetAsideDamaged(file, moveError);
        // An empty name means the move failed. Only the first such failure is kept, and the load
        // treats it as fatal.
        if (!aside.empty())
            pick.setAside.push_back(aside);
        else if (pick.blocked.empty())
            pick.blocked = problem + "; " + moveError;
    }
    // A missing current file is a problem only when an earlier one survives; with no files at all
    // this is simply a first start.
    if (newestMissing && !readable.empty()) pick.problems.insert(pick.problems.begin(), path + " is missing");
    const Readable* chosen = nullptr;
    // An exact match wins over a newer file. With the store at 7 and files at 8, 7 and 6, the file
    // at 7 is taken, and the one at 8 is passed over.
    for (const auto& r : readable)
        if (r.decoded.saveSequence == storeSequence) {
            chosen = &r;
            break;
        }
    // With no exact match, the newest file from before the store's save is used: for a store at 7
    // and files at 9, 5 and 4, that is 5.
    if (!chosen)
        for (const auto& r : readable)
            if (r.decoded.saveSequence < storeSequence) {
                chosen = &r;
                break;
            }
    // Every one of them belongs to a store save that is not there (its first save did not finish):
    // none goes with the store, which starts afresh, and so do the statistics.
    pick.skippedAhead = !readable.empty() && chosen != &readable.front();
    // Stays 0 when the current file is missing or damaged, since an older generation says nothing
    // about what the next save would replace.
    if (!readable.empty() && readable.front().generation == 0)
        pick.newestSequence = readable.front().decoded.saveSequence;
    // The generation is still -1 here, but the problems and moved files gathered so far go back to
    // the caller.
    if (!chosen) return pick;
    pick.generation = chosen->generation;
    pick.bytes = chosen->bytes;
    pick.saveSequence = chosen->decoded.saveSequence;
    // For a file with another object the generation is set while the record stays empty, so the
    // load starts afresh without a warning.
    if (chosen->decoded.kind == StatisticsFile::Kind::Record) pick.record = chosen->decoded.record;
    return pick;
}

void StatisticsStorage::SaveStatistics(const Statistics* stat) {
    if (!stat || !statisticsAreLoaded) return;
    const uint64_t sequence = NextStoreSequence();
    // With the store at 7 this save gets 8. If the newest file is at 7, it is kept as an earlier
    // generation. If it is already at 8, from a save the store never followed, it is replaced
    // without rotation, so the file at 7 stays available.
    WriteRecord(PathOf(stat->statisticsId), *stat, sequence,
                newestOnDisk_ >= sequence ? 0 : StatisticsStorage::kKeepGenerations);
    // Reached only when the write succeeded; an exception above leaves this number, the store's
    // change mark and the data version untouched.
    newestOnDisk_ = sequence;
    // The store must follow with the save of that number, even when none of its entries changed.
    CryptedPlayerPrefs::store().MarkChanged();
    CryptedPlayerPrefs::SetString("DataVersion", kCurrentDataVersion);
}

Statistics StatisticsStorage::LoadStatistics(std::string_view statId) {
    Statistics record;
    loadError_.clear();
    try {
        const std::string path = PathOf(statId);
        platform::RemoveStaleTemporaries(path);
        // The current version is also the default, so a store without this entry still has its
        // files read. With any other version they are not read, and the empty record counts as
        // loaded.
        if (CryptedPlayerPrefs::GetString("DataVersion", kCurrentDataVersion) == kCurrentDataVersion) {
            Pick pick = ReadGenerations(path, CryptedPlayerPrefs::store().saveSequence(), true);
            newestOnDisk_ = pick.newestSequence;
            if (pick.generation >= 0) record = std::move(pick.record);
            // A reset file holds an empty id whatever its name, so the requested id is filled in
            // to make the next save go to the same path.
            if (record.statisticsId.empty()) record.statisticsId = std::string(statId);
            if (!pick.problems.empty() || !pick.blocked.empty()) {
                std::string message;
                for (const auto& p : pick.problems) message += (message.empty() ? "" : "; ") + p;
                if (pick.generation > 0)
                    message += "; loaded the earlier statistics " + platform::GenerationPath(path, pick.generation);
                else if (pick.generation < 0)
                    message += "; no readable statistics left, starting an empty record";
                if (!pick.setAside.empty()) {
                    message += "; damaged files kept as";
                    for (const auto& s : pick.setAside) message += " " + s;
                }
                // Caught below, where it turns saving off. Problems without a blocked file are
                // only logged, and the record stays usable.
                if (!pick.blocked.empty()) throw std::runtime_error(message + "; " + pick.blocked);
                platform::Log(platform::LogLevel::Warning, "statistics", message);
            } else if (pick.skippedAhead) {
                platform::Log(platform::LogLevel::Info, "statistics",
                              "newer statistics belong to a store save that did not finish; " +
                                  (pick.generation >= 0 ? "loaded " + platform::GenerationPath(path, pick.generation) +
                                                              ", which goes with the store"
                                                        : std::string("starting an empty record, as the store does")));
            }
        }
        // Set for a fresh record too, as otherwise the first save of a new game would be skipped.
        statisticsAreLoaded = true;
        return record;
    } catch (const std::exception& e) {
        loadError_ = e.what();
        statisticsAreLoaded = false;
        platform::Log(platform::LogLevel::Warning, "statistics",
                      loadError_ + "; the statistics of this run will not be saved over it");
        // Drops anything already taken from a file, so the caller gets an empty record under the
        // requested id.
        record = Statistics{};
        record.statisticsId = std::string(statId);
        return record;
    }
}

void StatisticsStorage::RemoveStatistics(std::string_view statId) {
    try {
        Statistics empty;
        // Goes with the store as it stands: the reset empties that next.
        WriteRecord(PathOf(statId), empty, CryptedPlayerPrefs::store().saveSequence());
    } catch (const std::exception& e) {
        platform::Log(platform::LogLevel::Warning, "statistics", e.what());
    }
    // Cleared even when the write failed, so totals still in memory cannot be saved over the reset
    // file until another load succeeds.
    statisticsAreLoaded = false;
}

}  // namespace runehold
