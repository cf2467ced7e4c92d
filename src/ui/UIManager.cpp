/*
 * Runs the screen's windows and its shared display: a window stack, menus, popups, the chest
 * picture, map fading and UI scale. Each stack entry pairs a node reference with a plain window
 * pointer, and the pointer may be used only while the reference is set, which Tidy ensures by
 * dropping dead entries. Menus come from the layout's list or are built from templates and then
 * kept. Where a window is not set, its helper does nothing or falls back to the base class.
 */
#include "ui/UIManager.h"

#include <algorithm>
#include <cmath>

#include "battle/UIBattleMap.h"
#include "battle/UIUnit.h"
#include "battle/UIWizard.h"
#include "core/Commons.h"
#include "core/GAMEManager.h"
#include "core/IntroBase.h"
#include "core/Managers.h"
#include "core/TimeManager.h"
#include "economy/UIChest.h"
#include "economy/UIPlayer.h"
#include "economy/UIRewardView.h"
#include "persistence/CryptedPlayerPrefs.h"
#include "platform/AppServices.h"
#include "platform/Engine.h"
#include "platform/Input.h"
#include "platform/widgets/Canvas.h"
#include "ui/UICheckMessagePopup.h"
#include "ui/UICustomButton.h"
#include "ui/UIDetails.h"
#include "ui/UIIntro.h"
#include "ui/UIMenu.h"
#include "ui/UIMessagePopup.h"
#include "ui/UIOpening.h"
#include "ui/UIRenamePopup.h"
#include "ui/UISafeAreaController.h"
#include "ui/UISettingMenu.h"
#include "ui/UIReviewPopup.h"
#include "ui/UITermPopup.h"
#include "ui/tween/UITweenAlpha.h"
#include "ui/WindowBindings.h"

