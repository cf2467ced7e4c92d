#include "persistence/StatisticsStorage.h"

#include <stdexcept>

#include "persistence/CryptedPlayerPrefs.h"
#include "persistence/StatisticsFile.h"
#include "platform/AtomicFile.h"
#include "platform/DataFolder.h"
#include "platform/Log.h"

namespace runehold {

namespace {
void WriteRecord(const std::string& path, const Statistics& record) {
    std::string error;
    size_t slash = path.find_last_of('/');
    if (slash != std::string::npos && slash > 0 &&
        !platform::DataFolder::Ensure(path.substr(0, slash), error))
        throw std::runtime_error("statistics: " + error);
    if (!platform::WriteFileAtomically(path, StatisticsFile::Encode(record),
                                       StatisticsStorage::kKeepGenerations, error))
        throw std::runtime_error("statistics: " + error);
}
}  // namespace

std::string StatisticsStorage::PathOf(std::string_view statId) const {
    std::string folder = folder_.empty() ? platform::DataFolder::Path() : folder_;
    if (!folder.empty() && folder.back() != '/') folder += '/';
    return folder + StatisticsFile::FileName(statId);
}

void StatisticsStorage::SaveStatistics(const Statistics* stat) {
    if (!stat || !statisticsAreLoaded) return;
    WriteRecord(PathOf(stat->statisticsId), *stat);
    CryptedPlayerPrefs::SetString("DataVersion", kCurrentDataVersion);
}

Statistics StatisticsStorage::LoadStatistics(std::string_view statId) {
    Statistics record;
    loadError_.clear();
    try {
        const std::string path = PathOf(statId);
        if (CryptedPlayerPrefs::GetString("DataVersion", kCurrentDataVersion) == kCurrentDataVersion) {
            platform::FileRead read = platform::ReadWholeFile(path);
            if (read.status == platform::ReadStatus::Failed) throw std::runtime_error(read.error);
            if (read.status == platform::ReadStatus::Ok) {
                StatisticsFile::Decoded d = StatisticsFile::Decode(read.bytes);
                if (d.kind == StatisticsFile::Kind::Damaged) throw std::runtime_error(path + ": " + d.error);
                if (d.kind == StatisticsFile::Kind::Record) record = std::move(d.record);
            }
        }
        statisticsAreLoaded = true;
        return record;
    } catch (const std::exception& e) {
        loadError_ = e.what();
        statisticsAreLoaded = false;
        platform::Log(platform::LogLevel::Warning, "statistics",
                      loadError_ + "; the statistics of this run will not be saved over it");
        record.statisticsId = std::string(statId);
        return record;
    }
}

void StatisticsStorage::RemoveStatistics(std::string_view statId) {
    try {
        Statistics empty;
        WriteRecord(PathOf(statId), empty);
    } catch (const std::exception& e) {
        platform::Log(platform::LogLevel::Warning, "statistics", e.what());
    }
    statisticsAreLoaded = false;
}

}  // namespace runehold
