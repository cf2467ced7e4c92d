/*
 * Moves a save out of a data folder by renaming its files into a fresh subfolder. FileNames
 * supplies the candidate names; SetAside keeps those that exist, makes the subfolder and moves
 * them one by one. A failure part-way leaves the files already moved in the new folder and names
 * them in the error.
 */
#include "persistence/SaveFolder.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>

#include "persistence/StatisticsFile.h"
#include "persistence/StatisticsStorage.h"
#include "platform/AtomicFile.h"
#include "platform/FileKeyValueStore.h"

namespace runehold {

std::vector<std::string> SaveFolder::FileNames() {
    std::vector<std::string> names;
    const std::string store(platform::FileKeyValueStore::kDefaultFileName);
    // The bound is inclusive, so this gives one name more than the constant: generation 0 and each
    // numbered one after it.
    for (int g = 0; g <= platform::FileKeyValueStore::kDefaultGenerations; ++g)
        names.push_back(platform::GenerationPath(store, g));
    const std::string stats = StatisticsFile::FileName("");
    for (int g = 0; g <= StatisticsStorage::kKeepGenerations; ++g)
        names.push_back(platform::GenerationPath(stats, g));
    return names;
}

std::string SaveFolder::SetAside(const std::string& folder, std::string& error) {
    std::time_t now = std::time(nullptr);
    std::tm utc{};
    gmtime_r(&now, &utc);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &utc);
    const std::string base = folder + "/set-aside-" + stamp;
    std::string target = base;
    struct stat st {};
    // The stamp counts whole seconds, so another call within the same second takes base-1, then
    // base-2. lstat also counts a dangling link as a taken name.
    for (int n = 1; ::lstat(target.c_str(), &st) == 0; ++n) target = base + "-" + std::to_string(n);
    std::vector<std::string> present;
    for (const std::string& name : FileNames())
        if (::lstat((folder + "/" + name).c_str(), &st) == 0) present.push_back(name);
    // Checked before mkdir, so that no empty folder is left behind when there is nothing to move.
    if (present.empty()) {
        error = "there is no save in " + folder;
        return {};
    }
    if (::mkdir(target.c_str(), 0700) != 0) {
        error = "cannot make " + target + ": " + std::strerror(errno);
        return {};
    }
    std::string moved;
    for (const std::string& name : present) {
        const std::string from = folder + "/" + name;
        if (std::rename(from.c_str(), (target + "/" + name).c_str()) != 0) {
            error = "cannot move " + from + " into " + target + ": " + std::strerror(errno) +
                    (moved.empty() ? std::string("; nothing was moved") : "; already moved:" + moved);
            return {};
        }
        moved += " " + name;
    }
    return target;
}

}  // namespace runehold
