/*
 * Shows and changes the player's settings, and moves the save out to a file and back in. Notation,
 * UI scale and reduced effects are stored in CryptedPlayerPrefs and brought to a known value when
 * read, while sound and map visibility are asked from their managers. The game stays hard paused
 * while the menu is open. Export saves first and then writes the file. Import only decodes the
 * file and asks; the restore itself waits until the game has quit and made its final save.
 */
#include "ui/UISettingMenu.h"

#include <memory>

#include "battle/UIBattleMap.h"
#include "core/DataManagerBase.h"
#include "core/GAMEManager.h"
#include "core/Managers.h"
#include "core/TimeManager.h"
#include "economy/UIPlayer.h"
#include "persistence/CryptedPlayerPrefs.h"
#include "persistence/SaveExport.h"
#include "persistence/StatisticsManager.h"
#include "platform/AppServices.h"
#include "platform/AtomicFile.h"
#include "ui/UIMessagePopup.h"
#include "platform/Log.h"
#include "services/LocalizationManager.h"
#include "services/SocialManagerBase.h"
#include "services/SoundManagerBase.h"
#include "ui/UILanguageList.h"
#include "ui/UIManager.h"
#include "ui/WindowBindings.h"

namespace runehold {

namespace {
SoundManagerBase* SettingSound() {
    auto* gm = GAMEManager::instance();
    return gm ? gm->soundMgr() : nullptr;
}
void SetOnOffText(platform::Text* text, bool on) {
    if (text) text->SetText(Text(on ? "ON" : "OFF"));
}
}  // namespace

// Only a stored 1 means Scientific; a missing or unknown value reads as Letters. SetNotation
// stores the enum's number, so those numbers are part of the player's data and must not change.
NumberNotation UISettingMenu::storedNotation() {
    return CryptedPlayerPrefs::GetInt("NumberNotation", 0) == 1 ? NumberNotation::Scientific : NumberNotation::Letters;
}

void UISettingMenu::SetNotation(NumberNotation n) {
    CryptedPlayerPrefs::SetInt("NumberNotation", static_cast<int32_t>(n));
    BigInt::SetNotation(n);
    // Numbers already on screen were written in the old notation.
    if (auto* ui = UIManager::instance()) ui->RefreshAllMenu();
}

int UISettingMenu::storedUiScale() {
    const int stored = CryptedPlayerPrefs::GetInt("UIScale", kUiScales[0]);
    // A stored value that is no longer in kUiScales falls back to the first entry, so callers get
    // a listed scale in each case.
    for (int s : kUiScales)
        if (s == stored) return s;
    return kUiScales[0];
}

void UISettingMenu::SetUiScale(int percent) {
    // A percentage that is not in the list is stored and applied as the first entry.
    int scale = kUiScales[0];
    for (int s : kUiScales)
        if (s == percent) scale = s;
    CryptedPlayerPrefs::SetInt("UIScale", scale);
    if (auto* ui = UIManager::instance()) ui->ApplyUiScale(scale);
}

bool UISettingMenu::storedReduceEffects() {
    return CryptedPlayerPrefs::GetInt(UIBattleMap::kReduceEffectsKey, 0) == 1;
}

void UISettingMenu::SetReduceEffects(bool on) {
    CryptedPlayerPrefs::SetInt(UIBattleMap::kReduceEffectsKey, on ? 1 : 0);
}

void UISettingMenu::ToggleReduceEffects() {
    SetReduceEffects(!storedReduceEffects());
    // Read back from the store, so the text shows what was kept.
    SetOnOffText(reduceEffectsText.get(), storedReduceEffects());
}

void UISettingMenu::ApplyStoredSettings() {
    BigInt::SetNotation(storedNotation());
    if (auto* ui = UIManager::instance()) ui->ApplyUiScale(storedUiScale());
}

bool UISettingMenu::OnOpen() {
    bool go = UIMenu::OnOpen();
    auto* gm = GAMEManager::instance();
    if (auto* social = gm ? gm->socialMgr() : nullptr) social->ReportScore(Wallet().maxStageNo());
    // Paired with PlayHard in OnClose; without that call the game would stay paused.
    Time().PauseHard();
    Refresh();
    return go;
}

void UISettingMenu::OnClose() {
    Time().PlayHard();
    UIMenu::OnClose();
}

void UISettingMenu::Refresh() {
    SoundManagerBase* sound = SettingSound();
    // The manager keeps mute flags while the texts show on or off, hence the negation. Without a
    // sound manager both read ON.
    SetOnOffText(bgmStateText.get(), !(sound && sound->bgSoundMute()));
    SetOnOffText(effectStateText.get(), !(sound && sound->effectSoundMute()));
    auto* ui = UIManager::instance();
    // Reversed on purpose: ON means the map is hidden. Without a UI manager it reads OFF.
    SetOnOffText(energyText.get(), ui && !ui->mapVisible());
    // The text is a sample of the notation itself: a fixed string for Scientific, and a number put
    // through the formatter for Letters.
    if (auto* t = notationText.get())
        t->SetText(BigInt::notation() == NumberNotation::Scientific ? "1.23e45" : BigInt(1.23e45).ToString());
    if (auto* t = uiScaleText.get()) t->SetText(std::to_string(storedUiScale()) + "%");
    SetOnOffText(reduceEffectsText.get(), storedReduceEffects());
    if (auto* t = languageText.get())
        if (auto* loc = LocalizationManager::instance()) t->SetText(loc->GetLanguageName(""));
}

void UISettingMenu::ToggleBgm() {
    SoundManagerBase* sound = SettingSound();
    if (!sound) return;
    const bool wasMuted = sound->bgSoundMute();
    sound->SetBgSoundMute(!wasMuted);
    // What was muted now plays, so the old mute flag is the new ON state.
    SetOnOffText(bgmStateText.get(), wasMuted);
}

void UISettingMenu::ToggleEffect() {
    SoundManagerBase* sound = SettingSound();
    if (!sound) return;
    const bool wasMuted = sound->effectSoundMute();
    sound->SetEffectSoundMute(!wasMuted);
    SetOnOffText(effectStateText.get(), wasMuted);
}

void UISettingMenu::ToggleEnergy() {
    auto* ui = UIManager::instance();
    if (!ui) return;
    const bool wasVisible = ui->mapVisible();
    ui->SetMapVisible(!wasVisible);
    // A map that was visible is now hidden, which reads as ON.
    SetOnOffText(energyText.get(), wasVisible);
}

void UISettingMenu::ToggleNotation() {
    SetNotation(BigInt::notation() == NumberNotation::Scientific ? NumberNotation::Letters
                                                                  : NumberNotation::Scientific);
    Refresh();
}

void UISettingMenu::NextUiScale() {
    const int current = storedUiScale();
    int next = kUiScales[0];
    // Steps to the next entry and wraps at the end: with three entries, index 2 gives (2 + 1) % 3
    // = 0.
    for (size_t i = 0; i < std::size(kUiScales); ++i)
        if (kUiScales[i] == current) next = kUiScales[(i + 1) % std::size(kUiScales)];
    SetUiScale(next);
    Refresh();
}

void UISettingMenu::ShowRanking() {
    Social().ShowLeaderBoard([] {
        if (auto* ui = UIManager::instance()) ui->OpenPopup(Text("NetworkError"));
    });
}

void UISettingMenu::OpenLanguage() {
    platform::Node* list = langList.get();
    if (!list) return;
    // Tried from the most specific type down: the language list has its own Open, another window
    // opens as a window, and a plain node is just made visible.
    if (auto* languages = dynamic_cast<UILanguageList*>(list))
        languages->Open();
    else if (UIBase* window = AsWindow(list))
        window->Open();
    else
        list->SetActive(true);
}

}  // namespace runehold

