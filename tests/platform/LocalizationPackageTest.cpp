/*
 * Holds the quick language parser to the JSON document parser by running both on the same text and
 * comparing what they return. Quick and Document wrap the two parsers so that each gives a Parsed,
 * and ExpectSame compares these field by field. The first test feeds short handwritten texts,
 * well-formed and malformed; the second feeds the language files found under RUNEHOLD_ASSETS and
 * also demands that they parse.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/LocalizationPackage.h"

namespace platform {
namespace {

// The result of one parse. error starts empty, so any text in it comes from the parser.
struct Parsed {
    bool ok = false;
    LocalizationPackage::Language lang;
    std::string error;
};

// Both wrappers pass the same file name, so error messages that mention it can be compared as they
// are.
Parsed Quick(std::string_view json) {
    Parsed p;
    p.ok = LocalizationPackage::ParseLanguage(json, "x.json", p.lang, p.error);
    return p;
}

Parsed Document(std::string_view json) {
    Parsed p;
    p.ok = LocalizationPackage::ParseLanguageDocument(json, "x.json", p.lang, p.error);
    return p;
}

void ExpectSame(std::string_view json) {
    const Parsed a = Quick(json), b = Document(json);
    // EXPECT, not ASSERT, so that each field that differs is reported along with the input. The
    // language is compared after a refusal too, so both parsers must leave the same contents in
    // it.
    EXPECT_EQ(a.ok, b.ok) << json;
    EXPECT_EQ(a.error, b.error) << json;
    EXPECT_EQ(a.lang.code, b.lang.code) << json;
    EXPECT_EQ(a.lang.nativeName, b.lang.nativeName) << json;
    EXPECT_EQ(a.lang.texts, b.lang.texts) << json;
}

// The quick reader must agree with the JSON document reader on every file: the same texts, or the same
// refusal with the same message.
TEST(LocalizationPackage, TheQuickReaderAgreesWithTheDocumentReader) {
    // A case passes when both parsers accept it with equal results or both refuse it with the same
    // message; which of the two happens is not checked. In the raw literals a backslash reaches
    // the parser as JSON. In the ordinary ones C++ turns it into a byte first, which is how a bare
    // tab and malformed UTF-8 get in, such as e2 82, a three-byte character without its last byte.
    const char* cases[] = {
        // plain files
        R"({"code":"ko","name":"한국어","texts":{"Runehold":{"OK":"확인","Cancel":"취소"}}})",
        " \r\n\t{ \"texts\" : { \"a\" : \"1\" , \"b\" : { \"c\" : \"2\" } } , \"name\":\"N\", \"code\":\"xx\" } \n",
        R"({"code":"en","name":"E","texts":{}})",
        R"({"code":"en","name":"E","texts":{"R":{}},"comment":"other fields stay aside","more":{"x":{"y":"z"}}})",
        R"({"code":"en","name":"E","texts":{"R":{"s":"a\"b\\c\/d\b\f\n\r\te"}}})",
        R"({"code":"en","name":"E","texts":{"R":{"deep":{"er":{"still":"ok"}}}}})",
        R"({"code":"en","name":"E","texts":{"R.OK":"dotted","R":{"Other":"nested"}}})",
        "{\"code\":\"ru\",\"name\":\"\xd0\xa0\xd1\x83\",\"texts\":{\"a\":\"\xf0\x9f\x98\x80 \xe2\x82\xac \x7f\"}}",
        R"({"code":"en","name":"E","texts":{"R":{"OK":"a","Go":"g","OK":"b"}}})",
        // left to the document reader: escapes, numbers, lists, repeats, collisions
        R"({"code":"en","name":"E","texts":{"R":{"u":"\u00e9\ud83d\ude00"}}})",
        R"({"code":"en","name":"E","texts":{"R":{"OK":5}}})",
        R"({"code":"en","name":"E","texts":{"R":{"OK":["a"]}}})",
        R"({"code":"en","name":"E","texts":{"R":{"OK":null}}})",
        R"({"code":"en","name":"E","texts":{"R":{"OK":"a","OK":"b"}}})",
        R"({"code":"en","name":"E","texts":{"R":{"a":"1"},"R":{"b":"2"}}})",
        R"({"code":"en","name":"E","texts":{"R":{"a":"1"},"R":{}}})",
        R"({"code":"en","name":"E","texts":{"R":"t","R":{"a":"1"}}})",
        R"({"code":"en","name":"E","texts":{"R":{"a":"1"},"R":"t"}})",
        R"({"code":"en","name":"E","texts":{"R.a":"1","R":{"a":"2"}}})",
        R"({"code":"en","name":"E","texts":{"R":{"a":"2"},"R.a":"1"}})",
        R"({"code":"en","name":"E","texts":{"a":"1"},"texts":{"b":"2"}})",
        R"({"code":"en","code":"ko","name":"E","texts":{}})",
        R"({"code":"en","name":"E","texts":{},"extra":[1,2,{"x":true}]})",
        R"({"code":"en","name":"E","texts":{},"version":3})",
        // refused
        R"({"code":"","name":"E","texts":{}})",
        R"({"code":5,"name":"E","texts":{}})",
        R"({"code":"en","name":{"x":"y"},"texts":{}})",
        R"({"code":"en","texts":{}})",
        R"({"code":"en","name":"E"})",
        R"({"code":"en","name":"E","texts":"none"})",
        R"({"code":"en","name":"E","texts":{"R":{"a":"1",}}})",
        R"({"code":"en","name":"E","texts":{}} x)",
        R"({"code":"en","name":"E","texts":{}}{})",
        R"(["code","en"])",
        R"("just a text")",
        "",
        "{\"code\": \"ko\", \"texts\": {",
        "{\"code\":\"en\",\"name\":\"E\",\"texts\":{\"a\":\"tab\there\"}}",
        "{\"code\":\"en\",\"name\":\"E\",\"texts\":{\"a\":\"\xc0\xaf\"}}",
        "{\"code\":\"en\",\"name\":\"E\",\"texts\":{\"a\":\"\xed\xa0\x80\"}}",
        "{\"code\":\"en\",\"name\":\"E\",\"texts\":{\"a\":\"\xf4\x90\x80\x80\"}}",
        "{\"code\":\"en\",\"name\":\"E\",\"texts\":{\"a\":\"\xe2\x82\"}}",
        "\xef\xbb\xbf{\"code\":\"en\",\"name\":\"E\",\"texts\":{}}",
        "{\"code\":\"en\",\"name\":\"E\",\"texts\":{\"a\":\"x\\q\"}}",
    };
    for (const char* c : cases) ExpectSame(c);
}

TEST(LocalizationPackage, TheShippedLanguagesReadTheSameBothWays) {
    const char* env = std::getenv("RUNEHOLD_ASSETS");
    // An empty variable counts as unset.
    if (!env || !*env) GTEST_SKIP() << "RUNEHOLD_ASSETS is not set";
    const std::string folder = std::string(env) + "/i18n/";
    for (const char* code : {"en", "ko", "ja", "zh-CHS", "zh-CHT", "fr", "de", "es", "ru", "id", "vi"}) {
        // Binary mode hands the parsers the bytes exactly as they are in the file.
        std::ifstream in(folder + code + ".json", std::ios::binary);
        ASSERT_TRUE(in) << code;
        std::ostringstream s;
        s << in.rdbuf();
        const Parsed quick = Quick(s.str());
        // ExpectSame alone would pass if both parsers refused the file, so success is asserted
        // first.
        ASSERT_TRUE(quick.ok) << code << ": " << quick.error;
        EXPECT_EQ(quick.error, "") << code;
        // Catches a file that parses but yields hardly any texts, on which both parsers could also
        // agree.
        EXPECT_GT(quick.lang.texts.size(), 100u) << code;
        ExpectSame(s.str());
    }
}

}  // namespace
}  // namespace platform
