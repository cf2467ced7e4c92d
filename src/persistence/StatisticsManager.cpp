/*
 * Records events in one total-play record and forwards them to registered listeners. Adding,
 * setting and reading load the record first, through whichever storage is current, so a
 * replacement storage must be handed in before the first of these calls. Listeners are notified
 * after the record has changed and therefore see the new totals if they read them back. Saving
 * goes straight to the storage without loading.
 */
#include "persistence/StatisticsManager.h"

#include <algorithm>

#include "core/GAMEManager.h"

namespace runehold {

StatisticsManager::StatisticsManager()
    : ownStorage_(std::make_unique<StatisticsStorage>()), storage_(ownStorage_.get()) {}

StatisticsManager::~StatisticsManager() = default;

template <class F>
void StatisticsManager::Notify(F&& call) {
    // A listener may add or remove listeners while it is called; walk a copy, skipping removed ones.
    std::vector<StatisticsListener*> snapshot = listeners_;
    // The search runs on the live list, so a listener removed by an earlier callback is not called
    // through a stale pointer. One added during the round is first called in the next.
    for (StatisticsListener* l : snapshot)
        if (std::find(listeners_.begin(), listeners_.end(), l) != listeners_.end()) call(*l);
}

StatisticsManager* StatisticsManager::instance() {
    auto* gm = GAMEManager::instance();
    return gm ? gm->statMgr() : nullptr;
}

void StatisticsManager::InitStatistics() {
    // The second flag stops a nested call from starting another load while the first is still
    // running.
    if (isInited || initing_) return;
    initing_ = true;
    totalPlayStatistics = storage_->LoadStatistics("");
    // Set before the listeners are told, so that their own calls to read or add statistics return
    // from here at once instead of loading again.
    isInited = true;
    initing_ = false;
    Notify([](StatisticsListener& l) { l.OnStatisticsInited(); });
}

void StatisticsManager::AddStatistics(std::string_view stat, std::string_view part, int32_t value) {
    InitStatistics();
    totalPlayStatistics.AddValue(stat, part, value);
    if (stat == "PlayTime") Notify([value](StatisticsListener& l) { l.OnPlayTime(value); });
    Notify([&](StatisticsListener& l) { l.OnStatisticAdded(stat, part, value); });
    AddAchievementCount(stat, part, BigInt(value));
}

void StatisticsManager::SetStatistics(std::string_view stat, std::string_view part, int32_t value,
                                      bool forceUpdate) {
    InitStatistics();
    totalPlayStatistics.SetValue(stat, part, value, forceUpdate);
    // Listeners receive the value as passed in, even when the record kept a larger one: setting 5
    // over a stored 9 without force still reports 5.
    SetAchievementCount(stat, part, value, forceUpdate);
}

int32_t StatisticsManager::GetStatistics(std::string_view stat, std::string_view part) {
    InitStatistics();
    return totalPlayStatistics.GetValue(stat, part);
}

void StatisticsManager::AddAchievementCount(std::string_view stat, std::string_view part, BigInt value) {
    Notify([&](StatisticsListener& l) { l.OnAchievementAdd(stat, part, value); });
}

void StatisticsManager::SetAchievementCount(std::string_view stat, std::string_view part, int32_t value,
                                            bool forceUpdate) {
    Notify([&](StatisticsListener& l) { l.OnAchievementSet(stat, part, value, forceUpdate); });
}

void StatisticsManager::SaveStatistics() {
    storage_->SaveStatistics(&totalPlayStatistics);
}

void StatisticsManager::AddListener(StatisticsListener* listener) {
    // Null and repeated pointers are ignored, so each listener is called once per event. The list
    // does not own them; a listener must be removed before it is destroyed.
    if (listener && std::find(listeners_.begin(), listeners_.end(), listener) == listeners_.end())
        listeners_.push_back(listener);
}

void StatisticsManager::RemoveListener(StatisticsListener* listener) {
    listeners_.erase(std::remove(listeners_.begin(), listeners_.end(), listener), listeners_.end());
}

}  // namespace runehold
