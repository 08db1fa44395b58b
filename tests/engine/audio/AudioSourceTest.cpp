/*
 * Checks the playback clock of audio sources, their registration with the audio system and the
 * choice of the active listener, all without an audio device. Time moves only through
 * World::Frame, so positions follow from the number of 0.1 s frames. The fixture resets the world
 * around each test and provides one source with a silent one-second clip. The teardown test stands
 * outside the fixture because it has to end a whole process.
 */
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSynth.h"
#include "engine/audio/AudioSystem.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Time.h"
#include "engine/scene/World.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {
class AudioSourceTest : public ::testing::Test {
protected:
    void SetUp() override {
        World::Reset();
        // A fatal failure in SetUp makes gtest skip the test body, so no test runs against an open
        // device.
        ASSERT_FALSE(AudioDevice::IsOpen());  // tests run device-less
        source = GameObject::Create("speaker")->AddComponent<AudioSource>();
        // One second of silence at 1 kHz.
        clip = std::make_shared<AudioClip>("tone", 1000, 1, std::vector<int16_t>(1000));
        source->SetClip(clip);
    }
    // Destroys the sources, so none is still playing when the next test starts. The raw source
    // pointer is invalid from here on.
    void TearDown() override { World::Reset(); }
    // Frames of 0.1 s real time.
    static void Frames(int n) {
        for (int i = 0; i < n; ++i) World::Get().Frame(0.1);
    }
    AudioSource* source = nullptr;
    std::shared_ptr<AudioClip> clip;
};
}  // namespace

TEST_F(AudioSourceTest, PositionAdvancesWithTimeAndStopsAtTheClipsEnd) {
    source->Play();
    EXPECT_TRUE(source->isPlaying());
    Frames(4);
    EXPECT_NEAR(source->time(), 0.4, 1e-9);
    EXPECT_TRUE(source->isPlaying());
    // Eleven frames in all make 1.1 s, past the end of the 1 s clip. The source stops and its
    // position returns to 0 instead of staying at the end.
    Frames(7);
    EXPECT_FALSE(source->isPlaying());
    EXPECT_EQ(source->time(), 0);
}

