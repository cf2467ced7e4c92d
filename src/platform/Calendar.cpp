/*
 * Converts between a microsecond count and calendar fields, using day numbers relative to
 * 1970-01-01. The count is of local wall time, so no time zone enters the arithmetic; only the
 * system clock's Now consults the zone. Field access, text output and parsing all go through
 * FromCivil and ToCivil, which split a count into whole days and the rest of the day.
 */
#include "platform/Calendar.h"

#include <chrono>
#include <cstdio>
#include <ctime>

namespace platform {

namespace {
constexpr int64_t kMicrosPerSecond = 1000000;
constexpr int64_t kMicrosPerDay = 86400 * kMicrosPerSecond;

// Days since 1970-01-01 of a proleptic Gregorian date (H. Hinnant's algorithm).
int64_t DaysFromCivil(int64_t y, unsigned m, unsigned d) {
    // Years are counted from March, which puts the leap day at the very end; January and February
    // belong to the year before.
    y -= m <= 2;
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const auto yoe = static_cast<unsigned>(y - era * 400);
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // 400 years have 146097 days, and 719468 days lie between 0000-03-01 and 1970-01-01. For
    // 1970-01-01, era 4 and day 135080 within it give 584388 + 135080 - 719468 = 0.
    return era * 146097 + static_cast<int64_t>(doe) - 719468;
}

void CivilFromDays(int64_t z, int& y, int& m, int& d) {
    z += 719468;
    const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const auto doe = static_cast<unsigned>(z - era * 146097);
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    // Months from March as 0: day 306 of such a year gives 10, which the lines below turn into 1
    // January of the next year.
    const unsigned mp = (5 * doy + 2) / 153;
    d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    y = static_cast<int>(static_cast<int64_t>(yoe) + era * 400 + (m <= 2));
}

// Plain division rounds towards zero, which would put the last moment before 1970 on day 0. This
// rounds down, so -1 microsecond falls on day -1.
int64_t FloorDiv(int64_t a, int64_t b) {
    return a / b - ((a % b != 0) && ((a < 0) != (b < 0)));
}
}  // namespace

// Fields are not checked: 31 April comes out as 1 May, which Parse relies on to detect such dates.
WallTime WallTime::FromCivil(int year, int month, int day, int hour, int minute, int second) {
    int64_t days = DaysFromCivil(year, static_cast<unsigned>(month), static_cast<unsigned>(day));
    return {days * kMicrosPerDay +
            (static_cast<int64_t>(hour) * 3600 + minute * 60 + second) * kMicrosPerSecond};
}

void WallTime::ToCivil(int& year, int& month, int& day, int& hour, int& minute, int& second) const {
    int64_t days = FloorDiv(micros, kMicrosPerDay);
    // Never negative, as the day was rounded down. Fractions of a second are dropped.
    int64_t rest = (micros - days * kMicrosPerDay) / kMicrosPerSecond;
    CivilFromDays(days, year, month, day);
    hour = static_cast<int>(rest / 3600);
    minute = static_cast<int>(rest / 60 % 60);
    second = static_cast<int>(rest % 60);
}

WallTime WallTime::Date() const {
    return {FloorDiv(micros, kMicrosPerDay) * kMicrosPerDay};
}

int WallTime::Year() const {
    int y, m, d, hh, mm, ss;
    ToCivil(y, m, d, hh, mm, ss);
    return y;
}
int WallTime::Month() const {
    int y, m, d, hh, mm, ss;
    ToCivil(y, m, d, hh, mm, ss);
    return m;
}
int WallTime::Day() const {
    int y, m, d, hh, mm, ss;
    ToCivil(y, m, d, hh, mm, ss);
    return d;
}
int WallTime::DayOfWeek() const {
    int64_t days = FloorDiv(micros, kMicrosPerDay);
    // The remainder may be negative before 1970, hence the added 7. Day -1 gives (-1 + 7 + 4) % 7
    // = 3, a Wednesday.
    return static_cast<int>(((days % 7) + 7 + 4) % 7);  // 1970-01-01 was a Thursday
}

std::string WallTime::ToText() const {
    int y, m, d, hh, mm, ss;
    ToCivil(y, m, d, hh, mm, ss);
    // Room for any six ints, so the compiler can see that nothing is cut off.
    char buf[80];
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02d %02d:%02d:%02d", y, m, d, hh, mm, ss);
    return buf;
}

std::optional<WallTime> WallTime::Parse(std::string_view text) {
    int y, m, d, hh, mm, ss;
    char tail;
    std::string s(text);
    // The extra %c matches only when something follows the seconds, which makes the count 7 and
    // refuses the text.
    if (std::sscanf(s.c_str(), "%d-%d-%d %d:%d:%d%c", &y, &m, &d, &hh, &mm, &ss, &tail) != 6)
        return std::nullopt;
    // Four-digit years, as dates are written; far larger ones would overflow the microsecond count.
    if (y < 1 || y > 9999 || m < 1 || m > 12 || d < 1 || d > 31 || hh < 0 || hh > 23 || mm < 0 || mm > 59 ||
        ss < 0 || ss > 60)
        return std::nullopt;
    // Second 60 rolls over: 12:00:60 reads as 12:01:00, but 23:59:60 lands on the next day and is
    // refused below.
    WallTime t = FromCivil(y, m, d, hh, mm, ss);
    if (t.Day() != d) return std::nullopt;  // 31 April and the like
    return t;
}

WallTime SystemCalendar::Now() const {
    using namespace std::chrono;
    auto now = system_clock::now();
    auto us = duration_cast<microseconds>(now.time_since_epoch()).count();
    std::time_t secs = static_cast<std::time_t>(us / kMicrosPerSecond);
    std::tm local{};
    localtime_r(&secs, &local);
    // Local fields are encoded as they stand, so the count jumps when daylight saving starts or
    // ends. The fraction lost in the conversion is added back afterwards.
    WallTime t = WallTime::FromCivil(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour,
                                     local.tm_min, local.tm_sec);
    return {t.micros + us % kMicrosPerSecond};
}

}  // namespace platform
