/*
 * Checks where the pass phrases and salt come from and how bad settings are refused. FromSettings
 * starts from the built-in values, a settings file replaces those it names, and environment
 * variables win over both. The environment belongs to the whole process, so the fixture clears the
 * variables concerned and a helper puts the old values back when it is destroyed. Each test
 * therefore has to change variables through that helper and not directly.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "persistence/PrefsSecrets.h"
#include "persistence/TestFolder.h"

namespace runehold {
namespace {

// Sets environment variables for one test and puts the old values back.
class Environment {
  public:
    void Set(const char* name, const std::string& value) {
        Remember(name);
        setenv(name, value.c_str(), 1);
    }
    // Remembers the old value first, just as Set does; the other way round the value to restore
    // would already be gone.
    void Unset(const char* name) {
        Remember(name);
        unsetenv(name);
    }
    ~Environment() {
        for (auto& [name, value] : saved_) {
            // A variable that was absent is removed again, not set to an empty text, because
            // getenv tells the two apart.
            if (value)
                setenv(name.c_str(), value->c_str(), 1);
            else
                unsetenv(name.c_str());
        }
    }

  private:
    void Remember(const char* name) {
        // Only the first value seen is kept. Setting one variable twice must still restore what
        // was there before the test, not the test's own first value.
        for (auto& s : saved_)
            if (s.first == name) return;
        const char* v = std::getenv(name);
        saved_.emplace_back(name, v ? std::optional<std::string>(v) : std::nullopt);
    }
    std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

class PrefsSecretsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // Nothing from the machine running the tests.
        env.Set("XDG_CONFIG_HOME", folder.path());
        for (const char* n : {"RUNEHOLD_PREFS_SECRETS_FILE", "RUNEHOLD_PREFS_NAME_PHRASE",
                              "RUNEHOLD_PREFS_VALUE_PHRASE", "RUNEHOLD_PREFS_SALT"})
            env.Unset(n);
    }
    testing::TestFolder folder;
    // Declared after folder and so destroyed first: the variables are restored before the folder
    // object goes away.
    Environment env;
};

TEST_F(PrefsSecretsTest, BuiltInValuesHaveTheStatedForm) {
    PrefsSecrets s = PrefsSecrets::BuiltIn();
    for (const std::string& phrase : {s.namePhrase, s.valuePhrase}) {
        ASSERT_EQ(phrase.size(), 20u);
        for (char c : phrase) EXPECT_TRUE((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'));
    }
    EXPECT_NE(s.namePhrase, s.valuePhrase);
    // With no file and no variables set, the settings are exactly the built-in values.
    EXPECT_EQ(PrefsSecrets::FromSettings(), s);
}

TEST_F(PrefsSecretsTest, SettingFileThenEnvironment) {
    std::filesystem::create_directories(folder.File("runehold"));
    testing::TestFolder::Write(folder.File("runehold/prefs-secrets"),
                               "# this device's values\n"
                               "namePhrase = 0123456789abcdef0123\n"
                               "salt=0102030405060708\n");
    PrefsSecrets s = PrefsSecrets::FromSettings();
    EXPECT_EQ(s.namePhrase, "0123456789abcdef0123");
    // The file does not name this phrase, so the built-in one stays: each setting is replaced on
    // its own.
    EXPECT_EQ(s.valuePhrase, PrefsSecrets::BuiltIn().valuePhrase);
    EXPECT_EQ(s.salt, (std::array<uint8_t, 8>{1, 2, 3, 4, 5, 6, 7, 8}));

    env.Set("RUNEHOLD_PREFS_NAME_PHRASE", "ffffffffffffffffffff");
    // Capital digits are accepted in the salt, while the next test has them refused in a phrase.
    env.Set("RUNEHOLD_PREFS_SALT", "A0A1A2A3A4A5A6A7");
    s = PrefsSecrets::FromSettings();
    EXPECT_EQ(s.namePhrase, "ffffffffffffffffffff");
    EXPECT_EQ(s.salt, (std::array<uint8_t, 8>{0xa0, 0xa1, 0xa2, 0xa3, 0xa4, 0xa5, 0xa6, 0xa7}));
}

TEST_F(PrefsSecretsTest, MalformedSettingsAreRefusedWithoutShowingTheValue) {
    struct Case {
        const char* variable;
        std::string value;
    };
    const Case cases[] = {
        {"RUNEHOLD_PREFS_NAME_PHRASE", "0123456789ABCDEF0123"},  // capitals
        {"RUNEHOLD_PREFS_NAME_PHRASE", "0123456789abcdef012"},   // 19 digits
        {"RUNEHOLD_PREFS_VALUE_PHRASE", "0123456789abcdef012g"}, {"RUNEHOLD_PREFS_SALT", "01020304050607"},
        {"RUNEHOLD_PREFS_SALT", "010203040506070809"},           {"RUNEHOLD_PREFS_SALT", "zz02030405060708"},
    };
    for (const Case& c : cases) {
        // Made anew for each case and destroyed at the end of the pass, so one malformed variable
        // cannot cause the refusal of the next.
        Environment local;
        local.Set(c.variable, c.value);
        try {
            PrefsSecrets::FromSettings();
            ADD_FAILURE() << c.variable << " accepted";
        } catch (const std::runtime_error& e) {
            std::string message = e.what();
            EXPECT_NE(message.find(c.variable), std::string::npos) << message;
            // The message must name the variable but never repeat the value, since even a mistyped
            // phrase gives most of the secret away.
            EXPECT_EQ(message.find(c.value), std::string::npos) << message;
        }
    }
}

TEST_F(PrefsSecretsTest, BadSettingFiles) {
    // A file asked for by name must exist. A missing file in the default place is no error, as the
    // first test shows.
    env.Set("RUNEHOLD_PREFS_SECRETS_FILE", folder.File("missing"));
    EXPECT_THROW(PrefsSecrets::FromSettings(), std::runtime_error);
    // In turn: a line without an equals sign, a name that is not known, and a phrase of the wrong
    // form.
    for (const char* text : {"namePhrase\n", "colour = blue\n", "valuePhrase = short\n"}) {
        testing::TestFolder::Write(folder.File("secrets"), text);
        env.Set("RUNEHOLD_PREFS_SECRETS_FILE", folder.File("secrets"));
        EXPECT_THROW(PrefsSecrets::FromSettings(), std::runtime_error) << text;
    }
}

}  // namespace
}  // namespace runehold
