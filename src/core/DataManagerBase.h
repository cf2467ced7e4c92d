#pragma once
#include <string>

#include "platform/Calendar.h"
#include "platform/Engine.h"
#include "platform/Node.h"

namespace runehold {

class UIWizard;
class UITower;
class UISkill;
class UIActiveSkill;
class UIApprentice;

// What the core asks of the save-data manager. The data manager derives from this and lives under
// the game manager; until it does, this do-nothing stand-in saves nothing and knows no dates.
class DataManagerBase : public platform::Node {
  public:
    // Writes the whole game state.
    virtual void SaveAllData() {}
    // The stored data version, storing the current one first when none is stored.
    virtual std::string GetDataVersion() { return "0.0"; }
    // Records a new data version.
    virtual void UpdateData(const std::string& version) { (void)version; }
    // A named date from the store; `exists` tells whether one was stored (and readable). Without
    // one the answer is now.
    virtual platform::WallTime LoadTimeData(const std::string& name, bool& exists) {
        (void)name;
        exists = false;
        return engine().calendar().Now();
    }
    // Restores the player's state (wallet, chests, potions, the battle map's stage and timers, the
    // milestone rewards).
    virtual void LoadPlayer() {}
    // Restores the stored speed settings onto the time manager.
    virtual void LoadAccelerator() {}
    // Restores the wizard (name, skins, abilities, saved points, level, magic slots, runes).
    virtual void LoadWizard(UIWizard* wizard) { (void)wizard; }
    // Restores the tower (level, then current health).
    virtual void LoadTower(UITower* tower) { (void)tower; }
    // Restores an apprentice (name, level, skin, owned skin, runes) from its roster position.
    virtual void LoadApprentice(UIApprentice* appr, int idx) {
        (void)appr;
        (void)idx;
    }
    // Restores a magic's level, scrolls and new mark (on its first initialisation).
    virtual void LoadMagic(UISkill* magic) { (void)magic; }
    // Restores the rune inventory and the day's unequip count (when the rune manager starts).
    virtual void LoadRunes() {}
    // Restores an active skill's level, then its remaining cooldown (when the skill starts).
    virtual void LoadActiveSkill(UIActiveSkill* skill) { (void)skill; }
};

}  // namespace runehold
