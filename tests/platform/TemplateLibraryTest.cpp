// Hostile template files get an error that names the file, never a crash.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "platform/PlatformTypes.h"
#include "platform/TemplateLibrary.h"

namespace platform {
namespace {

// Builds one template called Deep as a single chain of nodes: depth wrappers, each holding the
// next in its children, around one innermost node. Nested(1) gives two nodes and Nested(n) gives n
// + 1, so the second loop must close exactly as many arrays and objects as the first one opened.
std::string Nested(int depth) {
    std::string json = R"({"Deep": )";
    for (int i = 0; i < depth; ++i) json += R"({"name": "c", "type": "Node", "children": [)";
    json += R"({"name": "c", "type": "Node"})";
    for (int i = 0; i < depth; ++i) json += "]}";
    return json + "}";
}

// Each case pairs a bad text with a phrase its error must contain. The deep text is well-formed
// JSON and must be stopped by the nesting limit, while 1e999 overflows a double and so counts as
// malformed JSON.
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
        // A new library for each case, so that what one text leaves behind cannot affect the next.
        TemplateLibrary library;
        try {
            library.LoadText(c.json, "hostile.json");
            // Reached only when LoadText returns normally. The failure is recorded and the loop
            // goes on, so the other cases still run.
            ADD_FAILURE() << c.what << ": loaded";
        } catch (const TemplateLoadError& e) {
            const std::string message = e.what();
            // With a start position of 0, rfind can match only at index 0, which makes this a test
            // that the message begins with the file name.
            EXPECT_EQ(message.rfind("hostile.json: ", 0), 0u) << c.what << ": " << message;
            EXPECT_NE(message.find(c.says), std::string::npos) << c.what << ": " << message;
        }
        // A refused file must not leave its template behind, not even the part read before the
        // limit was met.
        EXPECT_FALSE(library.Has("Deep"));
    }
    // Nesting as deep as the limit still loads.
    TemplateLibrary library;
    // Nested adds the innermost node to its wrappers, so kMaxDepth - 1 wrappers make a chain of
    // exactly kMaxDepth nodes, the deepest one accepted.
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
        // The expected text is taken from the parser at run time, so the test holds whatever
        // wording the JSON library uses.
        std::string expected;
        try {
            // No callback, exceptions on, comments ignored. With comments allowed, the case with
            // an open comment fails because the comment never ends, not because it is there.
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
    // The value 2 comes from the second A; 1 would mean that the first one was kept. B must
    // inherit the same 2, although its own text stands before that second A.
    EXPECT_EQ(library.Find("A")->root.position.x, 2);
    EXPECT_EQ(library.Find("B")->root.position.x, 2);
    EXPECT_EQ(library.Find("B")->root.scale.x, 4);
}

// Same kinds, same values, same key order (== alone takes 1 and 1.0 as equal).
bool SameDocument(const Json& a, const Json& b) {
    // The parser stores 1 as an unsigned integer, -1 as a signed one and 1.0 as a float, so
    // comparing kinds first tells apart numbers that == would merge.
    if (a.type() != b.type()) return false;
    if (a.is_object()) {
        if (a.size() != b.size()) return false;
        // Both objects are walked in step, so a different key order fails at the first pair that
        // differs. The size check above keeps j from running past the end of b.
        for (auto i = a.begin(), j = b.begin(); i != a.end(); ++i, ++j)
            if (i.key() != j.key() || !SameDocument(i.value(), j.value())) return false;
        return true;
    }
    if (a.is_array()) {
        if (a.size() != b.size()) return false;
        for (size_t i = 0; i < a.size(); ++i)
            if (!SameDocument(a[i], b[i])) return false;
        return true;
    }
    // Floats are compared bit by bit: 0.0 and -0.0 are equal under == but differ here, and so do
    // two values that differ only in the last rounded digit.
    if (a.is_number_float())
        return std::memcmp(&a.get_ref<const double&>(), &b.get_ref<const double&>(), sizeof(double)) == 0;
    return a == b;
}

// The content reader gives what the library parser gives, documents and errors alike: on every
// content file, and on texts at the edges of what the quick path reads itself.
TEST(TemplateLibrary, ContentJsonReadsAsTheLibraryParser) {
    // The number rows sit on both sides of the 64-bit limits: 18446744073709551615 is the largest
    // unsigned value and the next number no longer fits, and likewise for -9223372036854775808 and
    // the number below it.
    std::vector<std::string> texts = {
        R"({"a": 1, "b": -1, "c": 0, "d": -0, "e": 1.5, "f": -2.5e-3, "g": 1E3, "h": 0.0})",
        R"([18446744073709551615, 18446744073709551616, -9223372036854775808, -9223372036854775809])",
        R"([9223372036854775807, 9223372036854775808, 123456789012345678901234567890, 1e308, 4.9e-324])",
        R"({"s": "plain", "t": "q\"b\\s\/b\bf\fn\nr\rt\t", "u": "\u00e9\ud83d\ude00", "v": ""})",
        "{\"utf8\": \"caf\xc3\xa9 \xe2\x82\xac\"}",
        "\xef\xbb\xbf{\"bom\": 1}",
        " \t\r\n{ \"a\" : [ ] , \"b\" : { } , \"c\" : [ [ ], { } ] }\n ",
        R"({"x": true, "y": false, "z": null, "x": 2})",
        "// a comment\n{\"a\": /* inside */ 1}",
        "[[[[[[[[[[[[[[[[[[[[1]]]]]]]]]]]]]]]]]]]]",
        "7",
        "\"top\"",
        // Errors.
        "",
        "   ",
        R"({"a": 01})",
        R"({"a": -})",
        R"({"a": 1.})",
        R"({"a": .5})",
        R"({"a": 1e})",
        R"({"a": 1e999})",
        R"({"a": -1e999})",
        R"({"a": tru})",
        R"({"a": nul})",
        R"({"a" 1})",
        R"({"a": 1,})",
        R"([1, 2,])",
        R"({"a": 1} {"b": 2})",
        R"({"a": "\x"})",
        R"({"a": "\u12"})",
        "{\"a\": \"tab\there\"}",
        "{\"a\": \"bad \xc3\x28\"}",
        "{\"a\": \"cut",
        R"({"a": [1, 2})",
        R"({"a": {"b": 1]})",
        "{\"a\": 1}\0",
        "[1] /* never closed",
    };
    for (const auto& entry : std::filesystem::recursive_directory_iterator(RUNEHOLD_ASSETS_DIR "/templates")) {
        if (entry.path().extension() != ".json") continue;
        // Binary mode keeps the bytes as they are on disk, since error messages report positions
        // that translated line ends would shift.
        std::ifstream in(entry.path(), std::ios::binary);
        texts.emplace_back(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    // And many near misses: a small document with characters changed, dropped or added at random.
    std::mt19937 rng(11);
    // The generator has a fixed seed, so each run makes the same 5000 texts and a failure can be
    // repeated.
    const std::string seed = R"({"A": {"type": "Node", "n": [0, -1, 2.5e1, true, null], "s": "x\ty"}})";
    // Holds the structural characters, the letters of true, false and null, comment signs, control
    // bytes and the two bytes of one UTF-8 character, which make invalid text when they land
    // apart.
    const std::string alphabet = "{}[],:\"\\ \t\n0123456789.eE+-truefalsnl/*u\x01\x7f\xc3\xa9";
    for (int i = 0; i < 5000; ++i) {
        std::string text = seed;
        for (int edits = 1 + static_cast<int>(rng() % 3); edits > 0; --edits) {
            // The extra 1 lets the position equal the length. Inserting there appends, while
            // erasing and replacing need an existing character and check for it, so an edit may
            // change nothing.
            const size_t at = rng() % (text.size() + 1);
            const char c = alphabet[rng() % alphabet.size()];
            switch (rng() % 3) {
                case 0: text.insert(text.begin() + static_cast<ptrdiff_t>(at), c); break;
                case 1:
                    if (at < text.size()) text.erase(at, 1);
                    break;
                default:
                    if (at < text.size()) text[at] = c;
            }
        }
        texts.push_back(text);
    }
    for (const std::string& text : texts) {
        // Only the start is shown on failure, as a text may be a whole content file.
        const std::string shown = text.substr(0, 80);
        Json want, got;
        std::string wantError, gotError;
        try {
            want = Json::parse(text, nullptr, true, true);
        } catch (const Json::exception& e) {
            wantError = e.what();
        }
        try {
            got = ParseContentJson(text);
        } catch (const Json::exception& e) {
            gotError = e.what();
        }
        // Two empty strings mean that both readers accepted the text, so this also catches one
        // reader refusing what the other takes.
        EXPECT_EQ(gotError, wantError) << shown;
        if (wantError.empty()) {
            EXPECT_TRUE(SameDocument(got, want)) << shown << "\n" << got.dump() << "\n" << want.dump();
        }
    }
}

}  // namespace
}  // namespace platform
