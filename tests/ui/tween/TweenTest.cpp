// Tweens stepped on the engine clock with fixed frames of binary fractions, so times are exact.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "game/GameTypes.h"
#include "platform/Engine.h"
#include "platform/widgets/CanvasGroup.h"
#include "platform/widgets/Image.h"
#include "ui/tween/UITweenAlpha.h"
#include "ui/tween/UITweenColor.h"
#include "ui/tween/UITweenPosition.h"
#include "ui/tween/UITweenRotation.h"
#include "ui/tween/UITweenScale.h"
#include "ui/tween/UITweener.h"

using namespace runehold;
using platform::Color;
using platform::Vec3;

namespace {

// A tween whose property is a plain number, to read progress and direction directly.
struct ProbeTween : UITweener {
    // -1 lies outside the 0 to 10 that a plain run produces, so a probe that was not applied yet
    // cannot be mistaken for one at its start.
    float value = -1;
    // Each application in order with its progress and direction, for tests that count steps or
    // check that both ends were applied.
    std::vector<std::pair<float, bool>> applied;

  protected:
    // A tween without a target ends at once, so the probe has to claim one to run its full
    // duration.
    bool HasTarget() const override { return true; }
    // Progress runs from 0 to 1 in both directions and isForward decides what it means: 0.25 gives
    // 2.5 forward and 7.5 in reverse.
    void ApplyProgress(float p, bool isForward) override {
        value = ValueAt(0, 10, p, isForward);
        applied.emplace_back(p, isForward);
    }
};

class TweenTest : public ::testing::Test {
  protected:
    TweenTest() { RegisterGameTypes(); }

    // A probe under a plain holder node, counting and recording its finishes.
    ProbeTween* Probe(float duration, int mode = UITweener::kOnce) {
        // Probes sit under the holder rather than the scene root, so a test can deactivate their
        // parent.
        auto* t = holder->AddChild<ProbeTween>();
        t->duration = duration;
        t->mode = mode;
        // Stores the value at the moment of finishing, which a loop overwrites right away when it
        // restarts. A test that sets its own onFinish gives up this record.
        t->onFinish = [this, t] { finishValues.push_back(t->value); };
        return t;
    }
    // With the default step four frames make one second.
    void Frames(int n, double dt = 0.25) { engine.Run(n, dt); }

