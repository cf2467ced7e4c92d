// The play-script parser: what each line means, and why a bad line is refused.
#if RUNEHOLD_HAVE_SCRIPT
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

#include "sim/Script.h"
#include "sim/ScriptRunner.h"

namespace runehold::sim {
namespace {

// Parses a line that must be accepted and returns the command. It uses EXPECT because a fatal
// assertion cannot stand in a function that returns a value, so after a failure the caller still
// gets whatever was filled in. The 7 only has to come back as the command's line number.
ScriptCommand ParseGood(const std::string& line) {
    ScriptCommand c;
    std::string error;
    EXPECT_EQ(ParseScriptLine(line, 7, c, error), LineResult::Command) << line << ": " << error;
    EXPECT_EQ(c.line, 7);
    return c;
}

TEST(ScriptParser, GoodLinesAndWhatTheyMean) {
    // One row holds the expected value of each compared field, including those its command does
    // not use: they must keep 0, false or the empty text.
    struct Case {
        const char* line;
        CommandKind kind;
        // Depending on the command this is the length of a wait, the limit of a "wait until", the
        // gap between taps or the clock time to pass. A bare number means seconds; "61m" is 61 *
        // 60 = 3660 and "1d" is 24 * 3600 = 86400. A "wait until" without "max" gets
        // kDefaultUntilSeconds.
        double seconds;
        // The number of taps, which is 1 when the line names none, as in "tap every 1s".
        int count;
        // The game speed or the tap rate of autoplay; "autoplay off" is a rate of 0.
        double number;
        // Set by "unsaved" after restart. For autoplay it is true unless the line says "nospend"
        // or "off".
        bool flag;
        // A widget path or the name to keep, without its quotes. Blanks and a # inside the quotes
        // belong to it, as "Level # Up" shows.
        const char* text;
    };
    const Case cases[] = {
        {"wait 30", CommandKind::Wait, 30, 0, 0, false, ""},
        {"wait 1.5s", CommandKind::Wait, 1.5, 0, 0, false, ""},
        {"wait 2m", CommandKind::Wait, 120, 0, 0, false, ""},
        {"  wait\t0   # a frame's worth of nothing", CommandKind::Wait, 0, 0, 0, false, ""},
        {"wait until day >= 2", CommandKind::WaitUntil, kDefaultUntilSeconds, 0, 0, false, ""},
        {"wait until day >= 2 max 1h", CommandKind::WaitUntil, 3600, 0, 0, false, ""},
        {"tap", CommandKind::Tap, 0, 1, 0, false, ""},
        {"tap 25", CommandKind::Tap, 0, 25, 0, false, ""},
        {"tap 5000 every 0.1", CommandKind::Tap, 0.1, 5000, 0, false, ""},
        {"tap 8 every 0.25", CommandKind::Tap, 0.25, 8, 0, false, ""},
        {"tap every 1s", CommandKind::Tap, 1, 1, 0, false, ""},
        {"press UIManager/BattleMap/StageReward", CommandKind::Press, 0, 0, 0, false,
         "UIManager/BattleMap/StageReward"},
        {"click \"UIManager/Tower Menu/Level # Up\"", CommandKind::Click, 0, 0, 0, false,
         "UIManager/Tower Menu/Level # Up"},
        {"speed 2", CommandKind::Speed, 0, 0, 2, false, ""},
        {"speed 0.5", CommandKind::Speed, 0, 0, 0.5, false, ""},
        {"away 61m", CommandKind::Away, 3660, 0, 0, false, ""},
        {"away 1d", CommandKind::Away, 86400, 0, 0, false, ""},
        {"advance 12h", CommandKind::Advance, 43200, 0, 0, false, ""},
        {"save", CommandKind::Save, 0, 0, 0, false, ""},
        {"restart", CommandKind::Restart, 0, 0, 0, false, ""},
        {"restart unsaved", CommandKind::Restart, 0, 0, 0, true, ""},
        {"reload", CommandKind::Reload, 0, 0, 0, false, ""},
        {"start first", CommandKind::StartFirst, 0, 0, 0, false, ""},
        {"autoplay 4", CommandKind::AutoPlay, 0, 0, 4, true, ""},
        {"autoplay 3 nospend", CommandKind::AutoPlay, 0, 0, 3, false, ""},
        {"autoplay off", CommandKind::AutoPlay, 0, 0, 0, false, ""},
        {"keep g0 gold", CommandKind::Keep, 0, 0, 0, false, "g0"},
    };
    for (const Case& k : cases) {
        const ScriptCommand c = ParseGood(k.line);
        EXPECT_EQ(c.kind, k.kind) << k.line;
        EXPECT_DOUBLE_EQ(c.seconds, k.seconds) << k.line;
        EXPECT_EQ(c.count, k.count) << k.line;
        EXPECT_DOUBLE_EQ(c.number, k.number) << k.line;
        EXPECT_EQ(c.flag, k.flag) << k.line;
        EXPECT_EQ(c.text, k.text) << k.line;
    }
}

TEST(ScriptParser, Conditions) {
    struct Case {
        const char* line;
        // Comes from ToString, which gives the parsed value and not the words typed: "stage" is
        // written back as "day", and a quoted path loses its quotes.
        std::string value;  // as written back
        CompareOp op;
        Operand::Kind rhs;
        // Stays 0 when the right side is a text or a kept name.
        double number;
        // The quoted text with its escapes resolved, or the kept name without its $.
        const char* text;
        // What is added to a kept value. A minus sign goes into the number, so "$d - 2.5" gives
        // -2.5.
        double offset;
        // The number as written, also for a percentage: "within 2%" is 2 with percent set, not
        // 0.02.
        double tolerance;
        bool percent;
    };
    using K = Operand::Kind;
    const Case cases[] = {
        {"expect day == 2", "day", CompareOp::Eq, K::Number, 2, "", 0, 0, false},
        {"expect stage != 2", "day", CompareOp::Ne, K::Number, 2, "", 0, 0, false},
        {"expect gold > 1e3", "gold", CompareOp::Gt, K::Number, 1000, "", 0, 0, false},
        {"expect tower-health <= -0.5", "tower-health", CompareOp::Le, K::Number, -0.5, "", 0, 0, false},
        {"expect idle-gold == 2625 within 0.01", "idle-gold", CompareOp::Eq, K::Number, 2625, "", 0, 0.01,
         false},
        {"expect idle-gold != 0 within 2%", "idle-gold", CompareOp::Ne, K::Number, 0, "", 0, 2, true},
        {"expect stat KillMonster >= 10", "stat KillMonster", CompareOp::Ge, K::Number, 10, "", 0, 0, false},
        {"expect stat GetGold:Monster < 5", "stat GetGold:Monster", CompareOp::Lt, K::Number, 5, "", 0, 0,
         false},
        {"expect text UIManager/BattleMap/StageName == \"2days\"", "text UIManager/BattleMap/StageName",
         CompareOp::Eq, K::Text, 0, "2days", 0, 0, false},
        {"expect text \"A B/C\" contains \"say \\\"hi\\\" \\\\ #1\"", "text A B/C", CompareOp::Contains,
         K::Text, 0, "say \"hi\" \\ #1", 0, 0, false},
        {"expect shown UIManager/Intro == 0", "shown UIManager/Intro", CompareOp::Eq, K::Number, 0, "", 0, 0,
         false},
        {"expect gold > $g", "gold", CompareOp::Gt, K::Kept, 0, "g", 0, 0, false},
        {"expect day == $d + 1", "day", CompareOp::Eq, K::Kept, 0, "d", 1, 0, false},
        {"expect day >= $d - 2.5", "day", CompareOp::Ge, K::Kept, 0, "d", -2.5, 0, false},
        {"wait until clears >= 3 max 90", "clears", CompareOp::Ge, K::Number, 3, "", 0, 0, false},
    };
    for (const Case& k : cases) {
        // The last row is a "wait until" and not an "expect": both fill the same condition, and
        // the "max 90" must leave no trace in it.
        const ScriptCommand c = ParseGood(k.line);
        const Condition& cond = c.condition;
        EXPECT_EQ(cond.value.ToString(), k.value) << k.line;
        EXPECT_EQ(cond.op, k.op) << k.line;
        EXPECT_EQ(cond.rhs.kind, k.rhs) << k.line;
        EXPECT_DOUBLE_EQ(cond.rhs.number, k.number) << k.line;
        EXPECT_EQ(cond.rhs.text, k.text) << k.line;
        EXPECT_DOUBLE_EQ(cond.rhs.offset, k.offset) << k.line;
        EXPECT_DOUBLE_EQ(cond.tolerance, k.tolerance) << k.line;
        EXPECT_EQ(cond.tolerancePercent, k.percent) << k.line;
    }
}

TEST(ScriptParser, PrintTakesValuesAndTexts) {
    const ScriptCommand c =
        ParseGood("print \"at\" day gold stat PlayTime text UIManager/BattleMap/StageName");
    // The line has more words than items, because "stat" and "text" each take the word after them.
    // Fatal when it fails, since the items are indexed below.
    ASSERT_EQ(c.items.size(), 5u);
    EXPECT_TRUE(c.items[0].isText);
    EXPECT_EQ(c.items[0].text, "at");
    EXPECT_EQ(c.items[1].value.kind, ValueKind::Day);
    EXPECT_EQ(c.items[3].value.ToString(), "stat PlayTime");
    // This isText belongs to the value and says that it yields a text. The one on the item marks a
    // quoted text that is printed as it stands.
    EXPECT_TRUE(c.items[4].value.isText);
}

TEST(ScriptParser, BlankAndCommentLinesAreNothing) {
    // A lone carriage return is what an empty line of a file with CRLF line ends leaves once the
    // newline is cut off.
    for (const char* line : {"", "   ", "\t", "# wait 3", "   # expect day == 1", "\r"}) {
        ScriptCommand c;
        std::string error;
        EXPECT_EQ(ParseScriptLine(line, 1, c, error), LineResult::Empty) << "'" << line << "'";
    }
    // What the line says, without its comment.
    EXPECT_EQ(ParseGood("  wait 3   # settle  ").source, "wait 3");
    // Only a # outside quotes begins a comment, so the first one stays in the source and the
    // second is cut off.
    EXPECT_EQ(ParseGood("expect text X == \"a # b\" # c").source, "expect text X == \"a # b\"");
}

TEST(ScriptParser, BadLinesSayWhy) {
    struct Case {
        const char* line;
        // Found by searching within the message, so the wording around it may change without
        // breaking the row.
        const char* why;  // part of the message
    };
    // Some rows sit on a limit. "tap 1001" is refused because taps without "every" share one
    // frame, which takes 1000 at most, while the good lines above accept 5000 taps spread by
    // "every". "wait 400d" exceeds a year. "inf" and "0x10" are refused although the C library's
    // number parsing would take them. "within" and "contains" are checked against the operator and
    // the kind of value, not just for their place in the line.
    const Case cases[] = {
        {"jump 3", "unknown command 'jump'"},
        {"start", "'start' needs 'first'"},
        {"start again", "only 'start first' is known"},
        {"start first now", "unexpected 'now'"},
        {"\"wait\" 3", "starts with a command"},
        {"wait", "'wait' needs a duration"},
        {"wait soon", "'soon' is not a duration"},
        {"wait -3", "is negative"},
        {"wait 2y", "is not a duration"},
        {"wait 400d", "longer than a year"},
        {"wait inf", "is not a duration"},
        {"wait 0x10", "is not a duration"},
        {"wait 3 4", "unexpected '4'"},
        {"wait until", "a value is missing"},
        {"wait until day", "a comparison is missing"},
        {"wait until day >= 2 max", "'max' needs a duration"},
        {"wait until day >= 2 max 0", "above 0"},
        {"wait until day >= 2 later", "unexpected 'later'"},
        {"tap 0", "not a number of taps"},
        {"tap 2.5", "not a number of taps"},
        {"tap 2000000", "not a number of taps"},
        {"tap 3 every", "needs a duration after 'every'"},
        {"tap 3 every 0", "above 0"},
        {"tap 3 often", "unexpected 'often'"},
        {"tap 1001", "at most 1000 taps go in one frame"},
        {"press", "needs a widget path"},
        {"press \"\"", "not an empty text"},
        {"press A B", "unexpected 'B'"},
        {"speed 5", "not a game speed"},
        {"speed 0", "not a game speed"},
        {"speed fast", "not a game speed"},
        {"away", "needs a wall-clock duration"},
        {"advance -1h", "is negative"},
        {"save now", "unexpected 'now'"},
        {"restart later", "unexpected 'later'"},
        {"reload 2", "unexpected '2'"},
        {"autoplay", "needs a tap rate"},
        {"autoplay -1", "not a tap rate"},
        {"autoplay 4 spend", "unexpected 'spend'"},
        {"keep", "needs a name and a value"},
        {"keep 1x gold", "not a name to keep"},
        {"keep g", "a value is missing"},
        {"keep g money", "'money' is not a value"},
        {"expect", "needs a condition"},
        {"expect money > 3", "'money' is not a value"},
        {"expect day = 2", "'=' is not a comparison"},
        {"expect day >", "nothing to compare with"},
        {"expect day > two", "'two' is not a number"},
        {"expect day == \"2\"", "is a number; compare it with a number"},
        {"expect text A == 2", "is a text; compare it with a \"quoted text\""},
        {"expect text A > \"b\"", "a text is compared with ==, != or contains"},
        {"expect gold contains 3", "'contains' is for texts"},
        {"expect gold > 3 within 1", "'within' goes with == or != only"},
        {"expect gold == 3 within", "needs a tolerance"},
        {"expect gold == 3 within -1", "is not a tolerance"},
        {"expect gold == 3 within 1 more", "unexpected 'more'"},
        {"expect text A == \"b\" within 1", "'within' is for numbers"},
        {"expect stat", "needs a statistic name"},
        {"expect stat :Monster > 1", "is not a statistic"},
        {"expect stat GetGold: > 1", "is not a statistic"},
        {"expect text", "needs a widget path"},
        {"expect day == $", "is not a kept name"},
        {"expect day == $d +", "needs a number after it"},
        {"expect day == $d + x", "'x' is not a number to add"},
        {"expect day == \"open", "the quote is not closed"},
        {"expect text A == \"a\"b", "a space must follow the closing quote"},
        {"expect text A == \"a\\n\"", "only \\\" and \\\\ may follow a backslash"},
        {"press ab\"c", "a quote inside a word"},
        {"print", "needs values"},
        {"print day money", "'money' is not a value"},
    };
    // Both the result and the message are checked, so a line refused for the wrong reason fails
    // too.
    for (const Case& k : cases) {
        ScriptCommand c;
        std::string error;
        EXPECT_EQ(ParseScriptLine(k.line, 3, c, error), LineResult::Error) << k.line;
        EXPECT_NE(error.find(k.why), std::string::npos) << k.line << " -> " << error;
    }
}

TEST(ScriptParser, WholeScriptReportsEveryBadLineWithItsNumber) {
    const Script s = ParseScript(
        "# start\n"
        "expect day == 1\n"
        "\n"
        "jump\n"
        "expect gold > $g\n"  // not kept yet
        "keep g gold\n"
        "expect gold > $g\n"
        "keep t text UIManager/BattleMap/StageName\n"
        "expect day == $t\n"  // a number against a text
        "expect text X == $t\n"
        "expect text X == $t + 1\n"
        "wait 3\r\n"
        "wait 3 3");  // last line without a newline
    ASSERT_EQ(s.errors.size(), 5u);
    EXPECT_EQ(s.errors[0].line, 4);
    EXPECT_NE(s.errors[0].message.find("unknown command"), std::string::npos);
    EXPECT_EQ(s.errors[1].line, 5);
    EXPECT_NE(s.errors[1].message.find("$g is not kept by an earlier line"), std::string::npos);
    EXPECT_EQ(s.errors[2].line, 9);
    EXPECT_NE(s.errors[2].message.find("'day' is a number"), std::string::npos);
    EXPECT_EQ(s.errors[3].line, 11);
    EXPECT_NE(s.errors[3].message.find("holds a text"), std::string::npos);
    EXPECT_EQ(s.errors[4].line, 13);
    ASSERT_EQ(s.commands.size(), 6u);
    EXPECT_EQ(s.commands.back().line, 12);
    // The carriage return before the newline is not part of the source.
    EXPECT_EQ(s.commands.back().source, "wait 3");
}

TEST(ScriptParser, AFirstStartOnlyOpensTheScript) {
    // The comment ahead of it does not matter: "first" refers to commands, not to lines.
    EXPECT_TRUE(ParseScript("# a new player\nstart first\nwait 3\n").ok());
    // The rule depends on what came before, so it shows only when a whole script is parsed; the
    // line alone is well formed.
    const Script late = ParseScript("wait 3\nstart first\n");
    ASSERT_EQ(late.errors.size(), 1u);
    EXPECT_EQ(late.errors[0].line, 2);
    EXPECT_EQ(late.errors[0].message, "'start first' must be the script's first command");
}

TEST(ScriptParser, EmptyScriptIsRefused) {
    // Nothing at all, blank lines only and a comment only: none of them yields a command, and each
    // must give exactly one error.
    for (const char* text : {"", "\n\n", "# only a comment\n"}) {
        const Script s = ParseScript(text);
        ASSERT_EQ(s.errors.size(), 1u) << text;
        EXPECT_NE(s.errors[0].message.find("no commands"), std::string::npos);
    }
}

// ---- the runner, in process, on the real game

struct Captured {
    // Temporary files stand in for the output and error streams. The system deletes them when they
    // are closed, which the destructor does.
    std::FILE* out = std::tmpfile();
    std::FILE* err = std::tmpfile();
    ~Captured() {
        std::fclose(out);
        std::fclose(err);
    }
    static std::string Read(std::FILE* f) {
        std::string s;
        // The runner has left the position at the end of what it wrote. Going back to the start is
        // also required between writing to a stream and reading from it, and it lets the same file
        // be read more than once.
        std::rewind(f);
        char buf[4096];
        size_t n;
        while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) s.append(buf, n);
        return s;
    }
};

// Runs a script given as text without a file. The name "t.rhs" is only what messages put before
// the line number.
int PlayText(const std::string& text, Captured& io) {
    SimOptions options;
    return RunScript(ParseScript(text), "t.rhs", options, io.out, io.err);
}

TEST(ScriptRunner, BadScriptRunsNothing) {
    Captured io;
    // The second line is bad, and the script is parsed as a whole before anything is played. An
    // unusable script has its own status, apart from that of a script which ran and failed a
    // check.
    EXPECT_EQ(PlayText("print day\nfly\n", io), kScriptUnusable);
    EXPECT_EQ(Captured::Read(io.out), "");  // the good first line did not run
    EXPECT_NE(Captured::Read(io.err).find("t.rhs:2: unknown command 'fly'"), std::string::npos);
}

TEST(ScriptRunner, FailuresNameTheLineAndTheValues) {
    struct Case {
        const char* script;
        // Ends before the amount of gold in the first row, so that the row does not depend on how
        // much a new game has.
        const char* message;
    };
    // The gold row fails because nothing earns gold between keeping and comparing, and an equal
    // amount is not greater. The waiting row gives up after its own limit of 2 seconds and reports
    // both the time waited and the day it found.
    const Case cases[] = {
        {"keep g gold\nexpect gold > $g\n", "t.rhs:2: expected gold > $g, but gold is "},
        {"expect day == 1\nwait until day == 5 max 2s\n",
         "t.rhs:2: waited 2.0 s of game time for day == 5, but day is 1"},
        {"expect text UIManager/Nowhere == \"x\"\n", "t.rhs:1: there is no widget at UIManager/Nowhere"},
        {"press UIManager/Nowhere\n", "t.rhs:1: cannot press UIManager/Nowhere: not found"},
        {"click UIManager/BattleMap/DungeonOut\n", "cannot tap UIManager/BattleMap/DungeonOut: hidden"},
    };
    for (const Case& k : cases) {
        Captured io;
        EXPECT_EQ(PlayText(k.script, io), kScriptFailed) << k.script;
        const std::string err = Captured::Read(io.err);
        EXPECT_NE(err.find(k.message), std::string::npos) << k.script << " -> " << err;
    }
}

TEST(ScriptRunner, SpeedAndPrint) {
    Captured io;
    // The wait is measured in game time: at speed 2 the time value still moves on by 10, not by
    // 20. The tolerance of 0.05 leaves room for time passing in whole frames.
    ASSERT_EQ(
        PlayText("speed 2\nkeep t time\nwait 10\nexpect time == $t + 10 within 0.05\nexpect speed == 2\n"
                 "print \"now\" day speed\nprint \"day\" day \"the speed\" speed\n",
                 io),
        kScriptPassed)
        << Captured::Read(io.err);
    const std::string out = Captured::Read(io.out);
    // A value is printed behind its own name and items are parted by two blanks, so the text "now"
    // comes first and "day 1" follows.
    EXPECT_NE(out.find("t.rhs:6: now  day 1  speed 2"), std::string::npos) << out;
    // A text that names the value labels it once.
    EXPECT_NE(out.find("t.rhs:7: day 1  the speed 2\n"), std::string::npos) << out;
    // The commands are speed, keep, wait, two expects and two prints, which makes 7; only the
    // expects count as checks.
    EXPECT_NE(out.find("t.rhs: passed, 7 commands, 2 checks"), std::string::npos) << out;
}

TEST(ScriptRunner, WidgetsListsWhatPressCanReachWithItsScriptPath) {
    Captured io;
    // The press that follows uses a path the list has just printed, so listed paths are shown to
    // work as they are.
    ASSERT_EQ(PlayText("widgets\npress UIManager/BattleMap\n", io), kScriptPassed) << Captured::Read(io.err);
    const std::string out = Captured::Read(io.out);
    EXPECT_NE(out.find("t.rhs:1: "), std::string::npos) << out;
    EXPECT_NE(out.find("pressable widgets shown"), std::string::npos) << out;
    // The line breaks on both sides make this match a whole line; without them the longer paths
    // below BattleMap would match too.
    EXPECT_NE(out.find("\n  UIManager/BattleMap\n"), std::string::npos) << out;
    // A widget that is shown but does not react at the moment is still listed, with a note behind
    // its path.
    EXPECT_NE(out.find("UIManager/BattleMap/ActiveSkill0/Button  (not interactable)\n"), std::string::npos)
        << out;
    // Hidden ones are left out.
    EXPECT_EQ(out.find("DungeonOut"), std::string::npos) << out;
    // Parsed but not run: the command takes no argument, so "all" is an error.
    EXPECT_EQ(ParseScript("widgets all\n").errors.size(), 1u);
}

TEST(ScriptOptions, ScriptFlag) {
    struct Case {
        std::vector<std::string> args;
        ParseResult result;
        // Compared only when the options were accepted; the refused rows leave it empty.
        const char* script;
    };
    // The first argument is the program's name, as in argv. The path may follow as the next
    // argument or after an equals sign, and an empty one is refused like a missing one.
    const Case cases[] = {
        {{"sim", "--script", "a.rhs"}, ParseResult::Ok, "a.rhs"},
        {{"sim", "--script=b.rhs", "--seed", "3"}, ParseResult::Ok, "b.rhs"},
        // A script ends by itself: no time limit needed.
        {{"sim", "--seconds", "0", "--script", "c.rhs"}, ParseResult::Ok, "c.rhs"},
        {{"sim", "--script"}, ParseResult::Error, ""},
        {{"sim", "--script="}, ParseResult::Error, ""},
    };
    for (const Case& k : cases) {
        SimOptions o;
        std::string error;
        EXPECT_EQ(ParseSimOptions(k.args, o, error), k.result) << k.args.back();
        if (k.result == ParseResult::Ok) {
            EXPECT_EQ(o.script, k.script);
        }
    }
}

// Puts the text into a new file of its own and returns the path. Deleting the file is left to the
// caller.
std::string WriteScript(const std::string& text) {
    // A writable array and not a pointer to a literal, because mkstemp writes the chosen name over
    // the six X's.
    char path[] = "/tmp/runehold-script-test-XXXXXX";
    const int fd = mkstemp(path);
    EXPECT_GE(fd, 0);
    // The check above does not stop the function, so writing is skipped when there is no
    // descriptor.
    if (fd >= 0) {
        // Goes by the size and not by a terminator, so a text with a zero byte in it reaches the
        // file whole.
        EXPECT_EQ(write(fd, text.data(), text.size()), static_cast<ssize_t>(text.size()));
        close(fd);
    }
    return path;
}

TEST(ScriptRunner, FileChecks) {
    struct Case {
        std::string text;
        double seconds;  // --seconds given with the script (60: the default, not given)
        int status;
        const char* message;
    };
    // The byte-order mark is a literal of its own because a hex escape takes in as many hex digits
    // as follow, and the "e" of "expect" is one. The last text is given its length because a
    // string built from the literal alone would end at the zero byte, after 7 characters, and the
    // file would then be plain text.
    const Case cases[] = {
        {"\xEF\xBB\xBF"
         "expect day == 1\n",
         60, kScriptPassed, ""},  // a byte-order mark is not a command
        {"expect day == 1\n", 30, kScriptUnusable, "do not apply to --script"},
        {std::string("wait 1\n\0\n", 10), 60, kScriptUnusable, "is not text"},
    };
    for (const Case& k : cases) {
        const std::string path = WriteScript(k.text);
        SimOptions options;
        options.script = path;
        options.seconds = k.seconds;
        Captured io;
        EXPECT_EQ(RunScriptFile(options, io.out, io.err), k.status) << path;
        // An empty message is found in any text, so for the row that passes only the status is
        // really checked.
        EXPECT_NE(Captured::Read(io.err).find(k.message), std::string::npos) << Captured::Read(io.err);
        // Done within the loop, so that a file is gone before the next row writes its own.
        std::remove(path.c_str());
    }
    SimOptions missing;
    // The folder does not exist either, so opening the file must fail with the system's "No such
    // file or directory", which the message has to carry.
    missing.script = "/nonexistent/folder/x.rhs";
    Captured io;
    EXPECT_EQ(RunScriptFile(missing, io.out, io.err), kScriptUnusable);
    // With the system's reason, as the save tool gives it.
    EXPECT_NE(Captured::Read(io.err).find(
                  "cannot read the script /nonexistent/folder/x.rhs: No such file or directory"),
              std::string::npos)
        << Captured::Read(io.err);
}

}  // namespace
}  // namespace runehold::sim
#endif
