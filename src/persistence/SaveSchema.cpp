/*
 * Turns the keys declared in SaveSchema.h into typed reads and writes on CryptedPlayerPrefs and
 * builds whole records from them. Numeric reads are checked against the key's limits and fall back
 * to its default; writes store what they are given, so a value out of range is caught only at the
 * next load. Counts and presence values are read first and decide which further keys are looked
 * at, so each pair of read and write functions must agree on names and indexes. FindIntKey goes
 * the other way, from a stored name back to its key.
 */
#include "persistence/SaveSchema.h"

#include <algorithm>
#include <cmath>

#include "persistence/CryptedPlayerPrefs.h"
#include "platform/Log.h"

namespace runehold::save {

namespace {
void WarnOutOfRange(std::string_view key, const std::string& value) {
    platform::Log(platform::LogLevel::Warning, "save",
                  std::string(key) + ": stored value " + value + " is out of range; using the default");
}
}  // namespace

std::string Indexed(std::string_view prefix, int64_t n) {
    return std::string(prefix) + std::to_string(n);
}

// An absent key comes back as the default and passes through the same check, so a key's default
// must lie inside its own range or each load without the key would warn. For MaxStageNo a stored 0
// is below the minimum of 1, so it is logged and read as 1.
int32_t Read(const IntKey& key) {
    const int32_t v = CryptedPlayerPrefs::GetInt(key.name, key.defaultValue);
    if (v < key.min || v > key.max) {
        WarnOutOfRange(key.name, std::to_string(v));
        return key.defaultValue;
    }
    return v;
}

float Read(const FloatKey& key) {
    const float v = CryptedPlayerPrefs::GetFloat(key.name, key.defaultValue);
    if (!(v >= key.min && v <= key.max)) {  // NaN fails both
        WarnOutOfRange(key.name, std::to_string(v));
        return key.defaultValue;
    }
    return v;
}

BigInt Read(const BigIntKey& key) {
    const BigInt v = CryptedPlayerPrefs::GetBigInt(key.name, key.defaultValue);
    // The negated test also catches NaN, which compares false with everything; a plain v < 0 would
    // let it through.
    if (!(v.value >= 0)) {
        WarnOutOfRange(key.name, std::to_string(v.value));
        return BigInt(key.defaultValue);
    }
    return v;
}

std::string Read(const TextKey& key) {
    return CryptedPlayerPrefs::GetString(key.name, key.defaultValue);
}

// A stored 2 reads as false even for a key whose default is true; the default only matters when
// GetInt falls back to it.
bool Read(const FlagKey& key) {
    return CryptedPlayerPrefs::GetInt(key.name, key.defaultValue ? 1 : 0) == 1;
}

std::optional<platform::WallTime> Read(const DateKey& key) {
    const std::string text = CryptedPlayerPrefs::GetString(key.name, "");
    if (text.empty()) return std::nullopt;
    return platform::WallTime::Parse(text);
}

void Write(const IntKey& key, int32_t value) {
    CryptedPlayerPrefs::SetInt(key.name, value);
}
void Write(const FloatKey& key, float value) {
    CryptedPlayerPrefs::SetFloat(key.name, value);
}
void Write(const BigIntKey& key, BigInt value) {
    CryptedPlayerPrefs::SetBigInt(key.name, value);
}
void Write(const TextKey& key, std::string_view value) {
    CryptedPlayerPrefs::SetString(key.name, value);
}
void Write(const FlagKey& key, bool value) {
    CryptedPlayerPrefs::SetInt(key.name, value ? 1 : 0);
}
void Write(const DateKey& key, platform::WallTime value) {
    CryptedPlayerPrefs::SetString(key.name, value.ToText());
}

namespace {
template <class K>
K At(const K& key, const std::string& name) {
    // The copy keeps the limits and default of the literal key, so an indexed entry is checked in
    // the same way. Its name is only a view of the string passed in, which must outlive the read;
    // the callers hold it in a local.
    K k = key;
    k.name = name;
    return k;
}
}  // namespace

int32_t ReadAt(const IntKey& key, int64_t n) {
    const std::string name = Indexed(key.name, n);
    return Read(At(key, name));
}
float ReadAt(const FloatKey& key, int64_t n) {
    const std::string name = Indexed(key.name, n);
    return Read(At(key, name));
}
std::string ReadAt(const TextKey& key, int64_t n) {
    const std::string name = Indexed(key.name, n);
    return Read(At(key, name));
}
bool ReadAt(const FlagKey& key, int64_t n) {
    const std::string name = Indexed(key.name, n);
    return Read(At(key, name));
}
// The indexed writes need nothing of the key but its name, so they skip At and the limits it would
// carry over.
void WriteAt(const IntKey& key, int64_t n, int32_t value) {
    CryptedPlayerPrefs::SetInt(Indexed(key.name, n), value);
}
void WriteAt(const FloatKey& key, int64_t n, float value) {
    CryptedPlayerPrefs::SetFloat(Indexed(key.name, n), value);
}
void WriteAt(const TextKey& key, int64_t n, std::string_view value) {
    CryptedPlayerPrefs::SetString(Indexed(key.name, n), value);
}
void WriteAt(const FlagKey& key, int64_t n, bool value) {
    CryptedPlayerPrefs::SetInt(Indexed(key.name, n), value ? 1 : 0);
}

// ---- accelerator

AcceleratorRecord ReadAccelerator() {
    AcceleratorRecord r;
    r.isAcceled = Read(accelerator::kIsAcceled);
    r.enableFullAccel = Read(accelerator::kEnableFullAccel);
    return r;
}

void WriteAccelerator(const AcceleratorRecord& r) {
    Write(accelerator::kIsAcceled, r.isAcceled);
    Write(accelerator::kEnableFullAccel, r.enableFullAccel);
}

// ---- player

std::string player::RewardStateName(int milestone, int index) {
    // Milestone 2000 with index 1 gives "RewardState2000_1". The underscore keeps the two numbers
    // apart, and FindIntKey splits the name there.
    return Indexed(kRewardState.name, milestone) + "_" + std::to_string(index);
}

PlayerRecord ReadPlayer(int rewardsPerMilestone) {
    using namespace player;
    PlayerRecord r;
    r.rebirthCount = Read(kRebirthCount);
    r.maxStageNo = Read(kMaxStageNo);
    r.gold = Read(kGold);
    r.blueGem = Read(kBlueGem);
    r.redGem = Read(kRedGem);
    r.greenGem = Read(kGreenGem);
    r.stageNo = Read(kStageNo);
    r.wormTimer = Read(kWormTimer);
    r.autoTimer = Read(kAutoTimer);
    // The key's maximum bounds the loop below: a stored count above kMaxChestStacks reads as 0, so
    // no stack is loaded at all.
    const int32_t stacks = Read(kChestCount);
    for (int32_t n = 0; n < stacks; ++n) {
        PlayerRecord::ChestStack c{ReadAt(kChest, n), ReadAt(kChestStackCount, n)};
        // A dropped stack leaves no gap. If stack 1 of 0, 1 and 2 is empty, the vector holds two,
        // and the next WritePlayer numbers them 0 and 1. The stack count's key has no lower limit,
        // so a negative count is dropped here without a warning.
        if (c.count > 0 && !c.chestId.empty()) r.chests.push_back(std::move(c));
    }
    r.manaPotion = Read(kManaPotion);
    r.manaPotionDelay = Read(kManaPotionDelay);
    r.lastSavedDate = Read(kLastSavedDate);
    r.latestClockTime = Read(kLatestClockTime);
    r.adsLevel = Read(kAdsLevel);
    r.adsCount = Read(kAdsCount);
    r.autoLevel = Read(kAutoLevel);
    r.autoCount = Read(kAutoCount);
    r.freeAutoCount = Read(kFreeAutoCount);
    r.tripleGold = Read(kTripleGold);
    // A milestone whose first state is missing ends the reading: later milestones were never reached.
    if (rewardsPerMilestone >= 1) {
        for (int m = kMilestoneStep; m <= kMaxStage; m += kMilestoneStep) {
            // Starts at 0 for each reward, so an entry missing after the first simply stays 0.
            // With no "RewardState2000_0" stored, the loop ends at milestone 2000 and this vector
            // is not added.
            std::vector<int32_t> states(rewardsPerMilestone, 0);
            bool stop = false;
            for (int i = 0; i < rewardsPerMilestone; ++i) {
                const std::string name = RewardStateName(m, i);
                if (!CryptedPlayerPrefs::HasKey(name)) {
                    if (i == 0) stop = true;
                    if (stop) break;
                    continue;
                }
                IntKey k = kRewardState;
                k.name = name;
                states[i] = Read(k);
            }
            if (stop) break;
            r.rewardStates.emplace_back(m, std::move(states));
        }
    }
    r.accelerator = ReadAccelerator();
    for (int e = kFirstElement; e <= kLastElement; ++e) {
        r.elementCounts[e] = ReadAt(kElementCount, e);
        r.elementLevels[e] = ReadAt(kElementLevel, e);
    }
    return r;
}

void WritePlayer(const PlayerRecord& r) {
    using namespace player;
    Write(kRebirthCount, r.rebirthCount);
    Write(kMaxStageNo, r.maxStageNo);
    Write(kGold, r.gold);
    Write(kBlueGem, r.blueGem);
    Write(kRedGem, r.redGem);
    Write(kGreenGem, r.greenGem);
    Write(kStageNo, r.stageNo);
    Write(kWormTimer, r.wormTimer);
    Write(kAutoTimer, r.autoTimer);
    // The count tells the next load where to stop, so entries of a formerly longer list may stay
    // in the store. After five stacks shrink to three, "Chest3" and "Chest4" are no longer
    // reached.
    Write(kChestCount, static_cast<int32_t>(r.chests.size()));
    for (size_t n = 0; n < r.chests.size(); ++n) {
        WriteAt(kChest, static_cast<int64_t>(n), r.chests[n].chestId);
        WriteAt(kChestStackCount, static_cast<int64_t>(n), r.chests[n].count);
    }
    Write(kManaPotion, r.manaPotion);
    Write(kManaPotionDelay, r.manaPotionDelay);
    // Without a date the stored one stays as it was; nothing is removed or blanked.
    if (r.lastSavedDate) Write(kLastSavedDate, *r.lastSavedDate);
    Write(kAdsLevel, r.adsLevel);
    Write(kAdsCount, r.adsCount);
    Write(kAutoLevel, r.autoLevel);
    Write(kAutoCount, r.autoCount);
    Write(kFreeAutoCount, r.freeAutoCount);
    for (const auto& [m, states] : r.rewardStates)
        for (size_t i = 0; i < states.size(); ++i)
            CryptedPlayerPrefs::SetInt(RewardStateName(m, static_cast<int>(i)), states[i]);
    Write(kTripleGold, r.tripleGold);
    WriteAccelerator(r.accelerator);
    for (int e = kFirstElement; e <= kLastElement; ++e) {
        WriteAt(kElementCount, e, r.elementCounts[e]);
        WriteAt(kElementLevel, e, r.elementLevels[e]);
    }
    // Not a key of the fixed order: it comes after it.
    if (r.latestClockTime) Write(kLatestClockTime, *r.latestClockTime);
}

// ---- runes

RuneRecord ReadRune(std::string_view baseKey) {
    const std::string k(baseKey);
    RuneRecord r;
    r.presence = Read(IntKey{k, 0, -1, 1});
    // At 0 or -1 the other fields keep the record's defaults and their keys are not looked at, so
    // entries left by an earlier rune are ignored.
    if (r.presence != 1) return r;
    // Named locals, because the keys below hold only views of these strings.
    const std::string rank = k + "Rank", color = k + "Color", buff = k + "Buff", target = k + "BuffTarget",
                      level = k + "Level", value = k + "Value", isNew = k + "IsNew";
    r.rank = Read(IntKey{rank, 1, 1});
    r.color = Read(IntKey{color, 1, 0});
    r.buff = Read(IntKey{buff, 0, 0});
    r.buffTarget = Read(IntKey{target, 0, 0});
    r.level = Read(IntKey{level, 1, 0, kMaxUnitLevel});
    r.value = Read(IntKey{value, 0});
    r.isNew = Read(FlagKey{isNew, true});
    return r;
}

// The suffixes must match those in ReadRune exactly: base key "WizardRune2" stores its rank under
// "WizardRune2Rank".
void WriteRune(std::string_view baseKey, const RuneRecord& r) {
    const std::string k(baseKey);
    CryptedPlayerPrefs::SetInt(k, r.presence);
    if (r.presence != 1) return;
    CryptedPlayerPrefs::SetInt(k + "Rank", r.rank);
    CryptedPlayerPrefs::SetInt(k + "Color", r.color);
    CryptedPlayerPrefs::SetInt(k + "Buff", r.buff);
    CryptedPlayerPrefs::SetInt(k + "BuffTarget", r.buffTarget);
    CryptedPlayerPrefs::SetInt(k + "Level", r.level);
    CryptedPlayerPrefs::SetInt(k + "Value", r.value);
    CryptedPlayerPrefs::SetInt(k + "IsNew", r.isNew ? 1 : 0);
}

// ---- wizard

std::string WizardRuneKey(int slot) {
    return Indexed(wizard::kRune.name, slot);
}

WizardRecord ReadWizard(int skinCount, int abilityCount, int runeSlotCount) {
    using namespace wizard;
    WizardRecord r;
    r.name = Read(kName);
    // At least one entry, so that index 0 exists even when skinCount is 0.
    r.skinEnable.assign(std::max(skinCount, 1), false);
    r.skinEnable[0] = true;
    for (int s = 1; s < skinCount; ++s) r.skinEnable[s] = ReadAt(kSkinEnable, s);
    r.skinNo = Read(kSkinNo);
    // The order of the tests matters: the count is compared first, so the lookup stays inside
    // skinEnable. With three skins, a stored 3 becomes 0 without touching the vector, and Read has
    // already turned a negative number into 0.
    if (r.skinNo >= skinCount || !r.skinEnable[r.skinNo]) r.skinNo = 0;  // a skin not owned
    // A negative count would convert to a huge size, so it is raised to 0; the loop below then
    // does nothing.
    r.abilityLevels.resize(std::max(abilityCount, 0));
    for (int i = 0; i < abilityCount; ++i) r.abilityLevels[i] = ReadAt(kAbilityPoint, i);
    r.savedAbilityPoint = Read(kSavedAP);
    r.level = Read(kLevel);
    for (int i = 0; i < kMagicSlots; ++i) {
        const int32_t v = ReadAt(kMagic, i);
        if (v >= 0) r.magic[i] = v;
    }
    for (int j = 0; j < runeSlotCount; ++j) {
        // This read uses kRune's default of -1, so an absent slot is locked, whereas ReadRune on
        // its own defaults to 0 and would report it open. One record is added per slot either way,
        // which keeps the vector index equal to the slot number.
        if (ReadAt(kRune, j) == -1) {
            r.runeSlots.push_back(RuneRecord{-1});
            continue;
        }
        r.runeSlots.push_back(ReadRune(WizardRuneKey(j)));
    }
    return r;
}

void WriteWizard(const WizardRecord& r) {
    using namespace wizard;
    Write(kName, r.name);
    Write(kSkinNo, r.skinNo);
    // Entry 0 is stored as well, although ReadWizard sets it without reading it.
    for (size_t s = 0; s < r.skinEnable.size(); ++s)
        WriteAt(kSkinEnable, static_cast<int64_t>(s), r.skinEnable[s]);
    for (size_t i = 0; i < r.abilityLevels.size(); ++i)
        WriteAt(kAbilityPoint, static_cast<int64_t>(i), r.abilityLevels[i]);
    Write(kSavedAP, r.savedAbilityPoint);
    Write(kLevel, r.level);
    for (int i = 0; i < kMagicSlots; ++i) WriteAt(kMagic, i, r.magic[i]);
    for (size_t j = 0; j < r.runeSlots.size(); ++j)
        WriteRune(WizardRuneKey(static_cast<int>(j)), r.runeSlots[j]);
}

// ---- tower

void WriteTower(const TowerRecord& r) {
    Write(tower::kLevel, r.level);
    // The 0 is only there to build the key, since a write ignores the default; ReadTower supplies
    // the full health instead.
    Write(BigIntKey{tower::kHP, 0}, r.healthPoint);
}

// ---- apprentices

std::string ApprenticeRuneKey(int n, int slot) {
    // Apprentice 2 with slot 1 gives "Apprentice2_Rune1"; kRune.name is only the leading part.
    return Indexed(std::string(apprentice::kRune.name) + std::to_string(n) + "_Rune", slot);
}

ApprenticeRecord ReadApprentice(int n, int skinCount, int runeSlotCount) {
    using namespace apprentice;
    ApprenticeRecord r;
    r.name = ReadAt(kName, n);
    r.level = ReadAt(kLevel, n);
    r.skinNo = ReadAt(kSkinNo, n);
    r.skinEnable = ReadAt(kSkinEnable, n);
    // One flag covers the apprentice's skins, unlike the wizard's flag per skin. With two skins a
    // stored 2 reads as 0, and a stored 1 stays only when the flag is set.
    if (r.skinNo >= skinCount || (r.skinNo > 0 && !r.skinEnable)) r.skinNo = 0;
    for (int j = 0; j < runeSlotCount; ++j) {
        const std::string key = ApprenticeRuneKey(n, j);
        // Takes the limits and default of kRune under the built name, so an absent slot is locked
        // before ReadRune could read it as open.
        if (Read(IntKey{key, kRune.defaultValue, kRune.min, kRune.max}) == -1) {
            r.runeSlots.push_back(RuneRecord{-1});
            continue;
        }
        r.runeSlots.push_back(ReadRune(key));
    }
    return r;
}

void WriteApprentice(int n, const ApprenticeRecord& r) {
    using namespace apprentice;
    WriteAt(kName, n, r.name);
    WriteAt(kLevel, n, r.level);
    WriteAt(kSkinNo, n, r.skinNo);
    WriteAt(kSkinEnable, n, r.skinEnable);
    for (size_t j = 0; j < r.runeSlots.size(); ++j)
        WriteRune(ApprenticeRuneKey(n, static_cast<int>(j)), r.runeSlots[j]);
}

// ---- magic

MagicRecord ReadMagic(int index) {
    MagicRecord r;
    r.level = ReadAt(magic::kLevel, index);
    r.scroll = ReadAt(magic::kScroll, index);
    r.isNew = ReadAt(magic::kIsNew, index);
    return r;
}

void WriteMagic(int index, const MagicRecord& r) {
    WriteAt(magic::kLevel, index, r.level);
    WriteAt(magic::kScroll, index, r.scroll);
    WriteAt(magic::kIsNew, index, r.isNew);
}

// ---- active skills

ActiveSkillRecord ReadActiveSkill(const std::string& displayName, const std::string& nameKey) {
    // The level entry alone decides which name is used, and level and delay are then both read
    // under that name, so the pair cannot be mixed from two names. If "Meteor" has no
    // "MeteorLevel" stored, both come from the name key.
    const std::string level = displayName + std::string(activeSkill::kLevel.name);
    const std::string stem =
        displayName.empty() || !CryptedPlayerPrefs::HasKey(level) ? nameKey : displayName;
    const std::string levelName = stem + std::string(activeSkill::kLevel.name);
    const std::string delayName = stem + std::string(activeSkill::kDelay.name);
    ActiveSkillRecord r;
    r.level = Read(At(activeSkill::kLevel, levelName));
    r.delay = Read(At(activeSkill::kDelay, delayName));
    return r;
}

void WriteActiveSkill(const std::string& displayName, const std::string& nameKey,
                      const ActiveSkillRecord& r) {
    // Both copies get the same values, so a skill whose display name has changed is still found
    // under its name key.
    for (const std::string* stem : {&displayName, &nameKey}) {
        // A skill without a text of its own would share the bare "Level" key with every other one.
        if (stem->empty()) continue;
        CryptedPlayerPrefs::SetInt(*stem + std::string(activeSkill::kLevel.name), r.level);
        CryptedPlayerPrefs::SetFloat(*stem + std::string(activeSkill::kDelay.name), r.delay);
    }
}

namespace {
bool AllDigits(std::string_view s) {
    // Nine digits at most, since 999999999 fits in an int32_t and a ten-digit number may not. An
    // empty index is refused, so a bare literal name does not pass as an indexed one.
    if (s.empty() || s.size() > 9) return false;
    for (char c : s)
        if (c < '0' || c > '9') return false;
    return true;
}
}  // namespace

// Goes from whole names to looser patterns, and the first match wins. The names in the returned
// keys are literals, so the result does not depend on the lifetime of the argument.
std::optional<IntKey> FindIntKey(std::string_view key) {
    using namespace player;
    static constexpr IntKey kExact[] = {
        kRebirthCount, kMaxStageNo, kStageNo,  kChestCount,   kManaPotion,     kAdsLevel,
        kAdsCount,     kAutoLevel,  kAutoCount, kFreeAutoCount, wizard::kSkinNo, wizard::kSavedAP,
        wizard::kLevel, tower::kLevel,
    };
    // Literal part + a decimal index.
    static constexpr IntKey kIndexed[] = {
        kChestStackCount,   kElementCount,        kElementLevel,    wizard::kAbilityPoint, wizard::kMagic,
        wizard::kRune,      apprentice::kLevel,   apprentice::kSkinNo, magic::kLevel,      magic::kScroll,
    };
    // Must come before the suffix test at the end: "AdsLevel" also ends in "Level" and would
    // otherwise get the skill range, which starts at 0 instead of 1.
    for (const IntKey& k : kExact)
        if (key == k.name) return k;
    // All that follows the literal must be digits: "ChestCount7" matches kChestStackCount, while
    // "WizardRune2Rank" is not taken for a slot's presence key.
    for (const IntKey& k : kIndexed)
        if (key.substr(0, k.name.size()) == k.name && AllDigits(key.substr(k.name.size()))) return k;
    // "RewardState" + m + "_" + i and "Apprentice" + n + "_Rune" + j
    auto twoIndexes = [&key](std::string_view prefix, std::string_view middle) {
        // For "Apprentice2_Rune1" the rest is "2_Rune1"; splitting it at the first "_Rune" leaves
        // "2" and "1", and both must be plain indexes.
        if (key.substr(0, prefix.size()) != prefix) return false;
        std::string_view rest = key.substr(prefix.size());
        size_t at = rest.find(middle);
        return at != std::string_view::npos && AllDigits(rest.substr(0, at)) &&
               AllDigits(rest.substr(at + middle.size()));
    };
    if (twoIndexes(kRewardState.name, "_")) return kRewardState;
    if (twoIndexes(apprentice::kRune.name, "_Rune")) return IntKey{"Apprentice_Rune", -1, -1, 1};
    // An active skill's level: its display name + "Level".
    constexpr std::string_view kLevelSuffix = "Level";
    // The name must be longer than the suffix, so a bare "Level" without a skill name is not
    // accepted.
    if (key.size() > kLevelSuffix.size() && key.substr(key.size() - kLevelSuffix.size()) == kLevelSuffix)
        return activeSkill::kLevel;
    return std::nullopt;
}

}  // namespace runehold::save
