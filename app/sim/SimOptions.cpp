#include "SimOptions.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>

#include "platform/DataFolder.h"

namespace runehold::sim {

namespace {

bool ParseWhole(const std::string& text, uint64_t& out) {
    if (text.empty() || text.size() > 20) return false;
    for (char c : text)
        if (c < '0' || c > '9') return false;
    errno = 0;
    char* end = nullptr;
    const unsigned long long v = std::strtoull(text.c_str(), &end, 10);
    if (end != text.c_str() + text.size() || errno == ERANGE) return false;
    out = v;
    return true;
}

}  // namespace

bool ParseDecimal(const std::string& text, double& out) {
    if (text.empty()) return false;
    for (char c : text) {
        const bool ok = (c >= '0' && c <= '9') || c == '.' || c == '-' || c == '+' || c == 'e' || c == 'E';
        if (!ok) return false;
    }
    errno = 0;
    char* end = nullptr;
    const double v = std::strtod(text.c_str(), &end);
    if (end != text.c_str() + text.size() || errno == ERANGE || !std::isfinite(v)) return false;
    out = v;
    return true;
}

const char* SimUsage() {
    return "Usage: runehold-sim [options]\n"
           "Plays the game headless with an automatic player and prints a line per cleared day.\n"
           "\n"
           "  --seconds S     game seconds to play (default 60; 0 = no limit, needs --until-day)\n"
           "  --until-day N   stop once day N is cleared (1 to 20000)\n"
           "  --tap-rate R    taps per second of the automatic player (default 4; 0 = no taps)\n"
           "  --no-spend      the automatic player keeps its gold\n"
           "  --step S        real seconds per frame, 0 < S <= 1 (default 0.016667, 60 frames a second)\n"
           "  --seed N        seed of the game's random source (default 1)\n"
           "  --data DIR      keep the save and statistics in DIR and continue from a save there\n"
           "                  (default: a temporary folder, removed afterwards)\n"
           "  --game-data     the same in the game's own data folder, found as runehold-save finds\n"
           "                  it: $RUNEHOLD_DATA_DIR, else $XDG_DATA_HOME/runehold, else\n"
           "                  ~/.local/share/runehold (what make play uses)\n"
           "  --looks         also make what only shows: hit sparks, damage numbers, coins,\n"
           "                  floating texts, button looks; slower, the game plays the same\n"
           "  --quiet         only the summary, no line per day\n"
           "  --script FILE   play the script FILE (one command a line, see the README) instead;\n"
           "                  exit 1 when a check fails, 2 when the script has bad lines\n"
           "  --report DIR    write a balance report of the run into DIR: CSV tables, SVG plots,\n"
           "                  index.html and summary.md\n"
           "  --soak          check after every stage that no balance is NaN or negative, no health\n"
           "                  above its maximum, no buff of a removed object, and that memory stays\n"
           "                  flat (the automatic player also buys and casts the active skills);\n"
           "                  24 game hours unless --seconds; exit 1 when it finds a fault\n"
           "  --progress      a progress bar on stderr (shown anyway on a terminal for long runs)\n"
           "  --help          this text\n"
           "\n"
           "Exit status: 0 after the run, 2 for bad arguments, 1 when the game fails.\n";
}

ParseResult ParseSimOptions(const std::vector<std::string>& args, SimOptions& out, std::string& error) {
    SimOptions o;
    bool secondsGiven = false;
    bool gameData = false;
    for (size_t i = 1; i < args.size(); ++i) {
        std::string flag = args[i];
        std::string value;
        bool hasInlineValue = false;
        if (flag.rfind("--", 0) == 0) {
            const size_t eq = flag.find('=');
            if (eq != std::string::npos) {
                value = flag.substr(eq + 1);
                flag = flag.substr(0, eq);
                hasInlineValue = true;
            }
        }
        auto takeValue = [&]() -> bool {
            if (hasInlineValue) return true;
            if (i + 1 >= args.size()) {
                error = flag + " needs a value";
                return false;
            }
            value = args[++i];
            return true;
        };
        auto noValue = [&]() -> bool {
            if (!hasInlineValue) return true;
            error = flag + " takes no value";
            return false;
        };
        auto number = [&](double lo, double hi, bool loOpen, double& dst, const char* what) -> bool {
            if (!takeValue()) return false;
            double v = 0;
            if (!ParseDecimal(value, v) || v < lo || (loOpen && v == lo) || v > hi) {
                error = flag + " expects " + what + ", got '" + value + "'";
                return false;
            }
            dst = v;
            return true;
        };

        if (flag == "--help" || flag == "-h") {
            if (!noValue()) return ParseResult::Error;
            o.help = true;
        } else if (flag == "--seconds") {
            if (!number(0, 1e9, false, o.seconds, "a number of game seconds from 0 to 1e9"))
                return ParseResult::Error;
            secondsGiven = true;
        } else if (flag == "--step") {
            if (!number(0, 1, true, o.step, "a number of seconds above 0 and at most 1"))
                return ParseResult::Error;
        } else if (flag == "--tap-rate") {
            if (!number(0, 1000, false, o.tapRate, "taps per second from 0 to 1000"))
                return ParseResult::Error;
        } else if (flag == "--until-day") {
            if (!takeValue()) return ParseResult::Error;
            uint64_t d = 0;
            if (!ParseWhole(value, d) || d < 1 || d > 20000) {
                error = "--until-day expects a whole day from 1 to 20000, got '" + value + "'";
                return ParseResult::Error;
            }
            o.untilDay = static_cast<int>(d);
        } else if (flag == "--seed") {
            if (!takeValue()) return ParseResult::Error;
            if (!ParseWhole(value, o.seed)) {
                error = "--seed expects a non-negative whole number, got '" + value + "'";
                return ParseResult::Error;
            }
        } else if (flag == "--data") {
            if (!takeValue()) return ParseResult::Error;
            if (value.empty()) {
                error = "--data needs a folder";
                return ParseResult::Error;
            }
            o.dataDir = value;
        } else if (flag == "--game-data") {
            if (!noValue()) return ParseResult::Error;
            gameData = true;
        } else if (flag == "--script") {
            if (!takeValue()) return ParseResult::Error;
            if (value.empty()) {
                error = "--script needs a file";
                return ParseResult::Error;
            }
            o.script = value;
        } else if (flag == "--no-spend") {
            if (!noValue()) return ParseResult::Error;
            o.spend = false;
        } else if (flag == "--looks") {
            if (!noValue()) return ParseResult::Error;
            o.looks = true;
        } else if (flag == "--quiet") {
            if (!noValue()) return ParseResult::Error;
            o.quiet = true;
        } else if (flag == "--report") {
            if (!takeValue()) return ParseResult::Error;
            if (value.empty()) {
                error = "--report needs a folder";
                return ParseResult::Error;
            }
            o.reportDir = value;
        } else if (flag == "--soak") {
            if (!noValue()) return ParseResult::Error;
            o.soak = true;
        } else if (flag == "--progress") {
            if (!noValue()) return ParseResult::Error;
            o.progress = true;
        } else {
            error = "unknown argument '" + args[i] + "'";
            return ParseResult::Error;
        }
    }
    if (o.help) {
        out = o;
        return ParseResult::Help;
    }
    if (gameData) {
        if (!o.dataDir.empty()) {
            error = "--data and --game-data name two folders; give one of them";
            return ParseResult::Error;
        }
        o.dataDir = platform::DataFolder::Path();
    }
    if (o.soak && !secondsGiven) o.seconds = 24 * 3600;
    if (!o.script.empty() && (o.soak || !o.reportDir.empty())) {
        error = "--report and --soak watch an automatic run; they do not go with --script";
        return ParseResult::Error;
    }
    if (o.seconds == 0 && o.untilDay == 0 && o.script.empty()) {
        error = "--seconds 0 needs --until-day, or the run would never end";
        return ParseResult::Error;
    }
    out = o;
    return ParseResult::Ok;
}

}  // namespace runehold::sim