namespace runehold {

UIManager* UIManager::instance() {
    // Not through Ui(): its stand-in is never this manager.
    GAMEManager* gm = GAMEManager::instance();
    // Null without a game manager, or when its UI manager is of another type, so callers have to
    // check.
    return gm ? dynamic_cast<UIManager*>(gm->uiMgr()) : nullptr;
}

// ---- lifecycle

void UIManager::OnCreated() {
    UIManagerBase::OnCreated();
    // Scaling by the screen's density makes a drag take the same physical distance everywhere: a
    // threshold of 0.1 at 320 dpi gives 32 pixels. A density of 0 gives 0, and the input keeps its
    // own value.
    const float pixels = std::round(dragThreshold * engine().screen().dpi);
    if (pixels > 0) engine().input().dragThreshold = pixels;
}

void UIManager::OnStart() {
    UIManagerBase::OnStart();
    // The stored notation is set first, before the wallet writes its balances below.
    BigInt::SetNotation(UISettingMenu::storedNotation());
    ApplyUiScale(UISettingMenu::storedUiScale());
    if (UIPlayer* wallet = UIPlayer::instance()) {
        wallet->goldDisplay = goldText.get();
        wallet->redGemDisplay = redGemText.get();
        wallet->blueGemDisplay = blueGemText.get();
        wallet->greenGemDisplay = greenGemText.get();
        wallet->ShowBalances();
    }
    for (int i = 0; i < static_cast<int>(keepMenuTemplates.size()) && i < kMenuCount; ++i)
        if (keepMenuTemplates[static_cast<size_t>(i)] == 1 && !GetMenu(i))
            if (UIMenu* menu = BuildTemplateMenu(i)) menu->RefreshLock();
}

void UIManager::OnEnabled() {
    // A nonzero id means that a listener is registered, so a repeated enable adds no second one.
    if (backListener_) return;
    backListener_ = engine().input().AddBackListener([this] {
        OnBackKey();
        return true;
    });
}

void UIManager::OnDisabled() {
    if (!backListener_) return;
    engine().input().RemoveBackListener(backListener_);
    backListener_ = 0;
}

void UIManager::OnDestroyed() {
    // The back listener captures this object, so it must be gone before the object is. If it was
    // removed earlier, the id is 0 and the call does nothing.
    OnDisabled();
    // The next look-up after a scene load finds the new one.
    if (auto* gm = GAMEManager::instance())
        if (gm->uiMgr() == this) gm->SetUiMgr(nullptr);
}

// ---- window stack

void UIManager::Tidy() {
    // The ui pointer does not notice that its window was destroyed; the node reference does, and
    // it decides what stays.
    std::erase_if(uiStack_, [](const Entry& e) { return !e.node; });
}

void UIManager::PopTop() {
    Tidy();
    if (uiStack_.empty()) return;
    Entry top = uiStack_.back();
    // Removed before Close is called, so that a Close which reaches the stack again no longer
    // finds this entry.
    uiStack_.pop_back();
    if (top.node && top.ui->isOpened) top.ui->Close();
}

void UIManager::PushUIStack(UIBase* ui) {
    if (!ui) return;
    Tidy();
    // Makes room by level: pushing a level 1 window onto levels 0, 1 and 2 closes the 2 and the 1
    // and leaves the 0. It stops at the window itself, at one no longer open, or at a lower level.
    while (!uiStack_.empty()) {
        UIBase* top = uiStack_.back().ui;
        if (top == ui || !top->isOpened || top->uiLevel < ui->uiLevel) break;
        PopTop();
    }
    // A window already on the stack moves to the top instead of standing there twice.
    std::erase_if(uiStack_, [ui](const Entry& e) { return e.ui == ui; });
    uiStack_.push_back({&ui->windowNode(), ui});
}

void UIManager::PopUIStack(UIBase* ui) {
    // Closing a window may ask for another pop; while one is running, such nested requests are
    // ignored.
    if (uiIsPopping_) return;
    Tidy();
    // A window not on the stack must not reach the loop below, which would close everything while
    // looking for it.
    if (ui && std::none_of(uiStack_.begin(), uiStack_.end(), [ui](const Entry& e) { return e.ui == ui; })) return;
    uiIsPopping_ = true;
    // Windows above the requested one close first: with A, B, C from the bottom, popping A closes
    // C, then B, and the last PopTop closes A. A null argument closes just the top.
    if (ui)
        while (!uiStack_.empty() && uiStack_.back().ui != ui) PopTop();
    PopTop();
    uiIsPopping_ = false;
}

UIBase* UIManager::GetTopUI() {
    Tidy();
    return uiStack_.empty() ? nullptr : uiStack_.back().ui;
}

size_t UIManager::stackSize() {
    Tidy();
    return uiStack_.size();
}

UIBase* UIManager::stackAt(size_t i) {
    Tidy();
    return i < uiStack_.size() ? uiStack_[i].ui : nullptr;
}

void UIManager::CloseUIAll() {
    Tidy();
    while (!uiStack_.empty()) {
        size_t before = uiStack_.size();
        PopUIStack();
        if (uiStack_.size() >= before) break;  // a pop already running elsewhere
    }
}

void UIManager::CloseByLevel(int level) {
    Tidy();
    // Works down from the top and stops at the first window below the level: with 0, 2, 3 on the
    // stack, level 2 closes the 3 and the 2.
    while (!uiStack_.empty() && uiStack_.back().ui->uiLevel >= level) {
        size_t before = uiStack_.size();
        PopUIStack();
        // If the stack did not shrink, a pop is already running and PopUIStack returned at once;
        // without this exit the loop would not end.
        if (uiStack_.size() >= before) break;
    }
}

int UIManager::topWindowLevel() const {
    // Being const, this cannot call Tidy, so it steps over dead entries instead. An empty stack
    // counts as level 0.
    for (auto it = uiStack_.rbegin(); it != uiStack_.rend(); ++it)
        if (it->node) return it->ui->uiLevel;
    return 0;
}

void UIManager::OnBackKey() {
    // The question about quitting comes only when no window is left to close.
    if (UIBase* top = GetTopUI()) {
        top->Close();
        return;
    }
    OpenPopup(
        Text("QuitApplication"),
        [] {
            if (auto* gm = GAMEManager::instance()) gm->QuitGame();
        },
        nullptr);
}

// ---- menus

UIMenu* UIManager::GetMenu(int idx) const {
    if (idx < 0) return nullptr;
    // An empty reference in the layout's list falls through to the menu built from a template for
    // the same index.
    if (idx < static_cast<int>(menuList.size()))
        if (UIMenu* menu = menuList[idx].get()) return menu;
    return idx < static_cast<int>(instantMenus_.size()) ? instantMenus_[idx].get() : nullptr;
}

int UIManager::IndexOfMenu(const UIMenu* menu) const {
    for (int i = 0; i < kMenuCount; ++i)
        if (GetMenu(i) == menu) return i;
    return -1;
}

UIMenu* UIManager::OpenMenu(int idx) {
    UIMenu* menu = GetMenu(idx);
    if (!menu) menu = BuildTemplateMenu(idx);
    if (!menu) return nullptr;
    // The lock is worked out again at each request, since progress may have opened the menu after
    // it was built.
    menu->RefreshLock();
    if (menu->isLocked) {
        // A menu built from its template has opened itself already.
        if (menu->isOpened) menu->Close();
        // "TowerMenuIsLocked" ...: the menu object's name makes the key.
        const std::string key = menu->name() + "IsLocked";
        // With an unlockCount of 20, the "##" in the text becomes 20.
        ShowInstantText(ReplacePlaceholder(Text(key), "##", std::to_string(menu->unlockCount)));
        return nullptr;
    }
    menu->Open();
    if (idx < static_cast<int>(menuBtnList.size()))
        if (UICustomButton* btn = menuBtnList[idx].get()) {
            // The open menu's own button is switched off until CloseMenu switches it on again.
            btn->SetInteractable(false);
            btn->SetUsable(false);
        }
    // A locked menu returned earlier, so a refused request leaves the menu that was open as it is.
    for (int i = 0; i < kMenuCount; ++i)
        if (UIMenu* m = GetMenu(i); m && m != menu && m->isOpened) m->Close();
    activeMenu = menu;
    return menu;
}

UIMenu* UIManager::BuildTemplateMenu(int idx) {
    if (idx < 0 || idx >= static_cast<int>(menuTemplates.size()) || menuTemplates[idx].empty()) return nullptr;
    // Built where the screen's windows are; an instant one opens itself.
    platform::Node* parent = root ? static_cast<platform::Node*>(root.get()) : this;
    UIMenu* menu = engine().Instantiate<UIMenu>(menuTemplates[idx], parent);
    if (!menu) return nullptr;
    // Grows to fit the index and leaves the gaps empty: index 3 on an empty list makes four
    // places, three of them unset.
    if (instantMenus_.size() <= static_cast<size_t>(idx)) instantMenus_.resize(idx + 1);
    instantMenus_[idx] = menu;
    // The lock cover on its button, which a layout of its own cannot name.
    if (!menu->lockedImage && idx < static_cast<int>(menuBtnList.size()))
        if (UICustomButton* btn = menuBtnList[idx].get()) menu->lockedImage = btn->Find("Lock");
    return menu;
}

// Does not close the menu itself: it gives back its button and, if it was the active one, forgets
// it.
void UIManager::CloseMenu(UIMenu* menu) {
    int idx = IndexOfMenu(menu);
    if (idx >= 0 && idx < static_cast<int>(menuBtnList.size()))
        if (UICustomButton* btn = menuBtnList[idx].get()) {
            btn->SetInteractable(true);
            btn->SetUsable(true);
        }
    if (activeMenu.get() == menu) activeMenu.reset();
}

void UIManager::RefreshMenu(int idx) {
    if (UIMenu* menu = GetMenu(idx)) {
        menu->RefreshLock();
        menu->Refresh();
    }
}

void UIManager::RefreshAllMenu() {
    // Closed menus are included and their locks are checked again; RefreshActiveMenu does neither.
    for (int i = 0; i < kMenuCount; ++i) RefreshMenu(i);
    RefreshElementView(false);
}

void UIManager::RefreshActiveMenu() {
    for (int i = 0; i < kMenuCount; ++i)
        if (UIMenu* menu = GetMenu(i); menu && menu->isOpened) menu->Refresh();
}

// ---- popups

UIMessagePopup* UIManager::OpenPopup(const std::string& message, std::function<void()> okCallback,
                                     std::function<void()> cancelCallback, const std::string& okText,
                                     const std::string& cancelText) {
    UIMessagePopup* popup = okPopup.get();
    if (!popup) return nullptr;
    // The one popup is used again for each question, so its message, both callbacks and both
    // labels are replaced before it opens. An empty label takes the default text.
    popup->SetMessage(message);
    popup->SetOnOK(std::move(okCallback), okText.empty() ? Text("OK") : okText);
    popup->SetOnCancel(std::move(cancelCallback), cancelText.empty() ? Text("Cancel") : cancelText);
    popup->Open();
    return popup;
}

UIMessagePopup* UIManager::OpenPopup(const std::string& message) {
    // A separate popup from the one with callbacks, so a plain message does not disturb a
    // question's settings.
    UIMessagePopup* popup = messagePopup.get();
    if (!popup) return nullptr;
    popup->SetMessage(message);
    popup->Open();
    return popup;
}

UICheckMessagePopup* UIManager::OpenTimeReveral(const std::string& msg, std::function<void(bool)> callback) {
    UICheckMessagePopup* popup = timeReveralPopup.get();
    if (!popup) return nullptr;
    popup->SetMessage(msg);
    popup->SetOnOK(std::move(callback));
    popup->Open();
    return popup;
}

void UIManager::ShowRenamePopup(UIUnit* namingUnit, std::function<void()> callback) {
    UIRenamePopup* popup = renamePopup.get();
    if (!popup) return;
    // The unit and the callback are in place before the popup opens.
    popup->namingUnit = namingUnit;
    popup->renameCallback = std::move(callback);
    popup->Open();
}

void UIManager::OpenReviewPopup() {
    if (auto* popup = reviewPopup.get()) popup->Open();
}

void UIManager::OpenTermPopup() {
    if (auto* popup = termPopup.get()) popup->Open();
}

void UIManager::ShowRewardView(const std::vector<UIItem*>& items) {
    UIRewardView* view = rewardView.get();
    if (!view) {
        UIManagerBase::ShowRewardView(items);
        return;
    }
    view->SetItems(items);
    view->Open();
}

UIDetails* UIManager::ShowDetails(UIUnit* unit) {
    if (!unit || detailsTemplate.empty() || detailsTemplate[0].empty()) return nullptr;
    platform::Node* parent = root ? static_cast<platform::Node*>(root.get()) : this;
    // It opens itself as it is made, before it knows the unit: bound, it fills its rows again.
    auto* details = engine().Instantiate<UIDetails>(detailsTemplate[0], parent);
    if (!details) return nullptr;
    details->SetOneTarget(unit);
    details->RefreshDetails();
    return details;
}

void UIManager::ShowWizardDetails() {
    if (UIBattleMap* map = UIBattleMap::instance()) ShowDetails(map->wizardUnit());
}

void UIManager::ShowInstantMessage(const std::string& msg) {
    // Callers pass a key ("NotEnoughGold") or a text they made from one.
    std::string shown = Text(msg);
    // An empty result means that no text was found under the key, so the message is shown as it
    // stands.
    if (shown.empty()) shown = msg;
    ShowInstantText(shown);
}

void UIManager::ShowInstantText(const std::string& text) {
    if (auto* line = instantMsg.get()) line->SetText(text);
    if (auto* tween = msgTweener.get()) tween->PlayForward();
}

// ---- start-up windows

void UIManager::PlayOpening() {
    UIOpening* story = opening.get();
    if (!story) {
        UIManagerBase::PlayOpening();
        return;
    }
    story->Open();
}

IntroBase* UIManager::OpenIntro() {
    // A reference that is unset or not a UIIntro leaves the intro to the base class.
    auto* intro = dynamic_cast<UIIntro*>(introRef.get());
    if (!intro) return UIManagerBase::OpenIntro();
    intro->Open();
    intro->SetState(IntroState::Start);
    return intro;
}

// ---- chest

void UIManager::ShowChest(platform::Node* node) {
    auto* chest = dynamic_cast<UIChest*>(node);
    if (!chest) return;
    // The picture is made again only when another chest becomes active; for the same chest just
    // the count below is renewed.
    if (chest != activeChest.get()) {
        if (UIChest* old = activeChestView.get()) old->Destroy();
        activeChest = chest;
        activeChestView.reset();
        if (platform::Node* place = chestView.get())
            if (auto* view = engine().Duplicate(*chest, place)) {
                // The copy is only a picture: marked used and with no items of its own. Its fields
                // are set before it is activated.
                view->isUsed = true;
                view->showCount = false;
                view->itemCount = 0;
                view->localPosition = {};
                view->SetActive(true);
                activeChestView = view;
            }
    }
    // The chests of the kind shown: the run of stacks of the same kind at the end of the list.
    int count = 0;
    UIPlayer& wallet = Wallet();
    // Counts back from the end until the name changes: stacks A 2, B 1, B 3 give 4 for B, shown as
    // "x4". A total below 2 shows no number.
    for (auto it = wallet.chestList.rbegin(); it != wallet.chestList.rend(); ++it) {
        UIChest* c = it->get();
        if (!c || c->name() != chest->name()) break;
        count += c->itemCount;
    }
    if (auto* text = chestCount.get()) text->SetText(count < 2 ? std::string() : "x" + std::to_string(count));
}

void UIManager::HideChest(platform::Node* node) {
    // A chest that is not the one shown has no picture to remove, so the request is ignored.
    if (!node || node != activeChest.get()) return;
    if (UIChest* view = activeChestView.get()) view->Destroy();
    activeChestView.reset();
    activeChest.reset();
    if (auto* text = chestCount.get()) text->SetText({});
    // Empty references at the end are dropped first, so that the last chest still there can take
    // the freed place.
    UIPlayer& wallet = Wallet();
    while (!wallet.chestList.empty() && !wallet.chestList.back()) wallet.chestList.pop_back();
    if (!wallet.chestList.empty()) ShowChest(wallet.chestList.back().get());
}

void UIManager::OpenCurrentChest() {
    if (UIChest* chest = activeChest.get()) chest->Use();
}

// ---- battle map presentation

void UIManager::FadeOut(float seconds) {
    if (UITweener* fader = mapFader.get()) {
        fader->duration = seconds;
        fader->PlayForward();
    }
}

void UIManager::FadeIn(float seconds) {
    if (UITweener* fader = mapFader.get()) {
        fader->duration = seconds;
        fader->PlayReverse();
    }
}

// Jumps to the visible state without a fade. That is the tween's beginning, since FadeIn plays it
// in reverse, and stopping first ends a fade still under way.
void UIManager::SetFadedIn() {
    if (UITweener* fader = mapFader.get()) {
        fader->Stop();
        fader->ResetToBeginning(true);
    }
}

bool UIManager::mapVisible() {
    // A negative value means not read yet; the setting is loaded once and then cached. Despite the
    // key's name, 1 means that the map is visible, which is also the default.
    if (mapVisible_ < 0) mapVisible_ = CryptedPlayerPrefs::GetInt("EnergyReduceMode", 1) == 1 ? 1 : 0;
    return mapVisible_ == 1;
}

void UIManager::SetMapVisible(bool visible) {
    mapVisible_ = visible ? 1 : 0;
    // Storing is part of applying, so ApplyMapVisible writes the loaded value back.
    CryptedPlayerPrefs::SetInt("EnergyReduceMode", mapVisible_);
    // The camera and the blinder are opposites: hiding the map stops its camera and covers its
    // place.
    if (auto* cam = mapCamObject.get()) cam->SetActive(visible);
    if (auto* blinder = mapBlinder.get()) blinder->SetActive(!visible);
    if (auto* gm = GAMEManager::instance())
        gm->appServices().SetTargetFrameRate(visible ? kVisibleFrameRate : kHiddenFrameRate);
}

void UIManager::ApplyMapVisible() {
    SetMapVisible(mapVisible());
}

float UIManager::mapRate() {
    // 0 stands for not computed. A safe area 900 wide on a screen of 1000 gives 0.9, and a screen
    // without a width gives 1. The result is kept, so a later change of the screen does not alter
    // it.
    if (mapRate_ == 0) {
        const platform::Screen& s = engine().screen();
        mapRate_ = s.width > 0 ? s.safeArea.width / s.width : 1;
    }
    return mapRate_;
}

void UIManager::ApplyUiScale(int percent) {
    uiScale_ = percent;
    // The percentage must not be 0, as the canvas path below divides by the scale.
    const float scale = static_cast<float>(percent) / 100.0f;
    // A safe-area controller in the scene takes over the scaling, and the canvas is then left
    // alone.
    if (auto* safe = engine().sceneRoot().GetComponentInChildren<UISafeAreaController>(true)) {
        safe->SetUiScale(scale);
        return;
    }
    auto* canvas = dynamic_cast<platform::Canvas*>(root.get());
    if (!canvas) return;
    // The unscaled resolution is remembered at the first call, so each scale starts from it and
    // repeated changes do not multiply.
    if (!hasRootResolution_) {
        rootResolution_ = canvas->referenceResolution;
        hasRootResolution_ = true;
    }
    // A smaller reference makes things larger: a width of 1080 at 125 percent becomes 864.
    canvas->referenceResolution = {rootResolution_.x / scale, rootResolution_.y / scale};
}

void UIManager::StartLoading() {
    // Time stops before the loading screen appears, and FinishLoading restarts it after the screen
    // is gone, so the two calls belong in pairs.
    Time().PauseHard();
    if (auto* l = loading.get()) l->SetActive(true);
}

void UIManager::FinishLoading() {
    if (auto* l = loading.get()) l->SetActive(false);
    Time().PlayHard();
}

// ---- pictures

namespace {
std::string ManagerPictureAt(const std::vector<std::string>& list, int idx) {
    // An index outside the list gives an empty name, so the getters below pass theirs on
    // unchecked.
    return idx >= 0 && idx < static_cast<int>(list.size()) ? list[idx] : std::string();
}
}  // namespace

std::string UIManager::GetStageBackground(int stageNo) {
    if (backgrounds.empty()) return {};
    // A new background every ten stages, cycling.
    const int count = static_cast<int>(backgrounds.size());
    // Stages 1 to 10 give index 0 and 11 to 20 give 1; with three backgrounds, stage 31 is back at
    // 0.
    int idx = ((stageNo - 1) / 10) % count;
    // The remainder keeps the sign of a negative stage: stage -9 with three backgrounds gives -1,
    // which becomes 2.
    if (idx < 0) idx += count;
    return backgrounds[idx];
}

std::string UIManager::GetRankTitle(int rank) const {
    return ManagerPictureAt(rankTitles, rank);
}
std::string UIManager::GetMoneyImage(int mType) const {
    return ManagerPictureAt(moneySprites, mType);
}
std::string UIManager::GetMoneyIcon(int mType) const {
    return ManagerPictureAt(moneyIcons, mType);
}
std::string UIManager::GetMagicTypeImage(int magicTypeNo) const {
    return ManagerPictureAt(magicTypes, magicTypeNo);
}

}  // namespace runehold
