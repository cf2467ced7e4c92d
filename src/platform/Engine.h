#pragma once
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/Calendar.h"
#include "platform/Clock.h"
#include "platform/Node.h"
#include "platform/Random.h"
#include "platform/Scheduler.h"
#include "platform/ScratchVectors.h"
#include "platform/Screen.h"
#include "platform/TemplateLibrary.h"

namespace platform {

class InputRouter;
class Renderer;

// Takes finished subtrees that would otherwise be freed (a pool of copies to use again).
class NodeRecycler {
  public:
    virtual ~NodeRecycler() = default;
    // `n` (with a recycleTag) is destroyed, detached and had its OnDestroyed; leave it in place to
    // have it freed.
    virtual void Recycle(std::unique_ptr<Node>& n) = 0;
};

// The engine: the frame loop over the node tree, clock, scheduler, templates, random source and calendar.
//
// There are two roots: the persistent root (objects that survive scene loads, like the game manager)
// and the scene root (the main scene, rebuilt by LoadScene). One engine is current at a time
// (Engine::Current), which is how nodes find it; a test builds its own.
//
// One frame (Step):
//   1. the clock advances by the real delta (game time by delta × time scale)
//   2. queued input events are routed
//   3. OnStart of nodes that have not started, then OnUpdate of nodes that asked for it
//   4. timed sequences whose waits have ended resume
//   5. nodes destroyed during the frame get OnDestroyed and are freed; a requested scene load happens;
//      deferred functions run (and whatever they destroy or defer is handled in the same frame)
//   6. the renderer, when there is one, draws the visible tree
// A failure thrown by a hook or a sequence does not cut the frame short: the frame finishes (so
// destroyed nodes still go) and the first failure is rethrown from Step.
class Engine {
  public:
    Engine();
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    static Engine* Current() { return current_; }

    void Step(double realDelta);
    // Steps `frames` frames of `realDelta` each.
    void Run(int frames, double realDelta);
    // Steps frames of `realDelta` until `realSeconds` of real time have passed.
    void RunFor(double realSeconds, double realDelta);

    Clock& clock() { return clock_; }
    const Clock& clock() const { return clock_; }
    Scheduler& scheduler() { return scheduler_; }
    TemplateLibrary& templates() { return templates_; }
    Random& random() { return random_; }
    // The device's calendar behind the clock guard: game code never sees time go back.
    Calendar& calendar() { return clockGuard_; }
    ClockGuard& clockGuard() { return clockGuard_; }
    void SetCalendar(std::unique_ptr<Calendar> c) {
        calendar_ = std::move(c);
        clockGuard_.SetSource(calendar_.get());
    }
    InputRouter& input() { return *input_; }
    void SetRenderer(Renderer* r) { renderer_ = r; }
    Renderer* renderer() const { return renderer_; }
    Screen& screen() { return screen_; }
    const Screen& screen() const { return screen_; }

    Node& persistentRoot() { return *persistentRoot_; }
    Node& sceneRoot() { return *sceneRoot_; }

    // Builds a node tree from a template under `parent` (the scene root when null); null for an unknown name.
    Node* Instantiate(std::string_view templateName, Node* parent = nullptr);
    template <class T>
    T* Instantiate(std::string_view templateName, Node* parent = nullptr) {
        return dynamic_cast<T*>(Instantiate(templateName, parent));
    }
    // Creates a node of a registered type (no template) under `parent`.
    Node* Create(std::string_view typeName, Node* parent = nullptr);
    // A fresh copy of the template `original` was built from (template data only: run-time state and
    // references to outside nodes start at their defaults). Null when `original` came from no template.
    Node* Duplicate(const Node& original, Node* parent = nullptr);
    template <class T>
    T* Duplicate(const T& original, Node* parent = nullptr) {
        return dynamic_cast<T*>(Duplicate(static_cast<const Node&>(original), parent));
    }

    // Moves a node (and its subtree) under the persistent root so that scene loads leave it alone.
    void MakePersistent(Node* n);

    // The scene template instantiated under the scene root by LoadScene.
    void SetSceneTemplate(std::string name) { sceneTemplate_ = std::move(name); }
    const std::string& sceneTemplate() const { return sceneTemplate_; }
    // Destroys the scene's nodes and builds the scene template anew, at the end of the current frame.
    // `onLoaded` runs after the new scene has been built.
    void LoadScene(std::function<void()> onLoaded = {});
    bool isLoadingScene() const { return sceneLoadPending_; }
    uint64_t sceneLoadCount() const { return sceneLoads_; }

    // Who is offered each destroyed subtree with a recycleTag before it is freed (null: nobody).
    void SetRecycler(NodeRecycler* r) { recycler_ = r; }
    NodeRecycler* recycler() const { return recycler_; }

    // Runs `fn` at the end of the current frame, after destruction.
    void Defer(std::function<void()> fn) { deferred_.push_back(std::move(fn)); }

    // Internal (used by Node).
    void RegisterUpdate(Node* n);
    void UnregisterUpdate(Node* n);
    void QueueStart(Node* n);
    void QueueDestroy(Node* n);
    size_t liveNodeCount() const { return liveNodes_; }
    void CountNode(int delta) { liveNodes_ += static_cast<size_t>(static_cast<ptrdiff_t>(delta)); }

  private:
    void RunStarts();
    void RunUpdates();
    void FlushDestroyed();
    void DoSceneLoad();
    void EndOfFrame();

    static Engine* current_;
    Engine* previous_ = nullptr;
    // Declared first: they outlive every node the members below free.
    ScratchVectors<Ref<Node>> nodeRefScratch_;
    ScratchVectors<Node*> nodeScratch_;
    ScratchVectors<std::pair<Ref<Node>, bool>> activationScratch_;
    Clock clock_;
    Scheduler scheduler_;
    TemplateLibrary templates_;
    Random random_;
    std::unique_ptr<Calendar> calendar_;
    ClockGuard clockGuard_;
    std::unique_ptr<InputRouter> input_;
    Renderer* renderer_ = nullptr;
    NodeRecycler* recycler_ = nullptr;
    Screen screen_;
    std::unique_ptr<Node> persistentRoot_;
    std::unique_ptr<Node> sceneRoot_;
    std::vector<Node*> updateList_;
    bool updateListDirty_ = false;
    std::vector<Ref<Node>> pendingStart_;
    std::vector<Node*> pendingDestroy_;
    std::vector<std::function<void()>> deferred_;
    std::string sceneTemplate_;
    bool sceneLoadPending_ = false;
    std::vector<std::function<void()>> sceneLoadCallbacks_;
    uint64_t sceneLoads_ = 0;
    size_t liveNodes_ = 0;
    bool tearingDown_ = false;
    friend class Node;
};

}  // namespace platform
