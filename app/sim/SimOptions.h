#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace runehold::sim {

// A whole text that is a finite decimal number (no hex, no "inf"/"nan", nothing after it); the command
// line and play scripts read their numbers with it.
bool ParseDecimal(const std::string& text, double& out);

// What a run of runehold-sim is asked to do.
struct SimOptions {
    double seconds = 60;       // game seconds to play (0: no time limit, only --until-day)
    int untilDay = 0;          // stop once this day is cleared (0: no day limit)
    uint64_t seed = 1;         // random source of the game
    double step = 1.0 / 60.0;  // real seconds per frame (game time per frame is this times the game speed)
    double tapRate = 4;        // the automatic player's taps per real second
    bool spend = true;         // the automatic player levels the wizard and the tower
    std::string dataDir;       // save and statistics folder; empty: a temporary one, removed afterwards
    bool looks = false;        // make the effects that only show (nobody watches a headless run)
    bool quiet = false;        // no line per cleared stage, only the summary
    std::string script;        // --script FILE: play this script instead (see Script.h)
    std::string reportDir;     // --report DIR: write the balance report (CSV, SVG, index.html) there
    bool progress = false;     // a progress bar on stderr even when it is not a terminal
    bool soak = false;         // check the game after every stage (24 game hours unless --seconds)
    bool help = false;
};

enum class ParseResult { Ok, Help, Error };

// Reads the command line (argv[0] is the program). On Error, `error` says what was wrong.
ParseResult ParseSimOptions(const std::vector<std::string>& args, SimOptions& out, std::string& error);

const char* SimUsage();

}  // namespace runehold::sim
