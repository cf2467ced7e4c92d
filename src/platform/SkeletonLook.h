#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "platform/Node.h"

namespace platform {

// The skeletal look of a character: one skeleton dressed in one of its named skins. Game code only
// switches skins, puts the attachments back to the setup pose and mirrors the look; drawing it is
// the renderer's business.
class SkeletonLook : public Node {
  public:
    // ---- template data
    std::vector<std::string> skins;  // the skins the skeleton offers
    std::string skin;                // the one it wears
    bool flipX = false;              // mirrored horizontally

    // ---- run time
    int setupPoseCount = 0;  // how often the attachments went back to the setup pose

    bool HasSkin(std::string_view name) const;
    // False, and the look unchanged, when the skeleton has no skin of that name. Children named after
    // a skin are the pictures of that skin: the worn one is shown, the others hidden.
    bool SetSkin(std::string_view name);
    // Attachments and slots as the skin defines them (a skin change leaves the old ones otherwise).
    void ResetToSetupPose() { ++setupPoseCount; }
};

}  // namespace platform
