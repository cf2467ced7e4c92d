// runehold-save run as a program on a folder of its own.
#ifdef RUNEHOLD_SAVE_TOOL
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "persistence/CryptedPlayerPrefs.h"
#include "persistence/SaveExport.h"
#include "persistence/StatisticsFile.h"
#include "persistence/TestFolder.h"
#include "platform/FileKeyValueStore.h"

namespace runehold {
namespace {

using testing::TestFolder;

// What one run of the tool left behind. A code of -1 means that no run has filled it in.
struct Result {
    int code = -1;
    std::string out, err;
};

class SaveToolTest : public ::testing::Test {
  protected:
    // The fixture does not create this folder, so a test can tell whether the tool did.
    std::string Data() const { return folder.File("data"); }

    // Runs the tool with only PATH and HOME (the folder) from the outside, plus `env`.
    Result Run(std::vector<std::string> args, std::vector<std::string> env = {}) {
        // Kept beside the data folder, not inside it, so catching output never makes the data
        // folder appear.
        const std::string outFile = folder.File("out"), errFile = folder.File("err");
        env.push_back("HOME=" + folder.path());
        if (const char* path = std::getenv("PATH")) env.push_back(std::string("PATH=") + path);
        args.insert(args.begin(), RUNEHOLD_SAVE_TOOL);
        std::vector<char*> argv, envp;
        // These pointers refer to the characters held by args and env, so neither list may change
        // once the pointers are taken. execve needs a null pointer at the end of both arrays.
        for (auto& a : args) argv.push_back(a.data());
        for (auto& e : env) envp.push_back(e.data());
        argv.push_back(nullptr);
        envp.push_back(nullptr);
        pid_t pid = fork();
        if (pid == 0) {
            // Emptied on opening, so a short output is not followed by the rest of a longer one
            // from an earlier run.
            int out = open(outFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
            int err = open(errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
            dup2(out, 1);
            dup2(err, 2);
            execve(argv[0], argv.data(), envp.data());
            // Reached only when execve fails. _exit leaves at once, without running the exit
            // handlers or flushing the buffers copied from the test process; 127 is what a shell
            // gives for a command it cannot find.
            _exit(127);
        }
        int status = 0;
        // The output files are read only after this, when the tool has ended and written
        // everything.
        waitpid(pid, &status, 0);
        Result r;
        // A run ended by a signal gives 128 plus the signal number, as in a shell: signal 9
        // becomes 137. A crash thus never passes for one of the tool's own codes 0, 1 and 2.
        r.code = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        r.out = TestFolder::Read(outFile);
        r.err = TestFolder::Read(errFile);
        // Kept so that a test can search the output of all its runs at the end.
        all.push_back(r);
        return r;
    }
    // In the test's data folder.
    Result Tool(std::vector<std::string> args, std::vector<std::string> env = {}) {
        // The folder goes before the command. A case that ends in a bare --data is therefore a
        // second such option, one with nothing after it.
        args.insert(args.begin(), {"--data", Data()});
        return Run(std::move(args), std::move(env));
    }
    std::string StoreBytes() const { return TestFolder::Read(folder.File("data/prefs.store")); }

    TestFolder folder;
    std::vector<Result> all;
};

// Code 2 is for command lines the tool cannot understand; requests that are understood but fail
// give 1 in the tests below. 2147483648 is one more than the largest 32-bit integer, so it is
// refused and not wrapped.
TEST_F(SaveToolTest, BadCommandLinesExitTwoWithAReason) {
    struct Case {
        std::vector<std::string> args;
        const char* says;
    };
    const Case cases[] = {
        {{}, "no command"},
        {{"frobnicate"}, "unknown command"},
        {{"--data"}, "--data needs a folder"},
        {{"--data="}, "--data needs a folder"},
        {{"--verbose", "raw"}, "unknown option '--verbose'"},
        {{"get"}, "get KEY [TYPE]"},
        {{"get", "StageNo", "int", "extra"}, "get KEY [TYPE]"},
        {{"get", "StageNo", "double"}, "unknown type 'double'"},
        {{"set", "StageNo", "int"}, "set KEY TYPE VALUE"},
        {{"set", "StageNo", "int", "five"}, "'five' is not a 32-bit integer"},
        {{"set", "StageNo", "int", "2147483648"}, "is not a 32-bit integer"},
        {{"set", "StageNo", "long", "1.5"}, "is not a 64-bit integer"},
        {{"set", "Volume", "float", "1,5"}, "is not a single-precision number"},
        {{"set", "Gold", "bigint", "NaN"}, "is not a number"},
        {{"set", "IsMute", "flag", "yes"}, "is not a flag"},
        {{"has"}, "has KEY"},
        {{"delete", "a", "b"}, "delete KEY"},
        {{"raw", "x"}, "raw"},
        {{"export"}, "export FILE"},
        {{"import", "a", "b"}, "import FILE"},
        {{"raw", "--force"}, "--force is for export only"},
    };
    for (const Case& c : cases) {
        Result r = Tool(c.args);
        std::string shown;
        for (const auto& a : c.args) shown += a + " ";
        EXPECT_EQ(r.code, 2) << shown << r.err;
        EXPECT_NE(r.err.find(c.says), std::string::npos) << shown << r.err;
    }
    // Nothing of it touched the folder.
    EXPECT_FALSE(std::filesystem::exists(Data()));

    // Run and not Tool, because help has to work without a data folder.
    Result help = Run({"--help"});
    EXPECT_EQ(help.code, 0);
    EXPECT_NE(help.out.find("usage: runehold-save"), std::string::npos);
}

TEST_F(SaveToolTest, SetGetHasDelete) {
    struct Case {
        const char* key;
        const char* type;
        const char* value;
        const char* reads;  // printed back by get with the type
    };
    // The last column differs from the value where the stored form does: a bigint keeps 15
    // significant digits, so 123456789012345678 prints as 1.23456789012346E+17, and the flag true
    // prints as 1.
    const Case cases[] = {
        {"StageNo", "int", "-5", "-5"},
        {"PlayTicks", "long", "9000000000", "9000000000"},
        {"BgmVolume", "float", "0.75", "0.75"},
        {"Gold", "bigint", "123456789012345678", "1.23456789012346E+17"},
        {"Language", "text", "Français", "Français"},
        {"IsMute", "flag", "true", "1"},
    };
    for (const Case& c : cases) {
        Result set = Tool({"set", c.key, c.type, c.value});
        ASSERT_EQ(set.code, 0) << c.key << set.err;
        Result get = Tool({"get", c.key, c.type});
        EXPECT_EQ(get.code, 0) << c.key << get.err;
        EXPECT_EQ(get.out, std::string(c.reads) + "\n") << c.key;
    }
    // Without a type the value is printed as text.
    EXPECT_EQ(Tool({"get", "Language"}).out, "Français\n");
    // The game reads them the same way.
    auto store = std::make_shared<platform::FileKeyValueStore>(Data() + "/prefs.store");
    // Run passes on none of the test's own settings, so the tool used the built-in secrets and
    // this process must do the same.
    CryptedPlayerPrefs::Configure(PrefsSecrets::BuiltIn());
    CryptedPlayerPrefs::SetStore(store);
    EXPECT_EQ(CryptedPlayerPrefs::GetInt("StageNo", 1), -5);
    EXPECT_EQ(CryptedPlayerPrefs::GetBigInt("Gold", 600).value, 1.23456789012346E+17);
    EXPECT_EQ(CryptedPlayerPrefs::GetInt("IsMute", 0), 1);
    // Lets go of the store, which is shared by the whole process and was loaded before the changes
    // the tool makes below.
    CryptedPlayerPrefs::SetStore(nullptr);

    Result has = Tool({"has", "StageNo"});
    EXPECT_EQ(has.code, 0);
    EXPECT_EQ(has.out, "yes\n");
    EXPECT_EQ(Tool({"delete", "StageNo"}).code, 0);
    has = Tool({"has", "StageNo"});
    // An absent key is an answer here, not an error: the code is 1 so that scripts can test it,
    // but "no" still goes to the normal output.
    EXPECT_EQ(has.code, 1);
    EXPECT_EQ(has.out, "no\n");
    Result again = Tool({"delete", "StageNo"});
    EXPECT_EQ(again.code, 1);
    EXPECT_NE(again.err.find("not stored"), std::string::npos);
    Result absent = Tool({"get", "StageNo"});
    EXPECT_EQ(absent.code, 1);
    EXPECT_NE(absent.err.find("not stored"), std::string::npos);
    // A text read as a number says what the game would do.
    Result wrongType = Tool({"get", "Language", "int"});
    // The text is stored and intact, but it is no integer. The tool has to say so and not print a
    // default as if it had been saved.
    EXPECT_EQ(wrongType.code, 1);
    EXPECT_NE(wrongType.err.find("the game reads its default"), std::string::npos) << wrongType.err;
}

TEST_F(SaveToolTest, ReadingAFolderThatIsNotThereFails) {
    for (const char* command : {"raw", "list-names", "stats"}) {
        Result r = Tool({command});
        EXPECT_EQ(r.code, 1) << command;
        EXPECT_NE(r.err.find("no data folder"), std::string::npos) << command << r.err;
    }
    EXPECT_EQ(Tool({"get", "StageNo"}).code, 1);
    // A command that only reads must not create the folder it failed to find.
    EXPECT_FALSE(std::filesystem::exists(Data()));
}

TEST_F(SaveToolTest, RawAndListNamesShowTheStoreAsItIs) {
    ASSERT_EQ(Tool({"set", "StageNo", "int", "3"}).code, 0);
    ASSERT_EQ(Tool({"set", "Gold", "bigint", "600"}).code, 0);
    platform::FileKeyValueStore store(Data() + "/prefs.store");
    std::string raw, names;
    // The expected text follows the order of entries(), so the tool has to list them in that same
    // order.
    for (const auto& [name, value] : store.entries()) {
        raw += name + "\t" + value + "\n";
        names += name + "\n";
    }
    EXPECT_EQ(Tool({"raw"}).out, raw);
    EXPECT_EQ(Tool({"list-names"}).out, names);
    // The store holds digests of the keys, so the listing cannot show a key in clear.
    EXPECT_EQ(names.find("StageNo"), std::string::npos);
}

TEST_F(SaveToolTest, StatsPrintsTheRecord) {
    std::filesystem::create_directories(Data());
    Statistics s;
    s.AddValue("KillMonster", "Slime", 12);
    s.AddValue("PlayTime", "", 60);
    TestFolder::Write(Data() + "/TotalData.stat", StatisticsFile::Encode(s));
    Result r = Tool({"stats"});
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_NE(r.out.find("2 entries"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("KillMonster\tSlime\t12\n"), std::string::npos) << r.out;
    // Tabs separate the three columns. An entry with an empty second name keeps its column, hence
    // two tabs in a row.
    EXPECT_NE(r.out.find("PlayTime\t\t60\n"), std::string::npos) << r.out;

    TestFolder::Write(Data() + "/TotalData.stat", "junk");
    r = Tool({"stats"});
    EXPECT_EQ(r.code, 1);
    EXPECT_NE(r.err.find("cannot be read"), std::string::npos) << r.err;
    // Failing to read the file must not replace or repair it.
    EXPECT_EQ(TestFolder::Read(Data() + "/TotalData.stat"), "junk");
}

TEST_F(SaveToolTest, ExportThenImportRestoresTheSave) {
    ASSERT_EQ(Tool({"set", "StageNo", "int", "77"}).code, 0);
    std::filesystem::create_directories(Data());
    Statistics s;
    s.AddValue("PlayTime", "", 60);
    TestFolder::Write(Data() + "/TotalData.stat", StatisticsFile::Encode(s));
    const std::string file = folder.File("backup.rhsx");
    Result exported = Tool({"export", file});
    ASSERT_EQ(exported.code, 0) << exported.err;
    EXPECT_NE(exported.out.find("and the statistics"), std::string::npos) << exported.out;

    // An export is not written over by mistake.
    Result twice = Tool({"export", file});
    // A backup may be the only copy of a save, so replacing one has to be asked for with --force.
    EXPECT_EQ(twice.code, 1);
    EXPECT_NE(twice.err.find("--force"), std::string::npos);
    EXPECT_EQ(Tool({"export", file, "--force"}).code, 0);

    ASSERT_EQ(Tool({"set", "StageNo", "int", "1"}).code, 0);
    // A key that the export does not hold. It shows that an import replaces the save and does not
    // merge into it.
    ASSERT_EQ(Tool({"set", "Extra", "text", "gone after the import"}).code, 0);
    // Emptied on purpose, so that the 60 read back below can only have come from the export.
    TestFolder::Write(Data() + "/TotalData.stat", StatisticsFile::Encode(Statistics{}));
    Result imported = Tool({"import", file});
    ASSERT_EQ(imported.code, 0) << imported.err;
    EXPECT_EQ(Tool({"get", "StageNo", "int"}).out, "77\n");
    EXPECT_EQ(Tool({"has", "Extra"}).code, 1);
    EXPECT_NE(Tool({"stats"}).out.find("PlayTime\t\t60"), std::string::npos);

    // Into a folder that has no save yet.
    Result fresh = Run({"--data", folder.File("elsewhere"), "import", file});
    // Nothing exists there yet, so the import has to create the folder as well.
    EXPECT_EQ(fresh.code, 0) << fresh.err;
    EXPECT_EQ(Run({"--data", folder.File("elsewhere"), "get", "StageNo", "int"}).out, "77\n");
}

TEST_F(SaveToolTest, DamagedOrForeignImportsChangeNothing) {
    ASSERT_EQ(Tool({"set", "StageNo", "int", "77"}).code, 0);
    const std::string file = folder.File("backup.rhsx");
    ASSERT_EQ(Tool({"export", file}).code, 0);
    const std::string good = TestFolder::Read(file);
    // Changed after the export, so the folder and the backup differ: an import that went through
    // by mistake would bring 77 back.
    ASSERT_EQ(Tool({"set", "StageNo", "int", "5"}).code, 0);
    const std::string before = StoreBytes();

    std::string flipped = good;
    // One bit in the middle of the file, caught by the checksum.
    flipped[good.size() / 2] ^= 0x04;
    const std::string foreign = folder.File("foreign.rhsx");
    // This save and its export are made in another folder under another value phrase. The file
    // itself is intact and only its fingerprint does not fit.
    ASSERT_EQ(Run({"--data", folder.File("other"), "set", "StageNo", "int", "1"},
                  {"RUNEHOLD_PREFS_VALUE_PHRASE=00112233445566778899"})
                  .code,
              0);
    ASSERT_EQ(Run({"--data", folder.File("other"), "export", foreign},
                  {"RUNEHOLD_PREFS_VALUE_PHRASE=00112233445566778899"})
                  .code,
              0);

    struct Case {
        const char* what;
        std::string bytes;  // written to the file first; empty: use the file as it is
        std::string file;
        const char* says;
    };
    const Case cases[] = {
        {"one bit flipped", flipped, folder.File("flipped.rhsx"), "damaged"},
        {"cut short", good.substr(0, good.size() - 10), folder.File("short.rhsx"), "damaged"},
        {"not an export", "StageNo=99\n", folder.File("text.rhsx"), "not a save export"},
        {"other secrets", "", foreign, "other pass phrases or salt"},
        {"missing", "", folder.File("missing.rhsx"), "cannot open"},
    };
    for (const Case& c : cases) {
        if (!c.bytes.empty()) TestFolder::Write(c.file, c.bytes);
        Result r = Tool({"import", c.file});
        EXPECT_EQ(r.code, 1) << c.what;
        EXPECT_NE(r.err.find(c.says), std::string::npos) << c.what << ": " << r.err;
        EXPECT_NE(r.err.find("nothing was changed"), std::string::npos) << c.what << ": " << r.err;
        // Compares the file's bytes, so even a harmless rewrite of the same entries would be
        // noticed.
        EXPECT_EQ(StoreBytes(), before) << c.what;
    }
    EXPECT_EQ(Tool({"get", "StageNo", "int"}).out, "5\n");
}

TEST_F(SaveToolTest, SetWarnsOfValuesTheGameDoesNotAccept) {
    struct Case {
        std::vector<std::string> args;
        bool warns;
    };
    // Warnings are tied to known keys and their ranges. 2147483647 draws one for WizardLevel but
    // none for SomethingElse, a key the tool has no rule for.
    const Case cases[] = {
        {{"StageNo", "int", "0"}, true},
        {{"WizardLevel", "int", "2147483647"}, true},
        {{"AbilityPoint0", "int", "2147483647"}, true},
        {{"WizardSavedAP", "int", "2147483647"}, true},
        {{"RewardState1000_2", "int", "3"}, true},
        {{"StageNo", "int", "200"}, false},
        {{"AbilityPoint3", "int", "12"}, false},
        {{"SomethingElse", "int", "2147483647"}, false},
    };
    for (const Case& c : cases) {
        std::vector<std::string> args = {"set"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        Result r = Tool(args);
        // The warning is advice: set still succeeds, so the exit code is 0 in both kinds of case.
        EXPECT_EQ(r.code, 0) << c.args[0] << ": " << r.err;
        EXPECT_EQ(r.err.find("warning") != std::string::npos, c.warns) << c.args[0] << ": " << r.err;
        if (c.warns) {
            // The warning has to name the key it is about.
            EXPECT_NE(r.err.find(c.args[0]), std::string::npos) << r.err;
        }
    }
}

TEST_F(SaveToolTest, ASaveOfOtherKeysIsOnlySetAsideNeverWrittenOver) {
    ASSERT_EQ(Tool({"set", "StageNo", "int", "77"}).code, 0);
    ASSERT_EQ(Tool({"set", "Gold", "bigint", "1000"}).code, 0);
    const std::string file = folder.File("backup.rhsx");
    ASSERT_EQ(Tool({"export", file}).code, 0);
    const std::string before = StoreBytes();
    const std::vector<std::string> other = {"RUNEHOLD_PREFS_VALUE_PHRASE=00112233445566778899"};
    // Under other keys: writing and importing are refused, and the file stays as it is.
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"set", "StageNo", "int", "1"}, {"delete", "Gold"}, {"import", file}}) {
        // The save was written with the built-in phrase while this run uses another. Writing now
        // would leave one store with entries under two sets of keys.
        Result r = Tool(args, other);
        EXPECT_EQ(r.code, 1) << args[0];
        EXPECT_NE(r.err.find("other pass phrases or salt"), std::string::npos) << args[0] << ": " << r.err;
        EXPECT_EQ(StoreBytes(), before) << args[0];
    }
    // The way out: set it aside, nothing deleted.
    Result aside = Tool({"set-aside"}, other);
    ASSERT_EQ(aside.code, 0) << aside.err;
    // The new place is cut out of the message, from the start of the data path up to the
    // semicolon. Changing that wording breaks this line.
    const std::string moved = aside.out.substr(aside.out.find(Data()), aside.out.find(';') - aside.out.find(Data()));
    EXPECT_EQ(TestFolder::Read(moved + "/prefs.store"), before) << aside.out;
    EXPECT_FALSE(std::filesystem::exists(folder.File("data/prefs.store")));
    // With the old store moved away, the other keys may begin a save of their own.
    EXPECT_EQ(Tool({"set", "StageNo", "int", "3"}, other).code, 0);
    EXPECT_EQ(Tool({"get", "StageNo", "int"}, other).out, "3\n");
    // Run with the built-in keys on a save made with the others: setting aside only moves files,
    // so the keys need not fit.
    EXPECT_EQ(Tool({"set-aside"}).code, 0);
    EXPECT_EQ(Tool({"set-aside"}).code, 1);  // nothing left to set aside
}

TEST_F(SaveToolTest, SecretsAreNeverPrinted) {
    // Three different values in a form the settings accept, so that each run gets past reading
    // them and each can be searched for separately.
    const std::string name = "0123456789abcdef0123", value = "fedcba9876543210fedc",
                      salt = "0a1b2c3d4e5f6071";
    const std::vector<std::string> env = {"RUNEHOLD_PREFS_NAME_PHRASE=" + name,
                                          "RUNEHOLD_PREFS_VALUE_PHRASE=" + value,
                                          "RUNEHOLD_PREFS_SALT=" + salt};
    Tool({"set", "StageNo", "int", "3"}, env);
    Tool({"get", "StageNo"}, env);
    Tool({"raw"}, env);
    Tool({"export", folder.File("x.rhsx")}, env);
    // Run without the three variables, so the built-in secrets meet an export made with others and
    // the refusal message is checked too.
    Tool({"import", folder.File("x.rhsx")});  // refused: other secrets
    Tool({"--help"}, env);
    // A malformed setting is named, its value is not shown.
    Result bad = Tool({"get", "StageNo"}, {"RUNEHOLD_PREFS_SALT=" + salt + "zz"});
    EXPECT_EQ(bad.code, 1);
    EXPECT_NE(bad.err.find("RUNEHOLD_PREFS_SALT"), std::string::npos) << bad.err;
    // Searches both outputs of all the runs above, failed ones included, since error messages are
    // the likeliest place for a setting to slip out.
    for (const Result& r : all)
        for (const std::string& secret : {name, value, salt}) {
            EXPECT_EQ(r.out.find(secret), std::string::npos) << r.out;
            EXPECT_EQ(r.err.find(secret), std::string::npos) << r.err;
        }
}

}  // namespace
}  // namespace runehold
#endif
