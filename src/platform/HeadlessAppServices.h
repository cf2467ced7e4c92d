#pragma once
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/AppServices.h"
#include "platform/RecordingAnalytics.h"

namespace platform {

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
    void OfferFile(const std::string& path) override;
    bool ChooseFile(const std::string& path, std::function<void()> chosen) override;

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
    std::vector<std::string> offeredFiles;
    // Runs on every Quit (a front end closes its loop here).
    std::function<void()> onQuit;
    // A front end whose player cannot reach the data folder (the browser) hands files over here;
    // unset, ChooseFile answers that the file is in place.
    std::function<void(const std::string& path)> onOfferFile;
    std::function<bool(const std::string& path, std::function<void()> chosen)> onChooseFile;

    // What the device says (settable by tests).
    std::string appVersion;
    std::string packageId = "com.runehold.game";
    std::string systemLanguage = "English";
    std::string deviceCountry = "US";
    bool developmentEnvironment = false;
};

}  // namespace platform
