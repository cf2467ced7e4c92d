#pragma once
#include <memory>
#include <string_view>
#include <vector>

#include "persistence/Statistics.h"
#include "persistence/StatisticsListener.h"
#include "persistence/StatisticsStorage.h"
#include "platform/Node.h"

namespace runehold {

// Keeps the totals of the whole play and passes every event on to the listeners (timers, quest,
// achievements). Loads its record on first use.
class StatisticsManager : public platform::Node {
  public:
    StatisticsManager();
    ~StatisticsManager() override;

    // The game manager's statistics manager; null when there is none (after quit).
    static StatisticsManager* instance();

    Statistics totalPlayStatistics;
    bool isInited = false;

    // Once per process: loads the record, then tells the listeners (achievements load their progress).
    void InitStatistics();
    void AddStatistics(std::string_view stat, std::string_view part, int32_t value);
    void SetStatistics(std::string_view stat, std::string_view part, int32_t value, bool forceUpdate);
    int32_t GetStatistics(std::string_view stat, std::string_view part);

    // Towards the achievements only (currency movements, and every added or set statistic).
    void AddAchievementCount(std::string_view stat, std::string_view part, BigInt value);
    void SetAchievementCount(std::string_view stat, std::string_view part, int32_t value, bool forceUpdate);

    // Writes the record through the storage (a full save does this last).
    void SaveStatistics();

    void AddListener(StatisticsListener* listener);
    void RemoveListener(StatisticsListener* listener);

    // The file operations used; by default the manager's own, on the data folder. The save data hands in
    // its own so that its load guard is the one that counts.
    void SetStorage(StatisticsStorage* storage) { storage_ = storage ? storage : ownStorage_.get(); }
    StatisticsStorage& storage() { return *storage_; }

  private:
    template <class F>
    void Notify(F&& call);

    std::unique_ptr<StatisticsStorage> ownStorage_;
    StatisticsStorage* storage_;
    std::vector<StatisticsListener*> listeners_;
    bool initing_ = false;
};

}  // namespace runehold
