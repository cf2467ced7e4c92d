#include "persistence/DataManager.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <stdexcept>

#include "battle/UIApprentice.h"
#include "battle/UIBattleMap.h"
#include "battle/UITower.h"
#include "battle/UIWizard.h"
#include "battle/StageManager.h"
#include "core/GAMEManager.h"
#include "core/TimeManager.h"
#include "core/UIManagerBase.h"
#include "economy/UIChest.h"
#include "economy/UIPlayer.h"
#include "economy/UIPotion.h"
#include "magic/UIAbility.h"
#include "magic/UIActiveSkill.h"
#include "magic/UISkill.h"
#include "persistence/CryptedPlayerPrefs.h"
#include "persistence/StatisticsManager.h"
#include "persistence/StatisticsStorage.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "runes/RuneManager.h"
#include "runes/UIRune.h"
#include "runes/UIRuneSlot.h"
#include "services/SocialManagerBase.h"

namespace runehold {

namespace {

int RewardsPerMilestone(const StageManager* stages) {
    return stages ? static_cast<int>(stages->chestIndexes.size()) : 0;
}

// Magic known from the first start.
bool IsStarterMagic(int index) {
    return index == 0 || index == 1 || index == 8;
}

save::RuneRecord RuneRecordOf(const UIRune* rune) {
    save::RuneRecord r;
    if (!rune) return r;
    r.presence = 1;
    r.rank = rune->rankNumber();
    r.color = static_cast<int32_t>(rune->color);
    r.level = rune->level();
    r.isNew = rune->isNew;
    if (const UIRuneBuff* b = rune->buff.get()) {
        r.buff = static_cast<int32_t>(b->type);
        r.buffTarget = static_cast<int32_t>(b->target);
        r.value = b->initDecimalValue;
    }
    return r;
}

bool IsKnownBuffTarget(int32_t v) {
    for (BuffTarget t : kAllBuffTargets)
        if (static_cast<int32_t>(t) == v) return true;
    return false;
}

// The rune a stored record describes, not yet anywhere. Values the game does not know read as the
// record's defaults (a buff the colour lacks: the colour's first), each with a warning. Null only
// when no rune can be made at all (no rune templates).
UIRune* RuneFromSaved(save::RuneRecord r, const std::string& key) {
    if (r.presence != 1) return nullptr;
    auto warn = [&key](const std::string& what) {
        platform::Log(platform::LogLevel::Warning, "save", key + ": " + what);
    };
    if (!IsRuneRank(r.rank)) {
        warn("unknown rune rank " + std::to_string(r.rank) + ", read as 1");
        r.rank = 1;
    }
    if (!IsRuneColor(r.color)) {
        warn("unknown rune colour " + std::to_string(r.color) + ", read as 1");
        r.color = 1;
    }
    if (BuffTypeIndex(static_cast<BuffType>(r.buff)) < 0 || !IsKnownBuffTarget(r.buffTarget))
        warn("unknown rune buff " + std::to_string(r.buff) + "/" + std::to_string(r.buffTarget) +
             ", read as the colour's first");
    if (r.level < 1) {
        warn("rune level " + std::to_string(r.level) + ", read as 1");
        r.level = 1;
    }
    UIRune* rune = UIRune::Create(static_cast<RuneRank>(r.rank), static_cast<RuneColor>(r.color),
                                  static_cast<BuffType>(r.buff), static_cast<BuffTarget>(r.buffTarget), r.value,
                                  r.level);
    if (!rune) return nullptr;
    if (!rune->buff) {
        warn("no buff for a rune of colour " + std::to_string(r.color) + ", dropped");
        rune->Remove();
        return nullptr;
    }
    rune->isNew = r.isNew;
    return rune;
}

// Puts a stored slot rune back on `unit`. One the slot refuses (another colour, attack speed on the
// wizard) goes to the inventory instead. False when no rune object could be made.
bool EquipSaved(UIUnit* unit, int slotIdx, const save::RuneRecord& r, const std::string& key) {
    UIRune* rune = RuneFromSaved(r, key);
    if (!rune) return false;
    UIRuneSlot* slot = unit->GetRuneSlot(slotIdx);
    if (slot && slot->Equip(rune) == EquipResult::Done) return true;
    platform::Log(platform::LogLevel::Warning, "save", key + ": the slot refuses its rune, moved to the inventory");
    if (!rune->Get()) platform::Log(platform::LogLevel::Warning, "save", key + ": the inventory is full, rune lost");
    return true;
}

// The record a slot saves: -1 locked, 0 open, else its rune (or the record kept for it).
save::RuneRecord SlotRecord(UIUnit* unit, int j, const save::RuneRecord* kept) {
    if (!unit->IsEnableRuneSlot(j)) return save::RuneRecord{-1};
    UIRuneSlot* slot = unit->GetRuneSlot(j);
    if (slot && slot->rune) return RuneRecordOf(slot->rune.get());
    if (kept) return *kept;
    return save::RuneRecord{0};
}

}  // namespace

DataManager::DataManager() : ownStatistics_(std::make_unique<StatisticsStorage>()) {}
DataManager::~DataManager() = default;

DataManager* DataManager::instance() {
    auto* gm = GAMEManager::instance();
    return gm ? dynamic_cast<DataManager*>(gm->dataMgr()) : nullptr;
}

StatisticsStorage& DataManager::statisticsStorage() {
    // The statistics manager loads through its storage; using the same one keeps a single guard.
    auto* gm = GAMEManager::instance();
    if (auto* stats = gm ? gm->statMgr() : nullptr) return stats->storage();
    return *ownStatistics_;
}

bool DataManager::statisticsAreLoaded() const {
    return const_cast<DataManager*>(this)->statisticsStorage().statisticsAreLoaded;
}

// ---- the whole save

void DataManager::SaveAllData() {
    auto* gm = GAMEManager::instance();
    if (gm && gm->timeMgr()) SaveTimeData();
    SavePlayer();
    SaveRunes();
    UIBattleMap* map = UIBattleMap::instance();
    if (map) {
        SaveWizard(map->wizardUnit());
        SaveTower(map->towerUnit());
    }
    SaveLastQuest();
    SaveDungeons();
    if (map)
        for (size_t n = 0; n < map->apprentices.size(); ++n)
            SaveApprentice(dynamic_cast<UIApprentice*>(map->apprentices[n].get()), static_cast<int>(n));
    if (map)
        for (auto& skill : map->activeSkills) SaveActiveSkill(skill.get());
    if (map)
        for (auto& magic : map->magicSkillList) SaveMagic(magic.get());
    SaveAchievements();
    std::string failure;
    if (auto* stats = gm ? gm->statMgr() : nullptr) {
        try {
            SaveStatistics(&stats->totalPlayStatistics);
        } catch (const std::exception& e) {
            // The store still goes on: a statistics file that cannot be replaced keeps its previous
            // contents, and the store written without it stays paired with those.
            failure = e.what();
            platform::Log(platform::LogLevel::Error, "save", failure);
        }
    }
    // Everything above only reached the store in memory.
    if (!CryptedPlayerPrefs::Save())
        failure += (failure.empty() ? "" : "; ") + CryptedPlayerPrefs::store().lastError();
    lastSaveTime_ = engine().clock().realTime();
    lastSaveSucceeded_ = failure.empty();
    lastSaveError_ = failure;
    if (!lastSaveSucceeded_) {
        ++failedSaves_;
        // The player must know that progress is not being kept; the autosave tries again soon.
        Ui().ShowInstantMessage("SaveFailed");
    }
}

platform::Sequence DataManager::Autosave() {
    for (;;) {
        const double interval = lastSaveSucceeded_ ? kAutosaveSeconds : kRetrySeconds;
        const double wait = lastSaveTime_ + interval - engine().clock().realTime();
        if (wait > 0) {
            // Never longer than a retry, so that a save failing meanwhile is tried again in time.
            co_await platform::RealSeconds(std::min(wait, kRetrySeconds));
            continue;
        }
        SaveAllData();
    }
}

// ---- data version

std::string DataManager::GetDataVersion() {
    if (!CryptedPlayerPrefs::HasKey(save::kDataVersion.name))
        save::Write(save::kDataVersion, save::kDataVersion.defaultValue);
    return save::Read(save::kDataVersion);
}

void DataManager::UpdateData(const std::string& version) {
    save::Write(save::kDataVersion, version);
}

// ---- player

void DataManager::SavePlayer() {
    if (!playerIsLoaded) return;
    save::PlayerRecord r = held_;
    if (auto* wallet = UIPlayer::instance()) {
        r.rebirthCount = wallet->rebirthCount();
        r.maxStageNo = wallet->maxStageNo();
        // What is held, not the huge balances of test mode.
        r.gold = wallet->storedBalance(MoneyType::Gold);
        r.blueGem = wallet->storedBalance(MoneyType::BlueGem);
        r.redGem = wallet->storedBalance(MoneyType::RedGem);
        r.greenGem = wallet->storedBalance(MoneyType::GreenGem);
        r.chests.clear();
        for (auto& c : wallet->chestList)
            if (c) r.chests.push_back({c->name(), c->itemCount});
        r.manaPotion = wallet->manaPotionCount();
        wallet->lastPlayTime = engine().calendar().Now();
        r.lastSavedDate = wallet->lastPlayTime;
        r.freeAutoCount = wallet->freeAutoCount();
        r.tripleGold = wallet->tripleGold();
        for (int e = save::player::kFirstElement; e <= save::player::kLastElement; ++e) {
            r.elementCounts[e] = wallet->GetElementCount(static_cast<ElementType>(e));
            r.elementLevels[e] = wallet->GetElementLevel(static_cast<ElementType>(e));
        }
    } else {
        r.lastSavedDate = engine().calendar().Now();
    }
    if (UIBattleMap* map = UIBattleMap::instance()) {
        r.stageNo = map->stageNo();
        r.wormTimer = map->wormRemainTime;
        r.autoTimer = map->isAutoTouch ? map->autoRemainTime : 0.0f;
        if (map->manaPotionView) r.manaPotionDelay = map->manaPotionView->remainTime;
    }
    if (StageManager* stages = StageManager::instance()) {
        r.rewardStates.clear();
        std::vector<int> order = stages->rewardOrder;
        for (const auto& [m, states] : stages->rewardStates)
            if (std::find(order.begin(), order.end(), m) == order.end()) order.push_back(m);
        for (int m : order) {
            auto it = stages->rewardStates.find(m);
            if (it == stages->rewardStates.end()) continue;
            std::vector<int32_t> values;
            for (RewardState s : it->second) values.push_back(static_cast<int32_t>(s));
            r.rewardStates.emplace_back(m, std::move(values));
        }
    }
    r.accelerator = CurrentAccelerator();
    engine().calendar().Now();  // the mark includes this moment
    r.latestClockTime = engine().clockGuard().latest();
    save::WritePlayer(r);
    held_ = r;
    Social().ReportScore(r.maxStageNo);
}

void DataManager::LoadPlayer() {
    StageManager* stages = StageManager::instance();
    const save::PlayerRecord r = save::ReadPlayer(RewardsPerMilestone(stages));
    // Time before the latest moment an earlier run saw does not count again (a clock set back).
    if (r.latestClockTime) engine().clockGuard().Raise(*r.latestClockTime);
    if (r.lastSavedDate) engine().clockGuard().Raise(*r.lastSavedDate);
    UIPlayer* wallet = UIPlayer::instance();
    UIBattleMap* map = UIBattleMap::instance();

    // Through the owners' setters, so that what they open and count happens.
    if (wallet) {
        wallet->SetRebirthCount(r.rebirthCount);
        wallet->SetMaxStageNo(r.maxStageNo);
        wallet->SetGold(r.gold);
        wallet->SetBlueGem(r.blueGem);
        wallet->SetRedGem(r.redGem);
        wallet->SetGreenGem(r.greenGem);
    }
    if (map) {
        map->SetStageNo(r.stageNo);
        map->wormRemainTime = r.wormTimer;
        if (r.autoTimer > 0) map->autoRemainTime = r.autoTimer;
    }
    if (wallet) {
        wallet->InitChests();
        // Backwards: the wallet puts a new stack first among equal kinds, so this keeps the saved order.
        for (auto it = r.chests.rbegin(); it != r.chests.rend(); ++it) {
            const auto& stack = *it;
            // A chest kind of the object manager's list comes as its template; another template of
            // that name with its looks; any other kind as a bare stack (a save never loses chests).
            UIChest* chest = UIChest::Create(stack.chestId, stack.count);
            if (!chest && engine().templates().Has(stack.chestId)) {
                platform::Node* made = engine().Instantiate(stack.chestId, wallet);
                chest = dynamic_cast<UIChest*>(made);
                if (!chest && made) made->Destroy();  // a template of that name that is no chest
            }
            if (!chest) chest = wallet->AddChild<UIChest>();
            chest->SetName(stack.chestId);
            chest->itemName = stack.chestId;
            chest->itemCount = stack.count;
            chest->SetActive(false);
            wallet->AddChest(chest);
        }
        if (wallet->manaPotion) wallet->manaPotion->itemCount = r.manaPotion;
        wallet->lastPlayTime = r.lastSavedDate ? *r.lastSavedDate : engine().calendar().Now();
    }
    if (map && map->manaPotionView) {
        map->manaPotionView->remainTime = r.manaPotionDelay;
        map->manaPotionView->itemCount = r.manaPotion;
    }
    // The ads counters wait in the record until the ads manager takes them.
    if (wallet) {
        wallet->SetFreeAutoCount(r.freeAutoCount);
        wallet->SetTripleGold(r.tripleGold);
    }
    if (stages) {
        stages->rewardStates.clear();
        stages->rewardOrder.clear();
        for (const auto& [m, values] : r.rewardStates) {
            std::vector<RewardState> states;
            for (int32_t v : values) states.push_back(static_cast<RewardState>(v));
            stages->rewardStates[m] = std::move(states);
            stages->rewardOrder.push_back(m);
        }
    }
    if (wallet) {
        wallet->InitElements();
        for (int e = save::player::kFirstElement; e <= save::player::kLastElement; ++e) {
            wallet->elementCounts[e] = r.elementCounts[e];
            wallet->elementLevels[e] = r.elementLevels[e];
        }
    }
    held_ = r;
    playerIsLoaded = true;
    if (!IsSequenceRunning(autosave_)) {
        lastSaveTime_ = engine().clock().realTime();
        autosave_ = StartSequence(Autosave());
    }
}

save::AcceleratorRecord DataManager::CurrentAccelerator() const {
    // Settings that were never loaded into the time manager are written back as stored: its
    // defaults would switch off a full acceleration the player has.
    auto* time = TimeManager::instance();
    if (!time || !acceleratorIsLoaded_) return held_.accelerator;
    return {time->isAccelerated, time->enableFullAccelTimer()};
}

void DataManager::SaveAccelerator() {
    save::WriteAccelerator(CurrentAccelerator());
}

void DataManager::LoadAccelerator() {
    const save::AcceleratorRecord r = save::ReadAccelerator();
    held_.accelerator = r;
    acceleratorIsLoaded_ = true;
    auto* time = TimeManager::instance();
    if (!time) return;
    time->isAccelerated = r.isAcceled;
    time->SetEnableFullAccelTimer(r.enableFullAccel);
}

// ---- named dates

void DataManager::SaveTimeData() {
    auto* time = TimeManager::instance();
    if (!time) return;
    for (const auto& [name, date] : time->timeDataList) save::Write(save::DateKey{name}, date);
}

platform::WallTime DataManager::LoadTimeData(const std::string& name, bool& exists) {
    exists = false;
    const platform::WallTime now = engine().calendar().Now();
    if (!CryptedPlayerPrefs::HasKey(name)) return now;
    try {
        if (auto t = save::Read(save::DateKey{name})) {
            exists = true;
            return *t;
        }
    } catch (const std::exception& e) {
        platform::Log(platform::LogLevel::Warning, "save", name + ": " + e.what());
    }
    return now;
}

// ---- wizard

void DataManager::SaveWizard(UIWizard* wizard) {
    if (!wizard || !wizard->isInited) return;
    save::WizardRecord r;
    r.name = wizard->modifiedName;
    r.skinNo = std::max(wizard->skinNo(), 0);
    r.skinEnable.assign(wizard->enableSkin.begin(), wizard->enableSkin.end());
    // An ability whose buff object is gone keeps the level it was loaded with.
    for (size_t i = 0; i < wizard->abilityBuffs.size(); ++i) {
        const auto& a = wizard->abilityBuffs[i];
        const int loaded = i < wizardAbilityLevels_.size() ? wizardAbilityLevels_[i] : 0;
        r.abilityLevels.push_back(a ? std::max(a->level(), 0) : loaded);
    }
    r.savedAbilityPoint = wizard->savedAbilityPoint;
    r.level = std::max(wizard->level(), 1);
    for (int i = 0; i < save::wizard::kMagicSlots; ++i) {
        UISkill* magic = wizard->GetMagic(i);
        r.magic[i] = magic ? magic->index : -1;
    }
    for (int j = 0; j < wizard->runeSlotCount(); ++j) {
        // A stored rune no object could be made for (no rune templates) is written back as read.
        auto it = wizardRunes_.find(j);
        r.runeSlots.push_back(SlotRecord(wizard, j, it != wizardRunes_.end() ? &it->second : nullptr));
    }
    save::WriteWizard(r);
}

void DataManager::LoadWizard(UIWizard* wizard) {
    if (!wizard) return;
    const int skinCount = std::max<int>(wizard->skinCount, static_cast<int>(wizard->enableSkin.size()));
    const save::WizardRecord r =
        save::ReadWizard(skinCount, static_cast<int>(wizard->abilityBuffs.size()), wizard->runeSlotCount());
    wizard->SetUnitName(r.name);
    if (wizard->enableSkin.empty()) wizard->enableSkin.push_back(true);
    wizard->enableSkin[0] = true;
    for (int s = 1; s < static_cast<int>(r.skinEnable.size()); ++s)
        if (r.skinEnable[s]) wizard->SetEnableSkin(s, true);
    wizard->SetSkinNo(r.skinNo);
    // Each level is in range (the schema sees to it); their sum is kept in range too.
    int64_t used = 0;
    for (size_t i = 0; i < wizard->abilityBuffs.size(); ++i) {
        if (auto* a = wizard->abilityBuffs[i].get()) a->SetLevel(r.abilityLevels[i]);
        used += r.abilityLevels[i];
    }
    wizard->usedAbilityPoint = static_cast<int>(std::min<int64_t>(used, std::numeric_limits<int32_t>::max() / 2));
    wizardAbilityLevels_ = r.abilityLevels;
    wizard->savedAbilityPoint = r.savedAbilityPoint;
    wizard->SetLevel(r.level);
    if (UIBattleMap* map = UIBattleMap::instance()) {
        for (int i = 0; i < save::wizard::kMagicSlots; ++i) {
            for (auto& magic : map->magicSkillList)
                if (magic && magic->index == r.magic[i]) {
                    wizard->SetMagic(magic.get(), i);
                    break;
                }
        }
    }
    wizardRunes_.clear();
    for (int j = 0; j < static_cast<int>(r.runeSlots.size()); ++j) {
        wizard->SetEnableRuneSlot(j, r.runeSlots[j].presence != -1);
        if (r.runeSlots[j].presence == 1 && !EquipSaved(wizard, j, r.runeSlots[j], save::WizardRuneKey(j)))
            wizardRunes_[j] = r.runeSlots[j];
    }
}

// ---- tower

void DataManager::SaveTower(UITower* tower) {
    if (!tower || !tower->isInited) return;
    save::WriteTower({std::max(tower->level(), 1), tower->currHealthPoint()});
}

void DataManager::LoadTower(UITower* tower) {
    if (!tower) return;
    // The stored health's default is the full health at the stored level.
    const save::TowerRecord r = save::ReadTower([tower](int level) {
        tower->SetLevel(level);
        return tower->GetFinalHealthPoint(level, true);
    });
    // A tower stored without health would fall the moment it loads.
    tower->SetCurrHealthPoint(r.healthPoint > BigInt(0) ? r.healthPoint : tower->maxHealthPoint());
}

// ---- apprentices

void DataManager::SaveApprentice(UIApprentice* appr, int idx) {
    if (!appr || !appr->isInited) return;
    save::ApprenticeRecord r;
    r.name = appr->modifiedName;
    r.level = std::clamp(appr->level(), 0, save::kMaxUnitLevel);
    r.skinNo = std::max(appr->skinNo(), 0);
    r.skinEnable = appr->enableSkin();
    for (int j = 0; j < appr->runeSlotCount(); ++j) {
        auto it = apprenticeRunes_.find({idx, j});
        r.runeSlots.push_back(SlotRecord(appr, j, it != apprenticeRunes_.end() ? &it->second : nullptr));
    }
    save::WriteApprentice(idx, r);
}

void DataManager::LoadApprentice(UIApprentice* appr, int idx) {
    if (!appr) return;
    const save::ApprenticeRecord r = save::ReadApprentice(idx, appr->skinCount, appr->runeSlotCount());
    appr->SetUnitName(r.name);
    appr->SetLevel(r.level);
    appr->SetEnableSkin(r.skinEnable);
    appr->SetSkinNo(r.skinNo);
    // A look without the stored skin still wears the normal one.
    if (appr->skinNo() < 0) appr->SetSkinNo(0);
    for (int j = 0; j < static_cast<int>(r.runeSlots.size()); ++j) {
        appr->SetEnableRuneSlot(j, r.runeSlots[j].presence != -1);
        if (r.runeSlots[j].presence == 1 &&
            !EquipSaved(appr, j, r.runeSlots[j], save::ApprenticeRuneKey(idx, j)))
            apprenticeRunes_[{idx, j}] = r.runeSlots[j];
        else
            apprenticeRunes_.erase({idx, j});
    }
}

// ---- the rune inventory

void DataManager::SaveRunes() {
    if (!runesAreLoaded) return;
    RuneManager* runes = RuneManager::instance();
    if (!runes) return;
    save::Write(save::runes::kCount, runes->runeCount());
    // Positions past the current size are written empty, which clears runes that are gone.
    const int held = std::max(runes->dataFullCount, runes->runeCount());
    for (int i = 0; i < held; ++i)
        save::WriteRune(save::Indexed(save::runes::kRecord, i), RuneRecordOf(runes->GetRune(i)));
    save::Write(save::runes::kUnequipCount, runes->unequipCount);
}

void DataManager::LoadRunes() {
    RuneManager* runes = RuneManager::instance();
    if (!runes) return;
    const int count = save::Read(save::runes::kCount);
    for (int i = 0; i < count; ++i) {
        const std::string key = save::Indexed(save::runes::kRecord, i);
        UIRune* rune = RuneFromSaved(save::ReadRune(key), key);
        if (!rune) continue;
        if (!runes->AddRune(rune)) {
            platform::Log(platform::LogLevel::Warning, "save", key + ": the inventory is full, rune dropped");
            rune->Remove();
        }
    }
    runes->InitUnequipCount(save::Read(save::runes::kUnequipCount));
    runesAreLoaded = true;
}

// ---- magic

void DataManager::SaveMagic(UISkill* magic) {
    if (!magic || !magic->isInited) return;
    save::WriteMagic(magic->index, {std::max(magic->level(), 0), magic->hasScroll(), magic->isNew});
}

void DataManager::LoadMagic(UISkill* magic) {
    if (!magic) return;
    const save::MagicRecord r = save::ReadMagic(magic->index);
    magic->SetLevel(r.level);
    magic->SetHasScroll(r.scroll);
    if (magic->level() <= 0 && IsStarterMagic(magic->index)) {
        magic->SetLevel(1);
        magic->isNew = false;
    } else {
        magic->isNew = r.isNew;
    }
}

// ---- active skills

void DataManager::SaveActiveSkill(UIActiveSkill* skill) {
    if (!skill || !skill->isInited) return;
    save::WriteActiveSkill(skill->skillName(), skill->skillNameKey,
                           {std::max(skill->level(), 0), std::max(skill->remainTime, 0.0f)});
}

void DataManager::LoadActiveSkill(UIActiveSkill* skill) {
    if (!skill) return;
    const save::ActiveSkillRecord r = save::ReadActiveSkill(skill->skillName(), skill->skillNameKey);
    // Level first: a first acquisition clears the cooldown. A stored level or cooldown beyond what
    // the skill can have is cut to it.
    skill->SetLevel(skill->maxLevel > 0 ? std::min(r.level, skill->maxLevel) : r.level);
    skill->remainTime = skill->level() > 0 ? std::min(r.delay, std::max(skill->cooltime, 0.0f)) : 0.0f;
}

// ---- the statistics file

void DataManager::SaveStatistics(const Statistics* stat) {
    statisticsStorage().SaveStatistics(stat);
}

Statistics DataManager::LoadStatistics(std::string_view statId) {
    return statisticsStorage().LoadStatistics(statId);
}

void DataManager::RemoveStatistics(std::string_view statId) {
    statisticsStorage().RemoveStatistics(statId);
}

}  // namespace runehold