TEST_F(AudioSourceTest, LoopPitchOffsetAndPausedGame) {
    struct Case {
        const char* label;
        bool loop;
        float pitch;
        double offset;
        double timeScale;
        int frames;
        bool playing;
        double time;
    };
    // The expected time is offset + frames * 0.1 * pitch. The loop reaches 1.3 and wraps to 0.3,
    // double pitch reaches 0.8 after 4 frames but 1.2 after 6, which ends the clip, and the offset
    // gives 0.75 + 0.2 = 0.95. A time scale of 0 leaves the result at 0.3, as sources follow real
    // time.
    const Case cases[] = {
        {"loop wraps", true, 1, 0, 1, 13, true, 0.3},
        {"double pitch ends twice as early", false, 2, 0, 1, 4, true, 0.8},
        {"double pitch past the end", false, 2, 0, 1, 6, false, 0},
        {"start offset", false, 1, 0.75, 1, 2, true, 0.95},
        {"plays on while the game is paused", false, 1, 0, 0, 3, true, 0.3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // The cases share one source, so playback left over from the last case has to end before
        // the settings change.
        source->Stop();
        Time::SetTimeScale(c.timeScale);
        source->loop = c.loop;
        source->pitch = c.pitch;
        // Set before Play, which starts from this position and not from 0.
        source->SetTime(c.offset);
        source->Play();
        Frames(c.frames);
        EXPECT_EQ(source->isPlaying(), c.playing);
        EXPECT_NEAR(source->time(), c.time, 1e-6);
    }
    // The scale is global and the last case leaves it at 0, so it is put back for whatever runs
    // next.
    Time::SetTimeScale(1);
}

TEST_F(AudioSourceTest, PauseDelayClipChangeAndDisableStopOrHoldPlayback) {
    source->Play();
    Frames(2);
    source->Pause();
    // Frames spent paused do not count: the position holds at 0.2 and goes on from there after
    // UnPause.
    Frames(3);
    EXPECT_FALSE(source->isPlaying());
    EXPECT_NEAR(source->time(), 0.2, 1e-9);
    source->UnPause();
    Frames(1);
    EXPECT_NEAR(source->time(), 0.3, 1e-9);

    // A new clip stops the source.
    source->SetClip(AudioSynth::UiClick());
    EXPECT_FALSE(source->isPlaying());
    source->SetClip(clip);

    source->PlayDelayed(0.25);
    // A source waiting for its delay does not count as playing yet.
    EXPECT_FALSE(source->isPlaying());
    Frames(3);
    EXPECT_TRUE(source->isPlaying());
    // Three frames are 0.3 s, 0.05 s more than the delay. The surplus goes into the position, so
    // the start does not slip to a frame boundary.
    EXPECT_NEAR(source->time(), 0.05, 1e-9);

    source->SetEnabled(false);
    EXPECT_FALSE(source->isPlaying());
    // Enabling the source again does not resume what disabling stopped.
    source->SetEnabled(true);
    Frames(1);
    EXPECT_FALSE(source->isPlaying());
}

TEST_F(AudioSourceTest, OneShotsPlayBesideTheClipAndEndOnTheirOwn) {
    // Play is never called here, so isPlaying is true because of the one-shot alone.
    source->PlayOneShot(clip, 0.5f);
    EXPECT_TRUE(source->isPlaying());
    // 1.1 s outlasts the one-second clip, after which the source drops the finished one-shot from
    // its list.
    Frames(11);
    EXPECT_FALSE(source->isPlaying());
    EXPECT_TRUE(source->OneShots().empty());
    // Nothing plays without a clip.
    source->SetClip(nullptr);
    source->Play();
    EXPECT_FALSE(source->isPlaying());
}

// The listener that counts is the first enabled one, kept without searching the scene.
TEST_F(AudioSourceTest, TheFirstEnabledListenerIsHeardFromAndADisabledOneLeaves) {
    EXPECT_EQ(AudioListener::Active(), nullptr);
    auto* first = GameObject::Create("ears")->AddComponent<AudioListener>();
    auto* second = GameObject::Create("spare ears")->AddComponent<AudioListener>();
    EXPECT_EQ(AudioListener::Active(), first);
    first->SetEnabled(false);
    EXPECT_EQ(AudioListener::Active(), second);
    first->SetEnabled(true);
    EXPECT_EQ(AudioListener::Active(), first) << "back in creation order";
    // One listener leaves by deactivation and the other by destruction. The frame that follows
    // gives Destroy the chance to take effect.
    first->gameObject().SetActive(false);
    World::Get().Destroy(&second->gameObject());
    Frames(1);
    EXPECT_EQ(AudioListener::Active(), nullptr);
}

// A process that exits without resetting the world (the display went away under a windowed run)
// tears the world down with its sources still playing: the sources outlive the audio system there.
TEST(AudioSourceTeardownTest, AWorldDestroyedAtExitWithPlayingSourcesEndsCleanly) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The body runs in a child process. Its std::exit runs the destructors of static objects, so a
    // crash during that teardown shows up as an exit status other than 0.
    EXPECT_EXIT(
        {
            World::Reset();
            auto clip = std::make_shared<AudioClip>("tone", 1000, 1, std::vector<int16_t>(1000));
            for (int i = 0; i < 3; ++i) {
                auto* s = GameObject::Create("speaker")->AddComponent<AudioSource>();
                s->SetClip(clip);
                // Looping keeps the sources playing up to the exit, whatever the clip's length.
                s->loop = true;
                s->Play();
            }
            World::Get().Frame(0.1);
            std::exit(0);
        },
        ::testing::ExitedWithCode(0), "");
}

TEST_F(AudioSourceTest, ASourceLeavesTheSystemItPlaysInWhenDisabledOrDestroyed) {
    source->Play();
    auto* other = GameObject::Create("other")->AddComponent<AudioSource>();
    other->SetClip(clip);
    other->Play();
    AudioSystem& system = AudioSystem::Get();
    EXPECT_EQ(system.PlayingCount(), 2);
    // The source points to its system only while it is registered there, and leaving clears the
    // pointer along with the entry.
    EXPECT_EQ(source->system, &system);
    source->gameObject().SetActive(false);
    EXPECT_EQ(source->system, nullptr);
    EXPECT_EQ(system.PlayingCount(), 1);
    World::Get().DestroyImmediate(&other->gameObject());
    EXPECT_EQ(system.PlayingCount(), 0);
    source->gameObject().SetActive(true);
    // Reactivating the object does not restart playback, so Play is needed to register the source
    // again.
    source->Play();
    EXPECT_EQ(system.PlayingCount(), 1);
}
