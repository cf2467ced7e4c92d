#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "battle/LaneSpan.h"
#include "battle/UnitEnums.h"
#include "core/BigInt.h"
#include "core/GAMEManager.h"
#include "economy/MoneyType.h"
#include "platform/LiveInstances.h"
#include "platform/Math.h"
#include "platform/Node.h"
#include "platform/Ref.h"

namespace platform {
class NodeRecycler;
struct TemplateNode;
}  // namespace platform

namespace runehold {

class MapHost;
class UIMapObject;
class UIUnit;
class UISkill;
class UIEffect;
class UITextEffect;
class UIDoTBuff;
class UIChest;
class UIMoney;
class UIPotion;
class UIItem;
class UIScroll;
class UIPackage;
class UILevelUpItem;
class UIAdsSkip;
class UIElement;
class UIRune;
enum class RuneColor : int32_t;  // magic/BuffType.h
enum class ItemType : int32_t;     // economy/ItemType.h
enum class ElementType : int32_t;  // magic/ElementType.h
enum class SkillRank : int32_t;    // magic/SkillRank.h

// Factory of map objects from named templates, the list of targettable map objects, clearing the map
// between stages, and the target searches of every attacker, skill and creature.
//
// Template fields hold template names. A template's name is what the factories find it by.
class ObjectManager : public platform::Node {
  public:
    ObjectManager();
    ~ObjectManager() override;

    // Whether a non-empty name is one of the list's template names.
    static bool Listed(const std::vector<std::string>& list, std::string_view name);

    // The live object manager; null when there is none or after the app has quit. The first one
    // stays the manager: the copy a second game root brings along removes itself.
    static ObjectManager* instance() {
        if (GAMEManager::appIsFinished()) return nullptr;
        return platform::LiveInstances<ObjectManager>::Current();
    }

    void OnCreated() override;
    void OnDestroyed() override;

    // ---- template names (set on the manager's template)
    std::vector<std::string> wizardSkins;   // by skin number
    std::vector<std::string> prefMonsters;  // by name; the first UIPortal among them is the portal
    std::vector<std::string> prefPiggies;   // by piggy mode
    std::vector<std::string> prefEffects;   // by name; [0] is the floating damage number
    std::vector<std::string> prefChest;     // by name or index
    std::string prefScroll, prefMoney, prefDungeonUpgradeItem, prefLevelUpItem, prefWorm, prefWizardSkinItem,
        prefAdsSkip, prefText;
    std::vector<std::string> prefRunes;  // by RuneColor; [0] also the expected rune
    std::vector<std::string> prefItemPackages, prefPotions;
    std::vector<std::string> prefElements;  // 0 plain, 1 fire, 2 ice, 3 nature, 4 physics

    // False when nobody watches (a headless run): the effects that only show something (hit sparks,
    // damage numbers, coins, floating texts, level-up flashes) are not made; nothing in play reads them.
    bool showLooks = true;

    // ---- registered (targettable) map objects, in registration order
    std::vector<platform::Ref<UIMapObject>> mapObjectList;
    void AddMapObject(UIMapObject* obj);  // ignores duplicates
    void RemoveMapObject(UIMapObject* obj);

    // ---- the battle map (a node that is a MapHost); new map objects go under it
    void SetBattleMap(platform::Node* map);
    MapHost* battleMap() const { return battleMap_ ? battleMapHost_ : nullptr; }
    // Parent of new map objects: the battle map's root, else the scene root; null for a manager
    // outside the game's tree (the stand-in), which makes no map objects.
    platform::Node* mapRoot() const;

    // ---- map object factories (null / empty when no template has the name)
    UIUnit* CreateMonsterPortal(int stageNo);
    // `count` copies of the named monster at level `stageNo`. The stage catalogue picks name and count
    // for a stage and wave (its stage-number form joins when the catalogue exists).
    std::vector<UIUnit*> CreateMonsters(std::string_view monsterName, int count, int stageNo);
    UIUnit* CreateBossMonster(std::string_view bossName, int stageNo);
    // The stage catalogue's forms: the monsters of wave `frameIdx` of stage `stageNo`, and the
    // stage's boss (null on stages without one).
    std::vector<UIUnit*> CreateMonsters(int stageNo, int frameIdx);
    UIUnit* CreateBossMonster(int stageNo);
    UIUnit* CreateMonster(std::string_view monsterId);  // no level set (dungeons)
    std::vector<UIUnit*> CreatePiggy(int stageNo, int mode, int count);
    UIMapObject* CreateWorm(int stageNo);
    platform::Node* CreateSkin(UIUnit* wizard, int skinNo);
    // The skin's template name when `unit` is the battle map's wizard, else empty.
    std::string GetSkin(UIUnit* unit, int skinNo) const;
    // A shown copy of the skill template under the map with the same name, level and addValue, owned
    // by `owner`, aimed at `target` unless the copy has a target already.
    UISkill* DuplicateSkill(UISkill* skill, UIUnit* owner, UIUnit* target);

    // ---- effects
    UIEffect* CreateEffect(std::string_view effectId, platform::Vec3 mapPosition,
                           UIMapObject* target = nullptr, bool isAttached = false);
    // The attacker's element hit ("PhysicsHit" for none, else "<Element>Hit") between attacker and
    // target, plus the floating damage number. Returns the hit effect.
    UIEffect* CreateHitEffect(BigInt dmg, UIMapObject* attacker, UIMapObject* target, bool isCritical);
    // The same for a damage-over-time tick (element of the buff).
    UIEffect* CreateHitEffect(BigInt dmg, UIDoTBuff* dot, UIMapObject* target, bool isCritical);
    UIEffect* CreateDoTHitEffect(BigInt dmg, ElementType elem, UIMapObject* target, bool isCritical);
    UITextEffect* CreateTextEffect(MoneyType m, BigInt v, platform::Node* parent);
    UITextEffect* CreateTextEffect(std::string_view text, platform::Node* parent);
    UITextEffect* CreateTextEffect(std::string_view text, platform::Node* parent, platform::Vec3 pos);

