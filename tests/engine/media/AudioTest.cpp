/*
 * Tests sound playback without sound hardware: the headless device works out each voice's position
 * from a clock. The device tests move that clock by hand, while the source tests install a device
 * that follows engine frames, so stepping frames advances the sound. Sources turn their own state
 * (enabled, paused, muted, volume) into calls on the current device, and the tests compare both
 * sides.
 */
#include "support/EngineFixture.h"

#include "engine/core/GameObject.h"
#include "engine/media/AudioDevice.h"
#include "engine/media/AudioSource.h"

#include <cmath>

using namespace engine;

namespace {

// One second of silence at 1 kHz: short enough to count by hand.
std::shared_ptr<AudioClip> Clip(const char* name, int frames = 1000, int channels = 1)
{
    // The vector is zero-filled and holds one sample per channel and frame, so the length in
    // seconds is frames / 1000 whatever the channel count.
    return AudioClip::Create(name, 1000, channels, std::vector<std::int16_t>(frames * channels));
}

class HeadlessAudioTest : public ::testing::Test {
protected:
    // The device reads this through its clock function, so time moves when a test assigns it and
    // at no other moment.
    double now = 0;
    HeadlessAudioDevice device{[this] { return now; }};
};

TEST(AudioClipTest, LengthCountsFramesNotSamples)
{
    auto stereo = Clip("s", 500, 2);
    EXPECT_EQ(stereo->samples(), 500);
    EXPECT_DOUBLE_EQ(stereo->length(), 0.5);
    // Three samples can't be split evenly over two channels. The line below has a sample rate of
    // 0, which would leave the length undefined.
    EXPECT_THROW(AudioClip::Create("odd", 1000, 2, std::vector<std::int16_t>(3)), std::invalid_argument);
    EXPECT_THROW(AudioClip::Create("f", 0, 1, {}), std::invalid_argument);

    // Input is clamped to -1..1 and scaled by 32767, so -3 becomes -32767 and not -32768. NaN has
    // no place in the range and becomes silence.
    const float loud[] = {2.0f, -3.0f, 0.5f, NAN};
    auto c = AudioClip::CreateFromFloat("c", 1000, 1, loud);
    EXPECT_EQ(c->data()[0], 32767);
    EXPECT_EQ(c->data()[1], -32767);
    EXPECT_NEAR(c->GetSample(2), 0.5f, 1e-4f);
    EXPECT_EQ(c->data()[3], 0);
}

TEST_F(HeadlessAudioTest, OneShotEndsAfterItsLengthLoopDoesNot)
{
    const VoiceId once = device.Play(Clip("once"), false, 1);
    const VoiceId loop = device.Play(Clip("loop"), true, 0.5f);
    now = 0.99;
    EXPECT_TRUE(device.IsPlaying(once));
    EXPECT_NEAR(device.GetTime(once), 0.99, 1e-9);
    // The end is exclusive: at exactly 1.0 the one-second clip is over, and its time reads 0
    // instead of staying at the end.
    now = 1.0;
    EXPECT_FALSE(device.IsPlaying(once));
    EXPECT_DOUBLE_EQ(device.GetTime(once), 0);
    now = 3.25;
    EXPECT_TRUE(device.IsPlaying(loop));
    // The position wraps at the clip's length: 3.25 s into a one-second loop is 0.25.
    EXPECT_NEAR(device.GetTime(loop), 0.25, 1e-9);
    EXPECT_EQ(device.voiceCount(), 1);

    ASSERT_EQ(device.played().size(), 2u);
    EXPECT_EQ(device.played()[1].clip, "loop");
    EXPECT_TRUE(device.played()[1].loop);
    EXPECT_FLOAT_EQ(device.played()[1].volume, 0.5f);
}

TEST_F(HeadlessAudioTest, PlayRecordKeepsOnlyTheLatestPlays)
{
    const auto clip = Clip("c");
    VoiceId last = 0;
    for (std::size_t i = 0; i < HeadlessAudioDevice::PlayHistory + 10; ++i) {
        last = device.Play(clip, false, 1);
        // The clip lasts one second and the clock moves two, so voices never overlap and the count
        // ends at 0.
        now += 2; // each one over before the next
    }
    ASSERT_EQ(device.played().size(), HeadlessAudioDevice::PlayHistory);
    EXPECT_EQ(device.played().back().voice, last);
    // Voice ids are consecutive. With N records kept and the newest being last, the oldest is last
    // - N + 1.
    EXPECT_EQ(device.played().front().voice, last - HeadlessAudioDevice::PlayHistory + 1);
    EXPECT_EQ(device.voiceCount(), 0);
}

TEST_F(HeadlessAudioTest, PauseKeepsThePlace)
{
    const VoiceId v = device.Play(Clip("c"), false, 1);
    now = 0.4;
    device.Pause(v);
    EXPECT_FALSE(device.IsPlaying(v));
    EXPECT_TRUE(device.IsPaused(v));
    now = 5; // a paused voice never runs out
    EXPECT_NEAR(device.GetTime(v), 0.4, 1e-9);
    device.Resume(v);
    // Playing goes on from 0.4, so half a second later the position is 0.9. At 5.7 it would be
    // 1.1, past the end.
    now = 5.5;
    EXPECT_TRUE(device.IsPlaying(v));
    EXPECT_NEAR(device.GetTime(v), 0.9, 1e-9);
    now = 5.7;
    EXPECT_FALSE(device.IsPlaying(v));
}

TEST_F(HeadlessAudioTest, StoppedAndUnknownVoicesAreIgnored)
{
    const VoiceId v = device.Play(Clip("c"), true, 1);
    device.Stop(v);
    // The voice was looping, so it would still be playing if Resume could revive it after the
    // stop.
    device.Resume(v);
    device.SetVolume(v, 0.3f);
    EXPECT_FALSE(device.IsPlaying(v));
    EXPECT_FALSE(device.IsPlaying(0));
    EXPECT_EQ(device.Play(nullptr, false, 1), 0u);
    // The clock going back (an engine reset) must not rewind or end anything.
    const VoiceId w = device.Play(Clip("w"), false, 1);
    // The position is carried on from the new clock value instead of being computed from the start
    // time: 0 so far, then -10 to -9.5 adds 0.5.
    now = -10;
    EXPECT_TRUE(device.IsPlaying(w));
    now = -9.5;
    EXPECT_NEAR(device.GetTime(w), 0.5, 1e-9);
}

class AudioSourceTest : public EngineTest {
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        AudioListener::volume(1);
        AudioDevice::current(device);
    }
    void TearDown() override
    {
        EngineTest::TearDown();
        AudioDevice::current(nullptr);
        AudioListener::volume(1);
    }

