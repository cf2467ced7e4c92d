// The sound manager: volumes in decibels and their storage, the ad mute, the music fade, and what
// reaches the mixer.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "backends/headless/HeadlessMixer.h"
#include "game/MainScene.h"
#include "battle/UIBattleMap.h"
#include "core/GAMEManager.h"
#include "game/GameBuilder.h"
#include "core/IntroBase.h"
#include "core/UIManagerBase.h"
#include "persistence/CryptedPlayerPrefs.h"
#include "platform/Engine.h"
#include "platform/MemoryKeyValueStore.h"
#include "services/SoundManager.h"
#include "support/PlayUntilBattle.h"

namespace runehold::testing {
namespace {

// Puts a sound manager in a bare engine between an in-memory store and a mixer that records what
// it is told. Tests can then check both ends: what was saved and what was sent to the mixer.
class SoundManagerTest : public ::testing::Test {
  protected:
    // The store has to be set before the manager is made, because the manager's settings are read
    // through it.
    void SetUp() override {
        CryptedPlayerPrefs::SetStore(store);
        Make();
    }
    // The engine is reset by hand because the mixer is declared after it and would otherwise be
    // destroyed first, leaving the manager with a pointer to a mixer that is gone.
    void TearDown() override {
        sound = nullptr;
        engine.reset();
        CryptedPlayerPrefs::SetStore(nullptr);
    }
    // A manager as a new start makes it: nothing read from the store yet.
    void Make() {
        // Removes the old manager and gives the engine a frame before the next one is added. The
        // store and the mixer stay, so a test that wants to see what a new start sends must clear
        // the mixer itself.
        if (sound) sound->Destroy();
        engine->Step(0.01);
        sound = static_cast<SoundManager*>(engine->sceneRoot().AddChild(std::make_unique<SoundManager>()));
        sound->SetMixer(&mixer);
    }
    // Runs in steps of 0.01 s, much finer than the 0.1 s steps of the music fade, so the fade
    // timings below can be checked closely.
    void StepSeconds(double s) { engine->RunFor(s, 0.01); }