    platform::Engine engine;
    // Must stay declared after engine, because members are initialised in order of declaration and
    // this one uses the engine's root.
    platform::Node* holder = engine.sceneRoot().AddChild<platform::Node>();
    std::vector<float> finishValues;
};

// Turns vectors and colours into plain lists, so one check can compare every kind channel by
// channel.
std::vector<float> Floats(Vec3 v) {
    return {v.x, v.y, v.z};
}
std::vector<float> Floats(Color c) {
    return {c.r, c.g, c.b, c.a};
}

// --- what each kind animates

struct KindCase {
    const char* name;
    // Builds the target and its tween (under the target, which it picks up by itself) and returns
    // the tween plus a reader of the animated property.
    std::function<UITweener*(platform::Node& root, std::function<std::vector<float>()>& read)> make;
    // Expected channels in the same order and number as the reader returns them.
    std::vector<float> from, to;
};

// The readers capture raw node pointers. They stay usable because the nodes belong to the scene of
// the engine that runs the test.
const KindCase kKinds[] = {
    {"AlphaOfCanvasGroup",
     [](platform::Node& root, auto& read) {
         auto* g = root.AddChild<platform::CanvasGroup>();
         auto* t = g->AddChild<UITweenAlpha>();
         t->from = 0.2f, t->to = 1;
         read = [g] { return std::vector<float>{g->alpha}; };
         return t;
     },
     {0.2f},
     {1}},
    {"AlphaOfGraphicKeepsItsColour",
     [](platform::Node& root, auto& read) {
         auto* img = root.AddChild<platform::Image>();
         // Three different colour channels, so the test notices if fading the alpha disturbs or
         // swaps any of them.
         img->color = {0.25f, 0.5f, 0.75f, 1};
         auto* t = img->AddChild<UITweenAlpha>();
         t->from = 1, t->to = 0;
         read = [img] { return Floats(img->color); };
         return t;
     },
     {0.25f, 0.5f, 0.75f, 1},
     {0.25f, 0.5f, 0.75f, 0}},
    {"Color",
     [](platform::Node& root, auto& read) {
         auto* img = root.AddChild<platform::Image>();
         auto* t = img->AddChild<UITweenColor>();
         t->from = {1, 0, 0, 1}, t->to = {0, 1, 0.5f, 0};
         read = [img] { return Floats(img->color); };
         return t;
     },
     {1, 0, 0, 1},
     {0, 1, 0.5f, 0}},
    {"Position",
     [](platform::Node& root, auto& read) {
         auto* n = root.AddChild<platform::Node>();
         auto* t = n->AddChild<UITweenPosition>();
         t->from = {0, -100, 4}, t->to = {200, 100, 0};
         read = [n] { return Floats(n->localPosition); };
         return t;
     },
     {0, -100, 4},
     {200, 100, 0}},
    {"Rotation",
     [](platform::Node& root, auto& read) {
         auto* n = root.AddChild<platform::Node>();
         auto* t = n->AddChild<UITweenRotation>();
         // A full turn: the angles must run as plain numbers from -30 to 330. Taking the shortest
         // way between the two would not move at all.
         t->from = {0, 0, -30}, t->to = {0, 0, 330};
         read = [n] { return Floats(n->localEulerAngles); };
         return t;
     },
     {0, 0, -30},
     {0, 0, 330}},
    {"Scale",
     [](platform::Node& root, auto& read) {
         auto* n = root.AddChild<platform::Node>();
         auto* t = n->AddChild<UITweenScale>();
         t->from = {0, 0, 1}, t->to = {1.5f, 1.5f, 1};
         read = [n] { return Floats(n->localScale); };
         return t;
     },
     {0, 0, 1},
     {1.5f, 1.5f, 1}},
};

void ExpectAt(const std::vector<float>& got, const KindCase& c, float p, bool forward,
              const std::string& when) {
    // Guards the indexing below. A fatal failure here leaves only this helper, not the calling
    // test.
    ASSERT_EQ(got.size(), c.from.size());
    for (size_t i = 0; i < got.size(); ++i) {
        float diff = c.to[i] - c.from[i];
        float want = forward ? c.from[i] + p * diff : c.to[i] - p * diff;
        EXPECT_NEAR(got[i], want, 1e-5f) << c.name << " channel " << i << " " << when;
    }
}

TEST_F(TweenTest, EachKindMovesItsPropertyForwardAndBackAtKnownTimes) {
    for (const KindCase& c : kKinds) {
        for (bool forward : {true, false}) {
            std::function<std::vector<float>()> read;
            // A new target for each direction, so neither run starts from values the other left
            // behind.
            UITweener* t = c.make(engine.sceneRoot(), read);
            t->duration = 1;
            forward ? t->PlayForward() : t->PlayReverse();
            // Checked before any frame has run: playing applies the start value at once, so
            // nothing shows its old state for a frame.
            ExpectAt(read(), c, 0, forward, "at start");
            EXPECT_FALSE(t->isFinished);
            for (int k = 1; k <= 3; ++k) {
                Frames(1);
                ExpectAt(read(), c, 0.25f * k, forward, "after " + std::to_string(k) + " frames");
            }
            Frames(1);
            ExpectAt(read(), c, 1, forward, "at the end");
            EXPECT_TRUE(t->isFinished) << c.name;
            // The handle to the running tween is empty once a run is over, in step with
            // isFinished.
            EXPECT_FALSE(t->tweener) << c.name;
            // Beginning and finishing depend on the direction given: with forward false the
            // beginning is `to` and the finish is `from`.
            t->ResetToBeginning(forward);
            ExpectAt(read(), c, 0, forward, "after ResetToBeginning");
            t->ResetToFinishing(forward);
            ExpectAt(read(), c, 1, forward, "after ResetToFinishing");
        }
    }
}

TEST_F(TweenTest, AKindWithoutTargetEndsAtOnceAndStillFinishes) {
    int finished = 0;
    // The holder has neither an alpha nor a colour to animate, and the scene root is not accepted
    // as a target for position or scale.
    std::vector<UITweener*> tweens{holder->AddChild<UITweenAlpha>(), holder->AddChild<UITweenColor>(),
                                   engine.sceneRoot().AddChild<UITweenPosition>(),
                                   engine.sceneRoot().AddChild<UITweenScale>()};
    for (UITweener* t : tweens) {
        // A long duration and no frames below, so the four finishes can only come from the play
        // calls themselves. Code waiting for onFinish is thus not left hanging by a tween with
        // nothing to move.
        t->duration = 5;
        t->onFinish = [&] { ++finished; };
        t->PlayForward();
    }
    EXPECT_EQ(finished, 4);
    EXPECT_EQ(engine.sceneRoot().localPosition, Vec3{}) << "a tween straight under the scene leaves it alone";
}

TEST_F(TweenTest, ATargetDestroyedMidRunIsLeftAlone) {
    auto* n = holder->AddChild<platform::Node>();
    auto* t = holder->AddChild<UITweenPosition>();
    // Set by hand because the tween would otherwise pick its parent, the holder, which outlives
    // this test's Destroy.
    t->tweenTransform = n;
    t->to = {10, 0, 0};
    t->PlayForward();
    Frames(1);
    // Destroyed a quarter second into the run. The remaining frames have to notice that the target
    // is gone, yet still bring the run to its end.
    n->Destroy();
    Frames(10);
    EXPECT_TRUE(t->isFinished);
}

TEST_F(TweenTest, AlphaOnAGraphicRereadsItsColourAtEachReset) {
    auto* img = holder->AddChild<platform::Image>();
    img->color = {1, 0, 0, 1};
    auto* t = img->AddChild<UITweenAlpha>();
    t->duration = 1;
    img->color = {0, 0, 1, 1};  // changed after creation, before the reset
    t->PlayForward();
    // Blue comes from the colour set after the tween was added, and alpha 0 is the start value. A
    // colour remembered from creation would have brought the red back.
    EXPECT_EQ(img->color, (Color{0, 0, 1, 0}));
}

// --- time scale, real time, delay

struct ClockCase {
    bool ignoreTimeScale;
    float timeScale;
    int finishFrame;  // frame (of 0.125 s) at which the run ends; 0 = never
    int midFrame;     // a frame with progress 0.5
};

TEST_F(TweenTest, GameTimeTweensFollowTheTimeScaleAndRealTimeTweensRunOn) {
    // Delay 0.5 s and duration 1 s, frames of 0.125 s real time.
    const ClockCase cases[] = {
        {false, 1, 12, 8}, {false, 2, 6, 4}, {false, 0, 0, 0},
        {true, 1, 12, 8},  {true, 2, 12, 8}, {true, 0, 12, 8},
    };
    for (const ClockCase& c : cases) {
        // An engine for each case, so its time scale and clock do not carry over to the next.
        platform::Engine e;
        auto* t = e.sceneRoot().AddChild<ProbeTween>();
        // Delay plus duration is 1.5 s, 12 frames of 0.125 s, and half progress falls at 1 s,
        // frame 8. Scale 2 halves both to 6 and 4 for game time and leaves real time as it is.
        t->delay = 0.5f;
        t->duration = 1;
        t->ignoreTimeScale = c.ignoreTimeScale;
        e.clock().SetTimeScale(c.timeScale);
        t->PlayForward();
        const std::string what = std::string(c.ignoreTimeScale ? "real" : "game") + " time at scale " +
                                 std::to_string(c.timeScale);
        EXPECT_EQ(t->value, 0) << what << ": the start value is applied before the delay";
        if (c.finishFrame == 0) {
            // 25 s of real time at scale 0: a game-time tween must not even get through its delay.
            e.Run(200, 0.125);
            EXPECT_FALSE(t->isFinished) << what;
            EXPECT_EQ(t->value, 0) << what << ": stalled";
            continue;
        }
        e.Run(c.midFrame, 0.125);
        EXPECT_FLOAT_EQ(t->value, 5) << what;
        // Stops one frame short of the end, e.g. 12 - 8 - 1 = 3 more frames, so the step after it
        // pins the exact finishing frame.
        e.Run(c.finishFrame - c.midFrame - 1, 0.125);
        EXPECT_FALSE(t->isFinished) << what << ": one frame before the end";
        e.Step(0.125);
        EXPECT_TRUE(t->isFinished) << what;
        EXPECT_EQ(t->value, 10) << what;
    }
}

TEST_F(TweenTest, RealTimeTweensStepOnTheirOwnIntervalInShortFrames) {
    // The duration is longer than the 62.5 ms run below, so the final application does not add to
    // the count.
    auto* t = Probe(0.1f);
    t->ignoreTimeScale = true;
    t->PlayForward();
    Frames(64, 1.0 / 1024);  // 62.5 ms
    // Applied at elapsed 0 and then once per 0.01 s of real time, not every frame.
    EXPECT_GE(t->applied.size(), 6u);
    // The start plus six intervals of 0.01 s make about 7. The range allows for rounding at the
    // interval borders, while one application per frame would give over 60.
    EXPECT_LE(t->applied.size(), 8u);
}

// --- modes

struct ModeCase {
    int mode;
    std::vector<float> values;  // after each frame of 0.25 s (duration 0.5)
    std::vector<float> finishes;
};

// A loop's finishing frame reads 0, not 10, because the next run applies its start value in that
// same frame; the 10 shows only in finishes. Ping-pong has no such jump, as its reverse run starts
// at the value just reached.
TEST_F(TweenTest, ModesReplayInTheSameOrTheOtherDirectionAndFinishEveryRun) {
    const ModeCase cases[] = {
        {UITweener::kOnce, {5, 10, 10, 10, 10, 10}, {10}},
        {3, {5, 10, 10, 10, 10, 10}, {10}},  // unknown modes play once
        {UITweener::kLoop, {5, 0, 5, 0, 5, 0}, {10, 10, 10}},
        {UITweener::kPingPong, {5, 10, 5, 0, 5, 10}, {10, 0, 10}},
    };
    for (const ModeCase& c : cases) {
        // The probes of all cases record into the same vector, so it is emptied for each.
        finishValues.clear();
        auto* t = Probe(0.5f, c.mode);
        t->PlayForward();
        std::vector<float> values;
        for (size_t i = 0; i < c.values.size(); ++i) {
            Frames(1);
            values.push_back(t->value);
        }
        EXPECT_EQ(values, c.values) << "mode " << c.mode;
        EXPECT_EQ(finishValues, c.finishes) << "mode " << c.mode;
        EXPECT_EQ(t->isFinished, c.mode != UITweener::kLoop && c.mode != UITweener::kPingPong);
        // Looping probes do not end by themselves and would go on adding finishes during the next
        // case.
        t->Destroy();
    }
}

TEST_F(TweenTest, ZeroDurationAppliesStartThenEndAndFinishesAtOnce) {
    auto* t = Probe(0);
    t->PlayForward();
    // Even without duration both ends are applied, in order, before PlayForward returns.
    EXPECT_EQ(t->applied, (std::vector<std::pair<float, bool>>{{0.f, true}, {1.f, true}}));
    EXPECT_EQ(finishValues, std::vector<float>{10});
    EXPECT_TRUE(t->isFinished);
    EXPECT_FALSE(t->tweener);
}

TEST_F(TweenTest, ZeroDurationLoopReplaysOncePerFrameInsteadOfSpinning) {
    auto* t = Probe(0, UITweener::kPingPong);
    t->PlayForward();
    // The first run finishes inside PlayForward; each replay then waits for a frame, so three
    // frames bring the count to 4. Replaying at once would keep the call from returning.
    EXPECT_EQ(finishValues.size(), 1u);
    Frames(3);
    EXPECT_EQ(finishValues, (std::vector<float>{10, 0, 10, 0}));
    // The next replay is already waiting at this point, and Stop has to cancel it too.
    t->Stop();
    Frames(3);
    EXPECT_EQ(finishValues.size(), 4u);
}

TEST_F(TweenTest, InstantTweensReplayingEachOtherFromTheirFinishTakeAFramePerHop) {
    auto* a = Probe(0);
    auto* b = Probe(0);
    int hops = 0;
    // The two actions call each other's tween, so a play from inside a finish must be put off.
    // PlayForward then returns after one hop, and four frames add one hop each.
    a->onFinish = [&] {
        ++hops;
        b->PlayForward();
    };
    b->onFinish = [&] {
        ++hops;
        a->PlayForward();
    };
    a->PlayForward();  // would never return if each finish played the other at once
    EXPECT_EQ(hops, 1);
    Frames(4);
    EXPECT_EQ(hops, 5);
}

TEST_F(TweenTest, AnOvershootingCurvePassesTheEndDuringTheRunAndFinishesOnCurveAtOne) {
    auto* t = Probe(1);
    // At half time the curve gives 1.5, so the value is 15, beyond the plain range. It ends at
    // 1.2, so the run finishes on 12; progress must not be clamped to 1 after the curve.
    t->tweenCurve = *platform::Curve::FromKeys({{0, 0}, {0.5f, 1.5f}, {1, 1.2f}});
    t->PlayForward();
    Frames(2);
    EXPECT_FLOAT_EQ(t->value, 15);
    Frames(2);
    EXPECT_FLOAT_EQ(t->value, 12) << "tweenCurve(1), not the plain end value";
    EXPECT_EQ(finishValues, std::vector<float>{12});
}

// --- starting, stopping, replacing

TEST_F(TweenTest, PlayForwardDuringAReverseRunJumpsToTheForwardStartWithoutTheOldFinish) {
    auto* t = Probe(1);
    t->PlayReverse();
    Frames(2);
    EXPECT_EQ(t->value, 5);
    // A new run replaces the old one and starts from its own beginning, so the value jumps from 5
    // to 0 instead of turning round where it was.
    t->PlayForward();
    EXPECT_EQ(t->value, 0);
    // Three of the four frames: the replaced run would have ended by now, so an empty record shows
    // that it was dropped.
    Frames(3);
    EXPECT_TRUE(finishValues.empty()) << "the reverse run never finished";
    Frames(1);
    EXPECT_EQ(finishValues, std::vector<float>{10});
}

TEST_F(TweenTest, StopKeepsTheValueAndNeverFinishes) {
    auto* t = Probe(1, UITweener::kLoop);
    t->PlayForward();
    Frames(1);
    t->Stop();
    // isFinished means only that no run is in progress. It turns true after Stop although onFinish
    // was not called.
    EXPECT_TRUE(t->isFinished);
    EXPECT_FALSE(t->tweener);
    // Two seconds, enough for two more loops had the tween kept running.
    Frames(8);
    EXPECT_EQ(t->value, 2.5f);
    EXPECT_TRUE(finishValues.empty());
}

TEST_F(TweenTest, StopOrReplayFromTheFinishActionWinsOverTheMode) {
    auto* t = Probe(0.5f, UITweener::kLoop);
    // The tween must look at its state again after calling onFinish and repeat only if the action
    // left it alone.
    t->onFinish = [t] { t->Stop(); };
    t->PlayForward();
    Frames(4);
    EXPECT_TRUE(t->isFinished);
    EXPECT_EQ(t->value, 10) << "the loop did not restart";

    int finishes = 0;
    // Replays only on the first finish; otherwise the action would start a new run at each one.
    t->onFinish = [t, &finishes] {
        if (++finishes == 1) t->PlayReverse();
    };
    t->PlayForward();
    Frames(2);
    // The run ended in this frame. A loop restart would have left 0 here, while a reverse run
    // begins at 10.
    EXPECT_EQ(t->value, 10) << "the reverse run started at `to`";
    Frames(1);
    EXPECT_EQ(t->value, 5) << "and was not replaced by the loop's forward run";

    finishes = 0;
    t->onFinish = [t, &finishes] {
        ++finishes;
        // The tween destroys itself from inside its own action, so nothing of it may be used for a
        // repeat once the action returns.
        t->Destroy();
    };
    // Becomes empty when the node is destroyed; the raw pointer t would still look valid.
    platform::Ref<ProbeTween> alive(t);
    t->PlayForward();
    Frames(4);
    EXPECT_FALSE(alive);
    EXPECT_EQ(finishes, 1) << "a destroyed loop does not go on";
}

TEST_F(TweenTest, AFinishActionMayClearItselfAndHideTheTween) {
    // How a window closes: its tween's finish deactivates the window and drops the action.
    auto* window = holder->AddChild<platform::CanvasGroup>();
    auto* t = window->AddChild<UITweenAlpha>();
    t->duration = 0.5f;
    int closed = 0;
    t->onFinish = [&] {
        // The action drops itself while it is running and uses its captures afterwards, so the
        // tween has to keep the callable alive until the call returns.
        t->onFinish = nullptr;
        window->SetActive(false);
        ++closed;
    };
    // In reverse the alpha ends at `from`, 0, which has to be applied before the action hides the
    // window.
    t->PlayReverse();
    Frames(4);
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(window->alpha, 0);
    EXPECT_TRUE(t->isFinished);
}

TEST_F(TweenTest, DeactivationEndsTheRunAndPlayOnActiveStartsAgainFromTheBeginning) {
    auto* t = Probe(1);
    t->playOnActive = true;
    t->PlayForward();
    Frames(2);
    // Deactivates the parent, not the tween, so this also covers a tween hidden together with the
    // window around it.
    holder->SetActive(false);
    EXPECT_TRUE(t->isFinished) << "no run is in progress";
    EXPECT_FALSE(t->tweener);
    Frames(8);
    EXPECT_EQ(t->value, 5);
    // The run starts over from 0 instead of going on from 5, and the start value is there before
    // the next frame.
    holder->SetActive(true);
    EXPECT_EQ(t->value, 0);
    EXPECT_FALSE(t->isFinished);
    Frames(4);
    // One entry only: the run cut off by the deactivation did not count as finished.
    EXPECT_EQ(finishValues, std::vector<float>{10});

    t->SetActive(false);
    // The value stays at 10, so a refused play does not even apply the start value.
    t->PlayForward();  // refused while inactive
    EXPECT_TRUE(t->isFinished);
    EXPECT_EQ(t->value, 10);
}

// --- templates

constexpr const char* kWindow = R"({
  "FadingWindow": {
    "type": "CanvasGroup",
    "active": false,
    "children": [
      {"name": "Panel", "type": "Widget"},
      {"name": "Fade", "type": "UITweenAlpha",
       "fields": {"mode": 4, "tweenCurve": "EaseIn", "delay": 0.25, "duration": 0.5,
                  "ignoreTimeScale": true, "playOnActive": true, "from": 0, "to": 1}},
      {"name": "Slide", "type": "UITweenPosition",
       "fields": {"tweenTransform": "Panel", "tweenCurve": [[0, 0], [1, 1]], "duration": 0.5,
                  "from": [0, -50, 0], "to": [0, 0, 0]}}
    ]
  }
})";

