/*
 * Filters what the player types into the name field and, on confirmation, charges the wallet and
 * gives the unit its new name. namingUnit has to be set before the window opens, because OnOpen
 * refuses without it and otherwise fills in the current name, the placeholder and the cost. From
 * then on each input change goes through OnInputChanged, and Rename checks the name and the
 * balance again before it pays, renames, calls renameCallback and closes.
 */
#include "ui/UIRenamePopup.h"

#include <cstdint>

#include "battle/UIUnit.h"
#include "core/BigInt.h"
#include "core/GAMEManager.h"
#include "economy/UIPlayer.h"
#include "platform/Culture.h"
#include "ui/UICustomButton.h"
#include "ui/UIManager.h"

namespace runehold {

namespace {

// Reads one UTF-8 code point at `i`; a malformed byte reads as U+FFFD and is one byte long.
char32_t NextCodePoint(std::string_view s, size_t& i) {
    // The lead byte's high bits give the length and its low bits start the value; each following
    // byte adds six bits. For 0xC3 0xA9 the length is 2, the start value 3, and (3 << 6) | 0x29
    // gives 0xE9.
    const auto b = static_cast<unsigned char>(s[i]);
    int len = b < 0x80 ? 1 : (b >> 5) == 0x6 ? 2 : (b >> 4) == 0xe ? 3 : (b >> 3) == 0x1e ? 4 : 0;
    // A stray continuation byte or a sequence cut off by the end of the text still advances by one
    // byte, so loops over the text always finish.
    if (len == 0 || i + len > s.size()) {
        ++i;
        return 0xfffd;
    }
    char32_t cp = len == 1 ? b : len == 2 ? (b & 0x1f) : len == 3 ? (b & 0x0f) : (b & 0x07);
    for (int k = 1; k < len; ++k) {
        const auto c = static_cast<unsigned char>(s[i + k]);
        // Only the lead byte is skipped here: the byte that broke the sequence is read again as
        // the start of its own character.
        if ((c >> 6) != 0x2) {
            ++i;
            return 0xfffd;
        }
        cp = (cp << 6) | (c & 0x3f);
    }
    i += len;
    return cp;
}

// Letters, digits and joining marks of any script and the underscore are word characters; spaces,
// punctuation, symbols, emoji, controls and private-use characters are not.
bool IsNameCharacter(char32_t c) {
    if (c < 0x80) return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
    struct Range {
        char32_t lo, hi;
    };
    // Lists what is excluded, so a code point outside these ranges counts as a word character.
    static constexpr Range kNotWord[] = {
        {0x80, 0xbf},      {0xd7, 0xd7},      {0xf7, 0xf7},      {0x2b9, 0x2ff},   {0x37e, 0x37e},
        {0x387, 0x387},    {0x55a, 0x55f},    {0x589, 0x58a},    {0x5be, 0x5be},   {0x5c0, 0x5c0},
        {0x5c3, 0x5c3},    {0x5c6, 0x5c6},    {0x5f3, 0x5f4},    {0x600, 0x60f},   {0x61b, 0x61f},
        {0x66a, 0x66d},    {0x6d4, 0x6d4},    {0x964, 0x965},    {0x970, 0x970},   {0xe3f, 0xe3f},
        {0xe4f, 0xe4f},    {0xe5a, 0xe5b},    {0x10fb, 0x10fb},  {0x1680, 0x1680}, {0x2000, 0x206f},
        {0x20a0, 0x20cf},  {0x2100, 0x214f},  {0x2190, 0x2bff},  {0x2e00, 0x2e7f}, {0x3000, 0x3004},
        {0x3008, 0x3020},  {0x3030, 0x3030},  {0x303d, 0x303d},  {0x30a0, 0x30a0}, {0x30fb, 0x30fb},
        {0xd800, 0xf8ff},  {0xfd3e, 0xfd3f},  {0xfe00, 0xfe0f},  {0xfe10, 0xfe1f}, {0xfe30, 0xfe6f},
        {0xfeff, 0xfeff},  {0xff00, 0xff0f},  {0xff1a, 0xff20},  {0xff3b, 0xff3e}, {0xff40, 0xff40},
        {0xff5b, 0xff65},  {0xffe0, 0xffff},  {0x1d000, 0x1d24f}, {0x1f000, 0x1faff}, {0xe0000, 0x10ffff},
    };
    for (const Range& r : kNotWord)
        if (c >= r.lo && c <= r.hi) return false;
    return true;
}

}  // namespace

// Copies the original bytes of each accepted character, so "Ann Lee!" becomes "AnnLee". U+FFFD is
// dropped as the mark of malformed bytes, and so is a real one in the text.
std::string UIRenamePopup::FilterName(std::string_view text) {
    std::string out;
    for (size_t i = 0; i < text.size();) {
        const size_t start = i;
        const char32_t c = NextCodePoint(text, i);
        if (c != 0xfffd && IsNameCharacter(c)) out.append(text.substr(start, i - start));
    }
    return out;
}

bool UIRenamePopup::IsValidName(std::string_view name) {
    if (name.empty() || FilterName(name) != name) return false;
    return platform::InputField::CharacterCount(name) <= kMaxNameLength;
}

void UIRenamePopup::OnCreated() {
    UIWindow::OnCreated();
    if (auto* input = nameInput.get())
        input->onValueChanged.AddListener(this, [this](const std::string& text) { OnInputChanged(text); });
}

bool UIRenamePopup::OnOpen() {
    UIUnit* unit = namingUnit.get();
    // The base OnOpen is not run in this case; the node is just hidden and the opening reported as
    // refused.
    if (!unit) {
        // Nothing to rename.
        windowNode().SetActive(false);
        return false;
    }
    bool go = UIWindow::OnOpen();
    if (auto* t = currNameText.get()) t->SetText(Text("CurrentName") + ": " + unit->unitName());
    // Kept as a member because OnInputChanged and Rename recognise an untouched field by comparing
    // its text with this string.
    defaultStr = Text("InputNewName");
    // The placeholder may be longer than a name: the length is held by the input check instead of
    // the field's limit.
    if (auto* input = nameInput.get()) input->SetTextWithoutNotify(defaultStr);
    const int cost = unit->renameCost();
    if (auto* t = renameCostText.get()) t->SetText(cost == 0 ? Text("Free") : BigInt(cost).ToString("N0"));
    auto* wallet = UIPlayer::instance();
    if (auto* btn = renameBtn.get()) btn->SetUsable(wallet && wallet->blueGem() >= BigInt(cost));
    return go;
}

// Writes the text back only when filtering or cutting changed it. filtering_ makes the change
// notification caused by that SetText return at once instead of filtering again.
void UIRenamePopup::OnInputChanged(const std::string& text) {
    if (filtering_ || text == defaultStr) return;
    std::string kept = FilterName(text);
    // At most kMaxNameLength characters: cut after the last whole one.
    size_t chars = 0;
    for (size_t i = 0; i < kept.size();) {
        // Tested before the next character is decoded, so i is the byte offset just after the
        // twelfth one: thirteen two-byte letters are cut to 24 bytes, never in the middle of a
        // letter.
        if (chars == kMaxNameLength) {
            kept.resize(i);
            break;
        }
        NextCodePoint(kept, i);
        ++chars;
    }
    if (kept == text) return;
    filtering_ = true;
    if (auto* input = nameInput.get()) input->SetText(kept);
    filtering_ = false;
}

bool UIRenamePopup::Rename() {
    UIUnit* unit = namingUnit.get();
    platform::InputField* input = nameInput.get();
    if (!unit || !input || input->text == defaultStr) return false;
    const std::string name = input->text;
    if (!IsValidName(name)) {
        // Nothing changes; the popup asks again for a name.
        if (auto* ui = UIManager::instance()) ui->ShowInstantMessage(Text("InputNewName"));
        return false;
    }
    // Cost and balance are read afresh, as both may have changed since OnOpen set the button.
    const int cost = unit->renameCost();
    auto* wallet = UIPlayer::instance();
    if (!wallet || wallet->blueGem() < BigInt(cost)) return false;
    // Payment comes before the new name, so a refused payment leaves the unit as it was; a cost of
    // 0 skips the wallet call.
    if (cost > 0 && !wallet->UseBlueGem(BigInt(cost), "Rename")) return false;
    unit->SetUnitName(name);
    auto callback = renameCallback;
    if (callback) callback();
    Close();
    return true;
}

}  // namespace runehold
