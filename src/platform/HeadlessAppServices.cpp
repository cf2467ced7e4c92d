/*
 * Records each quit request and offered file before calling the optional hook, so the hook already
 * sees it counted.
 */
#include "platform/HeadlessAppServices.h"

namespace platform {

#ifndef RUNEHOLD_VERSION_TEXT
#define RUNEHOLD_VERSION_TEXT "0.1.0"
#endif

HeadlessAppServices::HeadlessAppServices() : appVersion(RUNEHOLD_VERSION_TEXT) {}

void HeadlessAppServices::Quit() {
    ++quitRequests;
    if (onQuit) onQuit();
}

void HeadlessAppServices::OfferFile(const std::string& path) {
    offeredFiles.push_back(path);
    if (onOfferFile) onOfferFile(path);
}

// With no hook set, `chosen` is dropped without being called.
bool HeadlessAppServices::ChooseFile(const std::string& path, std::function<void()> chosen) {
    return onChooseFile ? onChooseFile(path, std::move(chosen)) : true;
}

}  // namespace platform
