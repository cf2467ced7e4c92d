#include <gtest/gtest.h>

#include <string>

#include "platform/Calendar.h"

using platform::WallTime;

TEST(WallTime, StoredTextReadsBackToTheSameTime) {
    for (WallTime t :
         {WallTime::FromCivil(2026, 1, 1, 12, 0, 0), WallTime::FromCivil(2028, 2, 29, 23, 59, 59),
          WallTime::FromCivil(1969, 12, 31, 0, 0, 1), WallTime::FromCivil(1, 1, 1),
          WallTime::FromCivil(9999, 12, 31, 23, 59, 59)}) {
        auto back = WallTime::Parse(t.ToText());
        ASSERT_TRUE(back.has_value()) << t.ToText();
        EXPECT_EQ(back->micros, t.micros) << t.ToText();
    }
}

// A stored date comes from a save file: anything but a real date in the stored form reads as none,
// including years so large that the time would not fit (the parse must not overflow).
TEST(WallTime, TextsThatAreNoStoredDateReadAsNone) {
    for (const char* text :
         {"", "2026-01-01", "2026-01-01 12:00:00x", "2026-13-01 00:00:00", "2026-04-31 00:00:00",
          "2027-02-29 00:00:00", "2026-01-01 24:00:00", "2026-01-01 12:60:00", "0-01-01 00:00:00",
          "10000-01-01 00:00:00", "2147483647-12-31 23:59:59", "-2147483647-01-01 00:00:00", "today"})
        EXPECT_FALSE(WallTime::Parse(text).has_value()) << text;
}