    // ---- inventory items (kept under the player; null when no template has the name or index, or the
    // template is of another kind). CreateRune, the skin and dungeon items and DuplicateChest are added
    // with their item classes; their template names are above already.
    UIChest* CreateChest(std::string_view chestId, int count);
    UIChest* CreateChest(int chestIdx, int count);
    // A copy of prefMoney named after the money type.
    UIMoney* CreateMoney(MoneyType mType, BigInt count);
    UIPotion* CreatePotion(std::string_view potionId);
    // An item of any kind the game has: chests, scrolls (itemId = the magic's index), money (itemId =
    // the money's name), packages, potions, the ad-skip item and elements. Null for the kinds that
    // need an owner (LevelUp, Dungeon), for kinds not in the game yet, and for unknown ids.
    UIItem* CreateItem(ItemType itemType, std::string_view itemId, int count);
    // A copy of prefScroll under the magic, named after it + "Scroll".
    UIScroll* CreateScroll(UISkill* magic, int count);
    UIPackage* CreateItemPackage(std::string_view itemId);
    UILevelUpItem* CreateLevelUpItem();
    UIAdsSkip* CreateAdsSkipItem();
    // A copy of prefRunes[color] with that colour; null without one.
    UIRune* CreateRune(RuneColor color);
    // "FireElement" .. "PhysicsElement" copy prefElements[1..4]; any other id prefElements[0] as None.
    UIElement* CreateElement(std::string_view itemId);
    // prefElements[k] for k uniform in 1 .. size - 1.
    UIElement* CreateRandomElement();

    // ---- queries
    // Clears the map: non-permanent objects go; permanent ones are hidden only when `allRemove`.
    void InitMapObjects(bool allRemove);
    UIUnit* FindTarget(UIMapObject* targetter, TargetPriority priority);
    // The nearest target within `range`, or null: what FindTarget(Near) gives when that one is in
    // range. Distances are tested first, so a shot in flight looks at few candidates closely.
    UIUnit* FindNearestWithin(UIMapObject* targetter, float range);
    // Units targettable by `targetter` whose distance to `pos` is at most `range`, in list order.
    std::vector<UIUnit*> FindTargets(UIMapObject* targetter, platform::Vec3 pos, float range);
    std::vector<UIUnit*> FindAllTargets(UIMapObject* targetter);
    // Living monsters on the map, plus one for a living portal; 0 means the map is clear.
    int GetMonsterCount();
    // Up to `count` different magic skills of `rank` from the battle map, chosen at random.
    std::vector<UISkill*> GetRandomMagics(SkillRank rank, int count);

  private:
    // The floating damage number on the target's position (prefEffects[0]), when there is one.
    void ShowDamageNumber(BigInt dmg, UIMapObject* target, bool isCritical);
    bool HasEffect(std::string_view name) const;
    void DropDestroyed();

    // Calls f(UIUnit*) for each unit of the list that `targetter` may target, in list order: for a
    // targetter with a targetTeamFilter only those of its team mask, by the common rule; else it asks
    // the targetter of every unit.
    template <class F>
    void ForEachTarget(UIMapObject* targetter, F&& f);
    // Units of the list whose team a mask of one team takes, in list order, and where along the lane
    // they are; remade when the list changes (a unit's team is set before it joins the list and stays).
    struct TeamUnits {
        std::vector<platform::Ref<UIUnit>> units;
        LaneSpan* span = nullptr;  // widened by the units' moves; from the pool, for the manager's life
        uint64_t version = ~uint64_t{0};
    };
    TeamUnits* UnitsOfTeam(Team mask) {
        TeamUnits* cache = mask == Team::Ally ? &allyUnits_ : mask == Team::Enemy ? &enemyUnits_ : nullptr;
        if (!cache) return nullptr;
        if (cache->version != listVersion_) Refill(*cache, mask);
        return cache;
    }
    void Refill(TeamUnits& cache, Team mask);
    TeamUnits allyUnits_, enemyUnits_;
    uint64_t listVersion_ = 0;  // counts changes of mapObjectList made here

    void Forget();

    platform::Ref<platform::Node> battleMap_;
    // The children a cast copy leaves out, by template generation, part and field (see DuplicateSkill).
    std::unordered_map<std::string, std::vector<std::string>> castLeaveOut_;
    MapHost* battleMapHost_ = nullptr;  // battleMap_ seen as a MapHost (a cross-cast, so done once)

    // Finished cast copies of one template part, kept to be used again instead of being built anew.
    struct CastPool {
        std::unique_ptr<platform::Node> fresh;  // never joins the map: what a reused copy is reset to
        std::vector<std::unique_ptr<platform::Node>> spare;
    };
    static constexpr size_t kSpareCastCopies = 8;  // per part: enough for the shots in flight at once
    std::unique_ptr<platform::Node> TakeCastCopy(CastPool& pool);
    void KeepCastCopy(std::unique_ptr<platform::Node>& n);
    class CastRecycler;
    std::unique_ptr<CastRecycler> castRecycler_;
    std::unordered_map<const platform::TemplateNode*, CastPool> castPools_;
    uint64_t castPoolGeneration_ = 0;  // of the templates the pools were made from
    friend class UIMapObject;
};

}  // namespace runehold