    std::shared_ptr<platform::MemoryKeyValueStore> store = std::make_shared<platform::MemoryKeyValueStore>();
    std::unique_ptr<platform::Engine> engine = std::make_unique<platform::Engine>();
    backends::HeadlessMixer mixer;
    SoundManager* sound = nullptr;
};

// Volumes are in decibels, so 0 is the full level and not silence. Muted is stored as -80.
TEST_F(SoundManagerTest, ANewInstallHasMusicEffectsAndVibrationOn) {
    EXPECT_EQ(sound->bgSoundVolume(), 0.0f);
    EXPECT_EQ(sound->effectSoundVolume(), 0.0f);
    EXPECT_TRUE(sound->vibration());
    EXPECT_FALSE(sound->bgSoundMute());
    EXPECT_FALSE(sound->effectSoundMute());
    EXPECT_FALSE(sound->vibrationMute());
}

TEST_F(SoundManagerTest, MutedMusicIsStoredAndAppliedAgainAtTheNextStart) {
    sound->SetBgSoundMute(true);
    // The default of 1 is a value the manager does not store for a mute, so a missing key cannot
    // pass as a stored volume.
    EXPECT_EQ(CryptedPlayerPrefs::GetFloat("BGSoundVolume", 1), -80.0f);
    EXPECT_EQ(mixer.GetFloat("Bgm"), -80.0f);
    EXPECT_EQ(mixer.GetFloat("Effect"), 0.0f) << "effects untouched";

    // Without this the -80 from before the restart would still be in the mixer, and the check
    // after InitSounds would prove nothing.
    mixer.parameters.clear();
    Make();
    // A new manager does not bring the mixer into line by itself in this test; InitSounds applies
    // the stored volumes and starts the music.
    sound->InitSounds();
    EXPECT_EQ(mixer.GetFloat("Bgm"), -80.0f);
    EXPECT_EQ(mixer.GetFloat("Effect"), 0.0f);
    EXPECT_TRUE(sound->bgSoundMute());
    EXPECT_TRUE(sound->bgAudio()->isPlaying()) << "the music runs, silent under the mixer";
}

TEST_F(SoundManagerTest, EffectsAndVibrationSettingsAreStored) {
    sound->SetEffectSoundMute(true);
    sound->SetVibrationMute(true);
    EXPECT_EQ(CryptedPlayerPrefs::GetFloat("EffectSoundVolume", 1), -80.0f);
    EXPECT_EQ(CryptedPlayerPrefs::GetInt("Vibration", -1), 0);
    EXPECT_EQ(mixer.GetFloat("Effect"), -80.0f);
    Make();
    // InitSounds is not called here, so the getters have to fetch the stored settings on their
    // own.
    EXPECT_TRUE(sound->effectSoundMute());
    EXPECT_FALSE(sound->vibration());
}

TEST_F(SoundManagerTest, TheAdMuteSilencesEverythingAndKeepsTheSettings) {
    sound->SetEffectSoundMute(true);
    // Works on the Master parameter, apart from the music and effect volumes. That is why nothing
    // is written for the music and the player's own effect mute survives the round trip.
    sound->Mute(true);
    EXPECT_EQ(mixer.GetFloat("Master"), -80.0f);
    EXPECT_FALSE(CryptedPlayerPrefs::HasKey("BGSoundVolume"));
    EXPECT_EQ(CryptedPlayerPrefs::GetFloat("EffectSoundVolume", 1), -80.0f);
    sound->Mute(false);
    EXPECT_EQ(mixer.GetFloat("Master"), 0.0f);
    EXPECT_EQ(mixer.GetFloat("Bgm"), 0.0f);
    // Lifting the ad mute must not turn on effects that the player had switched off.
    EXPECT_EQ(mixer.GetFloat("Effect"), -80.0f);
}

TEST_F(SoundManagerTest, ReducingTheMusicTakesThirtyStepsOfGameTimeAndWaitsWhilePaused) {
    ASSERT_TRUE(sound->PlayBGSound("bgm_battle"));
    // The music fades in over about 3 s; the extra 0.2 s makes sure it has settled before the
    // measured fade begins.
    StepSeconds(3.2);
    ASSERT_FLOAT_EQ(sound->bgAudio()->volume(), 0.6f) << "the music settles at the normal level";
    ASSERT_FALSE(sound->isFading());

    sound->ReduceBGVolume();
    // The fall from 0.6 to 0.3 in thirty steps is 0.01 per 0.1 s. After 0.55 s five steps are
    // done, giving 0.55; the tolerance of 0.011 allows one step either way.
    StepSeconds(0.55);
    const float afterHalfSecond = sound->bgAudio()->volume();
    EXPECT_NEAR(afterHalfSecond, 0.55f, 0.011f);
    // The engine keeps being stepped for 2 s while game time stands still, so a fade driven by
    // real time would move on and fail the check.
    engine->clock().SetTimeScale(0);
    StepSeconds(2);
    EXPECT_FLOAT_EQ(sound->bgAudio()->volume(), afterHalfSecond) << "paused game time stalls the fade";
    engine->clock().SetTimeScale(1);
    // Game time for the fade is now 0.55 + 2.4 = 2.95 s, just short of 3. The next 0.15 s takes it
    // to 3.10, past the end. The paused 2 s do not count.
    StepSeconds(2.4);
    EXPECT_TRUE(sound->isFading()) << "3 s of game time in all, not yet over";
    StepSeconds(0.15);
    EXPECT_FALSE(sound->isFading());
    EXPECT_FLOAT_EQ(sound->bgAudio()->volume(), 0.3f);

    sound->RecoveryBGVolume();
    StepSeconds(3.1);
    EXPECT_FLOAT_EQ(sound->bgAudio()->volume(), 0.6f);
}

TEST_F(SoundManagerTest, PlaysReachTheMixerByName) {
    ASSERT_TRUE(sound->Play("coin_drop"));
    ASSERT_EQ(mixer.plays.size(), 1u);
    // A plain play goes through the manager's shared effect source as a one-shot.
    EXPECT_EQ(mixer.plays[0].source, sound->effectAudio()->id());
    EXPECT_TRUE(mixer.plays[0].oneShot);
    EXPECT_EQ(mixer.plays[0].volume, 1.0f);

    platform::Node* unit = engine->sceneRoot().AddChild(std::make_unique<platform::Node>());
    // With an object and looping on, the manager adds an audio source as a child of that object,
    // which the loop below looks for.
    ASSERT_TRUE(sound->Play(unit, "field_loop", true));
    AudioSource* own = nullptr;
    for (platform::Node* c : unit->children()) own = own ? own : dynamic_cast<AudioSource*>(c);
    ASSERT_NE(own, nullptr) << "a looping sound gives the object a source of its own";
    EXPECT_TRUE(own->isPlaying());
    EXPECT_TRUE(mixer.sources.at(own->id()).loop);
    // Playing the same loop again must reuse that child. Otherwise an object that restarts its
    // loop would gather sources.
    ASSERT_TRUE(sound->Play(unit, "field_loop", true));
    size_t sources = 0;
    for (platform::Node* c : unit->children()) sources += dynamic_cast<AudioSource*>(c) ? 1 : 0;
    EXPECT_EQ(sources, 1u) << "and keeps using it";

    ASSERT_TRUE(sound->Play(unit, "tower_destroy", false));
    // Source 0 means that no audio source was used, so a short sound leaves nothing behind on the
    // object.
    EXPECT_EQ(mixer.plays.back().source, 0) << "a one-off sound plays from the object's place";
}

TEST_F(SoundManagerTest, UnknownOrEmptyNamesPlayNothing) {
    // Limits the mixer to one known clip, so the other names are unknown to it.
    mixer.clips = {"ButtonSound"};
    EXPECT_FALSE(sound->Play(""));
    EXPECT_FALSE(sound->Play("buttonsound")) << "names are compared exactly";
    EXPECT_FALSE(sound->PlayBGSound("bgm_none"));
    // The cast picks the overload that takes an audio source. A null source with an unknown name
    // must give false.
    EXPECT_FALSE(sound->Play(static_cast<AudioSource*>(nullptr), "nope", true));
    // Checked before the last line, which is a play that must succeed and shows that the refusals
    // above came from the names.
    EXPECT_TRUE(mixer.plays.empty());
    EXPECT_TRUE(sound->Play("ButtonSound"));
}

TEST_F(SoundManagerTest, WithoutAMixerNothingPlaysButSettingsAreKept) {
    // Settings do not depend on the mixer: a mute chosen now is still stored, ready for a start
    // that has one.
    sound->SetMixer(nullptr);
    EXPECT_FALSE(sound->Play("coin_drop"));
    sound->SetBgSoundMute(true);
    EXPECT_EQ(CryptedPlayerPrefs::GetFloat("BGSoundVolume", 1), -80.0f);
}

// The built game plays through the mixer it is given: the music at start, the sounds of the battle.
TEST(SoundInTheGame, TheBattleIsHeardThroughTheGivenMixer) {
    // Declared before the game, so it is destroyed after it; the game holds a pointer to it.
    backends::HeadlessMixer mixer;
    GameBuilder b;
    b.FirstPlay(false).Mixer(&mixer);
    UseMainScene(b, DefaultAssetsDir());
    auto game = b.Build();
    ASSERT_TRUE(PlayUntilBattle(*game));
    auto* sound = SoundManager::instance();
    ASSERT_NE(sound, nullptr);
    // Runs 1200 frames with a tap on every sixth, 200 taps in all, so that monsters fall and their
    // gold is collected.
    for (int i = 0; i < 60 * 20; ++i) {
        if (i % 6 == 0) UIBattleMap::instance()->OnTapped();
        game->Step();
    }
    const auto clips = mixer.PlayedClips();
    EXPECT_NE(std::find(clips.begin(), clips.end(), "coin_drop"), clips.end()) << "gold flew to the counter";
    EXPECT_GT(clips.size(), 10u);
}

}  // namespace
}  // namespace runehold::testing