    // Configured while its object is inactive, so the fields are set before it is enabled.
    AudioSource* MakeSource(GameObject* go, std::shared_ptr<AudioClip> clip, bool playOnAwake)
    {
        // The former state is put back and not simply set to active, since a caller may pass an
        // object that has to stay inactive.
        const bool active = go->activeSelf();
        go->SetActive(false);
        auto* s = go->AddComponent<AudioSource>();
        s->clip(std::move(clip));
        s->playOnAwake(playOnAwake);
        go->SetActive(active);
        return s;
    }

    // Created without a clock function; in these tests its voices advance with the engine's
    // frames.
    std::shared_ptr<HeadlessAudioDevice> device = std::make_shared<HeadlessAudioDevice>();
};

TEST_F(AudioSourceTest, MasterVolumeIsClampedAndReachesTheDevice)
{
    struct Case {
        float in, out;
    };
    // Out-of-range values go to the nearer end, while NaN falls back to full volume. The zero
    // comes last on purpose: the new device below is expected to take it over.
    for (const Case& c : {Case{0.3f, 0.3f}, Case{-2, 0}, Case{7, 1}, Case{NAN, 1}, Case{0, 0}}) {
        AudioListener::volume(c.in);
        EXPECT_FLOAT_EQ(AudioListener::volume(), c.out) << c.in;
        EXPECT_FLOAT_EQ(device->masterVolume(), c.out) << c.in;
    }
    auto next = std::make_shared<HeadlessAudioDevice>();
    AudioDevice::current(next); // a new device takes the listener's volume
    EXPECT_FLOAT_EQ(next->masterVolume(), 0);
    // The reset returns the static volume to 1 and must also pass it on to the device in use.
    Engine::Reset();
    EXPECT_FLOAT_EQ(AudioListener::volume(), 1);
    EXPECT_FLOAT_EQ(next->masterVolume(), 1);
}

