/*
 * Works out where the player's files live and creates that folder on request. The path is derived
 * afresh on each call, so a changed override or environment variable takes effect at once. Path
 * and File only build text; Ensure is what touches the disk.
 */
#include "platform/DataFolder.h"

#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

#include <pwd.h>
#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace platform {

namespace {
std::string& Override() {
    static std::string folder;
    return folder;
}

std::string HomeFolder() {
    if (const char* home = std::getenv("HOME"); home && *home) return home;
    // Without HOME, the user database is asked; the working folder is the last resort.
    if (const passwd* pw = getpwuid(getuid()); pw && pw->pw_dir) return pw->pw_dir;
    return ".";
}
}  // namespace

std::string DataFolder::Path() {
    if (!Override().empty()) return Override();
    if (const char* dir = std::getenv("RUNEHOLD_DATA_DIR"); dir && *dir) return dir;
    // XDG base directories must be absolute; a relative value is ignored.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && xdg[0] == '/')
        return std::string(xdg) + "/runehold";
    return HomeFolder() + "/.local/share/runehold";
}

void DataFolder::SetOverride(std::string folder) {
    Override() = std::move(folder);
}

std::string DataFolder::File(std::string_view name) {
    std::string path = Path();
    if (!path.empty() && path.back() != '/') path += '/';
    path += name;
    return path;
}

bool DataFolder::Ensure(std::string& error) {
    return Ensure(Path(), error);
}

bool DataFolder::Ensure(const std::string& folder, std::string& error) {
    if (folder.empty()) {
        error = "no data folder";
        return false;
    }
    // Walk the path and make each missing level.
    for (size_t pos = 1; pos <= folder.size(); ++pos) {
        // Stops at each slash and at the end: "/a/b" tries "/a", then "/a/b".
        if (pos != folder.size() && folder[pos] != '/') continue;
        std::string part = folder.substr(0, pos);
        // An existing level is fine and keeps its mode; 0700 applies only to levels made here.
        if (mkdir(part.c_str(), 0700) != 0 && errno != EEXIST) {
            error = "cannot create " + part + ": " + std::strerror(errno);
            return false;
        }
    }
    // mkdir also reports EEXIST for a plain file, so the result must be checked to be a folder.
    struct stat st {};
    if (stat(folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) {
        error = folder + " is not a folder";
        return false;
    }
    return true;
}

}  // namespace platform
