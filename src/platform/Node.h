#pragma once
#include <exception>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/Math.h"
#include "platform/Ref.h"
#include "platform/Sequence.h"

namespace platform {

namespace detail {
struct Task;
}
class Engine;
struct PointerEvent;

// Base of everything in the scene: units, windows, buffs, skill copies, widgets, managers.
//
// Lifecycle hooks, in order: OnCreated (once, when built from a template or added to the tree, with
// template fields applied), OnEnabled (each time it becomes active in the hierarchy), OnStart (once,
// before its first frame), OnUpdate (every frame while active, only when EnableUpdate(true)),
// OnDisabled, OnDestroyed (at the end of the frame in which Destroy was called).
//
// When a subtree joins the live tree, every node of it gets OnCreated first (parents before
// children), and only then do the active ones get OnEnabled, so an OnEnabled can rely on the whole
// subtree having been created. OnEnabled and OnDisabled always alternate: a node that is switched
// off and on again inside one hook sees one pair, never two OnEnabled in a row. Activity flags of a
// whole subtree are updated before any of its hooks run.
class Node {
  public:
    Node();
    virtual ~Node();
    Node(const Node&) = delete;
    Node& operator=(const Node&) = delete;

    // The registered type name (set when built from a template or by the registry's factory).
    const std::string& typeName() const { return typeName_; }
    const std::string& name() const { return name_; }
    void SetName(std::string n) { name_ = std::move(n); }
    // Name of the template this node was built from (empty for nodes made in code).
    const std::string& templateName() const { return templateName_; }

    Engine& engine() const { return *engine_; }

