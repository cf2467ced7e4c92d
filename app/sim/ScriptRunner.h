#pragma once
// Runs a play script (see Script.h for the grammar) on the real game, headless.
#include <cstdio>
#include <string>

#include "sim/Script.h"
#include "sim/SimOptions.h"

namespace runehold::sim {

// Exit statuses of a script run.
inline constexpr int kScriptPassed = 0;
inline constexpr int kScriptFailed = 1;    // an expectation, a wait or a press failed, or the game did
inline constexpr int kScriptUnusable = 2;  // the script cannot be read or has bad lines (nothing ran)

// Plays `script` on a fresh game (or on the save in options.dataDir), with options.seed,
// options.step and options.looks. `name` prefixes every message ("name:line: ..."). Output of
// print lines and the closing summary goes to `out` (unless options.quiet), failures to `err`.
int RunScript(const Script& script, const std::string& name, const SimOptions& options, std::FILE* out,
              std::FILE* err);

// Reads and parses the file options.script, reports every bad line (and runs nothing) or runs it.
int RunScriptFile(const SimOptions& options, std::FILE* out, std::FILE* err);

}  // namespace runehold::sim
