#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

// A span of wall-clock time. A different type from game seconds, so idle-time code cannot mix them.
struct WallDuration {
    int64_t micros = 0;
    static constexpr WallDuration Seconds(double s) { return {static_cast<int64_t>(s * 1e6)}; }
    static constexpr WallDuration Hours(double h) { return Seconds(h * 3600.0); }
    static constexpr WallDuration Days(double d) { return Seconds(d * 86400.0); }
    constexpr double TotalSeconds() const { return static_cast<double>(micros) / 1e6; }
    constexpr double TotalHours() const { return TotalSeconds() / 3600.0; }
    constexpr double TotalDays() const { return TotalSeconds() / 86400.0; }
    constexpr auto operator<=>(const WallDuration&) const = default;
};

// A local date and time (wall clock of the device), microseconds since 1970-01-01 00:00 local time.
struct WallTime {
    int64_t micros = 0;

    static WallTime FromCivil(int year, int month, int day, int hour = 0, int minute = 0, int second = 0);
    void ToCivil(int& year, int& month, int& day, int& hour, int& minute, int& second) const;
    // Midnight of the same local day.
    WallTime Date() const;
    int Year() const;
    int Month() const;
    int Day() const;
    // 0 = Sunday.
    int DayOfWeek() const;
    // "yyyy-MM-dd HH:mm:ss", the fixed form in which dates are stored.
    std::string ToText() const;
    static std::optional<WallTime> Parse(std::string_view text);

    constexpr WallTime operator+(WallDuration d) const { return {micros + d.micros}; }
    constexpr WallTime operator-(WallDuration d) const { return {micros - d.micros}; }
    constexpr WallDuration operator-(WallTime o) const { return {micros - o.micros}; }
    constexpr auto operator<=>(const WallTime&) const = default;
};

// Where "now" comes from. Replaceable, so tests and the simulator can move the calendar by hand.
class Calendar {
  public:
    virtual ~Calendar() = default;
    virtual WallTime Now() const = 0;
};

// The device's local clock.
class SystemCalendar final : public Calendar {
  public:
    WallTime Now() const override;
};

// A calendar that only moves when told to.
class ManualCalendar final : public Calendar {
  public:
    explicit ManualCalendar(WallTime start = WallTime::FromCivil(2026, 1, 1, 12, 0, 0)) : now_(start) {}
    WallTime Now() const override { return now_; }
    void Set(WallTime t) { now_ = t; }
    void Advance(WallDuration d) { now_ = now_ + d; }

  private:
    WallTime now_;
};

// What the game reads "now" from: another calendar, never earlier than the latest time it has shown.
// A clock set back therefore reads as standing still until it passes that mark again, so no setting of
// the device clock back and forth makes more time pass than the latest time ever seen (idle rewards,
// date rewards and daily limits all read through it). The mark is kept with the save (Raise on load).
class ClockGuard final : public Calendar {
  public:
    explicit ClockGuard(const Calendar* source = nullptr) : source_(source) {}
    void SetSource(const Calendar* source) { source_ = source; }
    WallTime Now() const override {
        if (source_) {
            const WallTime t = source_->Now();
            if (t > latest_) latest_ = t;
        }
        return latest_;
    }
    // The latest time shown so far.
    WallTime latest() const { return latest_; }
    // Moves the mark up to `t` (never back).
    void Raise(WallTime t) {
        if (t > latest_) latest_ = t;
    }

  private:
    const Calendar* source_;
    mutable WallTime latest_{INT64_MIN};
};

}  // namespace platform
