// The simulator's command line: what it accepts and the clear refusals.
#include <gtest/gtest.h>

#ifdef RUNEHOLD_HAVE_SIM
#include <string>
#include <vector>

#include <cstdlib>

#include "platform/DataFolder.h"
#include "sim/SimOptions.h"

using namespace runehold::sim;

namespace {

// Puts the program's name in front, as in argv, so the cases list only the real arguments. The
// options object belongs to the caller, and several parses may go into the same one.
ParseResult Parse(std::vector<std::string> rest, SimOptions& o, std::string& error) {
    rest.insert(rest.begin(), "runehold-sim");
    return ParseSimOptions(rest, o, error);
}

TEST(SimOptions, DefaultsAndValues) {
    SimOptions o;
    std::string error;
    ASSERT_EQ(Parse({}, o, error), ParseResult::Ok);
    EXPECT_EQ(o.seconds, 60);
    EXPECT_EQ(o.seed, 1u);
    EXPECT_TRUE(o.dataDir.empty());

    // The seed is 2^64 - 1, the largest value of 64 unsigned bits; reading it through a double or
    // a signed number would lose it. --step=0.05 covers the form with an equals sign beside the
    // one with a space.
    ASSERT_EQ(Parse({"--seconds", "3600", "--seed", "18446744073709551615", "--step=0.05", "--tap-rate", "0",
                     "--until-day", "200", "--data", "/tmp/x", "--quiet", "--no-spend", "--looks"},
                    o, error),
              ParseResult::Ok)
        << error;
    EXPECT_EQ(o.seconds, 3600);
    EXPECT_EQ(o.seed, 18446744073709551615ull);
    EXPECT_DOUBLE_EQ(o.step, 0.05);
    EXPECT_EQ(o.tapRate, 0);
    EXPECT_EQ(o.untilDay, 200);
    EXPECT_EQ(o.dataDir, "/tmp/x");
    EXPECT_TRUE(o.quiet);
    EXPECT_FALSE(o.spend);
    EXPECT_TRUE(o.looks);

    // Zero seconds is accepted here because a target day still ends the run; the table of refusals
    // below has the same zero without one.
    ASSERT_EQ(Parse({"--seconds", "0", "--until-day", "5"}, o, error), ParseResult::Ok) << error;
    ASSERT_EQ(Parse({"--seconds", "1", "--help"}, o, error), ParseResult::Help);
}

TEST(SimOptions, GameDataIsTheFolderEveryProgramFindsTheSameWay) {
    const char* saved = std::getenv("RUNEHOLD_DATA_DIR");
    // Copied at once, because the setenv below may invalidate the pointer that getenv returned.
    const std::string restore = saved ? saved : "";
    setenv("RUNEHOLD_DATA_DIR", "/tmp/runehold-game-data-test", 1);
    SimOptions o;
    std::string error;
    ASSERT_EQ(Parse({"--game-data"}, o, error), ParseResult::Ok) << error;
    EXPECT_EQ(o.dataDir, "/tmp/runehold-game-data-test");
    EXPECT_EQ(o.dataDir, platform::DataFolder::Path());  // the save tool's rule
    // The old pointer serves only as a flag here, to tell a variable that was unset from one that
    // was set but empty; the value comes from the copy.
    if (saved)
        setenv("RUNEHOLD_DATA_DIR", restore.c_str(), 1);
    else
        unsetenv("RUNEHOLD_DATA_DIR");
}

TEST(SimOptions, BadArgumentsAreRefusedWithTheReason) {
    struct Case {
        std::vector<std::string> args;
        const char* mentions;
    };
    // Numbers have to be plain, finite decimals up to the last character, which rules out "10s",
    // "0x10", "inf" and "nan". The 20-digit seed of nines is above 2^64 - 1, and 20001 is already
    // too late a day.
    const Case cases[] = {
        {{"--seconds", "abc"}, "--seconds"},
        {{"--seconds", "-1"}, "--seconds"},
        {{"--seconds", "10s"}, "--seconds"},
        {{"--seconds", "inf"}, "--seconds"},
        {{"--seconds", "nan"}, "--seconds"},
        {{"--seconds", "0x10"}, "--seconds"},
        {{"--seconds", ""}, "--seconds"},
        {{"--seconds"}, "needs a value"},
        {{"--seconds", "0"}, "--until-day"},
        {{"--step", "0"}, "--step"},
        {{"--step", "-0.01"}, "--step"},
        {{"--step", "2"}, "--step"},
        {{"--tap-rate", "-3"}, "--tap-rate"},
        {{"--tap-rate", "1e9"}, "--tap-rate"},
        {{"--seed", "-1"}, "--seed"},
        {{"--seed", "1.5"}, "--seed"},
        {{"--seed", "99999999999999999999"}, "--seed"},
        {{"--until-day", "0"}, "--until-day"},
        {{"--until-day", "20001"}, "--until-day"},
        {{"--data", ""}, "--data"},
        {{"--quiet=yes"}, "takes no value"},
        {{"--game-data", "--data", "/tmp/x"}, "--data and --game-data"},
        {{"--game-data=/tmp/x"}, "takes no value"},
        {{"--fast"}, "unknown argument '--fast'"},
        {{"100"}, "unknown argument '100'"},
    };
    for (const Case& c : cases) {
        // Fresh options for each case, so nothing accepted earlier can hide or cause a refusal.
        SimOptions o;
        std::string error;
        std::string joined;
        for (auto& a : c.args) joined += a + " ";
        EXPECT_EQ(Parse(c.args, o, error), ParseResult::Error) << joined;
        EXPECT_NE(error.find(c.mentions), std::string::npos) << joined << "-> " << error;
    }
}

}  // namespace
#endif
