// Hostile template files get an error that names the file, never a crash.
#include <gtest/gtest.h>

#include <string>

#include "platform/PlatformTypes.h"
#include "platform/TemplateLibrary.h"

namespace platform {
namespace {

std::string Nested(int depth) {
    std::string json = R"({"Deep": )";
    for (int i = 0; i < depth; ++i) json += R"({"name": "c", "type": "Node", "children": [)";
    json += R"({"name": "c", "type": "Node"})";
    for (int i = 0; i < depth; ++i) json += "]}";
    return json + "}";
}

TEST(TemplateLibrary, HostileFilesAreRefusedWithTheirName) {
    RegisterPlatformTypes();
    struct Case {
        const char* what;
        std::string json;
        const char* says;
    };
    const Case cases[] = {
        {"children nested 30000 deep", Nested(30000), "nested more than"},
        {"a number beyond a double", R"({"Big": {"type": "Node", "position": [1e999, 0]}})", "malformed JSON"},
    };
    for (const Case& c : cases) {
        TemplateLibrary library;
        try {
            library.LoadText(c.json, "hostile.json");
            ADD_FAILURE() << c.what << ": loaded";
        } catch (const TemplateLoadError& e) {
            const std::string message = e.what();
            EXPECT_EQ(message.rfind("hostile.json: ", 0), 0u) << c.what << ": " << message;
            EXPECT_NE(message.find(c.says), std::string::npos) << c.what << ": " << message;
        }
        EXPECT_FALSE(library.Has("Deep"));
    }
    // Nesting as deep as the limit still loads.
    TemplateLibrary library;
    library.LoadText(Nested(TemplateLibrary::kMaxDepth - 1), "deep.json");
    EXPECT_TRUE(library.Has("Deep"));
}

// Malformed text gets the JSON parser's own message, after the file name.
TEST(TemplateLibrary, MalformedJsonSaysWhatTheParserSays) {
    RegisterPlatformTypes();
    const char* texts[] = {
        "",
        R"({"A": {"type": "Node",})",
        R"({"A": {"type": "Node"}} trailing)",
        R"({"A": [1, 2,, 3]})",
        R"({"A": "unterminated)",
        R"({"A": 1e999})",
        R"({"A": {"type": "Node"} /* comment never closed)",
        "[1, {\"a\": tru}]",
    };
    for (const char* text : texts) {
        std::string expected;
        try {
            Json doc = Json::parse(std::string_view(text), nullptr, true, true);
            (void)doc;
            ADD_FAILURE() << text << ": parsed";
        } catch (const Json::exception& e) {
            expected = std::string("bad.json: malformed JSON: ") + e.what();
        }
        TemplateLibrary library;
        try {
            library.LoadText(text, "bad.json");
            ADD_FAILURE() << text << ": loaded";
        } catch (const TemplateLoadError& e) {
            EXPECT_EQ(e.what(), expected) << text;
        }
    }
}

// A key given twice keeps its first place and takes the last value: B finds its base A, as it
// comes first, and A is the second one.
TEST(TemplateLibrary, RepeatedKeyKeepsItsPlaceAndTakesTheLastValue) {
    RegisterPlatformTypes();
    TemplateLibrary library;
    library.LoadText(R"({"A": {"type": "Node", "position": [1, 1, 1]},
                         "B": {"base": "A", "scale": [3, 3, 3], "scale": [4, 4, 4]},
                         "A": {"type": "Node", "position": [2, 2, 2]}})",
                     "twice.json");
    ASSERT_TRUE(library.Has("B"));
    EXPECT_EQ(library.Find("A")->root.position.x, 2);
    EXPECT_EQ(library.Find("B")->root.position.x, 2);
    EXPECT_EQ(library.Find("B")->root.scale.x, 4);
}

}  // namespace
}  // namespace platform
