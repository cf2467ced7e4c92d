#pragma once
#include <string>
#include <string_view>

#include "persistence/Statistics.h"

namespace runehold {

// The statistics file operations of the save data: one file per record in the data folder, written
// atomically (see platform/AtomicFile.h). `statisticsAreLoaded` guards the save: a file that could not
// be read is never overwritten by the saves of the same process.
class StatisticsStorage {
  public:
    // Files go to `folder`; empty means the data folder at the time of each call.
    explicit StatisticsStorage(std::string folder = {}) : folder_(std::move(folder)) {}

    bool statisticsAreLoaded = false;

    // Nothing when `stat` is null or nothing was loaded; otherwise replaces the record's file and then
    // writes "0.0" under "DataVersion". Throws std::runtime_error when the file cannot be written.
    void SaveStatistics(const Statistics* stat);
    // The stored record, or a fresh one when there is no file (or the stored data version is not "0.0",
    // or the file holds another object). A file that cannot be read gives a fresh record with id
    // `statId` and leaves `statisticsAreLoaded` clear.
    Statistics LoadStatistics(std::string_view statId);
    // Replaces the file with an empty record (errors ignored) and clears `statisticsAreLoaded`.
    void RemoveStatistics(std::string_view statId);

    std::string PathOf(std::string_view statId) const;
    // Why the last load left the statistics unloaded (empty when it did not).
    const std::string& loadError() const { return loadError_; }

    // Earlier versions kept beside the file (for recovery by hand or with the save tool).
    static constexpr int kKeepGenerations = 2;
    static constexpr std::string_view kCurrentDataVersion = "0.0";

  private:
    std::string folder_;
    std::string loadError_;
};

}  // namespace runehold
