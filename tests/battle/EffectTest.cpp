/*
 * Drives the battle map's short-lived visuals and its gauges and speech boxes in a small world
 * that advances in fixed steps, and reads their public state after each stretch of time. Effects
 * start on their first step, move along a path and remove themselves when their duration ends, so
 * the tests watch them through references that turn false on destruction. Time checks come in
 * pairs, one just before the expected moment and one just after. Effects follow scaled game time,
 * while speech runs on real time and passes queued texts from its controller to its box.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "MapObjectTestWorld.h"
#include "battle/UIBigGaugeBar.h"
#include "battle/UIDamageEffect.h"
#include "battle/UIEffect.h"
#include "battle/UIGaugeBar.h"
#include "battle/UIGoldEffect.h"
#include "battle/UISpeechBox.h"
#include "battle/UISpeechController.h"
#include "battle/UITextEffect.h"

using namespace runehold;
using namespace runehold::testing;
using platform::Vec3;

namespace {
// One step of the test world, 1/256 s. As a power of two it adds up without rounding, so 0.125 s
// is exactly 32 steps.
constexpr double kDt = MapWorld::kDt;
}

TEST(Effect, LivesForItsDurationInGameTime) {
    MapWorld w;
    UIEffect* fx = w.objects->CreateEffect("PhysicsHit", {100, 0, 0});  // 0.3 s
    ASSERT_NE(fx, nullptr);
    // The effect destroys itself, so a plain pointer would dangle. The reference turns false
    // instead and can be tested safely.
    platform::Ref<UIEffect> ref(fx);
    UIEffect* stays = w.objects->CreateEffect("PhysicsHit", {100, 0, 0});
    // A duration of zero means that the effect has no end, not that it ends at once; it is still
    // there more than five seconds later.
    stays->duration = 0;
    platform::Ref<UIEffect> stayRef(stays);

    w.engine.Step(kDt);  // starts
    // Two seconds pass with game time stopped, far more than the 0.3 s the effect lives, so
    // counting real time would remove it here.
    w.engine.clock().SetTimeScale(0);
    w.Run(2.0);
    EXPECT_TRUE(ref);  // paused game time holds it
    w.engine.clock().SetTimeScale(1);
    // Stops short of the end of the 0.3 s; the two further steps below carry it past.
    w.Run(0.3 - 2 * kDt);
    EXPECT_TRUE(ref);
    w.Run(2 * kDt);
    EXPECT_FALSE(ref);
    w.Run(5);
    EXPECT_TRUE(stayRef);
}

TEST(Effect, EffectsOfATargetGoWithIt) {
    MapWorld w;
    auto* u = w.Spawn(100, Team::Enemy);
    UIEffect* loose = w.objects->CreateEffect("LevelUpEffect", {}, u);
    // Without an end of its own, the effect can disappear only together with its target. No step
    // runs after the removal, so it has to go at once.
    loose->duration = 0;
    platform::Ref<UIEffect> ref(loose);
    u->RemoveObject();
    EXPECT_FALSE(ref);
}

TEST(DamageEffect, CriticalLooks) {
    MapWorld w;
    auto* n = w.map->AddChild<UIDamageEffect>();
    struct Case {
        bool critical;
        platform::Color color;
        int size;
    } cases[] = {{true, {1, 0, 0, 1}, 80}, {false, {1, 1, 1, 1}, 50}, {true, {1, 0, 0, 1}, 80}};
    // The critical look comes back in the third case, which shows that each call sets both colour
    // and size and nothing sticks from the call before.
    for (auto& c : cases) {
        n->SetCritical(c.critical);
        EXPECT_EQ(n->isCritical(), c.critical);
        EXPECT_EQ(n->textColor, c.color);
        EXPECT_EQ(n->maxTextSize, c.size);
    }
    n->SetValue(BigInt(123456.0));
    EXPECT_EQ(n->text, BigInt(123456.0).ToString());
}

TEST(DamageEffect, RisesFromWhereItIsPlacedAndGoes) {
    MapWorld w;
    auto* u = w.Spawn(200, Team::Enemy);
    // The cast picks the overload that takes a map object as the source. The number is created as
    // a child of the unit that was hit, which is why it is searched for there.
    w.objects->CreateHitEffect(BigInt(10), static_cast<UIMapObject*>(nullptr), u, false);
    std::vector<UIDamageEffect*> numbers;
    u->GetComponentsInChildren<UIDamageEffect>(numbers);
    ASSERT_EQ(numbers.size(), 1u);
    UIDamageEffect* n = numbers[0];
    platform::Ref<UIDamageEffect> ref(n);
    // The rise is relative to the spot where the number was placed, so its start position has to
    // be read before the first step moves it.
    Vec3 placed = n->localPosition;
    Vec3 from = n->riseFrom, to = n->riseTo;
    float rise = n->riseTime;
    float life = n->duration;
    ASSERT_GT(life, rise);

    // The first step only puts the number at the start of its rise. From the second step on it
    // moves in a straight line, by kDt / rise of the way: with a rise of 0.5 s that would be
    // 1/128.
    w.engine.Step(kDt);
    EXPECT_NEAR(n->localPosition.y, placed.y + from.y, 1e-4);
    w.engine.Step(kDt);
    EXPECT_NEAR(n->localPosition.y, placed.y + from.y + (to.y - from.y) * (kDt / rise), 1e-3);
    // One step of the rise is already done, so this completes it. The number then rests at the end
    // point until its duration is over.
    w.Run(rise - kDt);
    EXPECT_NEAR(n->localPosition.y, placed.y + to.y, 1e-4);
    EXPECT_NEAR(n->localPosition.x, placed.x + to.x, 1e-4);
    w.Run(life - rise);
    EXPECT_FALSE(ref);
}

TEST(GoldEffect, FlightPassesThePeakAndLands) {
    MapWorld w;
    auto* coin = w.map->AddChild<UIGoldEffect>();
    coin->duration = 2.0f;
    coin->topPos = {100, 150, 0};
    // With a duration of 2, t = 1.6 s is the time for the full horizontal distance and h = 0.8 s
    // the moment of the peak. Halfway through, x is 0.8 / 1.6 * 100 = 50.
    float t = 1.6f, h = 0.8f;
    bool landed = false;
    Vec3 p = coin->FlightPosition(0, landed);
    EXPECT_FALSE(landed);
    EXPECT_FLOAT_EQ(p.y, 0);
    p = coin->FlightPosition(h, landed);
    EXPECT_FALSE(landed);
    EXPECT_NEAR(p.y, 150, 1e-3);  // passes the top height at h
    EXPECT_NEAR(p.x, h / t * 100, 1e-4);
    // Back on the ground after h: the flight ends where it lands.
    float v = (150 + h * 1000 * h * 0.5f) / h;
    float down = 2 * v / 1000;
    ASSERT_LT(down + 0.01f, coin->duration);
    p = coin->FlightPosition(down + 0.01f, landed);
    EXPECT_TRUE(landed);
    EXPECT_FLOAT_EQ(p.y, 0);
    EXPECT_NEAR(p.x, (down + 0.01f) / t * 100, 1e-3);
    // Out of time: on the ground at the far end.
    coin->gravity = 10;
    // With a gravity of 10 the launch speed is 191.5 and the fall would take 38.3 s, so here only
    // the end of the duration can land the coin. It is put on the ground with the full distance
    // covered.
    p = coin->FlightPosition(2.0f, landed);
    EXPECT_TRUE(landed);
    EXPECT_EQ(p, (Vec3{100, 0, 0}));

    coin->duration = 0;  // no flight time: lies at once, no division by zero
    p = coin->FlightPosition(0, landed);
    EXPECT_TRUE(landed);
    EXPECT_EQ(p, (Vec3{100, 0, 0}));
}

TEST(GoldEffect, CoinFromTheTemplateFliesAndIsRemoved) {
    MapWorld w;
    UIEffect* fx = w.objects->CreateEffect("GoldEffect", {500, 0, 0});
    auto* coin = dynamic_cast<UIGoldEffect*>(fx);
    ASSERT_NE(coin, nullptr);
    ASSERT_TRUE(coin->pos);
    platform::Ref<UIEffect> ref(fx);
    coin->duration = 1.5f;  // long enough that every throw lands before the coin goes
    // The random throw is chosen when the coin starts, so its peak is known only after one step.
    w.engine.Step(kDt);
    EXPECT_GE(coin->topPos.x, -150);
    EXPECT_LT(coin->topPos.x, 150);
    EXPECT_GE(coin->topPos.y, 120);
    EXPECT_LT(coin->topPos.y, 180);
    // The peak is drawn in whole units, so a cast to int and back must not change it.
    EXPECT_EQ(coin->topPos.x, static_cast<float>(static_cast<int>(coin->topPos.x)));

    float maxY = 0;
    // The guard ends the loop after 1000 steps if the flight never finishes. The movement is read
    // from the child node pos, not from the coin itself.
    for (int guard = 0; coin->IsSequenceRunning(coin->refresher) && guard < 1000; ++guard) {
        w.engine.Step(kDt);
        maxY = std::max(maxY, coin->pos->localPosition.y);
    }
    // The height is sampled once per step and may miss the exact peak, hence the margin of one
    // unit.
    EXPECT_GE(maxY, coin->topPos.y - 1);
    EXPECT_FLOAT_EQ(coin->pos->localPosition.y, 0);
    w.Run(coin->duration);
    EXPECT_FALSE(ref);
}

TEST(TextEffect, ColourByMoneyAndTexts) {
    MapWorld w;
    auto* t = w.map->AddChild<UITextEffect>();
    platform::Color yellow{1, 0.92f, 0.016f, 1};
    struct Case {
        MoneyType m;
        platform::Color c;
    } cases[] = {{MoneyType::RedGem, {1, 0, 0, 1}},
                 {MoneyType::GreenGem, {0, 1, 0, 1}},
                 {MoneyType::BlueGem, {0, 0, 1, 1}},
                 {MoneyType::Gold, yellow},
                 {MoneyType::Undefined, yellow}};
    // Yellow is both the colour of gold and the fallback for an undefined money type.
    for (auto& c : cases) {
        t->SetMType(c.m);
        EXPECT_EQ(t->textColor, c.c);
    }
    t->SetValue(BigInt(2500));
    // SetValue puts a plus sign before the amount, while SetText shows its text unchanged.
    EXPECT_EQ(t->text, "+" + BigInt(2500).ToString());
    t->SetText("Lv. 3");
    EXPECT_EQ(t->text, "Lv. 3");
}

TEST(TextEffect, RisesAndGoesAfterItsDuration) {
    MapWorld w;
    UITextEffect* t = w.objects->CreateTextEffect("Lv. 2", w.map, {10, 20, 0});
    ASSERT_NE(t, nullptr);
    platform::Ref<UITextEffect> ref(t);
    double life = t->duration;
    w.engine.Step(kDt);  // starts at kDt
    w.Run(t->riseTime + kDt);
    EXPECT_NEAR(t->localPosition.y, 20 + t->riseTo.y, 1e-4);
    EXPECT_NEAR(t->localPosition.x, 10 + t->riseTo.x, 1e-4);
    // The target is an absolute time, one step before the duration in clock terms, so the steps
    // used for the rise need no counting. The effect started at kDt and therefore ends at kDt +
    // life, which the next two steps reach.
    w.Run(kDt + life - 2 * kDt - w.engine.clock().time());
    EXPECT_TRUE(ref);
    w.Run(2 * kDt);
    EXPECT_FALSE(ref);
}

TEST(BigGaugeBar, FillTextAndHideOnFull) {
    MapWorld w;
    auto* bar = dynamic_cast<UIBigGaugeBar*>(w.engine.Instantiate("ManaGauge", w.map));
    ASSERT_NE(bar, nullptr);
    EXPECT_TRUE(bar->activeSelf());
    // The slider holds a share from 0 to 1, here 25 / 100 = 0.25, and not the value itself.
    bar->SetValue(BigInt(25), BigInt(100));
    EXPECT_FLOAT_EQ(bar->slider, 0.25f);
    EXPECT_EQ(bar->valueText, BigInt(25).ToString() + "/" + BigInt(100).ToString());
    bar->SetValue(BigInt(150));  // above the maximum: full, both values in the text
    EXPECT_FLOAT_EQ(bar->slider, 1);
    EXPECT_EQ(bar->valueText, BigInt(150).ToString() + "/" + BigInt(100).ToString());
    // Changing the maximum keeps the current value of 150 and works out the share again: 150 / 300
    // = 0.5.
    bar->SetMaxValue(BigInt(300));
    EXPECT_FLOAT_EQ(bar->slider, 0.5f);
    bar->showNormalValue = true;
    bar->SetValue(BigInt(1234567.0), BigInt(2000000.0));
    EXPECT_EQ(bar->valueText, BigInt(1234567.0).ToString("N") + "/" + BigInt(2000000.0).ToString("N"));
    bar->SetMaxValue(BigInt(0));  // a zero maximum reads as full, never NaN
    EXPECT_FLOAT_EQ(bar->slider, 1);

    // This gauge hides itself while full. A value equal to the maximum keeps it hidden, any less
    // shows it, and a return to 100 hides it again.
    auto* health = dynamic_cast<UIBigGaugeBar*>(w.engine.Instantiate("HealthGauge", w.map));
    ASSERT_NE(health, nullptr);
    EXPECT_FALSE(health->activeSelf());  // hidden from the start
    health->SetValue(BigInt(100), BigInt(100));
    EXPECT_FALSE(health->activeSelf());
    EXPECT_FLOAT_EQ(health->slider, 1);
    health->SetValue(BigInt(60));  // first damage shows it
    EXPECT_TRUE(health->activeSelf());
    EXPECT_FLOAT_EQ(health->slider, 0.6f);
    EXPECT_TRUE(health->valueText.empty());  // this one has no text
    health->SetValue(BigInt(100));
    EXPECT_FALSE(health->activeSelf());
}

TEST(BigGaugeBar, AUnitStillStandingNeverReadsZero) {
    MapWorld w;
    auto* bar = dynamic_cast<UIBigGaugeBar*>(w.engine.Instantiate("ManaGauge", w.map));
    ASSERT_NE(bar, nullptr);
    // Rounding 0.3 or 0.499 would print 0 for a unit that still has health, so such values are
    // shown as 1. Only a true zero reads 0.
    const struct {
        double curr, shown;
    } cases[] = {{0.3, 1}, {0.499, 1}, {0, 0}, {1200, 1200}};
    for (const auto& c : cases) {
        bar->SetValue(BigInt(c.curr), BigInt(1200));
        EXPECT_EQ(bar->valueText, BigInt(c.shown).ToString() + "/" + BigInt(1200).ToString()) << c.curr;
    }
}

TEST(GaugeBar, WholeNumbers) {
    MapWorld w;
    auto* bar = w.map->AddChild<UIGaugeBar>();
    bar->hideOnFull = true;
    // Unlike the big gauge, this slider keeps the units of the value, with sliderMax beside it. At
    // 12 of 10 it stops at 10 while the text still shows 12, and the bar counts as full and hides.
    bar->SetValue(3, 10);
    EXPECT_EQ(bar->sliderMax, 10);
    EXPECT_EQ(bar->slider, 3);
    EXPECT_EQ(bar->valueText, "3/10");
    EXPECT_TRUE(bar->activeSelf());
    bar->SetValue(12);
    EXPECT_EQ(bar->slider, 10);
    EXPECT_EQ(bar->valueText, "12/10");
    EXPECT_FALSE(bar->activeSelf());
    bar->SetValue(9);
    EXPECT_TRUE(bar->activeSelf());
}

namespace {
struct Speech {
    UISpeechController* controller;
    UISpeechBox* box;
};
// Sets short, known delays: one character every 0.125 s and two seconds of waiting after the last
// one. The checks are EXPECT because ASSERT cannot be used in a function that returns a value.
Speech MakeSpeech(MapWorld& w) {
    auto* c = dynamic_cast<UISpeechController*>(w.engine.Instantiate("SpeechBox", w.map));
    EXPECT_NE(c, nullptr);
    EXPECT_TRUE(c->speechBox);
    c->speechBox->delayTime = 0.125f;  // whole frames of 1/256 s
    c->speechBox->finalDelayTime = 2;
    return {c, c->speechBox.get()};
}
}  // namespace

TEST(SpeechBox, TypesInRealTimeThenWaits) {
    MapWorld w;
    auto [controller, box] = MakeSpeech(w);
    w.engine.clock().SetTimeScale(0);  // paused game: speech runs on real time
    controller->Speak("Héllo");
    EXPECT_TRUE(controller->activeSelf());
    EXPECT_TRUE(box->activeSelf());
    EXPECT_TRUE(box->isSpeaking);
    EXPECT_EQ(box->speechText, "");
    // The extra step moves each later check just past the moment when a character is due, so none
    // of them falls on the boundary.
    w.Run(0.125 + kDt);
    EXPECT_EQ(box->speechText, "H");
    w.Run(0.125);
    EXPECT_EQ(box->speechText, "H\xC3\xA9");  // a character never splits
    // Three characters are left, l, l and o, at 0.125 s each. With the last one the box turns from
    // speaking to waiting and shows its arrow.
    w.Run(0.375);
    EXPECT_EQ(box->speechText, "Héllo");
    EXPECT_FALSE(box->isSpeaking);
    EXPECT_TRUE(box->isWaiting);
    ASSERT_TRUE(box->nextArrow);
    EXPECT_TRUE(box->nextArrow->activeSelf());
    // The wait of two seconds is bracketed by two steps on either side.
    w.Run(2 - 2 * kDt);
    EXPECT_TRUE(box->isWaiting);
    w.Run(2 * kDt);
    EXPECT_FALSE(box->isWaiting);
    EXPECT_FALSE(controller->activeSelf());  // nothing queued: all hidden
    EXPECT_FALSE(box->activeSelf());
}

TEST(SpeechBox, ItsLabelShowsWhatIsTypedAndClearsAtTheEnd) {
    MapWorld w;
    auto [controller, box] = MakeSpeech(w);
    ASSERT_TRUE(box->label);
    controller->Speak("Hi!");
    const struct {
        double wait;
        const char* shown;
    } steps[] = {{kDt, ""}, {0.125, "H"}, {0.125, "Hi"}, {0.125, "Hi!"}, {2, ""}};
    for (const auto& s : steps) {
        w.Run(s.wait);
        EXPECT_EQ(box->label->text, s.shown);
    }
    EXPECT_FALSE(controller->activeSelf());
}

TEST(SpeechBox, SkipShowsAllThenFinishes) {
    MapWorld w;
    auto [controller, box] = MakeSpeech(w);
    controller->Speak("Long text");
    box->Skip();  // nothing shown yet: a tap does nothing
    EXPECT_TRUE(box->isSpeaking);
    // Skip needs at least one visible character, so the first delay has to pass before a tap
    // counts.
    w.Run(0.125 + kDt);
    // The controller passes the tap on to its box. While text is being typed, this completes it
    // and starts the wait; the second tap below ends the wait at once.
    controller->Skip();
    EXPECT_EQ(box->speechText, "Long text");
    EXPECT_TRUE(box->isWaiting);
    EXPECT_TRUE(box->nextArrow->activeSelf());
    controller->Skip();
    EXPECT_FALSE(controller->activeSelf());
}

TEST(SpeechController, QueuesTextsAndCallsTheLastCallback) {
    MapWorld w;
    auto [controller, box] = MakeSpeech(w);
    std::vector<std::string> calls;
    std::vector<std::string> shown;
    // The hook is static and shared by all boxes, so it is cleared again below; left in place, it
    // would change the texts of later tests. The brackets make it visible that each text went
    // through it.
    UISpeechBox::localize = [](const std::string& key) { return "<" + key + ">"; };
    controller->Speak("A", [&] { calls.push_back("first"); });
    controller->Speak("B", [&] { calls.push_back("second"); });
    controller->Speak("C", [&] { calls.push_back("third"); });
    EXPECT_EQ(box->wholeText, "<A>");
    // The first text is taken up at once, so only B and C are left in the queue.
    EXPECT_EQ(controller->contentsQueue.size(), 2u);
    for (int i = 0; i < 3; ++i) {
        shown.push_back(box->wholeText);
        w.Run(0.125 + kDt);
        // The first tap completes the typed text and the second ends its wait, which brings the
        // next text from the queue. The controller stays visible until the queue is empty, so the
        // last round is not checked here.
        box->Skip();  // whole text
        box->Skip();  // next
        if (i < 2) {
            EXPECT_TRUE(controller->activeSelf());
        }
        w.engine.Step(kDt);
    }
    UISpeechBox::localize = nullptr;
    EXPECT_EQ(shown, (std::vector<std::string>{"<A>", "<B>", "<C>"}));
    // Each Speak replaces the callback of the one before. Only the last is called, once, when the
    // whole queue is done.
    EXPECT_EQ(calls, (std::vector<std::string>{"third"}));
    EXPECT_FALSE(controller->activeSelf());

    // An empty text finishes after one frame; a new Speak after the end starts afresh.
    controller->Speak("", [&] { calls.push_back("empty"); });
    w.engine.Step(kDt);
    EXPECT_EQ(calls.back(), "empty");
}
