#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "core/BigInt.h"
#include "economy/MoneyType.h"
#include "magic/ElementType.h"
#include "platform/Calendar.h"
#include "platform/Node.h"
#include "platform/Ref.h"

namespace runehold {

class UIBuff;
class UIChest;
class UIMoney;
class UIPotion;

// The player's wallet and inventory: the four currencies, the chests waiting to be opened, the mana
// potions, the elements, the rebirth count, the highest stage, triple gold, the free auto-touch uses
// and the time of the last save. Every gain and spend goes through here with a "part" naming its
// source or purpose, and is counted for the achievements.
class UIPlayer : public platform::Node {
  public:
    UIPlayer();
    ~UIPlayer() override;

    // The game manager's wallet; null without a game. Game code reads and pays through `Wallet()`
    // (core/Managers.h); this stays for what must know there is a real one: player actions and
    // taking or using an item refuse without it, new items are placed under it, the save writes it,
    // only it has been away.
    static UIPlayer* instance();

    // ---- template data
    platform::Ref<UIPotion> manaPotion;  // its itemCount is the number of mana potions owned
    platform::Ref<UIBuff> goldBuff;      // what triple gold switches on
    // Where each balance is shown (floating texts of gains appear there); may be empty.
    platform::Ref<platform::Node> goldDisplay, redGemDisplay, blueGemDisplay, greenGemDisplay;
    // Writes every balance into its display (a display that is a text shows the amount).
    void ShowBalances();

    // ---- balances
    // In test mode inside the development environment these read as huge.
    BigInt gold() const;
    BigInt redGem() const;
    BigInt blueGem() const;
    BigInt greenGem() const;
    BigInt balance(MoneyType m) const;
    // What is held, whatever test mode shows (the save writes this).
    BigInt storedBalance(MoneyType m) const;
    // Balance = value, without counters or floating text (loading, rebirth).
    void SetGold(BigInt g);
    void SetRedGem(BigInt rg);
    void SetBlueGem(BigInt bg);
    void SetGreenGem(BigInt gg);

    void AddGold(BigInt add, std::string_view part);
    void AddRedGem(BigInt add, std::string_view part);
    void AddBlueGem(BigInt add, std::string_view part);
    void AddGreenGem(BigInt add, std::string_view part);
    void AddMoney(MoneyType m, BigInt add, std::string_view part);
    // Spends `use`; refused (false, nothing counted) when the balance is short or `use` is negative.
    bool UseGold(BigInt use, std::string_view part);
    bool UseRedGem(BigInt use, std::string_view part);
    bool UseBlueGem(BigInt use, std::string_view part);
    bool UseGreenGem(BigInt use, std::string_view part);
    bool UseMoney(MoneyType m, BigInt use, std::string_view part);

    // ---- progress
    int rebirthCount() const { return rebirthCount_; }
    // The first rebirth opens the wizard's rune slots the highest stage has already passed.
    void SetRebirthCount(int count);
    int maxStageNo() const { return maxStageNo_; }
    // Opens the features whose stage thresholds the new value passes and records "MaxStage".
    void SetMaxStageNo(int value);
    bool tripleGold() const { return tripleGold_; }
    // Switching it on activates goldBuff; switching it off leaves the buff alone. Resetting the buffs
    // destroys the registered ones, so what takes part in the sums is a fresh copy of goldBuff (when
    // the wallet comes from a template), made again by switching on once more after a reset.
    void SetTripleGold(bool on);
    int freeAutoCount() const { return freeAutoCount_; }
    void SetFreeAutoCount(int count);

    // Time of the last save; the idle reward is measured from it.
    platform::WallTime lastPlayTime;

    // ---- idle reward
    // Gold for an absence: the current stage's boss reward x days away x 5 (no cap). Null without a
    // battle map.
    UIMoney* CreateIdleReward(platform::WallDuration idleTime);

    // ---- chests, ordered by chest priority, lowest first; the last one is the one shown
    std::vector<platform::Ref<UIChest>> chestList;
    void InitChests();
    void AddChest(UIChest* chest);
    void RemoveChest(UIChest* chest);
    // Chests of the kind on show: the run of equally named stacks at the end of the list.
    int currChestCount() const;

    // ---- potions
    void AddPotion(UIPotion* potion);
    void RemovePotion(UIPotion* potion, int count);
    int manaPotionCount() const;

    // ---- elements, indexed by ElementType (index 0 is not used for play)
    std::vector<int> elementCounts;
    std::vector<int> elementLevels;
    void InitElements();
    // Adds elements; reaching the next level's need raises the level once (the rest waits).
    void AddElement(ElementType elemType, int count);
    int GetElementCount(ElementType elemType) const;
    int GetElementLevel(ElementType elemType) const;
    static int GetElementLevelCount(int lvl);
    double GetElementValue(ElementType elemType) const;
    static double GetElementValueByLevel(int lvl);
    int GetElementMinLevel() const;
    double GetElementMinValue() const;
    bool haveElements() const;

    void OnCreated() override;

  private:
    bool ReadsHuge() const;
    void SetBalance(MoneyType m, BigInt v);
    void ShowBalance(MoneyType m);
    platform::Node* DisplayOf(MoneyType m) const;
    BigInt& Stored(MoneyType m);
    // The held balance of `m` (gold for Undefined), for the const and the changing callers alike.
    template <class Self>
    static auto& StoredIn(Self& self, MoneyType m) {
        switch (m) {
            case MoneyType::RedGem:
                return self.redGem_;
            case MoneyType::BlueGem:
                return self.blueGem_;
            case MoneyType::GreenGem:
                return self.greenGem_;
            default:
                return self.gold_;
        }
    }
    void ShowGain(MoneyType m, BigInt add);
    void ShowLastChest();

    BigInt gold_, redGem_, blueGem_, greenGem_;
    int rebirthCount_ = 0;
    int maxStageNo_ = 1;
    bool tripleGold_ = false;
    platform::Ref<UIBuff> activeGoldBuff_;  // the registered copy of goldBuff
    int freeAutoCount_ = 1;
};

}  // namespace runehold
