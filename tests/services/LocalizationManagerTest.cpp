// The localisation manager: the first language from the device, the stored choice, stepping, fonts,
// refused language files, missing keys, localised texts, the language window, and the restart after a
// change that keeps the active-skill levels.
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "game/MainScene.h"
#include "battle/UIBattleMap.h"
#include "core/GAMEManager.h"
#include "game/GameBuilder.h"
#include "core/IntroBase.h"
#include "core/UIManagerBase.h"
#include "magic/UIActiveSkill.h"
#include "persistence/CryptedPlayerPrefs.h"
#include "persistence/TestFolder.h"
#include "platform/Culture.h"
#include "platform/Engine.h"
#include "platform/HeadlessAppServices.h"
#include "platform/Log.h"
#include "platform/MemoryKeyValueStore.h"
#include "services/LocalizationManager.h"
#include "ui/UILanguageItem.h"
#include "ui/UILanguageList.h"
#include "ui/UILocalizedText.h"
#include "support/PlayUntilBattle.h"

namespace runehold::testing {
namespace {

using nlohmann::json;

// Writes a language folder: `codes` in order, each with the given texts (under the game's namespace).
void WriteLanguages(const TestFolder& folder, const std::vector<std::pair<std::string, json>>& langs) {
    json index;
    index["languages"] = json::array();
    for (const auto& [code, texts] : langs) {
        index["languages"].push_back(code);
        // Gives the code inside the file the same value as the file name, a match the manager
        // insists on: a ko.json that says "ja" is refused in the bad-file test. The display name
        // "Name of ko" is made up so that a test can tell it came from the file.
        json doc = {{"code", code}, {"name", "Name of " + code}, {"texts", {{"Runehold", texts}}}};
        TestFolder::Write(folder.File(code + ".json"), doc.dump());
    }
    // The index carries the order of the languages. GetAllLanguages is expected to return the
    // codes in this order, and stepping and the rows of the language window follow it.
    TestFolder::Write(folder.File("languages.json"), index.dump());
}

// Puts the tag into both texts so that an answer shows which file it came from: Texts("ko") gives
// "ko OK" for the key OK, and Texts("en") gives "en OK".
json Texts(const std::string& tag) {
    return {{"OK", tag + " OK"}, {"Hello", tag + " hello"}};
}

// The order matters to several tests: en is at 0, ko at 1, ja at 2, zh-CHS at 3 and fr at 5.
// Moving or adding a code changes the expected steps, row positions and scroll ends below.
const std::vector<std::string> kCodes = {"en", "ko", "ja", "zh-CHS", "zh-CHT", "fr"};

// Runs a manager in a bare engine, with an in-memory store, a stand-alone device and a temporary
// language folder. The preference store, the log sink and the current culture are process-wide, so
// TearDown has to put them back or they would leak into the next test.
class LocalizationTest : public ::testing::Test {
  protected:
    void SetUp() override {
        CryptedPlayerPrefs::SetStore(store);
        std::vector<std::pair<std::string, json>> langs;
        for (const auto& c : kCodes) langs.emplace_back(c, Texts(c));
        WriteLanguages(folder, langs);
        // The sink holds a pointer to this fixture, so it must be removed before the fixture is
        // destroyed. The message text is kept; the level and the middle argument are dropped.
        platform::SetLogSink([this](platform::LogLevel, std::string_view, std::string_view m) {
            logs.emplace_back(m);
        });
    }
    // The order counts. The engine is reset by hand while the device and the folder still exist,
    // because both are declared after it and would otherwise be destroyed first. The store is
    // taken away after the engine, so the nodes still have it while they go.
    void TearDown() override {
        platform::SetLogSink({});
        loc = nullptr;
        engine.reset();
        CryptedPlayerPrefs::SetStore(nullptr);
        // Starting a manager sets the current culture from the device country, "en-DE" for
        // example, and that would outlast the test.
        platform::SetCurrentCulture(platform::Culture::Default());
    }
    // Plays the part of a new application start: the old manager goes, a new one is made, while
    // the store and the device stay as the test left them. A reference returned by an earlier call
    // must not be used after the next one.
    LocalizationManager& Start(std::string folderPath = {}) {
        if (loc) loc->Destroy();
        // Gives the engine a frame after Destroy before the next manager joins the scene.
        engine->Step(0.01);
        auto m = std::make_unique<LocalizationManager>();
        // The folder and the device services have to be in place before Init, which picks the
        // language from them.
        m->languageFolder = folderPath.empty() ? folder.path() : folderPath;
        m->SetAppServices(&device);
        // The scene root takes ownership, so loc is a borrowed pointer. The static cast holds
        // because the node handed in was created as a LocalizationManager two steps earlier.
        loc = static_cast<LocalizationManager*>(engine->sceneRoot().AddChild(std::move(m)));
        loc->Init();
        return *loc;
    }

