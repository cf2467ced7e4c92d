#pragma once
#include <string>
#include <string_view>

#include "platform/AnalyticsClient.h"

namespace platform {

// What the game asks of the device and the app around it: screen sleep, frame rate, touch input,
// background running, quitting, the app's identity, the device's language and country, opening a
// link, and the analytics service. Phones answer for real; desktops, browsers and tests use the
// headless set (HeadlessAppServices).
class AppServices {
  public:
    static constexpr int kNeverSleep = -1;

    virtual ~AppServices() = default;

    // Seconds of inactivity before the screen dims; kNeverSleep keeps it on.
    virtual void SetSleepTimeout(int seconds) = 0;
    virtual void SetTargetFrameRate(int framesPerSecond) = 0;
    virtual void SetMultiTouchEnabled(bool enabled) = 0;
    virtual void SetRunInBackground(bool run) = 0;
    // Asks the app to close; the quit itself arrives later through the engine's quit report.
    virtual void Quit() = 0;
    virtual void OpenUrl(std::string_view url) = 0;

    virtual std::string AppVersion() const = 0;
    virtual std::string PackageId() const = 0;
    // The system language as an English name ("English", "Korean", ...).
    virtual std::string SystemLanguage() const = 0;
    // Two-letter region code of the device's locale ("US", "KR", ...).
    virtual std::string DeviceCountry() const = 0;
    // True when the game runs inside the development environment (editor builds).
    virtual bool IsDevelopmentEnvironment() const = 0;

    virtual AnalyticsClient& analytics() = 0;
};

}  // namespace platform