namespace runehold {

namespace {
std::string StatisticsFilePath() {
    return Stats().storage().PathOf("");
}
// A localised message with "##" for `detail`; the detail follows when the text has no place for it.
std::string ExportMessage(const std::string& key, const std::string& detail) {
    std::string text = Text(key);
    if (text.find("##") == std::string::npos) return text + ": " + detail;
    return ReplacePlaceholder(text, "##", detail);
}
}  // namespace

// Puts the export beside the statistics file: for "a/b/stats" the result is "a/b/" and the
// export's name. Without a slash it is the bare name.
std::string UISettingMenu::ExportPath() {
    const std::string stats = StatisticsFilePath();
    const size_t slash = stats.rfind('/');
    return (slash == std::string::npos ? std::string() : stats.substr(0, slash + 1)) + kExportFileName;
}

bool UISettingMenu::ExportSave() {
    auto* gm = GAMEManager::instance();
    if (!gm) return false;
    // What is played now goes into the file too.
    if (auto* data = gm->dataMgr()) data->SaveAllData();
    std::string error;
    const std::string path = ExportPath();
    auto save = SaveExport::Collect(CryptedPlayerPrefs::store(), StatisticsFilePath(), error);
    // If collecting fails, nothing is written and error still holds the reason from that step. The
    // popup below shows whichever step failed.
    bool ok = save && platform::WriteFileAtomically(path, SaveExport::Encode(*save), 0, error);
    // Offered only once the file has been written whole.
    if (ok) gm->appServices().OfferFile(path);
    if (auto* ui = UIManager::instance())
        ui->OpenPopup(ok ? ExportMessage("SaveExported", path) : ExportMessage("SaveExportFailed", error));
    return ok;
}

// When ChooseFile returns true the file is read at once; otherwise the callback reads it when it
// arrives. A false result can therefore also mean that the choice is still open.
bool UISettingMenu::ImportSave() {
    auto* gm = GAMEManager::instance();
    if (!gm || !UIManager::instance()) return false;
    // The window may be closed by the time a picked file arrives: reading it needs no window.
    if (!gm->appServices().ChooseFile(ExportPath(), [] { ReadImportFile(); })) return false;
    return ReadImportFile();
}

bool UISettingMenu::ReadImportFile() {
    auto* gm = GAMEManager::instance();
    auto* ui = UIManager::instance();
    if (!gm || !ui) return false;
    // Reads from the export's own path in both cases, picked file or not.
    const std::string path = ExportPath();
    platform::FileRead read = platform::ReadWholeFile(path);
    if (read.status != platform::ReadStatus::Ok) {
        ui->OpenPopup(ExportMessage("SaveImportFailed", read.error.empty() ? path : read.error));
        return false;
    }
    // Shared because two later handlers need the data after this method has returned: the popup's
    // answer and the step after the final save.
    auto decoded = std::make_shared<SaveExport::Decoded>(SaveExport::Decode(read.bytes));
    // A file that cannot be decoded ends here, before the player is asked and with nothing
    // changed.
    if (!decoded->ok) {
        ui->OpenPopup(ExportMessage("SaveImportFailed", decoded->error));
        return false;
    }
    // The running game would save over an import made now: it goes in after the last save, and the
    // next start plays it.
    ui->OpenPopup(
        Text("SaveImportRestart"),
        [decoded] {
            auto* game = GAMEManager::instance();
            if (!game) return;
            // Worked out while the game is still running, so the later step does not have to ask
            // the statistics manager for it.
            const std::string statistics = StatisticsFilePath();
            // Has to be set before QuitGame, since quitting leads to the final save it waits for.
            game->afterFinalSave = [decoded, statistics] {
                std::string error;
                // A failure at this point goes to the log instead of a popup, as the game is
                // already ending.
                if (!SaveExport::Restore(decoded->save, CryptedPlayerPrefs::store(), statistics, error))
                    platform::Log(platform::LogLevel::Error, "save", "import of the exported save: " + error);
            };
            game->QuitGame();
        },
        nullptr);
    // True means the file was good and the question is on screen, not that the save has been
    // imported.
    return true;
}

}  // namespace runehold
