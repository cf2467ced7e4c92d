// runehold-sim as a program: exit status and messages for bad command lines, and short runs of the
// real game that must clear days and continue from their data folder.
#include <gtest/gtest.h>

#ifdef RUNEHOLD_SIM_PROGRAM
#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace {

struct Outcome {
    int status = -1;
    std::string output;  // stdout and stderr together
};

std::string Quote(const std::string& s) {
    std::string q = "'";
    for (char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return q + "'";
}

Outcome RunSim(const std::vector<std::string>& args) {
    std::string cmd = Quote(RUNEHOLD_SIM_PROGRAM);
    for (auto& a : args) cmd += " " + Quote(a);
    cmd += " 2>&1";
    Outcome o;
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) return o;
    std::array<char, 4096> buf;
    size_t n;
    while ((n = fread(buf.data(), 1, buf.size(), p)) > 0) o.output.append(buf.data(), n);
    const int raw = pclose(p);
    o.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    return o;
}

int CountOf(const std::string& text, const std::string& what) {
    int n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
}

TEST(SimProgram, BadArgumentsExitWithTwoAndSayWhy) {
    struct Case {
        std::vector<std::string> args;
        const char* mentions;
    };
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
    const std::string file = (std::filesystem::temp_directory_path() / "runehold-sim-test-file").string();
    FILE* f = std::fopen(file.c_str(), "w");
    ASSERT_NE(f, nullptr);
    std::fclose(f);
    const Outcome o = RunSim({"--data", file + "/sub", "--seconds", "1"});
    std::filesystem::remove(file);
    EXPECT_EQ(o.status, 2) << o.output;
    EXPECT_NE(o.output.find("data folder"), std::string::npos) << o.output;
}

TEST(SimProgram, PlaysDaysAndGoesOnFromItsDataFolder) {
    const auto folder = std::filesystem::temp_directory_path() / "runehold-sim-test-data";
    std::filesystem::remove_all(folder);
    const Outcome first =
        RunSim({"--until-day", "3", "--seconds", "900", "--tap-rate", "5", "--data", folder});
    ASSERT_EQ(first.status, 0) << first.output;
    EXPECT_EQ(CountOf(first.output, "\nday ") + (first.output.rfind("day ", 0) == 0 ? 1 : 0), 3)
        << first.output;
    EXPECT_NE(first.output.find("days cleared 3,"), std::string::npos) << first.output;

    // The second run starts where the first one left off (day 4), not at day 1.
    const Outcome second = RunSim({"--until-day", "4", "--seconds", "600", "--data", folder});
    std::filesystem::remove_all(folder);
    ASSERT_EQ(second.status, 0) << second.output;
    EXPECT_EQ(second.output.rfind("day     4", 0), 0u) << second.output;
    EXPECT_NE(second.output.find("days cleared 1,"), std::string::npos) << second.output;
}

}  // namespace
#endif
