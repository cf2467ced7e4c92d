/*
 * Implements whole-file reads and replacements on plain POSIX calls. A write first builds the
 * complete new contents in a sibling file named after the process id, so the target and its
 * generations stay untouched until those bytes are flushed and closed. Only then are the
 * generations shifted, the rename done and the folder flushed. The clean-up reads the process id
 * back out of such names to tell a dead writer's leftovers from a file still being written.
 * Failures are reported as a status or return value with a text built from errno.
 */
#include "platform/AtomicFile.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

namespace platform {

namespace {
std::string Errno(int e) {
    return std::strerror(e);
}

std::string FolderOf(const std::string& path) {
    size_t slash = path.find_last_of('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

// Unused in the browser build, which looks for no stale temporaries.
[[maybe_unused]] std::string BaseName(const std::string& path) {
    size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Uses lstat, so a symbolic link counts as present even when its target is gone. A lookup that
// fails for another reason counts as absent.
bool Exists(const std::string& path) {
    struct stat st {};
    return lstat(path.c_str(), &st) == 0;
}

bool WriteAll(int fd, std::string_view bytes) {
    const char* p = bytes.data();
    size_t left = bytes.size();
    // A single write may take only part of the bytes, so the loop goes on from where it stopped
    // and repeats a call that a signal interrupted. On false, errno still holds the cause for the
    // caller's message.
    while (left > 0) {
        ssize_t n = ::write(fd, p, left);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        p += n;
        left -= static_cast<size_t>(n);
    }
    return true;
}

// A rename changes the folder's entries, not the file, so it is sure to survive a power loss only
// once the folder itself is flushed.
bool SyncFolder(const std::string& folder, std::string& error) {
    int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        error = "cannot open folder " + folder + ": " + Errno(errno);
        return false;
    }
    bool ok = ::fsync(fd) == 0 || errno == EINVAL;  // some file systems cannot flush folders
    if (!ok) error = "cannot flush folder " + folder + ": " + Errno(errno);
    ::close(fd);
    return ok;
}

// The name is the same for every write of this path by this process, so two such writes must not
// overlap.
std::string TemporaryPath(const std::string& path) {
    return path + ".tmp." + std::to_string(static_cast<long>(::getpid()));
}
}  // namespace

FileRead ReadWholeFile(const std::string& path) {
    FileRead result;
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        // A folder that is not there (or is a file) holds no file either.
        result.status = errno == ENOENT || errno == ENOTDIR ? ReadStatus::Missing : ReadStatus::Failed;
        result.error = "cannot open " + path + ": " + Errno(errno);
        return result;
    }
    struct stat st {};
    // The size is only a hint for reserving memory. The loop below reads until the end, so a file
    // that grows or reports no size is still read in full.
    if (::fstat(fd, &st) == 0 && st.st_size > 0) result.bytes.reserve(static_cast<size_t>(st.st_size));
    char buffer[1 << 16];
    for (;;) {
        ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0) {
            if (errno == EINTR) continue;
            result.status = ReadStatus::Failed;
            result.error = "cannot read " + path + ": " + Errno(errno);
            // Drops what was read so far, so a failed read never hands back a partial file.
            result.bytes.clear();
            ::close(fd);
            return result;
        }
        if (n == 0) break;
        result.bytes.append(buffer, static_cast<size_t>(n));
    }
    ::close(fd);
    result.status = ReadStatus::Ok;
    return result;
}

std::string GenerationPath(const std::string& path, int generation) {
    return generation == 0 ? path : path + "." + std::to_string(generation);
}

bool WriteFileAtomically(const std::string& path, std::string_view bytes, int keepGenerations,
                         std::string& error) {
    const std::string temp = TemporaryPath(path);
    int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) {
        error = "cannot create " + temp + ": " + Errno(errno);
        return false;
    }
    if (!WriteAll(fd, bytes)) {
        error = "cannot write " + temp + ": " + Errno(errno);
        ::close(fd);
        ::unlink(temp.c_str());
        return false;
    }
    if (::fsync(fd) != 0) {
        error = "cannot flush " + temp + ": " + Errno(errno);
        ::close(fd);
        ::unlink(temp.c_str());
        return false;
    }
    // Some file systems report a write error only on close, so this is checked before the old file
    // is touched.
    if (::close(fd) != 0) {
        error = "cannot close " + temp + ": " + Errno(errno);
        ::unlink(temp.c_str());
        return false;
    }

