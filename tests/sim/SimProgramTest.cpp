// runehold-sim as a program: exit status and messages for bad command lines, and short runs of the
// real game that must clear days and continue from their data folder.
#include <gtest/gtest.h>

#ifdef RUNEHOLD_SIM_PROGRAM
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

namespace {

// What a finished program leaves behind. The status stays -1 when the shell could not be started
// or did not exit normally, which differs from every real exit status.
struct Outcome {
    int status = -1;
    std::string output;  // stdout and stderr together
};

// Quotes a word for the shell. Nothing is special inside single quotes except the quote itself,
// which is written by closing, adding an escaped quote and opening again: it's becomes 'it'\''s'.
std::string Quote(const std::string& s) {
    std::string q = "'";
    for (char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return q + "'";
}

// `prefix` goes before the program in the shell command (settings of the environment, limits).
Outcome RunSim(const std::vector<std::string>& args, const std::string& prefix = {}) {
    // The prefix goes in unquoted because it is shell text itself, so it must end in a separator
    // such as a space or "; ", and paths inside it need Quote.
    std::string cmd = prefix + Quote(RUNEHOLD_SIM_PROGRAM);
    for (auto& a : args) cmd += " " + Quote(a);
    cmd += " 2>&1";
    Outcome o;
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) return o;
    std::array<char, 4096> buf;
    size_t n;
    while ((n = fread(buf.data(), 1, buf.size(), p)) > 0) o.output.append(buf.data(), n);
    // Called only after the output has been read to its end, so the program cannot be stuck
    // writing to a full pipe. pclose waits for it and returns a raw wait status, which has to be
    // decoded first.
    const int raw = pclose(p);
    o.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    return o;
}

// Counts occurrences, overlapping ones included, because each search resumes one character after
// the last hit.
int CountOf(const std::string& text, const std::string& what) {
    int n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
}

// A path in the temporary folder named after this process: test runs of several checkouts share
// that folder, and a fixed name lets one run delete another's files.
std::filesystem::path Scratch(const std::string& name) {
    return std::filesystem::temp_directory_path() / (name + "-" + std::to_string(::getpid()));
}

TEST(SimProgram, BadArgumentsExitWithTwoAndSayWhy) {
    struct Case {
        std::vector<std::string> args;
        const char* mentions;
    };
    // A sample of refusals rather than the full set: what matters here is that a parse error
    // reaches the exit status and the output of the real program.
    const Case cases[] = {
        {{"--seconds", "ten"}, "--seconds"},
        {{"--seconds", "-5"}, "--seconds"},
        {{"--tap-rate", "-1"}, "--tap-rate"},
        {{"--step", "0"}, "--step"},
        {{"--seed", "x1"}, "--seed"},
        {{"--until-day"}, "needs a value"},
        {{"--turbo"}, "unknown argument '--turbo'"},
    };
    for (const Case& c : cases) {
        const Outcome o = RunSim(c.args);
        EXPECT_EQ(o.status, 2) << c.args[0] << ": " << o.output;
        EXPECT_NE(o.output.find(c.mentions), std::string::npos) << o.output;
        // Every refusal also has to point the user to --help.
        EXPECT_NE(o.output.find("--help"), std::string::npos) << o.output;
        EXPECT_EQ(o.output.find("summary"), std::string::npos) << "nothing may run: " << o.output;
    }
}

TEST(SimProgram, HelpDescribesTheFlags) {
    const Outcome o = RunSim({"--help"});
    EXPECT_EQ(o.status, 0);
    for (const char* flag : {"--seconds", "--step", "--seed", "--tap-rate", "--data", "--until-day"})
        EXPECT_NE(o.output.find(flag), std::string::npos) << flag;
}

TEST(SimProgram, AnUnusableDataFolderIsRefused) {
    // The data folder is asked for below a plain file, where no folder can be created even with
    // root's rights.
    const std::string file = Scratch("runehold-sim-test-file").string();
    FILE* f = std::fopen(file.c_str(), "w");
    ASSERT_NE(f, nullptr);
    std::fclose(f);
    const Outcome o = RunSim({"--data", file + "/sub", "--seconds", "1"});
    // Removed before the checks, so a failing check leaves nothing behind.
    std::filesystem::remove(file);
    EXPECT_EQ(o.status, 2) << o.output;
    EXPECT_NE(o.output.find("data folder"), std::string::npos) << o.output;
}

TEST(SimProgram, PlaysDaysAndGoesOnFromItsDataFolder) {
    const auto folder = Scratch("runehold-sim-test-data");
    // Process ids are reused, so a folder of this name may remain from an earlier run, and its
    // save would shift the days counted here.
    std::filesystem::remove_all(folder);
    const Outcome first =
        RunSim({"--until-day", "3", "--seconds", "900", "--tap-rate", "5", "--data", folder});
    ASSERT_EQ(first.status, 0) << first.output;
    // Counts the lines that begin with "day ". The search for "\nday " misses such a line at the
    // very start of the output, so that one is added separately: "day 1\nday 2\n" gives 1 + 1 = 2.
    EXPECT_EQ(CountOf(first.output, "\nday ") + (first.output.rfind("day ", 0) == 0 ? 1 : 0), 3)
        << first.output;
    EXPECT_NE(first.output.find("days cleared 3,"), std::string::npos) << first.output;

    // The second run starts where the first one left off (day 4), not at day 1.
    const Outcome second = RunSim({"--until-day", "4", "--seconds", "600", "--data", folder});
    std::filesystem::remove_all(folder);
    ASSERT_EQ(second.status, 0) << second.output;
    // rfind with position 0 matches only at the beginning, so the first output line has to be day
    // 4, with its number padded.
    EXPECT_EQ(second.output.rfind("day     4", 0), 0u) << second.output;
    EXPECT_NE(second.output.find("days cleared 1,"), std::string::npos) << second.output;
}

// Every file of a folder and its subfolders, by path.
std::map<std::string, std::string> Files(const std::filesystem::path& folder) {
    // Keyed by path with the whole content as value, so comparing two of these maps notices added,
    // removed and changed files alike. Empty folders do not show.
    std::map<std::string, std::string> files;
    for (auto& e : std::filesystem::recursive_directory_iterator(folder))
        if (e.is_regular_file()) {
            std::ifstream in(e.path(), std::ios::binary);
            files[e.path().string()] = {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        }
    return files;
}

TEST(SimProgram, AnotherValuePassPhraseStopsAndLeavesTheSaveAsItWas) {
    const auto folder = Scratch("runehold-sim-test-phrase");
    std::filesystem::remove_all(folder);
    // Two good runs first, so the refused runs meet a save that has been both created and
    // reopened.
    ASSERT_EQ(RunSim({"--until-day", "2", "--seconds", "600", "--tap-rate", "5", "--data", folder}).status, 0);
    ASSERT_EQ(RunSim({"--seconds", "60", "--data", folder}).status, 0);
    const auto before = Files(folder);
    // Repeated, because a refused start could also do its damage gradually, for example by
    // replacing a backup at each attempt.
    for (int run = 0; run < 5; ++run) {
        const Outcome o = RunSim({"--seconds", "60", "--data", folder},
                                 "RUNEHOLD_PREFS_VALUE_PHRASE=0123456789abcdef0123 ");
        // Status 1 stands for a run that failed, unlike the 2 for arguments that were refused.
        EXPECT_EQ(o.status, 1) << o.output;
        EXPECT_NE(o.output.find("other pass phrases or salt"), std::string::npos) << o.output;
        EXPECT_EQ(o.output.find("summary"), std::string::npos) << o.output;
    }
    // Byte for byte the same after five refused starts, with no file added either.
    EXPECT_EQ(Files(folder), before);
    // With the right settings it goes on from where it was.
    const Outcome again = RunSim({"--seconds", "10", "--data", folder});
    std::filesystem::remove_all(folder);
    EXPECT_EQ(again.status, 0) << again.output;
    // The folder was played past day 1, so a summary that speaks of day 1 would mean the save had
    // been dropped for a new game.
    EXPECT_EQ(again.output.find("day 1 (best"), std::string::npos) << again.output;
}

TEST(SimProgram, SavesThatFailExitNonZero) {
    const auto folder = Scratch("runehold-sim-test-full");
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    // No file may grow by a byte: a full disk, for root too.
    const Outcome o = RunSim({"--seconds", "120", "--data", folder}, "trap '' XFSZ; ulimit -f 0; ");
    EXPECT_EQ(o.status, 1) << o.output;
    EXPECT_NE(o.output.find("saving failed"), std::string::npos) << o.output;
    EXPECT_EQ(o.output.find("summary"), std::string::npos) << o.output;
    // A play script too.
    const std::string script = (folder / "wait.rhs").string();
    {
        // The block around the stream closes it, so the script is on disk before the program opens
        // it. The test process writes it without the limit.
        std::ofstream out(script);
        out << "wait 40\n";
    }
    const Outcome s = RunSim({"--script", script, "--data", (folder / "data").string()}, "trap '' XFSZ; ulimit -f 0; ");
    std::filesystem::remove_all(folder);
    EXPECT_EQ(s.status, 1) << s.output;
    EXPECT_NE(s.output.find("saving failed"), std::string::npos) << s.output;
    // A script that ran through would report that it passed; a failed save must keep that word
    // out.
    EXPECT_EQ(s.output.find("passed"), std::string::npos) << s.output;
}

TEST(SimProgram, MissingContentStopsTheStartAndNamesTheFile) {
    const auto assets = Scratch("runehold-sim-test-assets");
    struct Case {
        const char* what;
        bool asFolder;
        const char* says;
    };
    // The second case puts a folder where the file belongs: the path exists, so a test for
    // existence alone would let it through.
    const Case cases[] = {{"deleted", false, "missing"}, {"a folder of that name", true, "not a file"}};
    for (const Case& c : cases) {
        // Each case starts from a fresh copy, so the folder or the gap left by one does not reach
        // the next.
        std::filesystem::remove_all(assets);
        std::filesystem::create_directories(assets);
        std::filesystem::copy(std::string(RUNEHOLD_ASSETS_DIR) + "/templates", assets / "templates",
                              std::filesystem::copy_options::recursive);
        std::filesystem::remove(assets / "templates" / "monsters.json");
        if (c.asFolder) std::filesystem::create_directories(assets / "templates" / "monsters.json");
        // The path is quoted because it enters the command as shell text, and the final space
        // separates the setting from the program.
        const Outcome o = RunSim({"--seconds", "30"}, "RUNEHOLD_ASSETS=" + Quote(assets.string()) + " ");
        EXPECT_EQ(o.status, 1) << c.what << ": " << o.output;
        EXPECT_NE(o.output.find("monsters.json: " + std::string(c.says)), std::string::npos)
            << c.what << ": " << o.output;
    }
    std::filesystem::remove_all(assets);
}

}  // namespace
#endif
