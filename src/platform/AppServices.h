#pragma once
#include <functional>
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
    // Hands a file the game wrote for the player (the save export) to the player where the data folder
    // is out of reach (the browser: a download). Elsewhere the file is already where the player finds it.
    virtual void OfferFile(const std::string& path) { (void)path; }
    // Lets the player put a file of their own at `path` (the save import). True when it is already
    // there (the player copies it into the data folder by hand); otherwise false now, and `chosen`
    // runs once a picked file has been written to `path` (never when the player gives up).
    virtual bool ChooseFile(const std::string& path, std::function<void()> chosen) {
        (void)path;
        (void)chosen;
        return true;
    }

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
