/*
 * Leads the player from start-up into play. SetState shows the progress and enables the touch
 * control only in the Finish state; a touch then closes the window, and OnClose starts the game
 * time and the map.
 */
#include "ui/UIIntro.h"

#include "core/DataManagerBase.h"
#include "core/GAMEManager.h"
#include "core/Managers.h"
#include "core/MapHost.h"
#include "core/TimeManager.h"
#include "persistence/CryptedPlayerPrefs.h"
#include "platform/AppServices.h"
#include "services/SoundManagerBase.h"
#include "ui/UIManager.h"

namespace runehold {

void UIIntro::OnCreated() {
    UIWindowOf<IntroBase>::OnCreated();
    RefreshVersionText();
}

std::string UIIntro::VersionText() const {
    auto* gm = GAMEManager::instance();
    if (!gm) return {};
    auto* data = gm->dataMgr();
    // The data manager's version takes precedence, with the built-in one as fallback: "1.2.3" and
    // "0.0" give "1.2.3.0.0".
    return gm->appServices().AppVersion() + "." + (data ? data->GetDataVersion() : GAMEManager::dataVersion);
}

void UIIntro::RefreshVersionText() {
    if (auto* t = versionText.get()) t->SetText(VersionText());
}

void UIIntro::SetState(IntroState state) {
    IntroBase::SetState(state);
    std::string status;
    if (state == IntroState::Update) status = Text("Update");
    if (state == IntroState::Init) status = Text("Initialize");
    // States other than Update and Init leave status empty, which clears the text.
    if (auto* t = stateText.get()) t->SetText(status);
    if (auto* btn = touchBtn.get()) btn->SetInteractable(state == IntroState::Finish);
    if (state != IntroState::Init) return;
    RefreshVersionText();
    auto* gm = GAMEManager::instance();
    if (auto* sound = gm ? gm->soundMgr() : nullptr) sound->InitSounds();
    if (!isCheckedTerms())
        if (auto* ui = UIManager::instance()) ui->OpenTermPopup();
}

bool UIIntro::isCheckedTerms() {
    // Here -1 means not read yet. An absent entry reads as 0, and only 1 counts as accepted, so a
    // first start opens the terms popup.
    if (isCheckedTerms_ == -1) isCheckedTerms_ = CryptedPlayerPrefs::GetInt("TermsCheck", 0);
    return isCheckedTerms_ == 1;
}

void UIIntro::SetCheckedTerms(int checked) {
    isCheckedTerms_ = checked;
    CryptedPlayerPrefs::SetInt("TermsCheck", checked);
}

void UIIntro::OnTouch() {
    if (introState == IntroState::Finish) Close();
}

void UIIntro::OnClose() {
    // The base call marks the window closed and takes it off the stack before play begins.
    UIWindowOf<IntroBase>::OnClose();
    auto* gm = GAMEManager::instance();
    if (!gm) return;
    Time().StartGame();
    Map().StartGame();
}

}  // namespace runehold
