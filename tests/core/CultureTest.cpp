/*
 * Checks how cultures are found, what the table must hold, and how the current culture is switched
 * and restored. Find reports a missing name with a null pointer, while Get and ForCountry fall
 * back to the default culture. Several checks compare addresses, which proves that the very same
 * object comes back and not just an equal one.
 */
#include "platform/Culture.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

using platform::Culture;

TEST(Culture, LookupByNameAndCountry) {
    ASSERT_NE(Culture::Find("en-DE"), nullptr);
    EXPECT_EQ(Culture::Find("en_de"), Culture::Find("en-DE"));
    EXPECT_EQ(Culture::Find("EN-DE"), Culture::Find("en-DE"));
    // An unknown and an empty name both give null, which lets a caller tell a miss from a real
    // en-US entry.
    EXPECT_EQ(Culture::Find("en-XX"), nullptr);
    EXPECT_EQ(Culture::Find(""), nullptr);
    EXPECT_EQ(&Culture::Get("en-XX"), &Culture::Default());
    EXPECT_EQ(Culture::Default().name, "en-US");
    EXPECT_EQ(Culture::ForCountry("DE").name, "en-DE");
    EXPECT_EQ(Culture::ForCountry("de").name, "en-DE");
    EXPECT_EQ(&Culture::ForCountry("QQ"), &Culture::Default());
    EXPECT_EQ(&Culture::ForCountry(""), &Culture::Default());
    // A three-letter code is not cut down to DE; it counts as unknown.
    EXPECT_EQ(&Culture::ForCountry("DEU"), &Culture::Default());
}

TEST(Culture, TableCoversTheGamesCountries) {
    for (const char* country : {"US", "GB", "KR", "JP", "CN", "TW", "FR", "DE", "ES", "RU", "ID", "VN", "IT",
                                "BR", "IN", "CA", "AU"})
        EXPECT_NE(Culture::Find(std::string("en-") + country), nullptr) << country;
    std::set<std::string_view> names;
    for (const Culture& c : Culture::All()) {
        // insert returns false in second when the name is already in the set, which exposes a
        // duplicate entry.
        EXPECT_TRUE(names.insert(c.name).second) << "twice: " << c.name;
        EXPECT_EQ(c.name.size(), 5u) << c.name;
        EXPECT_NE(c.decimalSeparator, c.groupSeparator) << c.name;
        EXPECT_GT(c.groupSize, 0) << c.name;
    }
    EXPECT_EQ(Culture::Invariant().decimalSeparator, ".");
    EXPECT_EQ(Culture::Invariant().groupSeparator, ",");
}

TEST(Culture, CurrentCultureIsProcessWideAndScoped) {
    const Culture& before = platform::CurrentCulture();
    {
        platform::CultureScope scope("en-DE");
        EXPECT_EQ(platform::CurrentCulture().name, "en-DE");
        {
            // An unknown name selects the default, not the enclosing en-DE. When inner ends, en-DE
            // is current again, so scopes must nest.
            platform::CultureScope inner("nonsense");
            EXPECT_EQ(&platform::CurrentCulture(), &Culture::Default());
        }
        EXPECT_EQ(platform::CurrentCulture().name, "en-DE");
    }
    EXPECT_EQ(&platform::CurrentCulture(), &before);
}
