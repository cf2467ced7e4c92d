#include "platform/SkeletonLook.h"

#include <algorithm>

namespace platform {

bool SkeletonLook::HasSkin(std::string_view name) const {
    return std::find(skins.begin(), skins.end(), name) != skins.end();
}

bool SkeletonLook::SetSkin(std::string_view name) {
    if (!HasSkin(name)) return false;
    skin = std::string(name);
    // A look drawn from pictures keeps one child per skin: only the worn one shows.
    for (const auto& child : children())
        if (HasSkin(child->name())) child->SetActive(child->name() == name);
    return true;
}

}  // namespace platform