    // Shared with CryptedPlayerPrefs and kept for the whole test, which is how a choice made under
    // one manager reaches the next one.
    std::shared_ptr<platform::MemoryKeyValueStore> store = std::make_shared<platform::MemoryKeyValueStore>();
    std::unique_ptr<platform::Engine> engine = std::make_unique<platform::Engine>();
    platform::HeadlessAppServices device;
    TestFolder folder;
    LocalizationManager* loc = nullptr;
    std::vector<std::string> logs;
};

// One row of the table: the language and country the device reports, and the code expected from
// them.
struct FirstLanguageCase {
    const char* systemLanguage;
    const char* country;
    const char* code;
};

TEST_F(LocalizationTest, TheFirstLanguageFollowsTheDevice) {
    // The country decides for Chinese alone in this table: TW gives the traditional code, while CN
    // and HK give the simplified one. Italian and an empty language name end at en. The folder has
    // no file for de, es, ru, id or vi, yet those codes are still expected as the selected
    // language.
    const FirstLanguageCase cases[] = {
        {"Chinese", "TW", "zh-CHT"}, {"Chinese", "CN", "zh-CHS"}, {"Chinese", "HK", "zh-CHS"},
        {"Korean", "KR", "ko"},      {"Japanese", "JP", "ja"},    {"French", "CA", "fr"},
        {"German", "DE", "de"},      {"Spanish", "MX", "es"},     {"Russian", "RU", "ru"},
        {"Indonesian", "ID", "id"},  {"Vietnamese", "VN", "vi"},  {"English", "GB", "en"},
        {"Italian", "IT", "en"},     {"", "US", "en"},
    };
    for (const auto& c : cases) {
        // A stored choice would win over the device, so the store is emptied before each row.
        store->DeleteAll();
        device.systemLanguage = c.systemLanguage;
        device.deviceCountry = c.country;
        LocalizationManager& m = Start();
        EXPECT_EQ(m.selectedLanguage(), c.code) << c.systemLanguage << " in " << c.country;
        // Picking from the device must not write the key. If it did, a later change of the device
        // language would have no effect.
        EXPECT_FALSE(CryptedPlayerPrefs::HasKey("Language")) << "nothing stored until the player chooses";
    }
}

TEST_F(LocalizationTest, TheStoredChoiceWinsOverTheDevice) {
    // The explicit std::string is needed. ChangeLanguage also takes a bool, and a plain literal
    // would convert to bool before it converted to a string, so the call would step to the next
    // language instead of selecting ko.
    Start().ChangeLanguage(std::string("ko"));
    EXPECT_EQ(CryptedPlayerPrefs::GetString("Language", ""), "ko");
    // The device now points to ja, so getting ko from the second start proves that the answer came
    // from the store.
    device.systemLanguage = "Japanese";
    LocalizationManager& m = Start();
    EXPECT_EQ(m.selectedLanguage(), "ko");
    EXPECT_EQ(m.GetText("OK"), "ko OK");
}

TEST_F(LocalizationTest, ChangesAndStepsWrapAroundThePackageOrder) {
    LocalizationManager& m = Start();
    EXPECT_EQ(m.GetAllLanguages(), kCodes);
    // Starts from en at index 0. A step back wraps to index 5, fr; a step forward wraps to 0, en;
    // the empty code then steps to 1, ko.
    EXPECT_EQ(m.ChangeLanguage(false), "fr") << "back from the first is the last";
    EXPECT_EQ(m.ChangeLanguage(true), "en") << "on from the last is the first";
    EXPECT_EQ(m.ChangeLanguage(std::string()), "ko") << "an empty code steps on";
    // Three changes have been made, to fr, en and ko, and the index stands at 3. The refused code
    // "it" must leave it there, along with the language and its texts.
    EXPECT_EQ(m.stateIndex, 3);
    EXPECT_EQ(m.ChangeLanguage(std::string("it")), "ko") << "an unsupported code changes nothing";
    EXPECT_EQ(m.stateIndex, 3);
    EXPECT_EQ(m.GetText("Hello"), "ko hello");
}

TEST_F(LocalizationTest, FontsAndNamesByLanguage) {
    LocalizationManager& m = Start();
    // Set after the manager has started, which works because GetProperFont uses the value current
    // at the time of the call.
    m.defaultFont = "GameFont";
    EXPECT_EQ(m.arialFont, "Arial") << "made from the system font when none is set";
    for (const char* c : {"id", "fr", "ko", "es", "vi", "en", "de"}) EXPECT_EQ(m.GetProperFont(c), "GameFont") << c;
    // Japanese, Russian and the Chinese codes take the Arial font; the codes in the line above
    // take the default font. zh-CN and zh-TW are covered as well, although the package does not
    // list them.
    for (const char* c : {"ja", "ru", "zh-CN", "zh-TW", "zh-CHS", "zh-CHT"}) EXPECT_EQ(m.GetProperFont(c), "Arial") << c;
    EXPECT_EQ(m.GetProperFont(""), "GameFont") << "the selected language's";
    // The test file names this language "Name of zh-CHS", so the expected result shows that the
    // two Chinese names do not come from the language file. The name of ko does.
    EXPECT_EQ(m.GetLanguageName("zh-CHS"), "简体中文");
    EXPECT_EQ(m.GetLanguageName("zh-CHT"), "繁體中文");
    EXPECT_EQ(m.GetLanguageName("ko"), "Name of ko");
    // An empty code stands for the selected language here too, which is en after this start.
    EXPECT_EQ(m.GetLanguageName(""), "Name of en");
}

TEST_F(LocalizationTest, NumbersFollowEnglishRulesForTheDeviceCountry) {
    // Lower case on purpose: the manager is expected to turn it into "DE" before building the
    // culture name.
    device.deviceCountry = "de";
    LocalizationManager& m = Start();
    m.ChangeLanguage(std::string("ko"));
    EXPECT_EQ(m.countryCode, "DE");
    // The culture joins "en" with the country, whatever language is selected. With ko chosen on a
    // German device it is still "en-DE".
    EXPECT_EQ(m.currentCultureInfo().name, "en-DE");
    EXPECT_EQ(platform::CurrentCulture().name, "en-DE") << "set at start";
}

TEST_F(LocalizationTest, AMissingKeyShowsItselfAndIsLoggedOnce) {
    LocalizationManager& m = Start();
    // Drops the messages from start-up, so the count below covers just the two lookups.
    logs.clear();
    EXPECT_EQ(m.GetText("NoSuchKey"), "NoSuchKey");
    EXPECT_EQ(m.GetText("NoSuchKey"), "NoSuchKey");
    // Two lookups of the same missing key must leave one message. It is an ASSERT because the next
    // line reads logs[0].
    ASSERT_EQ(logs.size(), 1u);
    EXPECT_NE(logs[0].find("NoSuchKey"), std::string::npos);
    EXPECT_EQ(m.GetText("OK"), "en OK");
}

// One way to spoil ko.json: a label for failure output, the file's content, and a fragment the
// refusal message must contain.
struct BadFileCase {
    const char* name;
    const char* content;
    const char* reason;
};

TEST_F(LocalizationTest, ABadLanguageFileIsRefusedWithItsPathAndEnglishIsUsed) {
    // In order: JSON cut off in the middle, a number as a text, a list as a text, no texts object,
    // and a code that disagrees with the file name.
    const BadFileCase cases[] = {
        {"not JSON", "{\"code\": \"ko\", \"texts\": {", "not valid JSON"},
        {"a number for a text", R"({"code":"ko","name":"K","texts":{"Runehold":{"OK":5}}})", "Runehold.OK is not a text"},
        {"a list for a text", R"({"code":"ko","name":"K","texts":{"Runehold":{"OK":["a"]}}})", "is not a text"},
        {"no texts", R"({"code":"ko","name":"K"})", "\"texts\""},
        {"another code", R"({"code":"ja","name":"K","texts":{}})", "not \"ko\""},
    };
    for (const auto& c : cases) {
        TestFolder bad;
        // Both files start out good and then ko.json alone is overwritten, so a refusal can have
        // no other cause. A new folder per row keeps the cases apart.
        WriteLanguages(bad, {{"en", Texts("en")}, {"ko", Texts("ko")}});
        TestFolder::Write(bad.File("ko.json"), c.content);
        // Makes the spoiled language the player's stored choice, so the manager has to fall back
        // and not merely drop a language nobody asked for.
        CryptedPlayerPrefs::SetString("Language", "ko");
        logs.clear();
        LocalizationManager& m = Start(bad.path());
        // Has to stop the test on failure, since the lines below read the first entry.
        ASSERT_EQ(m.refusedFiles().size(), 1u) << c.name;
        EXPECT_NE(m.refusedFiles()[0].find(bad.File("ko.json")), std::string::npos) << c.name;
        EXPECT_NE(m.refusedFiles()[0].find(c.reason), std::string::npos) << c.name << ": " << m.refusedFiles()[0];
        EXPECT_EQ(m.GetAllLanguages(), std::vector<std::string>{"en"}) << c.name;
        EXPECT_EQ(m.GetText("OK"), "en OK") << c.name << ": English instead";
        // The fallback changes the language in use, not the stored one, so ko can be picked again
        // at a start where its file is accepted.
        EXPECT_EQ(CryptedPlayerPrefs::GetString("Language", ""), "ko") << "the player's choice is kept";
        bool told = false;
        for (const auto& l : logs) told = told || l.find("falls back to English") != std::string::npos;
        EXPECT_TRUE(told) << c.name;
    }
}

// The real game with the real manager on a language folder of two languages whose skill names differ.
class LanguageRestart : public ::testing::Test {
  protected:
    // Starts from the game's own English file, so every key the game looks up there also exists in
    // the second language, and the folder needs no hand-kept list of texts.
    void SetUp() override {
        std::ifstream in(DefaultAssetsDir() + "/i18n/en.json");
        json en = json::parse(in);
        json ko = en;
        ko["code"] = "ko";
        ko["name"] = "한국어";
        // The binding refers into the document, so the assignment changes ko in place. The fixed
        // prefix lets a test work out a translated text from the English one: "OK" becomes "(ko)
        // OK". A value that is not a string would throw here.
        for (auto& [k, v] : ko["texts"]["Runehold"].items()) v = "(ko) " + v.get<std::string>();
        TestFolder::Write(folder.File("en.json"), en.dump());
        TestFolder::Write(folder.File("ko.json"), ko.dump());
        TestFolder::Write(folder.File("languages.json"), R"({"languages": ["en", "ko"]})");
    }
    void Start() {
        GameBuilder b;
        b.FirstPlay(false);
        std::string path = folder.path();
        // The path is captured by value, so the factory does not depend on how long the local
        // variable lives.
        b.Manager([path] {
            auto m = std::make_unique<LocalizationManager>();
            m->languageFolder = path;
            return std::unique_ptr<platform::Node>(std::move(m));
        });
        UseMainScene(b, DefaultAssetsDir());
        game = b.Build();
        RunUntilBattle();
    }
    // Used both for the first start and after the restart. A failed ASSERT leaves this method
    // alone; the calling test goes on, so callers check what they need next.
    void RunUntilBattle() { ASSERT_TRUE(PlayUntilBattle(*game)); }
    // Asks for the instance on each call, because a restart replaces the map and a kept pointer
    // would refer to the old one.
    UIBattleMap* map() { return UIBattleMap::instance(); }

