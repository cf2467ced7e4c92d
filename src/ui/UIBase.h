#pragma once
#include <string>
#include <vector>

#include "platform/Node.h"
#include "platform/Ref.h"
#include "platform/widgets/Widget.h"
#include "ui/TextCache.h"
#include "ui/tween/UITweener.h"

namespace runehold {

// A text widget of a window layout and the localisation key it shows.
struct TextKey {
    platform::Ref<platform::Node> text;
    std::string key;
};

// The window protocol every window of the game follows: open and close through these operations
// only, the window stack by level, and the open/close animation. It is mixed into a node type
// (UIWindowOf) rather than being one, so that a window can also be what a lower layer asks for
// (the intro screen is the start-up's IntroBase as well).
class UIBase {
  public:
    virtual ~UIBase() = default;

    // ---- template data
    // Below 0 the window never enters the stack; a higher level lies above a lower one.
    int uiLevel = 0;
    // Made from a template at run time: opens itself when created and is destroyed when it closes.
    bool isInstant = false;
    // While set, Close does nothing.
    bool uiLock = false;
    platform::Ref<UITweener> followTweener;
    bool openTween = true;   // play followTweener forward on open
    bool closeTween = true;  // play it backward before closing
    // The layout's texts by localisation key, filled in at every open ("texts" of the layout).
    std::vector<TextKey> textKeys;

    // ---- run-time state
    bool isOpened = false;
    bool isClosing = false;  // the close animation is running

    // Nothing when already open; else activates the node, OnOpen, and the open animation.
    virtual void Open();
    // Nothing while locked or not open. With a close animation the first call starts it and the
    // animation's end closes; then the node is deactivated and OnClose runs.
    virtual void Close();

    // Puts the localised text of every key of the layout into its widget.
    void ApplyTextKeys();

    platform::Node& windowNode() { return WindowNode(); }
    const platform::Node& windowNode() const { return const_cast<UIBase*>(this)->WindowNode(); }

  protected:
    // Subclasses call the base first. OnOpen returns whether the open animation may play.
    virtual bool OnOpen();
    virtual void OnClose();
    // Called when the node is created: an instant window opens itself.
    void WindowCreated();

  private:
    virtual platform::Node& WindowNode() = 0;
    friend class UIManager;

    menu::TextCache keyTexts_;  // the layout's texts, shown again at every open
};

// A window that is a node of type NodeT.
template <class NodeT>
class UIWindowOf : public NodeT, public UIBase {
  public:
    void Close() override { UIBase::Close(); }
    void OnCreated() override {
        NodeT::OnCreated();
        WindowCreated();
    }

  private:
    platform::Node& WindowNode() override { return *this; }
};

// A plain window: a widget, so that its layout can cover the screen.
class UIWindow : public UIWindowOf<platform::Widget> {};

// The window a node is, or null.
inline UIBase* AsWindow(platform::Node* n) {
    return dynamic_cast<UIBase*>(n);
}

}  // namespace runehold
