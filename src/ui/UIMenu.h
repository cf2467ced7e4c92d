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
    // Locked by progress: until the player's best day reaches `unlockDay` (0: no such lock; the
    // locked message then names that day), and with `unlockNeedsRebirth` until the first rebirth.
    int unlockDay = 0;
    bool unlockNeedsRebirth = false;

    // Brings the menu's contents up to date; each menu fills it.
    virtual void Refresh() {}
    void SetNew(bool isNew);
    void SetLocked(bool locked);
    // Locks or unlocks the menu by the player's progress when the template gives it an unlock day
    // or the rebirth condition; a menu without either keeps the lock its own Refresh sets.
    void RefreshLock();
    bool hasProgressLock() const { return unlockDay > 0 || unlockNeedsRebirth; }

  protected:
    void OnClose() override;
};

}  // namespace runehold
