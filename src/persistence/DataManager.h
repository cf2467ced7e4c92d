#pragma once
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/DataManagerBase.h"
#include "persistence/SaveSchema.h"
#include "persistence/Statistics.h"
#include "platform/Sequence.h"

namespace runehold {

class StatisticsStorage;
class UISkill;
class UIApprentice;

// Writes the whole game state into the encrypted preference store and reads it back, entity by entity.
// The keys, their types and defaults are in SaveSchema.h; this class moves them between the store and
// the live objects.
//
// Each load guard below is set by its load; the matching save does nothing before it, so a save that
// comes early (the app going to the background during the intro) cannot write defaults over stored
// progress. Wizard, tower and magic saves are guarded by the object's own isInited instead.
//
// Later entities join through the same pattern: a record and its keys in SaveSchema, a Save/Load pair
// here, and their place in SaveAllData.
class DataManager : public DataManagerBase {
  public:
    DataManager();
    ~DataManager() override;

    // The game manager's data manager when it is one of these.
    static DataManager* instance();

    // ---- load guards
    bool playerIsLoaded = false;
    bool questIsLoaded = false;
    bool runesAreLoaded = false;
    bool dungeonsAreLoaded = false;
    bool achievementsAreLoaded = false;
    // The statistics file's guard (shared with the statistics manager, which loads through it).
    bool statisticsAreLoaded() const;

    // ---- the whole save, in its fixed order; ends by writing the store to the device. A save that
    // fails shows the instant message "SaveFailed" and is tried again after kRetrySeconds.
    void SaveAllData() override;
    // False when the last full save (store or statistics) could not be written to the device.
    bool lastSaveSucceeded() const { return lastSaveSucceeded_; }
    // Why it failed (empty after a save that worked), and how many full saves failed in this process.
    const std::string& lastSaveError() const { return lastSaveError_; }
    int failedSaves() const { return failedSaves_; }

    // Besides the moments the game saves at, it saves every kAutosaveSeconds of real time while it
    // runs, from the moment the player's state is loaded, so that a crash loses at most that much.
    static constexpr double kAutosaveSeconds = 30.0;
    static constexpr double kRetrySeconds = 5.0;

    // ---- data version
    std::string GetDataVersion() override;
    void UpdateData(const std::string& version) override;

    // ---- player (wallet, battle map stage and timers, ads counters, milestone rewards, elements)
    void SavePlayer();
    void LoadPlayer() override;
    void SaveAccelerator();
    void LoadAccelerator() override;

    // ---- named dates of the time manager
    void SaveTimeData();
    platform::WallTime LoadTimeData(const std::string& name, bool& exists) override;

    // ---- units and magic
    void SaveWizard(UIWizard* wizard);
    void LoadWizard(UIWizard* wizard) override;
    void SaveTower(UITower* tower);
    void LoadTower(UITower* tower) override;
    // Keyed by the apprentice's roster position.
    void SaveApprentice(UIApprentice* appr, int idx);
    void LoadApprentice(UIApprentice* appr, int idx) override;
    void SaveMagic(UISkill* magic);
    void LoadMagic(UISkill* magic) override;
    void SaveActiveSkill(UIActiveSkill* skill);
    void LoadActiveSkill(UIActiveSkill* skill) override;

    // ---- the rune inventory and the day's unequip count
    void SaveRunes();
    void LoadRunes() override;

    // ---- entities that come with later features: their saves do nothing until their loads exist
    void SaveLastQuest() {}
    void SaveDungeons() {}
    void SaveAchievements() {}

    // ---- the statistics file
    void SaveStatistics(const Statistics* stat);
    Statistics LoadStatistics(std::string_view statId);
    void RemoveStatistics(std::string_view statId);

  private:
    platform::Sequence Autosave();
    StatisticsStorage& statisticsStorage();
    save::AcceleratorRecord CurrentAccelerator() const;

    // Values whose owners are not in the game yet (or not reachable at save time): kept as loaded and
    // written back unchanged, so a save never loses them.
    save::PlayerRecord held_;
    bool acceleratorIsLoaded_ = false;
    // Rune records of the wizard's slots no rune object could be made for (no rune templates), by slot.
    std::map<int, save::RuneRecord> wizardRunes_;
    std::vector<int32_t> wizardAbilityLevels_;
    // The same for the apprentices' slots, by (roster position, slot).
    std::map<std::pair<int, int>, save::RuneRecord> apprenticeRunes_;
    std::unique_ptr<StatisticsStorage> ownStatistics_;
    bool lastSaveSucceeded_ = true;
    std::string lastSaveError_;
    int failedSaves_ = 0;
    double lastSaveTime_ = 0;  // real time of the last full save
    platform::SequenceHandle autosave_;
};

}  // namespace runehold
