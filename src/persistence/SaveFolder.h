#pragma once
#include <string>
#include <vector>

namespace runehold {

// The save files of a data folder as a whole.
struct SaveFolder {
    // Moves the store and the statistics files with all their generations into a new folder
    // <folder>/set-aside-<UTC time>, names unchanged, so that the next start is a first play and the old
    // save can still be put back by hand. Nothing is deleted. Returns the new folder, or empty with
    // `error` (files moved before the failure are listed in the error).
    static std::string SetAside(const std::string& folder, std::string& error);
    // The file names of a save, newest generation first.
    static std::vector<std::string> FileNames();
};

}  // namespace runehold
