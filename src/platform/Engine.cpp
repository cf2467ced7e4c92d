#include "platform/Engine.h"

#include <algorithm>
#include <exception>

#include "platform/Input.h"
#include "platform/Renderer.h"

namespace platform {

Engine* Engine::current_ = nullptr;

namespace {
// The two roots: plain nodes that are always active and part of the live tree.
class RootNode final : public Node {};
}  // namespace

Engine::Engine()
    : previous_(current_),
      scheduler_(clock_),
      calendar_(std::make_unique<SystemCalendar>()),
      input_(std::make_unique<InputRouter>()) {
    current_ = this;
    clockGuard_.SetSource(calendar_.get());
    persistentRoot_ = std::make_unique<RootNode>();
    persistentRoot_->SetName("");
    persistentRoot_->inEngineTree_ = true;
    persistentRoot_->created_ = true;
    persistentRoot_->started_ = true;
    sceneRoot_ = std::make_unique<RootNode>();
    sceneRoot_->SetName("");
    sceneRoot_->inEngineTree_ = true;
    sceneRoot_->created_ = true;
    sceneRoot_->started_ = true;
}

Engine::~Engine() {
    tearingDown_ = true;
    Engine* saved = current_;
    current_ = this;
    // Coroutine frames go while every node they point at is still whole.
    scheduler_.StopAll();
    pendingStart_.clear();
    sceneRoot_.reset();
    persistentRoot_.reset();
    current_ = saved == this ? previous_ : saved;
}

Node* Engine::Instantiate(std::string_view templateName, Node* parent) {
    auto tree = templates_.Build(templateName);
    if (!tree) return nullptr;
    return (parent ? parent : sceneRoot_.get())->AddChild(std::move(tree));
}

Node* Engine::Create(std::string_view typeName, Node* parent) {
    auto node = TypeRegistry::Global().Create(typeName);
    if (!node) return nullptr;
    node->SetName(std::string(typeName));
    return (parent ? parent : sceneRoot_.get())->AddChild(std::move(node));
}

Node* Engine::Duplicate(const Node& original, Node* parent) {
    if (original.templateName().empty()) return nullptr;
    return Instantiate(original.templateName(), parent);
}

void Engine::MakePersistent(Node* n) {
    if (!n || n->IsDescendantOf(persistentRoot_.get())) return;
    n->SetParent(persistentRoot_.get());
}

void Engine::LoadScene(std::function<void()> onLoaded) {
    sceneLoadPending_ = true;
    if (onLoaded) sceneLoadCallbacks_.push_back(std::move(onLoaded));
}

void Engine::RegisterUpdate(Node* n) {
    updateList_.push_back(n);
}

void Engine::UnregisterUpdate(Node* n) {
    auto it = std::find(updateList_.begin(), updateList_.end(), n);
    if (it != updateList_.end()) {
        *it = nullptr;
        updateListDirty_ = true;
    }
}

void Engine::QueueStart(Node* n) {
    pendingStart_.emplace_back(n);
}

void Engine::QueueDestroy(Node* n) {
    pendingDestroy_.push_back(n);
}

void Engine::RunStarts() {
    // Starting may create nodes that need starting too. One failing node does not keep the others
    // from starting; the first failure is rethrown once all have had their turn.
    std::exception_ptr failure;
    while (!pendingStart_.empty()) {
        // Swapped with a spare, so the queue keeps a capacity and queueing allocates nothing.
        ScratchVectors<Ref<Node>>::Lease batch(nodeRefScratch_);
        batch->swap(pendingStart_);
        for (auto& r : *batch) {
            Node* n = r.get();
            if (!n || n->started_ || !n->activeInHierarchy()) continue;
            n->started_ = true;
            try {
                n->OnStart();
            } catch (...) {
                if (!failure) failure = std::current_exception();
            }
        }
    }
    if (failure) std::rethrow_exception(failure);
}

void Engine::RunUpdates() {
    // Nodes that ask for updates during the loop join it next frame.
    std::exception_ptr failure;
    const size_t count = updateList_.size();
    for (size_t i = 0; i < count; ++i) {
        Node* n = updateList_[i];
        if (!n || !n->activeInHierarchy() || !n->started_) continue;
        try {
            n->OnUpdate();
        } catch (...) {
            if (!failure) failure = std::current_exception();
        }
    }
    if (updateListDirty_) {
        std::erase(updateList_, nullptr);
        updateListDirty_ = false;
    }
    if (failure) std::rethrow_exception(failure);
}

void Engine::FlushDestroyed() {
    std::exception_ptr failure;
    while (!pendingDestroy_.empty()) {
        ScratchVectors<Node*>::Lease batch(nodeScratch_);
        batch->swap(pendingDestroy_);
        // Keep only the topmost destroyed nodes; their subtrees go with them. Nothing is freed in this pass.
        ScratchVectors<Node*>::Lease leaseTops(nodeScratch_);
        std::vector<Node*>& tops = *leaseTops;
        for (Node* n : *batch) {
            bool covered = false;
            for (Node* p = n->parent_; p; p = p->parent_)
                if (p->destroyed_) {
                    covered = true;
                    break;
                }
            if (!covered && std::find(tops.begin(), tops.end(), n) == tops.end()) tops.push_back(n);
        }
        for (Node* n : tops) n->FinalizeDestroy(failure);
        for (Node* n : tops) {
            if (Node* p = n->parent_) {
                auto owned = p->DetachChild(n);  // freed here, unless the recycler keeps it
                if (owned && owned->recycleTag && recycler_ && !tearingDown_) recycler_->Recycle(owned);
            }
        }
    }
    if (failure) std::rethrow_exception(failure);
}

void Engine::DoSceneLoad() {
    sceneLoadPending_ = false;
    for (Node* c : sceneRoot_->children()) c->Destroy();
    FlushDestroyed();
    if (!sceneTemplate_.empty()) Instantiate(sceneTemplate_, sceneRoot_.get());
    ++sceneLoads_;
    auto callbacks = std::move(sceneLoadCallbacks_);
    sceneLoadCallbacks_.clear();
    for (auto& cb : callbacks) cb();
}

void Engine::EndOfFrame() {
    // Deferred work may destroy, defer or load again; settle it all, but never loop forever on a
    // function that keeps deferring itself (the rest waits for the next frame).
    for (int round = 0; round < 64; ++round) {
        if (!pendingDestroy_.empty()) FlushDestroyed();
        if (sceneLoadPending_) {
            DoSceneLoad();
            continue;
        }
        if (deferred_.empty()) break;
        auto fns = std::move(deferred_);
        deferred_.clear();
        for (auto& f : fns) f();
    }
    if (!pendingDestroy_.empty()) FlushDestroyed();
}

void Engine::Step(double realDelta) {
    // Nodes made during the frame find this engine, even when another one is current outside.
    struct CurrentScope {
        Engine* saved;
        explicit CurrentScope(Engine* e) : saved(current_) { current_ = e; }
        ~CurrentScope() { current_ = saved; }
    } scope(this);
    std::exception_ptr failure;
    auto phase = [&](auto&& fn) {
        try {
            fn();
        } catch (...) {
            if (!failure) failure = std::current_exception();
        }
    };
    clock_.Advance(realDelta);
    // Most frames start nothing new; the checks skip the calls.
    if (!pendingStart_.empty()) phase([&] { RunStarts(); });
    phase([&] { input_->Dispatch(*sceneRoot_, *persistentRoot_); });
    if (!pendingStart_.empty()) phase([&] { RunStarts(); });
    phase([&] { RunUpdates(); });
    phase([&] { scheduler_.Run(); });
    phase([&] { EndOfFrame(); });
    if (!pendingStart_.empty()) phase([&] { RunStarts(); });
    if (renderer_) phase([&] { renderer_->Render(*this); });
    if (failure) std::rethrow_exception(failure);
}

void Engine::Run(int frames, double realDelta) {
    for (int i = 0; i < frames; ++i) Step(realDelta);
}

void Engine::RunFor(double realSeconds, double realDelta) {
    double end = clock_.realTime() + realSeconds - 1e-9;
    while (clock_.realTime() < end) Step(realDelta);
}

}  // namespace platform
