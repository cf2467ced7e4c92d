/*
 * Implements the scene tree: ownership, activity, creation and destruction of nodes and their
 * subtrees. AddChild takes a subtree in, settles its activity flags and runs the creation hooks
 * when it joins the live tree; SetActive changes flags first and sends hooks afterwards. Lifecycle
 * hooks may change the tree during a walk, so walks that send them use copied child lists or refs.
 * Destroy marks the subtree at once and queues it with the engine; FinalizeDestroy later sends the
 * last hooks, and the destructor frees the children. CanRevive and Revive turn such a finished
 * subtree back into a new one.
 */
#include "platform/Node.h"

#include <algorithm>
#include <stdexcept>

#include "platform/Engine.h"

namespace platform {

namespace detail {
NodeLife* LifeOf(const Node* n) {
    return n->life();
}
}  // namespace detail

Node::Node() : engine_(Engine::Current()), life_(new detail::NodeLife{this, 1}) {
    if (!engine_) throw std::logic_error("a node needs a running engine (create a platform::Engine first)");
    engine_->CountNode(1);
}

Node::~Node() {
    // MarkDestroyed has already done this for a destroyed node. The branch covers one deleted
    // without Destroy, which would otherwise leave the engine holding a dangling pointer.
    if (!destroyed_) {
        if (sequenceCount > 0) engine_->scheduler().StopAllOf(this);
        if (wantsUpdate_) engine_->UnregisterUpdate(this);
    }
    life_->node = nullptr;
    detail::NodeLife::Release(life_);
    // Children go first, while this node still exists for them.
    for (Node* c : childView_) delete c;
    childView_.clear();
    engine_->CountNode(-1);
}

Node* Node::AddChild(std::unique_ptr<Node> child) {
    if (!child) return nullptr;
    Node* c = child.get();
    // Most nodes have a few children; room for them at once saves growing one by one.
    if (childView_.capacity() == 0) childView_.reserve(4);
    childView_.push_back(c);
    (void)child.release();  // owned through childView_ from here on
    c->parent_ = this;
    if (destroyed_) {
        // Added under a node that is going away (say, from its OnDestroyed): it goes too, unseen.
        c->MarkDestroyed();
        return c;
    }
    if (inEngineTree_ && !c->inEngineTree_) {
        // A new subtree joins the live tree: work out activity, then run its creation hooks.
        c->MarkInEngineTree();
        // For nodes not yet created this sends no hooks, as SendActivation skips them; their
        // OnEnabled comes from RunCreation.
        c->UpdateActiveInHierarchy(activeInHierarchy_);
        c->RunCreation();
    } else {
        c->UpdateActiveInHierarchy(activeInHierarchy_);
    }
    return c;
}

void Node::MarkInEngineTree() {
    inEngineTree_ = true;
    for (Node* k : childView_) k->MarkInEngineTree();
}

void Node::RunCreation() {
    if (destroyed_) return;
    // Everything is created before anything is enabled.
    ScratchVectors<Ref<Node>>::Lease created(engine_->nodeRefScratch_);
    CreateSubtree(*created);
    // The list holds refs because a hook may destroy nodes in it; theirs read empty by now.
    // Activity is read again, so a node that its OnCreated switched off gets no OnEnabled.
    for (auto& r : *created) {
        Node* n = r.get();
        if (n && n->inEngineTree_ && n->activeInHierarchy_) n->SendEnabled();
    }
}

void Node::CreateSubtree(std::vector<Ref<Node>>& created) {
    if (destroyed_) return;
    if (!created_) {
        created_ = true;
        created.emplace_back(this);
        OnCreated();
        if (destroyed_) return;
    }
    // Children may be added by OnCreated; walk a copy taken afterwards.
    if (childView_.empty()) return;
    ScratchVectors<Node*>::Lease kids(engine_->nodeScratch_);
    kids->assign(childView_.begin(), childView_.end());
    for (Node* k : *kids)
        if (k->parent_ == this) k->CreateSubtree(created);
}

void Node::SendEnabled() {
    if (enabledSent_ || destroyed_ || !created_) return;
    // Set before the hook: if OnEnabled calls SetActive(false), the nested SendDisabled finds the
    // flag set and sends the matching OnDisabled.
    enabledSent_ = true;
    OnEnabled();
    if (!started_ && !destroyed_) engine_->QueueStart(this);
}

void Node::SendDisabled() {
    if (!enabledSent_) return;
    enabledSent_ = false;
    OnDisabled();
}

std::unique_ptr<Node> Node::DetachChild(Node* child) {
    auto it = std::find(childView_.begin(), childView_.end(), child);
    if (it == childView_.end()) return nullptr;
    // Ownership passes to the caller, who frees the node by dropping the result. No hooks run, and
    // the node's lifecycle flags stay as they were.
    std::unique_ptr<Node> owned(child);
    childView_.erase(it);
    owned->parent_ = nullptr;
    return owned;
}

void Node::SetParent(Node* newParent) {
    // IsDescendantOf counts the node itself, so this also refuses making a node its own parent. A
    // node without a parent is refused because there is no owner to take it from.
    if (!newParent || newParent == parent_ || newParent->IsDescendantOf(this) || !parent_ || destroyed_ ||
        newParent->destroyed_)
        return;
    auto owned = parent_->DetachChild(this);
    // Local values are kept, so the world position may jump: with unit scales, local x 2 under a
    // parent at x 10 is 12, and under one at x 3 it is 5.
    newParent->AddChild(std::move(owned));
}

int Node::SiblingIndex() const {
    if (!parent_) return 0;
    auto& v = parent_->childView_;
    return static_cast<int>(std::find(v.begin(), v.end(), this) - v.begin());
}

void Node::SetAsLastSibling() {
    if (!parent_) return;
    auto& view = parent_->childView_;
    auto vt = std::find(view.begin(), view.end(), this);
    std::rotate(vt, vt + 1, view.end());
}

Node* Node::Find(std::string_view path) const {
    const Node* n = this;
    while (!path.empty()) {
        auto slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        const Node* next = nullptr;
        for (Node* c : n->childView_)
            if (!c->destroyed_ && c->name_ == part) {
                next = c;
                break;
            }
        if (!next) return nullptr;
        n = next;
        // For "a/b" the first round matches a and leaves "b"; with no slash left the path becomes
        // empty and the loop ends. An empty path returns this node itself.
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    return const_cast<Node*>(n);
}

std::string Node::Path() const {
    std::vector<const std::string*> parts;
    // The topmost node is left out: C under B under a root gives "B/C", and a node without a
    // parent gives an empty string.
    for (const Node* n = this; n && n->parent_; n = n->parent_) parts.push_back(&n->name_);
    std::string out;
    for (auto it = parts.rbegin(); it != parts.rend(); ++it) {
        if (!out.empty()) out += '/';
        out += **it;
    }
    return out;
}

bool Node::IsDescendantOf(const Node* ancestor) const {
    for (const Node* n = this; n; n = n->parent_)
        if (n == ancestor) return true;
    return false;
}

void Node::SetActive(bool active) {
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    UpdateActiveInHierarchy(parent_ ? parent_->activeInHierarchy_ : true);
}

void Node::UpdateActiveInHierarchy(bool parentActive) {
    if ((activeSelf_ && parentActive) == activeInHierarchy_) return;  // nothing below changes either
    ScratchVectors<std::pair<Ref<Node>, bool>>::Lease changed(engine_->activationScratch_);
    PropagateActive(parentActive, *changed);
    SendActivation(*changed);
}

void Node::PropagateActive(bool parentActive, std::vector<std::pair<Ref<Node>, bool>>& changed) {
    bool now = activeSelf_ && parentActive;
    // Children depend only on this node's state: when it holds, their subtree is already consistent.
    if (now == activeInHierarchy_) return;
    activeInHierarchy_ = now;
    // An inactive node runs no sequences, from this moment on.
    if (!now) StopAllSequences();
    if (!destroyed_) changed.emplace_back(this, now);
    for (Node* k : childView_) k->PropagateActive(now, changed);
}

void Node::SendActivation(const std::vector<std::pair<Ref<Node>, bool>>& changed) {
    for (auto& [ref, now] : changed) {
        Node* n = ref.get();
        // Skip nodes that a hook already switched back (their own change sent what was due).
        if (!n || !n->created_ || !n->inEngineTree_ || n->activeInHierarchy_ != now) continue;
        if (now)
            n->SendEnabled();
        else
            n->SendDisabled();
    }
}

Vec3 Node::WorldPosition() const {
    if (!parent_) return localPosition;
    // A parent at (10, 0, 0) with scale (2, 2, 1) and local (3, 1, 0) give (16, 2, 0). Rotation
    // plays no part.
    return parent_->WorldPosition() + localPosition.Scaled(parent_->WorldScale());
}

void Node::SetWorldPosition(Vec3 p) {
    if (!parent_) {
        localPosition = p;
        return;
    }
    Vec3 ps = parent_->WorldScale();
    Vec3 d = p - parent_->WorldPosition();
    // The reverse of WorldPosition: (16, 2, 0) under that same parent gives d = (6, 2, 0) and
    // local (3, 1, 0). On an axis with zero scale no local value can move the node, so 0 is stored
    // instead of dividing.
    localPosition = {ps.x != 0 ? d.x / ps.x : 0, ps.y != 0 ? d.y / ps.y : 0, ps.z != 0 ? d.z / ps.z : 0};
}

Vec3 Node::WorldScale() const {
    if (!parent_) return localScale;
    return parent_->WorldScale().Scaled(localScale);
}

void Node::MarkDestroyed() {
    if (destroyed_) return;
    destroyed_ = true;
    // Refs go through this record, so clearing it makes them read empty while the node's memory
    // stays valid until it is freed.
    life_->node = nullptr;
    if (sequenceCount > 0) engine_->scheduler().StopAllOf(this);
    if (wantsUpdate_) {
        engine_->UnregisterUpdate(this);
        wantsUpdate_ = false;
    }
    for (Node* k : childView_) k->MarkDestroyed();
}

void Node::Destroy() {
    if (destroyed_) return;
    MarkDestroyed();
    // Outside the live tree nothing is queued: the node is only marked, and its owner still has to
    // free it.
    if (inEngineTree_) engine_->QueueDestroy(this);
}

void Node::FinalizeDestroy() {
    std::exception_ptr failure;
    FinalizeDestroy(failure);
    if (failure) std::rethrow_exception(failure);
}

void Node::FinalizeDestroy(std::exception_ptr& failure) {
    if (!childView_.empty()) {
        ScratchVectors<Node*>::Lease kids(engine_->nodeScratch_);
        kids->assign(childView_.begin(), childView_.end());
        for (Node* k : *kids) k->FinalizeDestroy(failure);
    }
    if (created_ && inEngineTree_) {
        // A failing hook must not keep the rest of the subtree from being finished and freed.
        try {
            SendDisabled();
            OnDestroyed();
        } catch (...) {
            // The first failure is kept; the overload without arguments rethrows it once the whole
            // subtree is finished.
            if (!failure) failure = std::current_exception();
        }
    }
    inEngineTree_ = false;
}

bool Node::CanRevive() const {
    // A live sequence or update registration would mean the scheduler or the engine still refers
    // to this node.
    if (!destroyed_ || inEngineTree_ || sequenceCount != 0 || firstSequence || wantsUpdate_) return false;
    for (Node* k : childView_)
        if (!k->CanRevive()) return false;
    return true;
}

void Node::ReviveLike(const Node& fresh, bool active) {
    // Switched on, it is what SetActive(true) makes of a detached subtree that was never created.
    Revive(fresh, true, active);
}

void Node::Revive(const Node& fresh, bool parentActive, bool switchOn) {
#if defined(__x86_64__) && defined(__GLIBCXX__)
    // Revive resets the fields by hand, so a change in size stops the build on this platform as a
    // reminder.
    static_assert(sizeof(Node) == 232, "a new field must be revived here too");
#endif
    // A new identity: whoever held a ref to the finished node keeps an empty one.
    if (life_->node == this) life_->node = nullptr;
    detail::NodeLife::Release(life_);
    life_ = new detail::NodeLife{this, 1};
    name_ = fresh.name_;
    templateName_ = fresh.templateName_;
    localPosition = fresh.localPosition;
    localEulerAngles = fresh.localEulerAngles;
    localScale = fresh.localScale;
    drawLayer = fresh.drawLayer;
    drawOrder = fresh.drawOrder;
    raycastTarget = fresh.raycastTarget;
    // switchOn can be true for the top node alone: children get false and follow fresh.activeSelf_
    // and their parent's result.
    activeSelf_ = switchOn || fresh.activeSelf_;
    activeInHierarchy_ = activeSelf_ && parentActive;
    destroyed_ = created_ = started_ = wantsUpdate_ = inEngineTree_ = enabledSent_ = false;
    // Children are paired by index without a check, so fresh needs at least as many at every
    // level.
    for (size_t i = 0; i < childView_.size(); ++i)
        childView_[i]->Revive(*fresh.childView_[i], activeInHierarchy_, false);
}

SequenceHandle Node::StartSequence(Sequence seq) {
    if (destroyed_ || !activeInHierarchy_) return {};
    return engine_->scheduler().Start(this, std::move(seq));
}

void Node::StopSequence(SequenceHandle& h) {
    engine_->scheduler().Stop(h);
    h = {};
}

void Node::StopAllSequences() {
    if (sequenceCount > 0) engine_->scheduler().StopAllOf(this);
}

bool Node::IsSequenceRunning(SequenceHandle h) const {
    return engine_->scheduler().IsRunning(h);
}

void Node::EnableUpdate(bool enable) {
    if (enable == wantsUpdate_ || destroyed_) return;
    wantsUpdate_ = enable;
    if (enable)
        engine_->RegisterUpdate(this);
    else
        engine_->UnregisterUpdate(this);
}

bool Node::HitTest(Vec2) const {
    return false;
}

void SyncDisplayTree(Node& root) {
    root.SyncDisplay();
    for (Node* c : root.children()) SyncDisplayTree(*c);
}

}  // namespace platform
