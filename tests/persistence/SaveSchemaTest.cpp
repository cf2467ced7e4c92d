// The save records on their own, on a bare preference store: the rules of the wizard, tower, rune and
// magic records that no object of the game gets in the way of.
#include <gtest/gtest.h>

#include "persistence/CryptedPlayerPrefs.h"
#include "persistence/PrefsFixture.h"
#include "persistence/SaveSchema.h"

namespace runehold::testing {
namespace {

using namespace runehold::save;

using SaveSchemaTest = PrefsTest;

TEST_F(SaveSchemaTest, IndexedKeysAreTheNameFollowedByThePlainNumber) {
    EXPECT_EQ(Indexed("Chest", 12), "Chest12");
    EXPECT_EQ(Indexed("ElementLevel", 0), "ElementLevel0");
    // The two numbers are kept apart by an underscore; without it 3000 and 2 would read like one
    // longer number.
    EXPECT_EQ(player::RewardStateName(3000, 2), "RewardState3000_2");
    EXPECT_EQ(WizardRuneKey(1), "WizardRune1");
}

TEST_F(SaveSchemaTest, ARuneRecordWritesItsFieldsOnlyWhenARuneIsThere) {
    // The fields stand in the order presence, rank, color, buff, buff target, level, value, new.
    // All but the last differ from one another where a mix-up is likely, so swapped keys show.
    const RuneRecord rune{1, 4, 3, 17, 5, 12, 250, false};
    WriteRune("Rune7", rune);
    RuneRecord back = ReadRune("Rune7");
    EXPECT_EQ(back.presence, 1);
    EXPECT_EQ(back.rank, 4);
    EXPECT_EQ(back.color, 3);
    EXPECT_EQ(back.buff, 17);
    EXPECT_EQ(back.buffTarget, 5);
    EXPECT_EQ(back.level, 12);
    EXPECT_EQ(back.value, 250);
    EXPECT_FALSE(back.isNew);

    // Both values mean that no rune is there, yet they must come back as different numbers. The
    // store is emptied for each, or fields from the first part or the earlier pass could hide a
    // stray write.
    for (int presence : {0, -1}) {
        store->DeleteAll();
        WriteRune("WizardRune0", RuneRecord{presence});
        EXPECT_EQ(ReadRune("WizardRune0").presence, presence);
        EXPECT_FALSE(CryptedPlayerPrefs::HasKey("WizardRune0Rank")) << presence;
        EXPECT_FALSE(CryptedPlayerPrefs::HasKey("WizardRune0IsNew")) << presence;
    }
}

TEST_F(SaveSchemaTest, WizardSlotsRunesAndSkinsComeBack) {
    WizardRecord w;
    w.name = "Merla";
    w.skinNo = 3;
    w.skinEnable = {true, false, false, true, false, false, false};
    w.abilityLevels = {2, 0, 5};
    w.savedAbilityPoint = 4;
    w.level = 77;
    w.magic = {-1, 8, -1, 1};
    w.runeSlots = {RuneRecord{0}, RuneRecord{1, 2, 2, 3, 4, 5, 6, true}, RuneRecord{-1}};
    WriteWizard(w);

    // The sizes are passed in and match the lists written above: seven skins, three abilities,
    // three rune slots.
    WizardRecord r = ReadWizard(7, 3, 3);
    EXPECT_EQ(r.name, "Merla");
    EXPECT_EQ(r.skinNo, 3);
    EXPECT_EQ(r.skinEnable, w.skinEnable);
    EXPECT_EQ(r.abilityLevels, w.abilityLevels);
    EXPECT_EQ(r.savedAbilityPoint, 4);
    EXPECT_EQ(r.level, 77);
    // An empty first slot comes back holding magic 0; the others stay empty.
    EXPECT_EQ(r.magic, (std::array<int32_t, 4>{0, 8, -1, 1}));
    ASSERT_EQ(r.runeSlots.size(), 3u);
    EXPECT_EQ(r.runeSlots[0].presence, 0);
    EXPECT_EQ(r.runeSlots[1].presence, 1);
    EXPECT_EQ(r.runeSlots[1].value, 6);
    // A slot of -1 must not come back as 0, even though neither holds a rune.
    EXPECT_EQ(r.runeSlots[2].presence, -1);
}

TEST_F(SaveSchemaTest, WizardFirstStartAndSkinsNotOwned) {
    // Nothing is stored yet, so these are the values of a new game: level 1, only skin 0 owned,
    // magic 0 in the first slot, and rune slots at -1.
    WizardRecord fresh = ReadWizard(7, 2, 2);
    EXPECT_EQ(fresh.level, 1);
    EXPECT_EQ(fresh.skinNo, 0);
    EXPECT_EQ(fresh.skinEnable, (std::vector<bool>{true, false, false, false, false, false, false}));
    EXPECT_EQ(fresh.magic, (std::array<int32_t, 4>{0, -1, -1, -1}));
    EXPECT_EQ(fresh.runeSlots[0].presence, -1);
    EXPECT_EQ(fresh.runeSlots[1].presence, -1);

    // A stored skin 0 flag of 0 does not take skin 0 away; a selected skin that is not owned is not used.
    CryptedPlayerPrefs::SetInt("WizardSkinEnable0", 0);
    // No ownership flag is stored for skin 5, so the choice falls back to skin 0.
    CryptedPlayerPrefs::SetInt("WizardSkinNo", 5);
    WizardRecord r = ReadWizard(7, 0, 0);
    EXPECT_TRUE(r.skinEnable[0]);
    EXPECT_EQ(r.skinNo, 0);
}

TEST_F(SaveSchemaTest, TowerHealthDefaultsToFullHealthAtTheStoredLevel) {
    int askedFor = -1;
    // Records the level it is called with, which shows whether the default was worked out from the
    // stored level.
    auto full = [&askedFor](int level) {
        askedFor = level;
        return BigInt(100.0 * level);
    };
    // With no level stored the tower is at level 1, so full health is 100 * 1.
    EXPECT_EQ(ReadTower(full).healthPoint.value, 100);
    CryptedPlayerPrefs::SetInt("TowerLevel", 12);
    TowerRecord t = ReadTower(full);
    EXPECT_EQ(t.level, 12);
    EXPECT_EQ(askedFor, 12);
    // Only the level has been stored so far, so health is still the default: 100 * 12 = 1200.
    EXPECT_EQ(t.healthPoint.value, 1200);
    WriteTower({12, BigInt(345.5)});
    // Once health is stored it wins over full health, and its fraction is kept.
    EXPECT_EQ(ReadTower(full).healthPoint.value, 345.5);
}

TEST_F(SaveSchemaTest, MagicRecordsAreKeyedByCatalogueIndex) {
    WriteMagic(8, {3, 9, true});
    MagicRecord m = ReadMagic(8);
    EXPECT_EQ(m.level, 3);
    EXPECT_EQ(m.scroll, 9);
    EXPECT_TRUE(m.isNew);
    // The index goes straight into the key. The default of -1 would show up if the level had been
    // stored under another name.
    EXPECT_EQ(CryptedPlayerPrefs::GetInt("MagicLevel8", -1), 3);
    MagicRecord none = ReadMagic(2);
    // A magic that was never written reads as level 0 and not new.
    EXPECT_EQ(none.level, 0);
    EXPECT_FALSE(none.isNew);
}

}  // namespace
}  // namespace runehold::testing