TEST_F(TweenTest, TemplatesCarryTheSettingsAndCopiesShareNoRunState) {
    engine.templates().LoadText(kWindow, "windows.json");
    auto* w = engine.Instantiate<platform::CanvasGroup>("FadingWindow");
    ASSERT_NE(w, nullptr);
    auto* fade = dynamic_cast<UITweenAlpha*>(w->Find("Fade"));
    auto* slide = dynamic_cast<UITweenPosition*>(w->Find("Slide"));
    ASSERT_TRUE(fade && slide);
    EXPECT_EQ(fade->mode, UITweener::kPingPong);
    EXPECT_EQ(fade->tweenCurve.ease(), platform::Curve::Ease::EaseIn);
    EXPECT_EQ(fade->delay, 0.25f);
    EXPECT_TRUE(fade->ignoreTimeScale);
    // The Fade node names no target in its fields, unlike Slide, whose path to "Panel" is resolved
    // within the same template.
    EXPECT_EQ(fade->canvas.get(), w) << "the window's own group, found by itself";
    EXPECT_EQ(slide->tweenTransform.get(), w->Find("Panel"));
    EXPECT_TRUE(fade->isFinished) << "nothing plays while the window is hidden";

    // Stops game time. The fade still has to run, as its template sets ignoreTimeScale.
    engine.clock().SetTimeScale(0);
    w->SetActive(true);
    EXPECT_EQ(w->alpha, 0);
    // 0.5 s less 0.25 s of delay leaves half of the duration, and EaseIn squares it: 0.5 * 0.5 =
    // 0.25.
    engine.Run(4, 0.125);  // 0.25 s of delay, then half the duration: EaseIn gives a quarter
    EXPECT_FLOAT_EQ(w->alpha, 0.25f);

    fade->onFinish = [] {};
    // Copied while the original is in mid-run and has an action set, the state most likely to
    // leak. Settings come along, but neither the action nor the run does.
    auto* copy = engine.Duplicate(*w);
    auto* copyFade = dynamic_cast<UITweenAlpha*>(copy->Find("Fade"));
    ASSERT_NE(copyFade, nullptr);
    EXPECT_FALSE(copyFade->onFinish);
    EXPECT_TRUE(copyFade->isFinished);
    // The reference must point to the copy's own group. Pointing to the original, the copy would
    // fade the wrong window.
    EXPECT_EQ(copyFade->canvas.get(), copy);
    EXPECT_EQ(copyFade->duration, 0.5f);
}

TEST_F(TweenTest, BadTweenTemplatesAreRefusedWithThePath) {
    const std::pair<const char*, const char*> cases[] = {
        {R"({"T": {"type": "UITweenScale", "fields": {"mode": "fast"}}})", "/T/fields/mode"},
        {R"({"T": {"type": "UITweenColor", "fields": {"tweenCurve": "Bouncy"}}})", "/T/fields/tweenCurve"},
        {R"({"T": {"type": "UITweenPosition", "fields": {"tweenTransform": "Missing"}}})", "tweenTransform"},
    };
    for (auto& [json, path] : cases) {
        try {
            engine.templates().LoadText(json, "bad.json");
            ADD_FAILURE() << json << " was accepted";
        } catch (const platform::TemplateLoadError& e) {
            EXPECT_NE(std::string(e.what()).find("bad.json"), std::string::npos) << e.what();
            // Each case is a wrong type, an unknown curve name or an unresolved path; the error
            // has to name both the file and the field concerned.
            EXPECT_NE(std::string(e.what()).find(path), std::string::npos) << e.what();
        }
        // All cases define "T", so a template left over from a refused text would show up here.
        EXPECT_FALSE(engine.templates().Has("T"));
    }
}

}  // namespace
