/*
 * Carries a window through opening and closing. Open activates the node and fills in its texts
 * before OnOpen pushes it on the stack, and the tween comes last; Close reverses this, with
 * OnClose popping the stack entry.
 */
#include "ui/UIBase.h"

#include "core/GAMEManager.h"
#include "platform/widgets/Text.h"
#include "ui/UIManager.h"
#include "ui/WindowBindings.h"

namespace runehold {

void UIBase::Open() {
    if (isOpened) return;
    platform::Node& n = windowNode();
    if (n.isDestroyed()) return;
    n.SetActive(true);
    ApplyTextKeys();
    if (OnOpen() && openTween)
        if (UITweener* t = followTweener.get()) {
            // A close cut short because its node went inactive leaves its callback behind, which
            // would close the window again after this animation.
            t->onFinish = nullptr;
            t->PlayForward();
        }
}

bool UIBase::OnOpen() {
    isOpened = true;
    if (uiLevel >= 0)
        if (UIManager* ui = UIManager::instance()) ui->PushUIStack(this);
    return true;
}

void UIBase::Close() {
    if (uiLock || !isOpened) return;
    UITweener* t = closeTween ? followTweener.get() : nullptr;
    // A tween on an inactive node cannot run: close at once then.
    if (t && t->activeInHierarchy()) {
        // The first call only starts the animation and returns with isOpened still true. The
        // callback calls Close again, which finds isClosing set and falls through to the real
        // close; so does another call made meanwhile.
        if (!isClosing) {
            isClosing = true;
            t->onFinish = [this] { Close(); };
            t->PlayReverse();
            return;
        }
        isClosing = false;
        t->onFinish = nullptr;
    }
    isClosing = false;
    windowNode().SetActive(false);
    OnClose();
}

void UIBase::OnClose() {
    isOpened = false;
    if (uiLevel >= 0)
        if (UIManager* ui = UIManager::instance()) ui->PopUIStack(this);
    if (isInstant) windowNode().Destroy();
}

void UIBase::WindowCreated() {
    if (!isInstant) return;
    // Open returns early on a set flag, so a template saved as opened would otherwise never open.
    isOpened = false;
    Open();
}

}  // namespace runehold

namespace runehold {

void UIBase::ApplyTextKeys() {
    for (const TextKey& k : textKeys)
        if (auto* text = dynamic_cast<platform::Text*>(k.text.get())) text->SetText(keyTexts_.GetText(k.key));
}

}  // namespace runehold
