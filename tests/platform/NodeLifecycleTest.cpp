/*
 * Checks which hooks a node tree receives, in what order, and when destroyed nodes really leave
 * it. Each test builds a small tree under the scene root of its own Engine, acts on it, drives
 * frames with Step, and compares a log, counters or the engine's node counts. Created and enabled
 * hooks run inside AddChild, start and update hooks inside Step. Destroy takes effect for lookups
 * at once, but the hooks and the freeing wait for the end of the frame, so the same question can
 * have different answers before and after a Step.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/Engine.h"
#include "platform/PlatformTypes.h"

using namespace platform;

namespace {
// Records every hook it receives, into a log shared by the whole tree.
struct Recorder : Node {
    // Not owned. Put uses it without a null check, so it has to be set before the first hook can
    // run; the constructor sees to that.
    std::vector<std::string>* log = nullptr;
    // The name is set here, before the node joins a tree, so even the created entry carries it.
    explicit Recorder(std::vector<std::string>* l, std::string n) : log(l) { SetName(std::move(n)); }
    void Put(const char* what) { log->push_back(name() + "." + what); }
    void OnCreated() override { Put("created"); }
    void OnEnabled() override { Put("enabled"); }
    void OnStart() override { Put("start"); }
    void OnUpdate() override { Put("update"); }
    void OnDisabled() override { Put("disabled"); }
    void OnDestroyed() override { Put("destroyed"); }
};

std::unique_ptr<Recorder> Make(std::vector<std::string>& log, const char* name) {
    return std::make_unique<Recorder>(&log, name);
}
}  // namespace

TEST(NodeLifecycle, HooksRunInOrderAndTheWholeSubtreeIsCreatedBeforeAnythingIsEnabled) {
    Engine engine;
    std::vector<std::string> log;
    auto parent = Make(log, "p");
    // The child is attached while the parent is still outside the scene. No hook runs yet; both
    // nodes enter the engine together in the AddChild below.
    parent->AddChild(Make(log, "c"));
    auto* p = engine.sceneRoot().AddChild(std::move(parent));
    // Updates come only on request: c does not ask for them, so it logs a start but no update.
    p->EnableUpdate(true);
    EXPECT_EQ(log, (std::vector<std::string>{"p.created", "c.created", "p.enabled", "c.enabled"}));
    log.clear();
    engine.Step(0.1);
    EXPECT_EQ(log, (std::vector<std::string>{"p.start", "c.start", "p.update"}));
    log.clear();
    engine.Step(0.1);
    // Start is not repeated: from the second frame on only the update is left.
    EXPECT_EQ(log, (std::vector<std::string>{"p.update"}));
    log.clear();
    p->Destroy();
    EXPECT_TRUE(log.empty()) << "destruction is deferred to the end of the frame";
    engine.Step(0.1);
    // Destruction goes from the leaves up, the reverse of creation, and each node is disabled
    // before it is destroyed. There is no p.update either: a node already marked as destroyed gets
    // none in its last frame.
    EXPECT_EQ(log, (std::vector<std::string>{"c.disabled", "c.destroyed", "p.disabled", "p.destroyed"}));
    EXPECT_EQ(engine.sceneRoot().childCount(), 0u);
}

TEST(NodeLifecycle, RefToADestroyedNodeIsEmptyInTheSameFrameAndTheNodeIsFreedAtItsEnd) {
    Engine engine;
    std::vector<std::string> log;
    auto* p = static_cast<Recorder*>(engine.sceneRoot().AddChild(Make(log, "p")));
    auto* c = p->AddChild(Make(log, "c"));
    Ref<Node> rp(p), rc(c);
    // Only the difference to this count matters, so nodes the engine may hold for itself do not
    // disturb the test. The 2 taken off at the end are p and c.
    size_t before = engine.liveNodeCount();
    p->Destroy();
    EXPECT_FALSE(rp);
    EXPECT_FALSE(rc) << "children go with their parent";
    EXPECT_TRUE(rc == nullptr);
    EXPECT_EQ(engine.sceneRoot().Find("p"), nullptr) << "Find skips destroyed nodes";
    EXPECT_EQ(engine.liveNodeCount(), before) << "still allocated until the frame ends";
    engine.Step(0.1);
    EXPECT_EQ(engine.liveNodeCount(), before - 2);
}

TEST(NodeLifecycle, InactiveNodesAreCreatedButNotEnabledUntilActivated) {
    Engine engine;
    std::vector<std::string> log;
    auto p = Make(log, "p");
    // Switched off before it joins the scene, so AddChild runs the created hooks of both nodes and
    // leaves out the enabled ones.
    p->SetActive(false);
    p->AddChild(Make(log, "c"));
    auto* pp = engine.sceneRoot().AddChild(std::move(p));
    EXPECT_EQ(log, (std::vector<std::string>{"p.created", "c.created"}));
    // The child was never switched off itself; it is inactive only through its parent.
    EXPECT_FALSE(pp->child(0)->activeInHierarchy());
    engine.Step(0.1);
    // The 2 entries are the created ones from above; the frame added nothing.
    EXPECT_EQ(log.size(), 2u) << "no start while inactive";
    log.clear();
    pp->SetActive(true);
    EXPECT_EQ(log, (std::vector<std::string>{"p.enabled", "c.enabled"}));
    log.clear();
    engine.Step(0.1);
    // SetActive ran only the enabled hooks; the start hooks waited for the next frame.
    EXPECT_EQ(log, (std::vector<std::string>{"p.start", "c.start"}));
}

namespace {
// Reads its child's activity in its own hooks.
struct Peeker : Node {
    // Both flags begin with the opposite of what the test expects, so a hook that never ran makes
    // it fail.
    bool childActiveAtDisable = true;
    bool childActiveAtEnable = false;
    void OnDisabled() override { childActiveAtDisable = child(0)->activeInHierarchy(); }
    void OnEnabled() override {
        // The first OnEnabled comes inside AddChild<Peeker>(), before the test has added a child,
        // so there may be no child(0) to ask.
        if (childCount()) childActiveAtEnable = child(0)->activeInHierarchy();
    }
};
// Switches itself off and on again inside OnEnabled.
struct Flipper : Node {
    int enabled = 0, disabled = 0;
    bool flip = false;
    void OnEnabled() override {
        ++enabled;
        if (flip) {
            // Cleared before the switching, because SetActive(true) brings on another OnEnabled;
            // with flip still set, that one would switch again, without end.
            flip = false;
            SetActive(false);
            SetActive(true);
        }
    }
    void OnDisabled() override { ++disabled; }
};
}  // namespace

TEST(NodeLifecycle, ActivityOfTheWholeSubtreeIsSetBeforeHooksRun) {
    Engine engine;
    auto* p = engine.sceneRoot().AddChild<Peeker>();
    p->AddChild<Node>();
    p->SetActive(false);
    EXPECT_FALSE(p->childActiveAtDisable);
    p->SetActive(true);
    EXPECT_TRUE(p->childActiveAtEnable);
}

TEST(NodeLifecycle, EnabledAndDisabledAlwaysAlternate) {
    Engine engine;
    auto f = std::make_unique<Flipper>();
    f->flip = true;
    auto* n = engine.sceneRoot().AddChild(std::move(f));
    // Enabled on joining (1), disabled by the flip (1), enabled again (2). The node ends up
    // active, so it has one enable more than disables.
    EXPECT_EQ(n->enabled, 2);
    EXPECT_EQ(n->disabled, 1);
    EXPECT_TRUE(n->activeInHierarchy());
    n->Destroy();
    engine.Step(0.1);  // freed; the counts were checked before
}

namespace {
struct AddsInDestroyed : Node {
    Ref<Node>* added;
    explicit AddsInDestroyed(Ref<Node>* a) : added(a) {}
    void OnDestroyed() override {
        // The engine is already destroying this node when the hook runs, so the new child joins a
        // parent that is on its way out.
        Node* c = AddChild<Node>();
        *added = c;
        c->Destroy();  // must not be queued twice or outlive its parent
    }
};
}  // namespace

TEST(NodeLifecycle, NodeAddedUnderADyingParentGoesWithIt) {
    Engine engine;
    Ref<Node> added;
    auto* n = engine.sceneRoot().AddChild<AddsInDestroyed>(&added);
    size_t before = engine.liveNodeCount();
    n->Destroy();
    engine.Step(0.1);
    EXPECT_FALSE(added);
    // The count was taken before the child existed. Being exactly 1 lower means that both n and
    // the child added during its destruction are gone.
    EXPECT_EQ(engine.liveNodeCount(), before - 1);
    // One more frame, so that an entry left behind for the child would be met here.
    engine.Step(0.1);
}

TEST(NodeLifecycle, DeferredFunctionsRunAfterDestructionAndMayDestroyMoreInTheSameFrame) {
    Engine engine;
    auto* a = engine.sceneRoot().AddChild<Node>();
    auto* b = engine.sceneRoot().AddChild<Node>();
    Ref<Node> rb(b);
    bool sawAGone = false;
    a->Destroy();
    engine.Defer([&] {
        // Of a and b only b may be left at this point; a count of 1 shows that a was removed
        // before this function ran.
        sawAGone = engine.sceneRoot().childCount() == 1;
        // This request comes after the frame has already destroyed a, yet b has to be gone when
        // the same Step returns.
        b->Destroy();
    });
    engine.Step(0.1);
    EXPECT_TRUE(sawAGone);
    EXPECT_EQ(engine.sceneRoot().childCount(), 0u);
}

namespace {
struct Thrower : Node {
    void OnStart() override { throw std::runtime_error("start failed"); }
};
struct Counter : Node {
    int* starts;
    explicit Counter(int* s) : starts(s) {}
    void OnStart() override { ++*starts; }
};
}  // namespace

TEST(NodeLifecycle, AFailingHookIsReportedButTheFrameStillFinishes) {
    Engine engine;
    int starts = 0;
    // Added before the Counter, so its exception comes first and must not keep the later node from
    // starting.
    engine.sceneRoot().AddChild<Thrower>();
    engine.sceneRoot().AddChild<Counter>(&starts);
    auto* doomed = engine.sceneRoot().AddChild<Node>();
    doomed->Destroy();
    EXPECT_THROW(engine.Step(0.1), std::runtime_error);
    EXPECT_EQ(starts, 1) << "the other node still started";
    EXPECT_EQ(engine.sceneRoot().childCount(), 2u) << "the destroyed node was still freed";
    // The failed start is not tried again, so the next frame passes without an exception.
    EXPECT_NO_THROW(engine.Step(0.1));
    // An exception has left Step in between; the current engine must still be this one.
    EXPECT_EQ(Engine::Current(), &engine);
}

TEST(NodeLifecycle, SceneReloadRebuildsTheSceneAndKeepsThePersistentRootAndItsChildren) {
    RegisterPlatformTypes();
    Engine engine;
    engine.templates().LoadText(
        R"({"MainScene": {"type": "Node", "children": [{"name": "UIRoot", "type": "Node"}]}})", "scene.json");
    engine.SetSceneTemplate("MainScene");
    engine.LoadScene();
    engine.Step(0.1);
    Node* uiRoot = engine.sceneRoot().Find("MainScene/UIRoot");
    ASSERT_NE(uiRoot, nullptr);
    Ref<Node> oldUi(uiRoot);

    auto* manager = engine.sceneRoot().AddChild<Node>();
    manager->SetName("GAMEManager");
    auto* sub = manager->AddChild<Node>();
    // Takes manager, together with sub, out of the scene: afterwards it is found under the
    // persistent root, at the same address.
    engine.MakePersistent(manager);
    Ref<Node> rm(manager), rs(sub);

    int loaded = 0;
    engine.LoadScene([&] { ++loaded; });
    engine.Step(0.1);
    EXPECT_EQ(loaded, 1);
    EXPECT_FALSE(oldUi) << "the old scene is gone";
    EXPECT_NE(engine.sceneRoot().Find("MainScene/UIRoot"), nullptr) << "and built anew";
    // The 1 is the new MainScene. The old one is gone, and manager no longer counts under this
    // root.
    EXPECT_EQ(engine.sceneRoot().childCount(), 1u);
    EXPECT_TRUE(rm);
    EXPECT_TRUE(rs);
    EXPECT_EQ(engine.persistentRoot().Find("GAMEManager"), manager);
    EXPECT_EQ(engine.sceneLoadCount(), 2u);
}
