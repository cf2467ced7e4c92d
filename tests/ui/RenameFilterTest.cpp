// What the rename input keeps of a typed name, and which names the rename accepts.
#include <gtest/gtest.h>

#include <string>

#include "ui/UIRenamePopup.h"

using runehold::UIRenamePopup;

namespace {

// Unwanted characters are dropped, not replaced, and the rest closes up: "A_b-9.c" loses the
// hyphen and the dot and becomes "A_b9c". A name of spaces alone becomes empty, which the validity
// check then refuses.
TEST(RenameFilterTest, KeepsLettersDigitsAndUnderscoresOfAnyScript) {
    struct Case {
        const char* typed;
        const char* kept;
    };
    const Case cases[] = {
        {"Merlin", "Merlin"},
        {"Mer lin!", "Merlin"},
        {"A_b-9.c", "A_b9c"},
        {"  ", ""},
        {"마법사 1호", "마법사1호"},
        {"魔法使い・二", "魔法使い二"},
        {"Zoë&Ünal", "ZoëÜnal"},
        {"Волшебник?", "Волшебник"},
        {"ساحر،", "ساحر"},
        {"fire🔥mage", "firemage"},
        {"tab\there\nnew", "tabherenew"},
        {"«quoted»", "quoted"},
        {"\xff\xfe" "bad", "bad"},  // bytes that are not UTF-8 go
    };
    for (const Case& c : cases) EXPECT_EQ(UIRenamePopup::FilterName(c.typed), c.kept) << c.typed;
}

// The limit is twelve and counts characters, not bytes. A name the filter would alter is refused
// as it stands, so "Mer lin" is invalid although its filtered form "Merlin" is accepted.
TEST(RenameFilterTest, AcceptsOnlyNonEmptyFilteredNamesUpToTheLimit) {
    struct Case {
        const char* name;
        bool valid;
    };
    const Case cases[] = {
        {"Merlin", true},
        {"", false},
        {"Mer lin", false},
        {"123456789012", true},
        {"1234567890123", false},
        {"마법사마법사마법사마법사", true},     // twelve characters, thirty-six bytes
        {"마법사마법사마법사마법사마", false},
        {"name!", false},
    };
    for (const Case& c : cases) EXPECT_EQ(UIRenamePopup::IsValidName(c.name), c.valid) << c.name;
}

}  // namespace
