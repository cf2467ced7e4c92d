// Showing a rewarded ad: game time stops and every sound is muted while it plays, the service's
// answer unmutes and runs the caller's action, and the player's own sound settings are untouched.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "backends/headless/HeadlessMixer.h"
#include "core/IntroBase.h"
#include "core/Managers.h"
#include "core/TimeManager.h"
#include "game/GameBuilder.h"
#include "game/MainScene.h"
#include "persistence/CryptedPlayerPrefs.h"
#include "platform/Engine.h"
#include "services/AdsManagerBase.h"
#include "services/SoundManager.h"
#include "support/PlayUntilBattle.h"

namespace runehold::testing {
namespace {

// An ads service with an ad always loaded; it answers only when the test says.
struct LoadedAds : AdsManagerBase {
    std::vector<std::string> presented;
    bool ready = true;
    // The base is asked first, so whatever it counts as ready stays ready when a test sets `ready`
    // to false. The skipped ad at the end of the second test runs in that state.
    bool AdsIsReady(const std::string& adsId) override { return AdsManagerBase::AdsIsReady(adsId) || ready; }

  protected:
    // Only notes the ad type and reports nothing back, so the ad goes on "playing" until the test
    // calls one of the OnAds methods.
    void PresentAd(const std::string& adsType) override { presented.push_back(adsType); }
};

// Each value stands for one callback of the service. A watched ad sends two of them, the reward
// and then the completion.
enum class Answer { Reward, Complete, Leave };

class AdsMuteTest : public ::testing::Test {
  protected:
    void SetUp() override {
        GameBuilder b;
        b.FirstPlay(false).Mixer(&mixer).Manager<LoadedAds>();
        UseMainScene(b, DefaultAssetsDir());
        game = b.Build();
        ASSERT_TRUE(PlayUntilBattle(*game));
        // A borrowed pointer, valid as long as `game` lives. The cast holds because SetUp
        // registered LoadedAds as the ads manager.
        ads = static_cast<LoadedAds*>(game->gameManager()->adsMgr());
    }
    float master() const { return mixer.GetFloat("Master"); }
    float timeScale() { return game->engine().clock().timeScale(); }

    // Declared before `game` so that it is destroyed after it: the builder was given its address.
    backends::HeadlessMixer mixer;
    std::unique_ptr<Game> game;
    LoadedAds* ads = nullptr;
};

TEST_F(AdsMuteTest, TheSoundIsMutedWhileTheAdPlaysAndTheAnswerDecidesTheAction) {
    struct Case {
        const char* what;
        std::vector<Answer> answers;
        int successes, failures;
    };
    // Leaving the app ends the ad and the mute but runs neither action, unlike closing it early,
    // which counts as a failure.
    const Case cases[] = {
        {"watched to the reward", {Answer::Reward, Answer::Complete}, 1, 0},
        {"closed before the reward", {Answer::Complete}, 0, 1},
        {"left the app through the ad", {Answer::Leave}, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        int successes = 0, failures = 0;
        // Only a rewarded ad raises the count, so the expected value is this one plus 1 in the
        // first case and unchanged in the other two.
        const int counted = ads->countedAds();
        ads->ShowAds("AutoTouch", [&] { ++successes; }, [&] { ++failures; });
        game->Step();
        EXPECT_EQ(ads->presented.back(), "AutoTouch");
        EXPECT_TRUE(ads->adsIsPlaying);
        EXPECT_EQ(master(), SoundManager::muteVolume);
        EXPECT_EQ(timeScale(), 0) << "game time stands still under the ad";
        for (Answer a : c.answers) {
            // Checked before each answer, so in the first case it also runs between the reward and
            // the completion: the reward alone must not unmute.
            EXPECT_EQ(master(), SoundManager::muteVolume) << "muted until the ad is over";
            if (a == Answer::Reward) ads->OnAdsRewarded();
            if (a == Answer::Complete) ads->OnAdsCompleted();
            if (a == Answer::Leave) ads->OnAdsLeftApplication();
        }
        game->Step();
        EXPECT_EQ(master(), SoundManager::defaultVolume);
        EXPECT_FALSE(ads->adsIsPlaying);
        EXPECT_EQ(successes, c.successes);
        EXPECT_EQ(failures, c.failures);
        EXPECT_EQ(ads->countedAds(), counted + c.successes);
        // The window that asked resumes the game.
        TimeManager::instance()->PlayHard();
    }
}

TEST_F(AdsMuteTest, ThePlayersSettingsSurviveTheMuteAndNoAdMeansNoMute) {
    // Music off and effects on: with opposite settings, an unmute that switched both channels the
    // same way would be noticed.
    Sound().SetBgSoundMute(true);
    Sound().SetEffectSoundMute(false);
    ads->ShowAds("WormReward", [] {}, [] {});
    EXPECT_EQ(master(), SoundManager::muteVolume);
    ads->OnAdsRewarded();
    ads->OnAdsCompleted();
    // No step has run since the completion, so the sound must come back inside the callback
    // itself.
    EXPECT_EQ(master(), SoundManager::defaultVolume);
    EXPECT_EQ(mixer.GetFloat("Bgm"), SoundManager::muteVolume) << "the player's music stays off";
    EXPECT_EQ(mixer.GetFloat("Effect"), SoundManager::defaultVolume);
    EXPECT_EQ(CryptedPlayerPrefs::GetFloat("BGSoundVolume", 1), SoundManager::muteVolume);
    // Starts game time again after the ad. Otherwise the time scale check further down could fail
    // because of this ad and not the refused one.
    TimeManager::instance()->PlayHard();
    game->Step();

    // No ad loaded: refused at once, nothing muted, game time runs on.
    ads->ready = false;
    int failures = 0;
    ads->ShowAds("AutoTouch", [] {}, [&] { ++failures; });
    game->Step();
    EXPECT_EQ(failures, 1);
    EXPECT_EQ(master(), SoundManager::defaultVolume);
    EXPECT_GT(timeScale(), 0);

    // Skipped ads pay at once and count, without a sound change.
    ads->allAdsSkip = true;
    int successes = 0;
    const int counted = ads->countedAds();
    // The action runs before ShowAds returns, as no step follows; no service callback is needed
    // either.
    ads->ShowAds("AutoTouch", [&] { ++successes; }, [] {});
    EXPECT_EQ(successes, 1);
    EXPECT_EQ(ads->countedAds(), counted + 1);
    EXPECT_EQ(master(), SoundManager::defaultVolume);
    EXPECT_FALSE(ads->adsIsPlaying);
}

}  // namespace
}  // namespace runehold::testing
