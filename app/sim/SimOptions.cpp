/*
 * Turns the command line of the headless simulator into a SimOptions, or into a one-line message
 * saying what was wrong. ParseSimOptions registers the options with CLI11, but the checks do the
 * real work: each reads the text itself and stores the value straight into a local SimOptions.
 * Once the words are parsed it settles the rules that span several options, and only then copies
 * the local result to the caller. CLI11's exceptions are put into this program's wording on the
 * way out, and the usage text is kept here as well, with its last day taken from the same constant
 * as the check.
 */
#include "SimOptions.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <string>

#include <CLI/CLI.hpp>

#include "core/StageManagerBase.h"
#include "platform/DataFolder.h"

namespace runehold::sim {

namespace {

// Accepts digits only, because strtoull by itself would skip leading spaces and take "-1",
// wrapping it round to a huge number. `out` keeps its old value on failure.
bool ParseWhole(const std::string& text, uint64_t& out) {
    // The largest 64-bit value, 18446744073709551615, has 20 digits, so longer texts are refused
    // here, including ones padded with zeros. A 20-digit text can still be too large, which the
    // ERANGE test below catches.
    if (text.empty() || text.size() > 20) return false;
    for (char c : text)
        if (c < '0' || c > '9') return false;
    // strtoull sets errno on overflow but does not reset it on success, so an old ERANGE would
    // otherwise refuse a good number.
    errno = 0;
    char* end = nullptr;
    const unsigned long long v = std::strtoull(text.c_str(), &end, 10);
    if (end != text.c_str() + text.size() || errno == ERANGE) return false;
    out = v;
    return true;
}

}  // namespace

// Works in two steps: the character filter keeps out spaces, hex, "inf" and "nan", which strtod
// would accept, and the end pointer then catches texts made of allowed characters in a wrong
// order. "1.5e3" gives 1500, while "1-2" passes the filter and fails because strtod stops after
// the 1.
bool ParseDecimal(const std::string& text, double& out) {
    if (text.empty()) return false;
    for (char c : text) {
        const bool ok = (c >= '0' && c <= '9') || c == '.' || c == '-' || c == '+' || c == 'e' || c == 'E';
        if (!ok) return false;
    }
    errno = 0;
    char* end = nullptr;
    const double v = std::strtod(text.c_str(), &end);
    // A number too large for a double, such as "1e999", is reported through ERANGE. `out` is
    // written only after these tests.
    if (end != text.c_str() + text.size() || errno == ERANGE || !std::isfinite(v)) return false;
    out = v;
    return true;
}

// The string is built once, on the first call, and lives until the program ends, so callers may
// keep the returned pointer and must not free it.
const char* SimUsage() {
    // The last day is the stage catalogue's, so the text cannot drift from the check below.
    static const std::string text = std::string(
           "Usage: runehold-sim [options]\n"
           "Plays the game headless with an automatic player and prints a line per cleared day.\n"
           "\n"
           "  --seconds S     game seconds to play (default 60; 0 = no limit, needs --until-day)\n"
           "  --until-day N   stop once day N is cleared (1 to ") +
        std::to_string(StageManagerBase::finalStageNo) + ")\n"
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
    return text.c_str();
}

namespace {

// A check for CLI11: `accept` reads the text into the option's value, else the option is refused with
// "<flag>: expects <what>, got '<text>'".
template <class T, class Accept>
CLI::Validator Expects(const std::string& what, Accept accept, T& dst) {
    // An empty string means success to CLI11, and any other text becomes the message of a
    // ValidationError. The lambda holds `dst` by reference, so the target must still exist when
    // the parse runs; `what` and `accept` are copied.
    return CLI::Validator(
        [what, accept, &dst](std::string& text) -> std::string {
            if (accept(text, dst)) return {};
            return "expects " + what + ", got '" + text + "'";
        },
        "", what);
}

// Both ends of the range belong to it unless `loOpen` is set, which shuts out `lo` itself. That is
// how "0" is fine for --seconds (0 to 1e9) but refused for --step (above 0, up to 1).
bool DecimalIn(const std::string& text, double lo, double hi, bool loOpen, double& out) {
    double v = 0;
    if (!ParseDecimal(text, v) || v < lo || (loOpen && v == lo) || v > hi) return false;
    out = v;
    return true;
}

// CLI11's own words for the few mistakes the checks above do not see, in the words this program has
// always used.
std::string Reworded(const CLI::ParseError& e) {
    // The matching below leans on the text of CLI11's messages, so a change of that library's
    // wording can make a message fall through to the last line, which passes it on as it is.
    const std::string what = e.what();
    const std::string flag = what.substr(0, what.find(':'));
    if (dynamic_cast<const CLI::ArgumentMismatch*>(&e)) {
        if (what.find("disallowed flag override") != std::string::npos) {
            const std::string name = what.substr(0, what.find(' '));
            // The name may come without its dashes here, so they are added when absent.
            return (name.rfind("--", 0) == 0 ? name : "--" + name) + " takes no value";
        }
        if (what.find("missing") != std::string::npos) {
            const bool folder = flag == "--data" || flag == "--report";
            return flag + " needs " + (folder ? "a folder" : flag == "--script" ? "a file" : "a value");
        }
    }
    // The text has the form "--seed: expects ...", and skipping two characters past the flag drops
    // the colon and the space.
    if (dynamic_cast<const CLI::ValidationError*>(&e) && what.rfind("--", 0) == 0)
        return flag + " " + what.substr(flag.size() + 2);  // "--seed expects ..., got '-1'"
    return what;
}

}  // namespace

// Works on the local `o`, so on Error the caller's `out` is untouched even when some checks had
// already stored values.
ParseResult ParseSimOptions(const std::vector<std::string>& args, SimOptions& out, std::string& error) {
    SimOptions o;
    bool gameData = false;
    // The usage text is our own (SimUsage), so CLI11's help flag is replaced by a plain one; anything it
    // does not know is left over and refused below, naming the word.
    CLI::App app;
    app.set_help_flag();
    app.allow_extras();
    // A flag takes no value, so "--quiet=false" is an error instead of switching it off, and
    // giving the same flag twice is allowed.
    auto flag = [&](const char* names, bool& dst) {
        app.add_flag(names, dst)
            ->disable_flag_override()
            ->multi_option_policy(CLI::MultiOptionPolicy::TakeLast);
    };
    // No variable is bound to the option, since the check has already stored the parsed value in
    // `o`. With a repeated option the last value counts.
    auto value = [&](const char* name, CLI::Validator check) {
        app.add_option(name)->check(std::move(check))->multi_option_policy(CLI::MultiOptionPolicy::TakeLast);
    };
    // A flag can only turn its bool on, while `spend` is on by default, so this one is collected
    // apart and inverted after the parse.
    bool noSpend = false;
    flag("-h,--help", o.help);
    value("--seconds",
          Expects(
              "a number of game seconds from 0 to 1e9",
              [](const std::string& t, double& d) { return DecimalIn(t, 0, 1e9, false, d); }, o.seconds));
    value("--step", Expects(
                        "a number of seconds above 0 and at most 1",
                        [](const std::string& t, double& d) { return DecimalIn(t, 0, 1, true, d); }, o.step));
    value("--tap-rate",
          Expects(
              "taps per second from 0 to 1000",
              [](const std::string& t, double& d) { return DecimalIn(t, 0, 1000, false, d); }, o.tapRate));
    value("--until-day", Expects(
                             "a whole day from 1 to " + std::to_string(StageManagerBase::finalStageNo),
                             [](const std::string& t, int& d) {
                                 uint64_t v = 0;
                                 if (!ParseWhole(t, v) || v < 1 || v > StageManagerBase::finalStageNo) return false;
                                 d = static_cast<int>(v);
                                 return true;
                             },
                             o.untilDay));
    value("--seed", Expects(
                        "a non-negative whole number",
                        [](const std::string& t, uint64_t& d) { return ParseWhole(t, d); }, o.seed));
    app.add_option("--data")
        ->check(CLI::Validator(
            [&o](std::string& t) -> std::string {
                // An empty folder name in SimOptions means a temporary folder, so an empty
                // argument has to be refused or it would quietly select that default.
                if (t.empty()) return "needs a folder";
                o.dataDir = t;
                return {};
            },
            "", "DIR"))
        ->multi_option_policy(CLI::MultiOptionPolicy::TakeLast);
    app.add_option("--script")
        ->check(CLI::Validator(
            [&o](std::string& t) -> std::string {
                // An empty script name stands for "no script", so letting it through would start
                // an automatic run instead.
                if (t.empty()) return "needs a file";
                o.script = t;
                return {};
            },
            "", "FILE"))
        ->multi_option_policy(CLI::MultiOptionPolicy::TakeLast);
    app.add_option("--report")
        ->check(CLI::Validator(
            [&o](std::string& t) -> std::string {
                if (t.empty()) return "needs a folder";
                o.reportDir = t;
                return {};
            },
            "", "DIR"))
        ->multi_option_policy(CLI::MultiOptionPolicy::TakeLast);
    flag("--game-data", gameData);
    flag("--no-spend", noSpend);
    flag("--looks", o.looks);
    flag("--quiet", o.quiet);
    flag("--soak", o.soak);
    flag("--progress", o.progress);

    // CLI11 takes the words without the program's name, last first.
    std::vector<std::string> words(args.size() > 1 ? args.begin() + 1 : args.end(), args.end());
    std::reverse(words.begin(), words.end());
    try {
        // The checks run inside this call and fill `o` as they go.
        app.parse(words);
    } catch (const CLI::ParseError& e) {
        error = Reworded(e);
        return ParseResult::Error;
    }
    // Leftover words are looked at before help, so "--help foo" is an error and not a request for
    // the usage text.
    if (!app.remaining().empty()) {
        error = "unknown argument '" + app.remaining().front() + "'";
        return ParseResult::Error;
    }
    if (noSpend) o.spend = false;
    // The value alone cannot tell a typed "--seconds 60" from the default of 60, and --soak needs
    // to know the difference.
    const bool secondsGiven = app.count("--seconds") > 0;
    // Help returns ahead of the rules that combine options, so "--help --seconds 0" still shows
    // the usage text.
    if (o.help) {
        out = o;
        return ParseResult::Help;
    }
    if (gameData) {
        // `dataDir` can only be filled by --data at this point, because the folder of the game is
        // looked up after this test.
        if (!o.dataDir.empty()) {
            error = "--data and --game-data name two folders; give one of them";
            return ParseResult::Error;
        }
        o.dataDir = platform::DataFolder::Path();
    }
    // Replaces the default of 60 with 86400 game seconds. A length given by the user stays, even a
    // shorter one.
    if (o.soak && !secondsGiven) o.seconds = 24 * 3600;
    if (!o.script.empty() && (o.soak || !o.reportDir.empty())) {
        error = "--report and --soak watch an automatic run; they do not go with --script";
        return ParseResult::Error;
    }
    // Zero seconds can only have been typed, as the default is 60. A script is exempt because it
    // is played instead of the automatic run.
    if (o.seconds == 0 && o.untilDay == 0 && o.script.empty()) {
        error = "--seconds 0 needs --until-day, or the run would never end";
        return ParseResult::Error;
    }
    out = o;
    return ParseResult::Ok;
}

}  // namespace runehold::sim
