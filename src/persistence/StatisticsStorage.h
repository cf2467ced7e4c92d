#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "persistence/Statistics.h"

namespace runehold {

// The statistics file operations of the save data: one file per record in the data folder, written
// atomically with earlier generations beside it (see platform/AtomicFile.h), like the store.
//
// Each file carries the sequence number of the store save it was written with; statistics are written
// first, so a crash between the two writes leaves them one save ahead, and the load then takes the
// generation that goes with the store as loaded. A damaged file is reported once and set aside, and the
// newest readable generation is used; saving goes on. Only a damaged file that cannot be set aside
// keeps `statisticsAreLoaded` clear, so that no save of this process writes over it.
class StatisticsStorage {
  public:
    // Files go to `folder`; empty means the data folder at the time of each call.
    explicit StatisticsStorage(std::string folder = {}) : folder_(std::move(folder)) {}

    bool statisticsAreLoaded = false;

    // Nothing when `stat` is null or nothing was loaded; otherwise replaces the record's file and then
    // writes "0.0" under "DataVersion". Throws std::runtime_error when the file cannot be written.
    void SaveStatistics(const Statistics* stat);
    // The stored record, or a fresh one when there is no file (or the stored data version is not "0.0",
    // or the file holds another object). See above for damaged files.
    Statistics LoadStatistics(std::string_view statId);
    // Replaces the file with an empty record (errors ignored) and clears `statisticsAreLoaded`.
    void RemoveStatistics(std::string_view statId);

    std::string PathOf(std::string_view statId) const;
    // Why the last load left the statistics unloaded (empty when it did not).
    const std::string& loadError() const { return loadError_; }

    // The generation of a statistics file that goes with the store save `storeSequence`: the newest
    // readable one of that sequence; else the newest readable one written before it (files of the old
    // layout carry none); else none (all belong to store saves that never landed). Damaged generations are listed in `problems`
    // and, with `setAside`, moved aside.
    struct Pick {
        int generation = -1;  // -1: no readable file
        std::string bytes;    // the file as read
        Statistics record;    // empty unless the file holds a record
        uint64_t saveSequence = 0;
        std::vector<std::string> problems;
        std::vector<std::string> setAside;
        std::string blocked;  // a damaged file that could not be moved aside
        bool skippedAhead = false;  // newer files were of a store save that did not finish
        uint64_t newestSequence = 0;  // of the newest file, when it is readable
    };
    static Pick ReadGenerations(const std::string& path, uint64_t storeSequence, bool setAside);

    // Earlier versions kept beside the file (for recovery by hand or with the save tool).
    static constexpr int kKeepGenerations = 2;
    static constexpr std::string_view kCurrentDataVersion = "0.0";

  private:
    std::string folder_;
    std::string loadError_;
    // The save sequence of the newest file: one written for a store save that never landed is replaced
    // in place, so that repeated crashes between the two writes cannot roll away the one that pairs.
    uint64_t newestOnDisk_ = 0;
};

}  // namespace runehold
