#pragma once
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/AnalyticsClient.h"

namespace platform {

// What the game asks of the device and the app around it: screen sleep, frame rate, touch input,
// background running, quitting, the app's identity, the device's language and country, opening a
// link, and the analytics service. Phones answer for real; desktops, browsers and tests use the
// headless set below.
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

// The headless set: does nothing outside the process and remembers what it was asked, so tests and
// the simulator can read it back.
class HeadlessAppServices : public AppServices {
  public:
    HeadlessAppServices();

    void SetSleepTimeout(int seconds) override { sleepTimeout = seconds; }
    void SetTargetFrameRate(int fps) override { targetFrameRate = fps; }
    void SetMultiTouchEnabled(bool enabled) override { multiTouchEnabled = enabled; }
    void SetRunInBackground(bool run) override { runInBackground = run; }
    void Quit() override;
    void OpenUrl(std::string_view url) override { openedUrls.emplace_back(url); }

    std::string AppVersion() const override { return appVersion; }
    std::string PackageId() const override { return packageId; }
    std::string SystemLanguage() const override { return systemLanguage; }
    std::string DeviceCountry() const override { return deviceCountry; }
    bool IsDevelopmentEnvironment() const override { return developmentEnvironment; }

    AnalyticsClient& analytics() override { return recordedAnalytics; }

    // What was asked (readable by tests).
    int sleepTimeout = 0;
    int targetFrameRate = 0;
    bool multiTouchEnabled = false;
    bool runInBackground = true;
    int quitRequests = 0;
    std::vector<std::string> openedUrls;
    RecordingAnalytics recordedAnalytics;
    // Runs on every Quit (a front end closes its loop here).
    std::function<void()> onQuit;

    // What the device says (settable by tests).
    std::string appVersion;
    std::string packageId = "com.runehold.game";
    std::string systemLanguage = "English";
    std::string deviceCountry = "US";
    bool developmentEnvironment = false;
};

}  // namespace platform
