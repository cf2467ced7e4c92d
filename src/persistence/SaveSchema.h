#pragma once
// The save keys: each key's name, value type and default in one place, plus the typed reads and writes
// that every save and load goes through.
//
// A stored value that is absent, tampered with or unparsable reads as the default (the store sees to
// that). A value that parses but lies outside what the game can hold (a negative chest count, a NaN
// balance, a stage beyond the last) reads as the default too, with one warning in the log: a bad save
// costs that one value, never the rest of the load.
//
// Indexed keys are the literal name followed by a decimal index ("Chest12"); Indexed() builds them.
#include <array>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/BigInt.h"
#include "core/Commons.h"
#include "core/StageManagerBase.h"
#include "platform/Calendar.h"

namespace runehold::save {

struct IntKey {
    std::string_view name;
    int32_t defaultValue = 0;
    int32_t min = std::numeric_limits<int32_t>::min();
    int32_t max = std::numeric_limits<int32_t>::max();
};
struct FloatKey {
    std::string_view name;
    float defaultValue = 0;
    float min = 0;  // timers and cooldowns never run below zero
    float max = std::numeric_limits<float>::max();
};
// Money and health: never negative, never NaN.
struct BigIntKey {
    std::string_view name;
    double defaultValue = 0;
};
struct TextKey {
    std::string_view name;
    std::string_view defaultValue;
};
// Stored as 1/0; only exactly 1 reads as set.
struct FlagKey {
    std::string_view name;
    bool defaultValue = false;
};
// A local date and time in the fixed stored form (platform::WallTime::ToText), so a change of the
// device's locale cannot make it unreadable.
struct DateKey {
    std::string_view name;
};

// "prefix" + n, the index in decimal without leading zeros.
std::string Indexed(std::string_view prefix, int64_t n);

int32_t Read(const IntKey& key);
float Read(const FloatKey& key);
BigInt Read(const BigIntKey& key);
std::string Read(const TextKey& key);
bool Read(const FlagKey& key);
// Nothing when absent, empty or unparsable.
std::optional<platform::WallTime> Read(const DateKey& key);

void Write(const IntKey& key, int32_t value);
void Write(const FloatKey& key, float value);
void Write(const BigIntKey& key, BigInt value);
void Write(const TextKey& key, std::string_view value);
void Write(const FlagKey& key, bool value);
void Write(const DateKey& key, platform::WallTime value);

// The integer key a stored game key is read as (an indexed key by its literal part), to say whether a
// value lies in the range the game accepts; nothing for keys that are no integers or unknown.
std::optional<IntKey> FindIntKey(std::string_view key);

// Reads of an indexed key.
int32_t ReadAt(const IntKey& key, int64_t n);
float ReadAt(const FloatKey& key, int64_t n);
std::string ReadAt(const TextKey& key, int64_t n);
bool ReadAt(const FlagKey& key, int64_t n);
void WriteAt(const IntKey& key, int64_t n, int32_t value);
void WriteAt(const FloatKey& key, int64_t n, float value);
void WriteAt(const TextKey& key, int64_t n, std::string_view value);
void WriteAt(const FlagKey& key, int64_t n, bool value);

// Largest counts a save may claim before the loop over them is refused (a tampered count must not
// make a load run for hours).
inline constexpr int32_t kMaxChestStacks = 1000;
inline constexpr int32_t kMaxStage = StageManagerBase::finalStageNo;
inline constexpr int32_t kMaxUnitLevel = Commons::maxLevel;

// ---- data version (written outside the full save, see DataManager)
inline constexpr TextKey kDataVersion{"DataVersion", "0.0"};

// ---- player (the wallet, the battle map's stage and timers, the ads counters), in save order
namespace player {
inline constexpr IntKey kRebirthCount{"RebirthCount", 0, 0};
inline constexpr IntKey kMaxStageNo{"MaxStageNo", 1, 1, kMaxStage};
inline constexpr BigIntKey kGold{"Gold", 600};
inline constexpr BigIntKey kBlueGem{"BlueGem", 0};
inline constexpr BigIntKey kRedGem{"RedGem", 0};
inline constexpr BigIntKey kGreenGem{"GreenGem", 0};
inline constexpr IntKey kStageNo{"StageNo", 1, 1, kMaxStage};
inline constexpr FloatKey kWormTimer{"WormTimer", 120};
inline constexpr FloatKey kAutoTimer{"AutoTimer", 0};
inline constexpr IntKey kChestCount{"ChestCount", 0, 0, kMaxChestStacks};
inline constexpr TextKey kChest{"Chest", ""};               // + n: the chest kind of stack n
inline constexpr IntKey kChestStackCount{"ChestCount", 0};  // + n: chests in stack n
inline constexpr IntKey kManaPotion{"ManaPotion", 0, 0};
inline constexpr FloatKey kManaPotionDelay{"ManaPotionDelay", 0};
inline constexpr DateKey kLastSavedDate{"LastSavedDate"};
// The latest wall-clock time the game has seen (see platform::ClockGuard).
inline constexpr DateKey kLatestClockTime{"LatestClockTime"};
inline constexpr IntKey kAdsLevel{"AdsLevel", 1, 1};
inline constexpr IntKey kAdsCount{"AdsCount", 0, 0};
inline constexpr IntKey kAutoLevel{"AutoLevel", 1, 1};
inline constexpr IntKey kAutoCount{"AutoCount", 0, 0};
inline constexpr IntKey kFreeAutoCount{"FreeAutoCount", 1, 0};
inline constexpr IntKey kRewardState{"RewardState", 0, 0, 2};  // + m + "_" + i
inline constexpr FlagKey kTripleGold{"TripleGold", false};
inline constexpr IntKey kElementCount{"ElementCount", 0, 0};  // + e, e = 1 .. 4
inline constexpr IntKey kElementLevel{"ElementLevel", 0, 0};  // + e
inline constexpr int kFirstElement = 1;
inline constexpr int kLastElement = 4;
inline constexpr int kMilestoneStep = 1000;
std::string RewardStateName(int milestone, int index);
}  // namespace player

// ---- speed settings (saved with the player, loaded when double speed becomes available)
namespace accelerator {
inline constexpr FlagKey kIsAcceled{"IsAcceled", true};
inline constexpr FlagKey kEnableFullAccel{"EnableFullAccel", false};
}  // namespace accelerator

// ---- wizard, in save order
namespace wizard {
inline constexpr TextKey kName{"WizardName", ""};
inline constexpr IntKey kSkinNo{"WizardSkinNo", 0, 0};
inline constexpr FlagKey kSkinEnable{"WizardSkinEnable", false};  // + s
inline constexpr IntKey kAbilityPoint{"AbilityPoint", 0, 0, kMaxUnitLevel};  // + i
inline constexpr IntKey kSavedAP{"WizardSavedAP", 0, 0, kMaxUnitLevel};
inline constexpr IntKey kLevel{"WizardLevel", 1, 1, kMaxUnitLevel};
inline constexpr IntKey kMagic{"WizardMagic", -1, -1};   // + slot: a magic index, -1 empty
inline constexpr IntKey kRune{"WizardRune", -1, -1, 1};  // + slot: -1 locked, 0 open, 1 holds a rune
inline constexpr int kMagicSlots = 4;
}  // namespace wizard

// ---- tower
namespace tower {
inline constexpr IntKey kLevel{"TowerLevel", 1, 1, kMaxUnitLevel};
// Default: the full health at the loaded level (supplied by the caller).
inline constexpr std::string_view kHP = "TowerHP";
}  // namespace tower

// ---- apprentice n (position in the battle map's roster), in save order
namespace apprentice {
inline constexpr TextKey kName{"ApprenticeName", ""};                    // + n
inline constexpr IntKey kLevel{"ApprenticeLevel", 0, 0, kMaxUnitLevel};  // + n; 0: not hired
inline constexpr IntKey kSkinNo{"ApprenticeSkinNo", 0, 0};               // + n
inline constexpr FlagKey kSkinEnable{"ApprenticeSkinEnable", false};     // + n
// "Apprentice" + n + "_Rune" + j: -1 locked, 0 open, 1 holds a rune
inline constexpr IntKey kRune{"Apprentice", -1, -1, 1};
}  // namespace apprentice

// ---- the rune inventory, in save order
namespace runes {
inline constexpr IntKey kCount{"RuneCount", 0, 0};
inline constexpr std::string_view kRecord = "Rune";  // + i: a rune record
inline constexpr IntKey kUnequipCount{"RuneUnequipCount", 0, 0};
}  // namespace runes

// ---- magic k (catalogue index)
namespace magic {
inline constexpr IntKey kLevel{"MagicLevel", 0, 0, kMaxUnitLevel};
inline constexpr IntKey kScroll{"MagicScroll", 0, 0};
inline constexpr FlagKey kIsNew{"MagicIsNew", false};
}  // namespace magic

// ---- active skill: keyed by its display name in the current language ("Meteor" + "Level"); each is
// also kept under its name key, which a change of language leaves alone
namespace activeSkill {
inline constexpr IntKey kLevel{"Level", 0, 0, kMaxUnitLevel};  // name + "Level"; 0: not acquired
inline constexpr FloatKey kDelay{"Delay", 0};                  // name + "Delay": cooldown left, seconds
}  // namespace activeSkill

// ---- records: what one entity's keys hold, read and written in the stored order. The data manager
// fills them from the live objects and applies them back; the records themselves know no game object.

struct AcceleratorRecord {
    bool isAcceled = accelerator::kIsAcceled.defaultValue;
    bool enableFullAccel = accelerator::kEnableFullAccel.defaultValue;
};
AcceleratorRecord ReadAccelerator();
void WriteAccelerator(const AcceleratorRecord& r);

struct PlayerRecord {
    struct ChestStack {
        std::string chestId;
        int32_t count = 0;
    };
    int32_t rebirthCount = player::kRebirthCount.defaultValue;
    int32_t maxStageNo = player::kMaxStageNo.defaultValue;
    BigInt gold = BigInt(player::kGold.defaultValue);
    BigInt blueGem, redGem, greenGem;
    int32_t stageNo = player::kStageNo.defaultValue;
    float wormTimer = player::kWormTimer.defaultValue;
    float autoTimer = player::kAutoTimer.defaultValue;
    std::vector<ChestStack> chests;  // loading keeps only stacks with a kind and a count above 0
    int32_t manaPotion = 0;
    float manaPotionDelay = 0;
    std::optional<platform::WallTime> lastSavedDate;  // nothing: absent or unreadable
    std::optional<platform::WallTime> latestClockTime;
    int32_t adsLevel = player::kAdsLevel.defaultValue;
    int32_t adsCount = 0;
    int32_t autoLevel = player::kAutoLevel.defaultValue;
    int32_t autoCount = 0;
    int32_t freeAutoCount = player::kFreeAutoCount.defaultValue;
    // Milestone stage -> the state of each of its clear rewards.
    std::vector<std::pair<int32_t, std::vector<int32_t>>> rewardStates;
    bool tripleGold = false;
    AcceleratorRecord accelerator;
    // Indexed by element kind; index 0 is not stored.
    std::array<int32_t, player::kLastElement + 1> elementCounts{};
    std::array<int32_t, player::kLastElement + 1> elementLevels{};
};
// `rewardsPerMilestone` is the number of clear rewards each milestone has (none are read below 1).
PlayerRecord ReadPlayer(int rewardsPerMilestone);
void WritePlayer(const PlayerRecord& r);

// A rune slot or inventory position: -1 locked (slots only), 0 empty, 1 a rune described by the rest.
struct RuneRecord {
    int32_t presence = 0;
    int32_t rank = 1;
    int32_t color = 1;
    int32_t buff = 0;
    int32_t buffTarget = 0;
    int32_t level = 1;
    int32_t value = 0;
    bool isNew = true;
};
RuneRecord ReadRune(std::string_view baseKey);
// The fields after the presence value only when it is 1.
void WriteRune(std::string_view baseKey, const RuneRecord& r);

struct WizardRecord {
    std::string name;
    int32_t skinNo = 0;
    std::vector<bool> skinEnable;  // skin 0 is always owned
    std::vector<int32_t> abilityLevels;
    int32_t savedAbilityPoint = 0;
    int32_t level = wizard::kLevel.defaultValue;
    // A magic index per slot, -1 empty. Loading starts from magic 0 in slot 0 and the others empty,
    // and only a stored index of 0 or more replaces that.
    std::array<int32_t, wizard::kMagicSlots> magic{0, -1, -1, -1};
    std::vector<RuneRecord> runeSlots;  // presence -1: locked
};
WizardRecord ReadWizard(int skinCount, int abilityCount, int runeSlotCount);
void WriteWizard(const WizardRecord& r);
std::string WizardRuneKey(int slot);

struct TowerRecord {
    int32_t level = tower::kLevel.defaultValue;
    BigInt healthPoint;
};
// `fullHealthAt` gives the tower's full health at a level: the default of the stored health.
template <class FullHealthAt>
TowerRecord ReadTower(FullHealthAt&& fullHealthAt);
void WriteTower(const TowerRecord& r);

struct ApprenticeRecord {
    std::string name;
    int32_t level = apprentice::kLevel.defaultValue;
    int32_t skinNo = 0;
    bool skinEnable = false;
    std::vector<RuneRecord> runeSlots;  // presence -1: locked
};
// A stored skin beyond `skinCount`, or the second skin without owning it, reads as skin 0.
ApprenticeRecord ReadApprentice(int n, int skinCount, int runeSlotCount);
void WriteApprentice(int n, const ApprenticeRecord& r);
std::string ApprenticeRuneKey(int n, int slot);

struct MagicRecord {
    int32_t level = 0;
    int32_t scroll = 0;
    bool isNew = false;
};
MagicRecord ReadMagic(int index);
void WriteMagic(int index, const MagicRecord& r);

struct ActiveSkillRecord {
    int32_t level = activeSkill::kLevel.defaultValue;
    float delay = activeSkill::kDelay.defaultValue;
};
// Under the display name when it is stored, else under the name key (a save of another language).
ActiveSkillRecord ReadActiveSkill(const std::string& displayName, const std::string& nameKey);
// Under both names.
void WriteActiveSkill(const std::string& displayName, const std::string& nameKey, const ActiveSkillRecord& r);

template <class FullHealthAt>
TowerRecord ReadTower(FullHealthAt&& fullHealthAt) {
    TowerRecord r;
    r.level = Read(tower::kLevel);
    r.healthPoint = Read(BigIntKey{tower::kHP, fullHealthAt(r.level).value});
    return r;
}

}  // namespace runehold::save
