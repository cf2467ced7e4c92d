#pragma once
#include <string>
#include <string_view>

namespace platform {

// The folder that holds the player's data (preference store, statistics file).
//
// In order: the folder set with SetOverride (tests, the simulator, tools), the environment variable
// RUNEHOLD_DATA_DIR, $XDG_DATA_HOME/runehold (when XDG_DATA_HOME is an absolute path), and
// ~/.local/share/runehold.
class DataFolder {
  public:
    static std::string Path();
    // Empty restores the default.
    static void SetOverride(std::string folder);
    // The path of a file in the data folder.
    static std::string File(std::string_view name);
    // Creates the folder (and its parents) when missing, private to the user. False with `error` when it
    // cannot be made.
    static bool Ensure(std::string& error);
    static bool Ensure(const std::string& folder, std::string& error);
};

}  // namespace platform