    // Declared before the game, so it is destroyed after it and the language files outlast the
    // game that uses them.
    TestFolder folder;
    std::unique_ptr<Game> game;
};

TEST_F(LanguageRestart, ChoosingALanguageSavesAndRestartsKeepingTheActiveSkillLevels) {
    Start();
    ASSERT_GE(map()->activeSkills.size(), 2u);
    // A level of 7 serves as a marker that can be recognised in the store and again after the
    // restart.
    map()->activeSkills[1]->SetLevel(7);
    const std::string englishName = map()->activeSkills[1]->skillName();
    // This handle turns false once the map it refers to is gone, which is how the test tells a
    // real restart from a refresh in place.
    platform::Ref<UIBattleMap> before(map());

    auto* item = static_cast<UILanguageItem*>(game->engine().Create("UILanguageItem", &game->engine().sceneRoot()));
    item->language = "ko";
    // Levels are stored under the skill's displayed name plus "Level", and that name changes with
    // the language. The level therefore has to be written under the "(ko) " name before the
    // restart, or the renamed skill would find nothing. The default of -1 below exposes a missing
    // key.
    item->SelectLanguage();
    EXPECT_EQ(CryptedPlayerPrefs::GetInt("(ko) " + englishName + "Level", -1), 7) << "saved under the new name";
    game->Run(60);
    RunUntilBattle();
    ASSERT_FALSE(before) << "the game restarted";
    EXPECT_EQ(map()->activeSkills[1]->skillName(), "(ko) " + englishName);
    EXPECT_EQ(map()->activeSkills[1]->level(), 7);
    EXPECT_EQ(LocalizationManager::instance()->selectedLanguage(), "ko");
}

TEST_F(LanguageRestart, LocalisedTextsRefreshNowOrWhenShownAgain) {
    GameBuilder b;
    std::string path = folder.path();
    b.Manager([path] {
        auto m = std::make_unique<LocalizationManager>();
        m->languageFolder = path;
        m->defaultFont = "GameFont";
        return std::unique_ptr<platform::Node>(std::move(m));
    });
    // The template's name serves as the text key, as no field gives one. The font "x" is a value
    // that localising must replace, so "GameFont" below proves it did.
    b.Templates(R"({"OK": {"type": "UILocalizedText", "fields": {"fontName": "x"}}})");
    game = b.Build();
    game->Step();
    auto* m = LocalizationManager::instance();
    ASSERT_NE(m, nullptr);
    auto* shown = game->engine().Instantiate<UILocalizedText>("OK", &game->engine().sceneRoot());
    auto* hidden = game->engine().Instantiate<UILocalizedText>("OK", &game->engine().sceneRoot());
    EXPECT_EQ(shown->text, "OK") << "localised when created";
    EXPECT_EQ(shown->fontName, "GameFont");
    hidden->SetActive(false);
    // Changes the language directly on the manager, without the window's restart, so the same two
    // text objects can be checked before and after.
    m->ChangeLanguage(std::string("ko"));
    EXPECT_EQ(shown->text, "(ko) OK");
    EXPECT_EQ(hidden->text, "OK") << "hidden: not yet";
    // Showing the text again is what brings it up to date; no further language change is made.
    hidden->SetActive(true);
    EXPECT_EQ(hidden->text, "(ko) OK");
    game.reset();
}

TEST_F(LanguageRestart, TheLanguageWindowListsTheLanguagesAndScrollsToTheSelectedOne) {
    // Six languages: the fifth selected scrolls to the bottom, the second to the top.
    std::vector<std::pair<std::string, json>> langs;
    for (const auto& c : kCodes) langs.emplace_back(c, Texts(c));
    // Replaces the two-language index that SetUp wrote, and the en and ko files with it.
    WriteLanguages(folder, langs);
    GameBuilder b;
    std::string path = folder.path();
    b.Manager([path] {
        auto m = std::make_unique<LocalizationManager>();
        m->languageFolder = path;
        return std::unique_ptr<platform::Node>(std::move(m));
    });
    // The field values are paths to children, so "Button/Name" binds the text inside the button.
    // The template supplies the parts the test inspects: a button, a name text and a grid.
    b.Templates(R"({
      "LanguageItem": { "type": "UILanguageItem", "fields": { "langBtn": "Button", "langNameText": "Button/Name" },
        "children": [ { "name": "Button", "type": "Button", "children": [ { "name": "Name", "type": "Text" } ] } ] },
      "LanguageList": { "type": "UILanguageList", "fields": { "grid": "Grid" }, "children": [ { "name": "Grid", "type": "Node" } ] }
    })");
    game = b.Build();
    game->Step();
    auto* loc = LocalizationManager::instance();
    auto* list = game->engine().Instantiate<UILanguageList>("LanguageList", &game->engine().sceneRoot());
    ASSERT_NE(list, nullptr);
    // The position counts from 0 in kCodes order. A scroll value of 0 is the bottom of the list
    // and 1 is the top.
    struct Case {
        const char* selected;
        int position;
        float scrolledTo;
    };
    for (const Case& c : {Case{"fr", 5, 0.0f}, Case{"ja", 2, 1.0f}}) {
        loc->ChangeLanguage(std::string(c.selected));
        // Closing and reopening makes the window take up the new selection. The size check after
        // it would also catch rows left over from the earlier pass.
        list->Close();
        list->Open();
        ASSERT_EQ(list->langItemList.size(), kCodes.size());
        EXPECT_EQ(list->selectedIndex, c.position);
        EXPECT_EQ(list->scrolledTo, c.scrolledTo) << c.selected;
        for (size_t i = 0; i < kCodes.size(); ++i) {
            auto& row = *list->langItemList[i];
            EXPECT_EQ(row.language, kCodes[i]);
            // The row of the current language cannot be pressed; the other five can.
            EXPECT_EQ(row.langBtn->interactable, kCodes[i] != c.selected) << kCodes[i];
        }
        // Row 3 is zh-CHS. It must show its own name in a font suited to it, even while another
        // language is selected.
        EXPECT_EQ(list->langItemList[3]->langNameText->text, "简体中文");
        EXPECT_EQ(list->langItemList[3]->langNameText->fontName, "Arial");
    }
    game.reset();
}

}  // namespace
}  // namespace runehold::testing
