#pragma once
// Whole-file reads and crash-safe whole-file writes for the player's data files.
//
// A write goes to a temporary file in the same folder, is flushed to the device, and is renamed over the
// old file; the folder is flushed last. So after a crash at any moment the file holds either the old or
// the new contents, never a mix. Earlier generations are kept beside it as <file>.1 (the newest
// earlier one), <file>.2, ... .
#include <string>
#include <string_view>

namespace platform {

enum class ReadStatus { Ok, Missing, Failed };

struct FileRead {
    ReadStatus status = ReadStatus::Missing;
    std::string bytes;
    std::string error;  // why it failed
};

FileRead ReadWholeFile(const std::string& path);

// <path> for generation 0, <path>.<n> for the earlier ones.
std::string GenerationPath(const std::string& path, int generation);

// Replaces `path` with `bytes` atomically and durably, keeping `keepGenerations` earlier versions.
// False with `error` when the new contents could not be put in place; the old file is then unchanged.
bool WriteFileAtomically(const std::string& path, std::string_view bytes, int keepGenerations,
                         std::string& error);

// Moves a file that could not be read out of the way, to <path>.damaged-<UTC time>[-n], so that no later
// write replaces it. Returns the new path, or empty (with `error`) when it could not be moved.
std::string SetAsideDamaged(const std::string& path, std::string& error);

// Removes temporary files of `path` left by writers that died (a crash in the middle of a write).
void RemoveStaleTemporaries(const std::string& path);

}  // namespace platform
