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

}  // namespace
}  // namespace platform