TEST_F(AudioSourceTest, PlayOnAwakePlaysWhenEnabledAndStopsWhenDisabled)
{
    auto* go = GameObject::Create("Speaker");
    go->SetActive(false);
    auto* s = MakeSource(go, Clip("music"), true);
    EXPECT_FALSE(s->isPlaying());
    EXPECT_TRUE(device->played().empty());
    go->SetActive(true);
    EXPECT_TRUE(s->isPlaying());
    go->SetActive(false);
    EXPECT_FALSE(s->isPlaying());
    EXPECT_EQ(device->voiceCount(), 0);
    s->Play(); // a disabled source plays nothing
    EXPECT_FALSE(s->isPlaying());
    // Still one play on record, so the call on the disabled source never reached the device.
    EXPECT_EQ(device->played().size(), 1u);

    auto* quiet = MakeSource(GameObject::Create("Quiet"), Clip("fx"), false);
    EXPECT_FALSE(quiet->isPlaying());
}

TEST_F(AudioSourceTest, DestroyStopsTheVoice)
{
    auto* go = GameObject::Create("Speaker");
    auto* s = MakeSource(go, Clip("loop"), false);
    s->loop(true);
    s->Play();
    EXPECT_EQ(device->voiceCount(), 1);
    Object::Destroy(go);
    // Destruction may wait for the frame to run, so the count is read after a step.
    Step();
    EXPECT_EQ(device->voiceCount(), 0);
}

TEST_F(AudioSourceTest, OneShotEndsWithFrameTimeAndPlayRestarts)
{
    auto* s = MakeSource(GameObject::Create("Speaker"), Clip("reel_stop"), false);
    s->Play();
    Frames(2, 0.25);
    EXPECT_TRUE(s->isPlaying());
    EXPECT_NEAR(s->time(), 0.5f, 1e-4f);
    s->Play(); // restarts: one voice, from the beginning
    EXPECT_EQ(device->voiceCount(), 1);
    EXPECT_NEAR(s->time(), 0.0f, 1e-4f);
    // Counted from the restart: 4 * 0.25 = 1.0 s, exactly the clip's length. Without the restart
    // it would have ended after two of these frames.
    Frames(4, 0.25);
    EXPECT_FALSE(s->isPlaying());
    EXPECT_EQ(s->time(), 0.0f);
}

TEST_F(AudioSourceTest, PauseUnPauseAndLiveSettings)
{
    auto* s = MakeSource(GameObject::Create("Speaker"), Clip("reel_spin"), false);
    s->Play();
    // The id comes from the device's record, so the volume can be checked on the device as well as
    // on the source.
    const VoiceId v = device->played().back().voice;
    Step(0.25);
    s->Pause();
    EXPECT_FALSE(s->isPlaying());
    // Three seconds pass, more than the clip's whole length, and the paused voice still stands at
    // 0.25.
    Frames(3, 1.0);
    EXPECT_NEAR(s->time(), 0.25f, 1e-4f);
    s->UnPause();
    EXPECT_TRUE(s->isPlaying());

    s->volume(0.4f);
    EXPECT_FLOAT_EQ(device->GetVolume(v), 0.4f);
    // Muting sends 0 to the device; the source's own volume is a separate setting, clamped to 1
    // below.
    s->mute(true);
    EXPECT_FLOAT_EQ(device->GetVolume(v), 0.0f);
    s->mute(false);
    s->volume(3);
    EXPECT_FLOAT_EQ(s->volume(), 1.0f);
    EXPECT_FLOAT_EQ(device->GetVolume(v), 1.0f);

    s->clip(Clip("other")); // a different clip stops the old one
    EXPECT_FALSE(s->isPlaying());
    EXPECT_EQ(device->voiceCount(), 0);
}

} // namespace
