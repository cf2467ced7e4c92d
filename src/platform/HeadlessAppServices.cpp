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

}  // namespace platform
