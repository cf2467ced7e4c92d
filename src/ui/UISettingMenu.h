#pragma once
#include <string>

#include "core/BigInt.h"
#include "platform/Ref.h"
#include "platform/widgets/Text.h"
#include "ui/UIMenu.h"

namespace runehold {

// The settings: music, effects, energy saving, language, and beside them the number notation and
// the size of the windows. Game time stands still while it is open.
class UISettingMenu : public UIMenu {
  public:
    static constexpr int kUiScales[] = {100, 125, 150};
    // The whole save exported beside the save data, in the format of the save tool's export.
    static constexpr const char* kExportFileName = "runehold-save.rhsx";

    // ---- template data
    platform::Ref<platform::Text> bgmStateText;
    platform::Ref<platform::Text> effectStateText;
    platform::Ref<platform::Text> energyText;
    platform::Ref<platform::Text> languageText;
    platform::Ref<platform::Text> notationText;
    platform::Ref<platform::Text> uiScaleText;
    platform::Ref<platform::Text> reduceEffectsText;
    platform::Ref<platform::Node> langList;  // the language window

    // ---- settings stored with the others ("NumberNotation", "UIScale")
    static NumberNotation storedNotation();
    static void SetNotation(NumberNotation n);
    // Percent, one of kUiScales.
    static int storedUiScale();
    static void SetUiScale(int percent);
    // No map shake and no flashing pictures ("ReduceEffects").
    static bool storedReduceEffects();
    static void SetReduceEffects(bool on);
    // Puts the stored notation and window size into effect (at every start of the window manager).
    static void ApplyStoredSettings();

    void Refresh() override;

    void ToggleBgm();
    void ToggleEffect();
    void ToggleEnergy();
    void ToggleNotation();
    void NextUiScale();
    void ToggleReduceEffects();
    void OpenLanguage();
    // The game service's leaderboard; without a game service or a sign-in, the "NetworkError" message.
    void ShowRanking();
    // Writes the whole save (store and statistics, saved first) to one file and says where, or why not.
    // True when the file was written.
    bool ExportSave();
    void OnExportSave() { ExportSave(); }
    // Where ExportSave writes.
    static std::string ExportPath();
    // Reads the export file back. A file that is not an intact export is refused with the reason and
    // changes nothing; a good one is confirmed, then the game closes and the file replaces the save
    // after the last save of this run. True when the file was good. Where the player picks the file
    // first (the browser), false until it is picked; it is read then.
    bool ImportSave();
    void OnImportSave() { ImportSave(); }

  protected:
    static bool ReadImportFile();
    bool OnOpen() override;
    void OnClose() override;
};

}  // namespace runehold
