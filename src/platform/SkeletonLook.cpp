#include "platform/SkeletonLook.h"

#include <algorithm>

namespace platform {

bool SkeletonLook::HasSkin(std::string_view name) const {
    return std::find(skins.begin(), skins.end(), name) != skins.end();
}

bool SkeletonLook::SetSkin(std::string_view name) {
    if (!HasSkin(name)) return false;
    skin = std::string(name);
    return true;
}

}  // namespace platform
