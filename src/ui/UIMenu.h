#pragma once
#include "platform/Node.h"
#include "platform/Ref.h"
#include "ui/UIBase.h"

namespace runehold {

// One of the eight main menus opened by the buttons along the screen's edge. Menus the game does not
// have yet stand in their slot as plain menus.
class UIMenu : public UIWindow {
  public:
    // ---- template data
    platform::Ref<platform::Node> newIcon;      // shown when the menu has something new
    platform::Ref<platform::Node> lockedImage;  // shown while locked
    bool isLocked = false;
    int unlockCount = 1;  // the number the locked message names

    // Brings the menu's contents up to date; each menu fills it.
    virtual void Refresh() {}
    // Works out isLocked again when the menu decides that itself (asked before every opening).
    virtual void UpdateLock() {}
    void SetNew(bool isNew);
    void SetLocked(bool locked);

  protected:
    void OnClose() override;
};

}  // namespace runehold