    // --- tree
    Node* parent() const { return parent_; }
    const std::vector<Node*>& children() const { return childView_; }
    size_t childCount() const { return childView_.size(); }
    Node* child(size_t i) const { return childView_[i]; }
    // Takes ownership of `child` and attaches it as the last child; runs its creation hooks when it is new.
    Node* AddChild(std::unique_ptr<Node> child);
    template <class T, class = std::enable_if_t<std::is_base_of_v<Node, T> && !std::is_same_v<T, Node>>>
    T* AddChild(std::unique_ptr<T> child) {
        return static_cast<T*>(AddChild(std::unique_ptr<Node>(std::move(child))));
    }
    template <class T, class... Args>
    T* AddChild(Args&&... args) {
        return static_cast<T*>(AddChild(std::make_unique<T>(std::forward<Args>(args)...)));
    }
    // Moves this node under `newParent` (keeps ownership inside the tree).
    void SetParent(Node* newParent);
    int SiblingIndex() const;
    void SetAsLastSibling();
    // Child by name path "a/b/c"; destroyed nodes are skipped.
    Node* Find(std::string_view path) const;
    // "root/child/grandchild" from the topmost ancestor below the engine's roots.
    std::string Path() const;
    bool IsDescendantOf(const Node* ancestor) const;

    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) {
        if (auto* self = dynamic_cast<T*>(this);
            self && !destroyed_ && (includeInactive || activeInHierarchy()))
            return self;
        for (Node* c : childView_) {
            if (c->destroyed_ || (!includeInactive && !c->activeInHierarchy())) continue;
            if (T* found = c->GetComponentInChildren<T>(includeInactive)) return found;
        }
        return nullptr;
    }
    template <class T>
    void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) {
        if (destroyed_ || (!includeInactive && !activeInHierarchy())) return;
        if (auto* self = dynamic_cast<T*>(this)) out.push_back(self);
        for (Node* c : childView_) c->GetComponentsInChildren<T>(out, includeInactive);
    }
    template <class T>
    T* GetComponentInParent() {
        for (Node* n = this; n; n = n->parent_)
            if (auto* t = dynamic_cast<T*>(n)) return t;
        return nullptr;
    }

    // --- activity
    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void SetActive(bool active);

    // --- transform (local, 2-D game with a depth and a height axis)
    Vec3 localPosition;
    Vec3 localEulerAngles;  // degrees
    Vec3 localScale{1, 1, 1};
    Vec3 WorldPosition() const;
    void SetWorldPosition(Vec3 p);
    Vec3 WorldScale() const;
    // A node whose shown transform follows its game state (a map object's display position and
    // facing) works it out here rather than on every change: the draw list calls this on every node
    // before it reads one, and anything else that reads a shown transform calls it (or
    // SyncDisplayTree) first. Game state never depends on what it writes.
    virtual void SyncDisplay() {}
    int drawLayer = 0;
    int drawOrder = 0;

    // --- lifetime
    // Marks this node and its subtree destroyed: refs read empty and sequences stop at once,
    // OnDestroyed runs and memory is freed at the end of the frame.
    void Destroy();
    bool isDestroyed() const { return destroyed_; }

    // --- sequences
    // Starts a timed sequence owned by this node; refused (empty handle) when the node is inactive or
    // destroyed.
    SequenceHandle StartSequence(Sequence seq);
    void StopSequence(SequenceHandle& h);
    void StopAllSequences();
    bool IsSequenceRunning(SequenceHandle h) const;

    // --- per-frame update
    void EnableUpdate(bool enable);

    // --- input
    // A node that can be hit by the pointer; the router takes the topmost one under the point (the one
    // drawn last) and hands the event to the nearest node from it upwards that ReceivesPointer().
    bool raycastTarget = false;
    // Screen rectangle used for hit testing; empty by default (widgets compute theirs).
    virtual bool HitTest(Vec2 screenPoint) const;
    // Whether this node takes pointer events itself. Pictures and texts are only surfaces: they are
    // hit, block what lies below, and pass the event to their parents.
    virtual bool ReceivesPointer() const { return raycastTarget; }
    // Whether this node takes drags (a scroll view does; a button inside it does not).
    virtual bool ReceivesDrag() const { return false; }
    virtual void OnPointerDown(const PointerEvent&) {}
    virtual void OnPointerUp(const PointerEvent&) {}
    virtual void OnPointerClick(const PointerEvent&) { OnTapped(); }
    virtual void OnPointerEnter(const PointerEvent&) {}
    virtual void OnPointerExit(const PointerEvent&) {}
    virtual void OnBeginDrag(const PointerEvent&) {}
    virtual void OnDrag(const PointerEvent&) {}
    virtual void OnEndDrag(const PointerEvent&) {}
    virtual void OnTapped() {}
    // Keyboard input of the focused node (see InputRouter::SetFocus).
    virtual void OnTextInput(std::string_view /*utf8*/) {}
    virtual void OnKeyDown(int /*key*/) {}
    virtual void OnFocusLost() {}

    // Hooks (public so the engine and templates can call them; game code should not).
    virtual void OnCreated() {}
    virtual void OnEnabled() {}
    virtual void OnStart() {}
    virtual void OnUpdate() {}
    virtual void OnDisabled() {}
    virtual void OnDestroyed() {}

    // Internal.
    detail::NodeLife* life() const { return life_; }
    void SetTypeName(std::string t) { typeName_ = std::move(t); }
    void SetTemplateName(std::string t) { templateName_ = std::move(t); }
    bool created() const { return created_; }
    bool started() const { return started_; }
    void MarkStarted() { started_ = true; }
    void RunCreation();      // created + enabled hooks for this subtree (idempotent)
    void FinalizeDestroy();  // engine: destroyed hooks (children first) and detach
    void FinalizeDestroy(std::exception_ptr& failure);
    std::unique_ptr<Node> DetachChild(Node* child);
    // Makes a finished subtree (destroyed, detached, no sequence left) new again, as `fresh` is: a
    // tree of the same shape that never joined the live tree. Refs to the old one stay empty, the
    // lifecycle hooks run again once it is added, and name, transform, layer, order and pointer flag
    // come from `fresh`, activity too, except that this node is switched on when `active` (as
    // SetActive(true) would). The caller checks the shapes match (see CanRevive).
    void ReviveLike(const Node& fresh, bool active = false);
    bool CanRevive() const;
    // Set by whoever wants this node back when it is finished (see NodeRecycler); only nodes with a
    // tag are offered to the engine's recycler.
    const void* recycleTag = nullptr;
    int sequenceCount = 0;                  // live sequences owned by this node (kept by the scheduler)
    detail::Task* firstSequence = nullptr;  // the scheduler's list of them

  private:
    void UpdateActiveInHierarchy(bool parentActive);
    void Revive(const Node& fresh, bool parentActive, bool switchOn);
    void PropagateActive(bool parentActive, std::vector<std::pair<Ref<Node>, bool>>& changed);
    static void SendActivation(const std::vector<std::pair<Ref<Node>, bool>>& changed);
    void SendEnabled();
    void SendDisabled();
    void CreateSubtree(std::vector<Ref<Node>>& created);
    void MarkInEngineTree();
    void MarkDestroyed();

    Engine* engine_;
    std::string typeName_;
    std::string name_;
    std::string templateName_;
    Node* parent_ = nullptr;
    std::vector<Node*> childView_;  // owns its nodes (freed in ~Node or handed out by DetachChild)
    detail::NodeLife* life_;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = true;
    bool destroyed_ = false;
    bool created_ = false;
    bool started_ = false;
    bool wantsUpdate_ = false;
    bool inEngineTree_ = false;
    bool enabledSent_ = false;  // OnEnabled was the last of OnEnabled/OnDisabled sent
    friend class Engine;
};

// SyncDisplay on `root` and every node under it, parents first.
void SyncDisplayTree(Node& root);

}  // namespace platform