    // Shift the earlier generations up by one and keep the current file as generation 1. A hard link
    // keeps the current file in place until the rename below replaces it in one step; where links are
    // not available the current file moves to generation 1 first (a crash in between then finds the old
    // contents there).
    bool currentMoved = false;
    if (keepGenerations > 0 && Exists(path)) {
        // Runs from the oldest down, so each target name has already been vacated. With
        // keepGenerations 3, .2 becomes .3 (replacing the old .3), then .1 becomes .2, and the
        // current file can take .1.
        for (int g = keepGenerations - 1; g >= 1; --g) {
            std::string from = GenerationPath(path, g);
            if (Exists(from)) std::rename(from.c_str(), GenerationPath(path, g + 1).c_str());
        }
        // A hard link cannot be made over an existing name, so .1 is cleared first.
        std::string first = GenerationPath(path, 1);
        ::unlink(first.c_str());
        if (::link(path.c_str(), first.c_str()) != 0)
            currentMoved = std::rename(path.c_str(), first.c_str()) == 0;
    }

    if (std::rename(temp.c_str(), path.c_str()) != 0) {
        // Saved at once, because the rename and unlink below may change errno.
        int e = errno;
        if (currentMoved) std::rename(GenerationPath(path, 1).c_str(), path.c_str());
        ::unlink(temp.c_str());
        error = "cannot rename " + temp + " to " + path + ": " + Errno(e);
        return false;
    }
    return SyncFolder(FolderOf(path), error);
}

std::string SetAsideDamaged(const std::string& path, std::string& error) {
    std::time_t now = std::time(nullptr);
    std::tm utc{};
    gmtime_r(&now, &utc);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &utc);
    std::string base = path + ".damaged-" + stamp;
    std::string target = base;
    // The stamp is only exact to the second, and rename would silently replace an earlier damaged
    // file of the same name. A second one within that second gets -1, the next -2.
    for (int n = 1; Exists(target); ++n) target = base + "-" + std::to_string(n);
    if (std::rename(path.c_str(), target.c_str()) != 0) {
        error = "cannot move " + path + " aside: " + Errno(errno);
        return {};
    }
    // The move has already happened, so a failed folder flush does not turn it into an error.
    std::string ignored;
    SyncFolder(FolderOf(path), ignored);
    return target;
}

void RemoveStaleTemporaries(const std::string& path) {
#ifndef __EMSCRIPTEN__
    const std::string folder = FolderOf(path);
    const std::string prefix = BaseName(path) + ".tmp.";
    DIR* dir = ::opendir(folder.c_str());
    if (!dir) return;
    while (dirent* entry = ::readdir(dir)) {
        std::string_view name = entry->d_name;
        if (name.substr(0, prefix.size()) != prefix) continue;
        std::string pidText(name.substr(prefix.size()));
        char* end = nullptr;
        // For save.dat, the name save.dat.tmp.4120 gives 4120. A suffix that is not entirely a
        // positive number belongs to something else and is left alone. Signal 0 below delivers
        // nothing and only asks whether the process exists; any error but ESRCH counts as running.
        // A file with this process's own id is removed, so call this before writing the path, not
        // during a write.
        long pid = std::strtol(pidText.c_str(), &end, 10);
        if (pidText.empty() || *end != '\0' || pid <= 0) continue;
        // A writer that still runs owns its file.
        if (pid != static_cast<long>(::getpid()) &&
            (::kill(static_cast<pid_t>(pid), 0) == 0 || errno != ESRCH))
            continue;
        ::unlink((folder + "/" + std::string(name)).c_str());
    }
    ::closedir(dir);
#else
    (void)path;
#endif
}

}  // namespace platform
